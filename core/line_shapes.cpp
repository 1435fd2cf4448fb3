// The rows of the line shapes (see line_shapes.h): made once from the row
// functions of the registration, each given its place as its code and the
// Options command numbered from it.
#include "core/line_shapes.h"

#include <iterator>
#include <vector>

#include "core/menu_commands.h"

namespace sorvan {

namespace {

const std::vector<LineShape>& Rows() {
  static const std::vector<LineShape> rows = [] {
    std::vector<LineShape> made;
    for (LineShape (*row)() : kLineShapeRows) {
      made.push_back(row());
      made.back().code = static_cast<int>(made.size()) - 1;
      made.back().defaultCommand = DefaultLineShapeCommand(made.back().code);
    }
    return made;
  }();
  return rows;
}

}  // namespace

std::string TextOf(TextRef text) {
  switch (text.group) {
    case TextRef::Menu: return G.MenuTexts[text.index];
    case TextRef::Label: return G.LabelTexts[text.index];
    case TextRef::Message: break;
  }
  return G.MessageTexts[text.index];
}

bool IsLineShapeCode(int code) { return code >= 0 && code < static_cast<int>(std::size(kLineShapeRows)); }

int LastLineShapeCode() { return static_cast<int>(std::size(kLineShapeRows)) - 1; }

const LineShape& LineShapeOf(int code) { return Rows()[IsLineShapeCode(code) ? code : 0]; }

const LineShape& LineShapeOfWindow(int w) { return LineShapeOf(Win[w].PeakModel); }

const LineShape* LineShapesBegin() { return Rows().data(); }
const LineShape* LineShapesEnd() { return Rows().data() + Rows().size(); }

std::vector<int> LineShapeDefaultCommands() {
  std::vector<int> commands;
  for (const LineShape& s : Rows()) commands.push_back(s.defaultCommand);
  return commands;
}

}  // namespace sorvan
