// The line shapes of the peak fits, one row each: what a shape's code means
// outside its fit model (fit/window_fit.h holds the model and evaluation of
// each row's code). Every place that differs by line shape asks the row of
// the window's PeakModel instead of comparing codes.
//
// A new line shape is a code in core/model_codes.h, a row here, its fit model
// and evaluation (a file of fit/ and its row in `kShapeFits`,
// fit/window_fit.cpp), and the name of its Options command
// (core/menu_commands.h); the command table, the menu bar and the menu state
// take that item from the row.
#pragma once

#include <string>
#include <vector>

#include "core/model.h"

namespace sorvan {

// A language text: its group and index.
struct TextRef {
  enum Group { Menu, Message, Label } group = Message;
  int index = 0;
};
std::string TextOf(TextRef text);

struct LineShape {
  int code = 0;            // PeakModelCode
  int defaultCommand = 0;  // the Options item that makes it the default of new windows
  TextRef name;            // its name (the first character, the menu's "&", dropped where shown)
  // The default parameter-set file of a window of this shape.
  std::string GlobalRecord::*defaultParameterSet = nullptr;

  // The heads of columns 2 and 4 of a peak (shape and asymmetry): on the
  // start page, the fit-table page and the error pages (`shapeRange` follows
  // the shape's head on the start page), on the error pages in percent, in
  // the printed fit block, and in the fit and error reports.
  TextRef shapeHead, asymmetryHead;
  const char* shapeRange = "";
  TextRef shapePercentHead, asymmetryPercentHead;
  TextRef shapePrintedHead, asymmetryPrintedHead;
  TextRef shapeReportHead, asymmetryReportHead;
  TextRef shapeErrorReportHead, asymmetryErrorReportHead;
  TextRef shapeErrorPercentReportHead, asymmetryErrorPercentReportHead;

  // The limit and FWHM rules. True: columns 3 and 4 are a second width in eV
  // (in channels in the fit vector; an empty upper limit takes the region's
  // span, the full width at half maximum is the shape's own), the asymmetries
  // (9, 10) are ratios from 0 whose product with the width stays below 1/2.
  // False: columns 3 and 4 are Lorentz shares within 0..1 and the
  // asymmetries lie within -1..1.
  bool shapeIsWidth = false;
  // The curvature errors decouple the entries the fit holds on a limit;
  // otherwise a doublet partner's share error is held within 0..1.
  bool errorRunsHoldEntriesOnLimits = false;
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
// The Options items of the rows, in code order.
std::vector<int> LineShapeDefaultCommands();

}  // namespace sorvan
