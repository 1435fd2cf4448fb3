// The language file: a header field, the five single texts, then the five
// groups of texts, each group after a separator line that names it; every
// text is five fields, one per language slot, one field a line.
#include "core/language.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/language_sizes.h"
#include "core/model.h"
#include "core/reference_files.h"
#include "platform/files.h"

namespace sorvan {

namespace {

constexpr int kSlots = 5;
constexpr int kGroups = 5;
// The header and the five single texts before the first separator.
constexpr std::size_t kFrontFields = 1 + kSlots * 5;

// The name each group's separator line carries, in the order of the file.
constexpr const char* kGroupNames[kGroups] = {"MenuTexts", "ButtonTexts", "MessageTexts", "CaptionTexts",
                                              "LabelTexts"};

// The layout every language file had before the groups kept spare room:
// each group held exactly the texts the program had then. A file of that
// layout (a user's own, an older program folder's) keeps every text in its
// place; the texts past those sizes keep what they hold.
constexpr int kFixedGroupSizes[kGroups] = {89, 17, 129, 20, 220};
constexpr int kGroupRooms[kGroups] = {kMenuTextCount, kButtonTextCount, kMessageTextCount, kCaptionTextCount,
                                      kLabelTextCount};

constexpr bool EveryRoomHoldsTheFixedSize() {
  for (int g = 0; g < kGroups; ++g)
    if (kGroupRooms[g] < kFixedGroupSizes[g]) return false;
  return true;
}
static_assert(EveryRoomHoldsTheFixedSize(), "a group's room is smaller than the fixed layout's group");

// The fields of group g: its separator and its texts.
constexpr std::size_t GroupFields(const int (&sizes)[kGroups], int g) {
  return 1 + static_cast<std::size_t>(kSlots * sizes[g]);
}

// The fields of groups `from`.. to the end of the file.
constexpr std::size_t FieldsFrom(const int (&sizes)[kGroups], int from) {
  std::size_t count = 0;
  for (int g = from; g < kGroups; ++g) count += GroupFields(sizes, g);
  return count;
}

// One field and the line (from 1) it stands on; `cut` when a comma ended it
// and the rest of its line was dropped.
struct Field {
  std::string text;
  int line = 0;
  bool cut = false;
};

// One line of the file split at its commas.
struct Line {
  std::vector<std::string> pieces;
  int number = 0;
};

// What went wrong, at the line where it begins (0: nothing).
struct Fault {
  enum Kind { None, CommaCut, LinesOff, EndsEarly } kind = None;
  int line = 0;
  int lastLine = 0;
  std::size_t lines = 0;
  std::size_t expected = 0;
};

void NoteFault(Fault& first, const Fault& fault) {
  if (first.kind == Fault::None || fault.line < first.line) first = fault;
}

std::vector<Line> SplitLines(const std::vector<std::string>& text) {
  std::vector<Line> lines;
  lines.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    Line line{{}, static_cast<int>(i) + 1};
    std::size_t start = 0;
    for (std::size_t comma = text[i].find(','); comma != std::string::npos; comma = text[i].find(',', start)) {
      line.pieces.push_back(text[i].substr(start, comma - start));
      start = comma + 1;
    }
    line.pieces.push_back(text[i].substr(start));
    lines.push_back(std::move(line));
  }
  return lines;
}

// A stretch of the file from one separator (or the header) to the next, and
// the fields its layout gives it. The last stretch runs to the end of the
// file, and what follows its texts is ignored.
struct Stretch {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t expected = 0;
  bool last = false;
};

// The fields of a stretch. A file of one field a line is read by lines, a
// comma cutting its text; a file of several fields a line that holds just
// the fields of its layout is read by fields. Anything else is read by lines
// in order as far as they go, and noted.
std::vector<Field> FieldsOf(const std::vector<Line>& lines, const Stretch& s, Fault& fault) {
  std::size_t fieldCount = 0;
  for (std::size_t i = s.begin; i < s.end; ++i) fieldCount += lines[i].pieces.size();
  const std::size_t lineCount = s.end - s.begin;
  auto fits = [&s](std::size_t n) { return s.last ? n >= s.expected : n == s.expected; };
  std::vector<Field> fields;
  if (!fits(lineCount) && fits(fieldCount)) {
    for (std::size_t i = s.begin; i < s.end; ++i)
      for (const std::string& piece : lines[i].pieces) fields.push_back({piece, lines[i].number, false});
    return fields;
  }
  for (std::size_t i = s.begin; i < s.end; ++i)
    fields.push_back({lines[i].pieces.front(), lines[i].number, lines[i].pieces.size() > 1});
  if (!fits(lineCount)) {
    // Lines are numbered from 1 in the order of the file.
    const int first = static_cast<int>(s.begin) + 1;
    const int lastLine = static_cast<int>(s.end);
    if (s.last && lineCount < s.expected)
      NoteFault(fault, {Fault::EndsEarly, lastLine, lastLine, lineCount, s.expected});
    else
      NoteFault(fault, {Fault::LinesOff, first, lastLine, lineCount, s.expected});
  }
  return fields;
}

// Walks the fields of one stretch in order and hands out the field of the
// chosen slot.
class SlotReader {
 public:
  SlotReader(std::vector<Field> fields, int slot, Fault& fault)
      : fields_(std::move(fields)), slot_(slot), fault_(fault) {}

  // Drops one field (the header and the separators).
  void Skip() { ++next_; }

  // Consumes the five fields of one text and assigns the chosen one, when the
  // stretch holds it and the slot exists.
  void Take(std::string& text) {
    const std::size_t at = next_ + static_cast<std::size_t>(slot_);
    if (slot_ >= 0 && slot_ < kSlots && at < fields_.size()) {
      text = fields_[at].text;
      if (fields_[at].cut) NoteFault(fault_, {Fault::CommaCut, fields_[at].line, fields_[at].line, 0, 0});
    }
    next_ += kSlots;
  }

 private:
  std::vector<Field> fields_;
  int slot_;
  Fault& fault_;
  std::size_t next_ = 0;
};

// The line (from 0) of each group's separator, as far as the file names
// them in order; the first group whose separator is not found ends the list.
std::vector<std::size_t> SeparatorLines(const std::vector<std::string>& text) {
  std::vector<std::size_t> found;
  std::size_t from = 1;  // the header is no separator
  for (const char* name : kGroupNames) {
    std::size_t i = from;
    while (i < text.size() && text[i].find(name) == std::string::npos) ++i;
    if (i >= text.size()) break;
    found.push_back(i);
    from = i + 1;
  }
  return found;
}

// The group sizes of the file: those whose groups, between the separators
// found, hold fields closest to the file's; without two separators, those
// whose whole file is closest in its field count.
const int (&SizesOfFile(const std::vector<Line>& lines, const std::vector<std::size_t>& separators))[kGroups] {
  auto fields = [&lines](std::size_t begin, std::size_t end) {
    std::size_t n = 0;
    for (std::size_t i = begin; i < end; ++i) n += lines[i].pieces.size();
    return static_cast<long long>(n);
  };
  auto distance = [&](const int (&sizes)[kGroups]) {
    long long d = 0;
    if (separators.size() >= 2) {
      for (std::size_t g = 0; g + 1 < separators.size(); ++g)
        d += std::llabs(fields(separators[g], separators[g + 1]) -
                        static_cast<long long>(GroupFields(sizes, static_cast<int>(g))));
    } else {
      d = std::llabs(fields(0, lines.size()) - static_cast<long long>(kFrontFields + FieldsFrom(sizes, 0)));
    }
    return d;
  };
  return distance(kFixedGroupSizes) < distance(kGroupRooms) ? kFixedGroupSizes : kGroupRooms;
}

// The stretches of the file: the front up to the first separator found,
// then each group found from its separator; the groups after the last
// separator found are read on in its stretch, or in the front's when no
// group is named.
std::vector<Stretch> StretchesOf(std::size_t lineCount, const std::vector<std::size_t>& separators,
                                 const int (&sizes)[kGroups]) {
  std::vector<Stretch> stretches;
  if (separators.empty()) return {{0, lineCount, kFrontFields + FieldsFrom(sizes, 0), true}};
  stretches.push_back({0, separators[0], kFrontFields, false});
  for (std::size_t g = 0; g < separators.size(); ++g) {
    const bool last = g + 1 == separators.size();
    const std::size_t end = last ? lineCount : separators[g + 1];
    const int group = static_cast<int>(g);
    const std::size_t expected = last ? FieldsFrom(sizes, group) : GroupFields(sizes, group);
    stretches.push_back({separators[g], end, expected, last});
  }
  return stretches;
}

// Where the fault is, in the words of the language chosen.
std::string FaultText(const Fault& f) {
  const std::string line = std::to_string(f.line);
  const std::string last = std::to_string(f.lastLine);
  const std::string lines = std::to_string(f.lines);
  const std::string expected = std::to_string(f.expected);
  switch (G.LanguageIndex) {
    case 0:
      if (f.kind == Fault::CommaCut)
        return "Zeile " + line + ": Ein Komma schneidet den Text dort ab; der Rest der Zeile fehlt.";
      if (f.kind == Fault::EndsEarly)
        return "Die Datei endet in Zeile " + line + " vor ihrem letzten Text; die Texte danach fehlen.";
      return "Zeilen " + line + " bis " + last + ": " + lines + " Zeilen statt " + expected +
             " (eine Zeile fehlt oder ist zu viel); die Texte dort k\u00F6nnen verschoben sein.";
    case 2:
      if (f.kind == Fault::CommaCut)
        return "L\u00EDnea " + line + ": una coma corta all\u00ED el texto; falta el resto de la l\u00EDnea.";
      if (f.kind == Fault::EndsEarly)
        return "El archivo termina en la l\u00EDnea " + line +
               " antes de su \u00FAltimo texto; faltan los textos posteriores.";
      return "L\u00EDneas " + line + " a " + last + ": " + lines + " l\u00EDneas en lugar de " + expected +
             " (falta una l\u00EDnea o sobra una); los textos all\u00ED pueden estar desplazados.";
    default:
      if (f.kind == Fault::CommaCut)
        return "Line " + line + ": a comma cuts the text there; the rest of the line is left out.";
      if (f.kind == Fault::EndsEarly)
        return "The file ends at line " + line + ", before its last text; the texts after it are missing.";
      return "Lines " + line + " to " + last + ": " + lines + " lines where " + expected +
             " belong (a line missing or one too many); the texts there may be out of place.";
  }
}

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
  const std::vector<std::string> text = ReadAllLines(path);  // throws when missing
  const std::vector<Line> lines = SplitLines(text);
  const std::vector<std::size_t> separators = SeparatorLines(text);
  const int(&sizes)[kGroups] = SizesOfFile(lines, separators);

  Fault fault;
  std::vector<SlotReader> readers;
  for (const Stretch& s : StretchesOf(lines.size(), separators, sizes))
    readers.emplace_back(FieldsOf(lines, s, fault), G.LanguageIndex, fault);
  // The reader of the front, and of group g: its own stretch, or the last
  // one found when its separator is not.
  auto reader = [&readers](int g) -> SlotReader& {
    return readers[std::min(static_cast<std::size_t>(g + 1), readers.size() - 1)];
  };
  SlotReader& front = readers.front();
  front.Skip();
  front.Take(G.BindingEnergyTitle);
  front.Take(G.KineticEnergyTitle);
  front.Take(G.CountsTitle);
  front.Take(G.CpsTitle);
  front.Take(G.ReadoutPrefix);
  TakeGroup(reader(0), G.MenuTexts, sizes[0]);
  TakeGroup(reader(1), G.ButtonTexts, sizes[1]);
  TakeGroup(reader(2), G.MessageTexts, sizes[2]);
  TakeGroup(reader(3), G.CaptionTexts, sizes[3]);
  TakeGroup(reader(4), G.LabelTexts, sizes[4]);

  if (fault.kind != Fault::None) throw LanguageFileFault(FaultText(fault), path);
}

}  // namespace sorvan
