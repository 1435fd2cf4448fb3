// The line shapes of the peak fits, one row each, and their one registration
// (`kLineShapeRows`, below). A row holds everything a shape is: its code, its
// Options item, name and column heads, its default parameter-set file, the
// rules that differ by shape (the layout of its shape columns in the fit
// vector, the completion of its limits, its full width at half maximum, the
// bound of a relative partner, the hold of its errors in an error run) and
// its fit (model and evaluation). Every place that differs by line shape asks
// the row of the window's PeakModel instead of comparing codes.
//
// Each shape's row is made by its own function, defined with its fit models
// and rule functions in its file of fit/ (the shapes of the core library know
// no fit type: the row names the fit by a function that fills a
// `WindowFitKind`, fit/window_fit.h). A shape judged on whole curves gives
// its curve there too; the curves of the shapes shipped and the
// Gauss-Lorentz evaluation of a window are in fit/peak_models*.cpp. A new line shape is that file, its row
// function declared and listed in `kLineShapeRows` here (its place there is
// its code), and its language texts; its Options command is numbered from its code
// (core/menu_commands.h), and the command table, the menu bar and the menu
// state take that item from the row.
#pragma once

#include <string>
#include <vector>

#include "core/model.h"
#include "core/table.h"

namespace sorvan {

// A language text: its group and index.
struct TextRef {
  enum Group { Menu, Message, Label } group = Message;
  int index = 0;
};
std::string TextOf(TextRef text);
inline constexpr TextRef MessageText(int i) { return {TextRef::Message, i}; }
inline constexpr TextRef LabelText(int i) { return {TextRef::Label, i}; }
inline constexpr TextRef MenuText(int i) { return {TextRef::Menu, i}; }

// The fit of a window for one line shape and peak mode (fit/window_fit.h).
struct WindowFitKind;

// What a shape's error runs do with errors that a limit bounds.
enum class ErrorRunHold {
  // A doublet partner's Lorentz share error that would take the share past
  // 0 or 1 is replaced (HoldPartnerShareErrors).
  PartnerShares,
  // The curvature errors decouple the entries the fit holds on a limit.
  EntriesOnLimits,
};

// The peak cells (1..10) of one row of the limit tables and the start values.
struct PeakCells {
  Table<double, 10>& lower;
  Table<double, 10>& upper;
  Table<double, 10>& value;
};

// The rules that differ by line shape, as functions of plain numbers and a
// peak's cells. Columns 3 and 4 of a peak are its shape and the partner's
// (x3 and the ratio x4 in the fit vector, the partner's value being the
// product x3 x4); 9 and 10 its asymmetry and the partner's.
struct LineShapeRules {
  // Parameter layout: the factor that takes column 3 (and 4) from table
  // units to fit units, and the value in table units of a fit entry (or
  // product x3 x4, or an error of either); step: eV per channel.
  double (*shapeUnit)(double step) = nullptr;
  double (*shapeInTable)(double entry, double step) = nullptr;
  // The partner's ratio x4 to a shape entry x3 as loaded, within the
  // bound of its product x3 x4.
  double (*partnerRatioInBounds)(double ratio, double shape) = nullptr;
  // The error shown for the partner's column 4 from its product x3 x4 and
  // the product's raw error (e3 x4 + e4 x3, fit units).
  double (*partnerShapeError)(double product, double error, double step) = nullptr;
  // Limit completion of one peak's shape and asymmetry cells (2, 3, 4, 7, 8,
  // 9, 10) with absolute entries; `relative` for peak 1 of a relative table;
  // span: the region's span on the energy axis, the limit of an empty width.
  void (*completeLimits)(PeakCells peak, bool relative, double span) = nullptr;
  // Completion of a peak 2..n of a relative table: its empty ratio limit of
  // column 3 (firstShape: peak 1's start value inside its limits) and the
  // bound of its partner's start values against peak 1's (`first`).
  void (*completeRelativeLimits)(PeakCells peak, const Table<double, 10>& first, double firstShape,
                                 double span) = nullptr;
  // The full width at half maximum of a line of width `width` and shape
  // column `shape` (both in eV).
  double (*fwhm)(double width, double shape) = nullptr;
  ErrorRunHold errorHold = ErrorRunHold::PartnerShares;
};

struct LineShape {
  int code = 0;  // PeakModelCode: its place in `kLineShapeRows`
  // The Options item that makes it the default of new windows: numbered
  // from its code (DefaultLineShapeCommand, core/menu_commands.h).
  int defaultCommand = 0;
  TextRef name;            // its name (the first character, the menu's "&", dropped where shown)
  // The default parameter-set file of a window of this shape.
  std::string GlobalRecord::*defaultParameterSet = nullptr;

  // The heads of the two columns of a peak whose meaning the shape gives:
  // column 2, its shape ("G/L ratio", "Gauss width"), and column 4, its
  // width ("FWHM", "Lorentz width"); columns 1, 3 and 5 (intensity,
  // position, asymmetry) are the same for every shape. On the start page,
  // the fit-table page and the error pages (`shapeRange` follows the shape's
  // head on the start page), on the error pages in percent, in the printed
  // fit block, and in the fit and error reports.
  TextRef shapeHead, widthHead;
  const char* shapeRange = "";
  TextRef shapePercentHead, widthPercentHead;
  TextRef shapePrintedHead, widthPrintedHead;
  TextRef shapeReportHead, widthReportHead;
  TextRef shapeErrorReportHead, widthErrorReportHead;
  TextRef shapeErrorPercentReportHead, widthErrorPercentReportHead;

  LineShapeRules rules;
  // Fills the fit of this shape (fit arrays, model, evaluation, statistics)
  // into `kind`, for peaks independent or relative to the first.
  void (*fit)(WindowFitKind& kind, bool relative) = nullptr;
};

// The registration of the line shapes: each shape's row function, defined
// with its fit in its file of fit/, listed here in code order. A shape's code
// (PeakModelCode, the number a project file stores) is its place in the list;
// the list only grows at its end.
LineShape GaussLorentzShape();   // fit/gauss_lorentz_fit.cpp
LineShape DoniachSunjicShape();  // fit/doniach_sunjic_fit.cpp
inline constexpr LineShape (*kLineShapeRows[])() = {
    GaussLorentzShape,
    DoniachSunjicShape,
};

// The row of line-shape code `code`; a code without a row gets the first
// row (Gauss-Lorentz), as a window of an unknown code is drawn.
const LineShape& LineShapeOf(int code);
// The row of window w's PeakModel.
const LineShape& LineShapeOfWindow(int w);
// Every row, in code order.
const LineShape* LineShapesBegin();
const LineShape* LineShapesEnd();
// Whether `code` has a row.
bool IsLineShapeCode(int code);
// The highest code that has a row.
int LastLineShapeCode();
// The Options items of the rows, in code order.
std::vector<int> LineShapeDefaultCommands();

}  // namespace sorvan
