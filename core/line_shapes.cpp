// The rows of the line shapes (see line_shapes.h).
#include "core/line_shapes.h"

#include <iterator>

#include "core/menu_commands.h"

namespace sorvan {

namespace {

constexpr TextRef M(int i) { return {TextRef::Message, i}; }
constexpr TextRef L(int i) { return {TextRef::Label, i}; }
constexpr TextRef Menu(int i) { return {TextRef::Menu, i}; }

LineShape GaussLorentz() {
  LineShape s;
  s.code = PeakModelGaussLorentz;
  s.defaultCommand = CmdDefaultGaussLorentz;
  s.name = Menu(62);
  s.defaultParameterSet = &GlobalRecord::ParameterSet1Path;
  s.shapeHead = M(38);
  s.asymmetryHead = M(40);
  s.shapeRange = "(0...1)";
  s.shapePercentHead = M(38);
  s.asymmetryPercentHead = M(127);
  s.shapePrintedHead = M(38);
  s.asymmetryPrintedHead = M(127);
  s.shapeReportHead = M(122);
  s.asymmetryReportHead = M(127);
  s.shapeErrorReportHead = M(122);
  s.asymmetryErrorReportHead = M(40);
  s.shapeErrorPercentReportHead = M(122);
  s.asymmetryErrorPercentReportHead = M(127);
  s.shapeIsWidth = false;
  s.errorRunsHoldEntriesOnLimits = false;
  return s;
}

LineShape DoniachSunjic() {
  LineShape s;
  s.code = PeakModelDoniachSunjic;
  s.defaultCommand = CmdDefaultDoniachSunjic;
  s.name = Menu(63);
  s.defaultParameterSet = &GlobalRecord::ParameterSet2Path;
  s.shapeHead = M(42);
  s.asymmetryHead = M(43);
  s.shapePercentHead = L(104);
  s.asymmetryPercentHead = L(103);
  s.shapePrintedHead = M(121);
  s.asymmetryPrintedHead = M(122);
  s.shapeReportHead = M(121);
  s.asymmetryReportHead = M(122);
  s.shapeErrorReportHead = M(42);
  s.asymmetryErrorReportHead = M(43);
  s.shapeErrorPercentReportHead = L(104);
  s.asymmetryErrorPercentReportHead = L(103);
  s.shapeIsWidth = true;
  s.errorRunsHoldEntriesOnLimits = true;
  return s;
}

// In code order: row k has code k.
const LineShape kShapes[] = {GaussLorentz(), DoniachSunjic()};

}  // namespace

std::string TextOf(TextRef text) {
  switch (text.group) {
    case TextRef::Menu: return G.MenuTexts[text.index];
    case TextRef::Label: return G.LabelTexts[text.index];
    case TextRef::Message: break;
  }
  return G.MessageTexts[text.index];
}

bool IsLineShapeCode(int code) { return code >= 0 && code < static_cast<int>(std::size(kShapes)); }

const LineShape& LineShapeOf(int code) { return IsLineShapeCode(code) ? kShapes[code] : kShapes[0]; }

const LineShape& LineShapeOfWindow(int w) { return LineShapeOf(Win[w].PeakModel); }

const LineShape* LineShapesBegin() { return std::begin(kShapes); }
const LineShape* LineShapesEnd() { return std::end(kShapes); }

std::vector<int> LineShapeDefaultCommands() {
  std::vector<int> commands;
  for (const LineShape& s : kShapes) commands.push_back(s.defaultCommand);
  return commands;
}

}  // namespace sorvan
