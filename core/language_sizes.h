// The number of texts in each group of the language file, in the order of
// the file. Written by tools/language_texts.py together with
// data/settings/language 2006.set, from the same tables: change the texts
// there and run it, never this file. The tables of core/model.h hold
// exactly these texts (from 1), and ReadLanguageFile reads as many.
#pragma once

namespace sorvan {

inline constexpr int kMenuTextCount = 89;
inline constexpr int kButtonTextCount = 17;
inline constexpr int kMessageTextCount = 129;
inline constexpr int kCaptionTextCount = 20;
inline constexpr int kLabelTextCount = 220;

}  // namespace sorvan
