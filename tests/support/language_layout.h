// Where each text stands in the language file, from the group sizes the
// program reads it with (core/language_sizes.h): a header field, the five
// single texts, then each group after a separator field; every text is five
// fields, one per language slot. Also the stub texts that name themselves,
// which page tests show instead of a language.
#pragma once
#include <string>

#include "core/language_sizes.h"

namespace languagelayout {

// The groups in the order of the file.
enum Group { kMenu, kButton, kMessage, kCaption, kLabel };
inline constexpr int kGroupCount = 5;
inline constexpr int kSlots = 5;
inline constexpr int kSingleTexts = 5;
inline constexpr int kGroupSize[kGroupCount] = {sorvan::kMenuTextCount, sorvan::kButtonTextCount,
                                                sorvan::kMessageTextCount, sorvan::kCaptionTextCount,
                                                sorvan::kLabelTextCount};

// Position (from 0) of the separator field before group g.
inline int SeparatorField(Group g) {
  int position = 1 + kSlots * kSingleTexts;
  for (int before = 0; before < g; ++before) position += 1 + kSlots * kGroupSize[before];
  return position;
}

// Position (from 0) of the field of text `index` (from 1) of group g in
// language slot `slot` (0..4); a line of the file is one field, so the line
// number is this + 1.
inline int TextField(Group g, int index, int slot) {
  return SeparatorField(g) + 1 + kSlots * (index - 1) + slot;
}

// The number of fields of the whole file.
inline int FieldCount() { return TextField(kLabel, kGroupSize[kLabel], kSlots - 1) + 1; }

// Gives every text of a group its prefix and its index ("L33"), so that a
// test sees which text a page used.
template <class Texts>
void NameEachText(Texts& texts, const std::string& prefix) {
  for (int i = 1; i <= texts.upper(); ++i) texts[i] = prefix + std::to_string(i);
}

}  // namespace languagelayout
