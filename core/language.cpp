// The language file: a header field, the five single texts, then the five
// groups of texts, each group after a separator field; every text is five
// fields, one per language slot.
#include "core/language.h"

#include <cstddef>
#include <string>
#include <vector>

#include "core/language_sizes.h"
#include "core/model.h"
#include "core/reference_files.h"
#include "platform/files.h"

namespace sorvan {

namespace {

constexpr int kSlots = 5;

// Walks the fields of the file in order and hands out the field of the
// chosen slot; `complete` turns false once the file has run out.
class SlotReader {
 public:
  SlotReader(const std::vector<std::string>& fields, int slot) : fields_(fields), slot_(slot) {}

  // Drops one field (the header and the separators).
  void Skip() { Advance(1); }

  // Consumes the five fields of one text and assigns the chosen one, when the
  // file holds it and the slot exists.
  void Take(std::string& text) {
    if (slot_ >= 0 && slot_ < kSlots && next_ + static_cast<std::size_t>(slot_) < fields_.size())
      text = fields_[next_ + static_cast<std::size_t>(slot_)];
    Advance(kSlots);
  }

  bool complete() const { return complete_; }

 private:
  void Advance(std::size_t n) {
    if (next_ + n > fields_.size()) complete_ = false;
    next_ += n;
  }

  const std::vector<std::string>& fields_;
  int slot_;
  std::size_t next_ = 0;
  bool complete_ = true;
};

// The layout every language file had before the groups kept spare room:
// each group held exactly the texts the program had then. A file of exactly
// that many fields is read in it, so a language file of that layout (a
// user's own, an older program folder's) keeps every text in its place; the
// texts past those sizes keep what they hold.
constexpr int kFixedGroupSizes[] = {89, 17, 129, 20, 220};
constexpr int kGroupRooms[] = {kMenuTextCount, kButtonTextCount, kMessageTextCount, kCaptionTextCount,
                               kLabelTextCount};

// The header, the five single texts, and each group's separator and texts.
constexpr std::size_t FieldCountOfLayout(const int (&sizes)[5]) {
  std::size_t count = 1 + kSlots * 5;
  for (int size : sizes) count += 1 + static_cast<std::size_t>(kSlots * size);
  return count;
}

constexpr bool EveryRoomHoldsTheFixedSize() {
  for (int g = 0; g < 5; ++g)
    if (kGroupRooms[g] < kFixedGroupSizes[g]) return false;
  return true;
}
static_assert(EveryRoomHoldsTheFixedSize(), "a group's room is smaller than the fixed layout's group");
static_assert(FieldCountOfLayout(kGroupRooms) != FieldCountOfLayout(kFixedGroupSizes),
              "the layout with room must differ in its field count from the fixed layout");

// A group is a separator and then `size` texts from 1 (core/language_sizes.h
// gives each table its room, which a file of the current layout fills).
template <class Group>
void TakeGroup(SlotReader& reader, Group& group, int size) {
  reader.Skip();
  for (int i = 1; i <= size; ++i) reader.Take(group[i]);
}

}  // namespace

void ReadLanguageFile() {
  const std::string path = G.LanguageFilePath;
  const std::vector<std::string> fields = ReadAllFields(path);  // throws when missing

  const int(&sizes)[5] =
      fields.size() == FieldCountOfLayout(kFixedGroupSizes) ? kFixedGroupSizes : kGroupRooms;
  SlotReader reader(fields, G.LanguageIndex);
  reader.Skip();
  reader.Take(G.BindingEnergyTitle);
  reader.Take(G.KineticEnergyTitle);
  reader.Take(G.CountsTitle);
  reader.Take(G.CpsTitle);
  reader.Take(G.ReadoutPrefix);
  TakeGroup(reader, G.MenuTexts, sizes[0]);
  TakeGroup(reader, G.ButtonTexts, sizes[1]);
  TakeGroup(reader, G.MessageTexts, sizes[2]);
  TakeGroup(reader, G.CaptionTexts, sizes[3]);
  TakeGroup(reader, G.LabelTexts, sizes[4]);

  if (!reader.complete())
    throw plat::FileError("the language file ends early; the texts after its end are missing",
                          path);
}

}  // namespace sorvan
