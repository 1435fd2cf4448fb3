// The room of each group of the language file (its texts and then spare
// ones), in the order of the file. Written by tools/language_texts.py
// together with data/settings/language 2006.set, from the same tables:
// change the texts and rooms there and run it, never this file. The tables
// of core/model.h hold exactly these texts (from 1), and ReadLanguageFile
// reads as many (core/language.cpp: a file of the layout without room is
// read in that layout). A new text takes a spare place and changes no room.
#pragma once

namespace sorvan {

inline constexpr int kMenuTextCount = 110;
inline constexpr int kButtonTextCount = 30;
inline constexpr int kMessageTextCount = 160;
inline constexpr int kCaptionTextCount = 30;
inline constexpr int kLabelTextCount = 250;

}  // namespace sorvan
