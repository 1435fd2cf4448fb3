// The table of line shapes: every row of core/line_shapes.h has its fit, its
// rules and its Options item in the command table, and a code without a row
// has neither.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/line_shapes.h"
#include "core/menu_commands.h"
#include "fit/window_fit.h"
#include "shell/command_table.h"

namespace {

using namespace sorvan;

TEST(LineShapes, EveryRowHasItsFitAndItsCommand) {
  std::set<int> commands;
  for (const CommandRow& row : CommandTable()) commands.insert(row.command);
  int rows = 0;
  for (const LineShape* s = LineShapesBegin(); s != LineShapesEnd(); ++s, ++rows) {
    EXPECT_EQ(s->code, rows) << "the rows stand in code order";
    EXPECT_TRUE(IsLineShapeCode(s->code));
    EXPECT_TRUE(HasFitOfShape(s->code)) << "line shape " << s->code << " has no fit";
    EXPECT_EQ(commands.count(s->defaultCommand), 1u) << "line shape " << s->code << " has no command";
    EXPECT_NE(s->defaultParameterSet, nullptr);
    EXPECT_EQ(&LineShapeOf(s->code), s);
  }
  for (int code : {-1, rows, 255}) {
    EXPECT_FALSE(IsLineShapeCode(code));
    EXPECT_FALSE(HasFitOfShape(code));
    EXPECT_EQ(&LineShapeOf(code), LineShapesBegin()) << "an unknown code is taken as the first shape";
  }
}

// A line shape's Options command is numbered from its code; the numbers of
// the shapes to come lie in a block that no command of the table takes, so a
// further shape's item can neither run another command nor be run by one.
TEST(LineShapes, TheCommandsOfShapesToComeAreFree) {
  std::multiset<int> table;
  for (const CommandRow& row : CommandTable()) table.insert(row.command);
  std::set<int> shapes;
  for (int code = 0; DefaultLineShapeCommand(code) <= kLastLineShapeCommand; ++code) {
    const int command = DefaultLineShapeCommand(code);
    EXPECT_TRUE(shapes.insert(command).second) << "code " << code;
    EXPECT_EQ(table.count(command), IsLineShapeCode(code) ? 1u : 0u) << "code " << code;
  }
  EXPECT_EQ(DefaultLineShapeCommand(0), CmdDefaultGaussLorentz);
  EXPECT_EQ(DefaultLineShapeCommand(1), CmdDefaultDoniachSunjic);
  EXPECT_GE(shapes.size(), 40u) << "room for further shapes";
}

// A row that leaves a rule out would call an empty function pointer in the
// fit, the limit completion, the start values or the error table.
TEST(LineShapes, EveryRowCarriesEachRule) {
  for (const LineShape* s = LineShapesBegin(); s != LineShapesEnd(); ++s) {
    SCOPED_TRACE("line shape " + std::to_string(s->code));
    const LineShapeRules& r = s->rules;
    EXPECT_NE(r.shapeUnit, nullptr);
    EXPECT_NE(r.shapeInTable, nullptr);
    EXPECT_NE(r.partnerRatioInBounds, nullptr);
    EXPECT_NE(r.partnerShapeError, nullptr);
    EXPECT_NE(r.completeLimits, nullptr);
    EXPECT_NE(r.completeRelativeLimits, nullptr);
    EXPECT_NE(r.fwhm, nullptr);
    EXPECT_NE(s->fit, nullptr);
  }
  EXPECT_EQ(LastLineShapeCode(), static_cast<int>(LineShapesEnd() - LineShapesBegin()) - 1);
}

}  // namespace
