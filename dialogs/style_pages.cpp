// Pages 17x and 171x: the curve styles, and the lines, ticks, background
// and fonts of the plots, for the screen or the printer.
#include "dialogs/style_pages.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "core/events.h"
#include "core/menu_commands.h"
#include "core/model.h"
#include "core/number_text.h"
#include "display/draw_support.h"
#include "display/redraw.h"
#include "pagekit/page.h"
#include "platform/controls.h"
#include "platform/text.h"
#include "shell/pickers.h"

namespace sorvan {

namespace {

// Both style pages are built in this one dialog window, so a page that shows itself again
// (cmd174_Click, ReopenTextStylePage) closes it before opening it anew.
constexpr int kPage = kStylePageWindow;
// The option buttons of a set are also numbered from its base (0 or 10), so every option handler
// subtracts the base to get the option within its group.
constexpr int kPrinterOffset = 10;   // the printer entries of every table
constexpr int kSetRows = 10;         // rows 0..9 of a set
// The kinds fill rows base..base+6; row base+7 (kWaterfallFill) is not a kind and has its own
// colour button.
constexpr int kCurveKinds = 7;       // spectrum .. chemical-state points
constexpr int kWaterfallFill = 7;    // the curve entry of the waterfall fill
constexpr int kLineKinds = 6;        // frame .. Auger-parameter lines
constexpr int kOptionsPerGroup = 7;  // widths and styles
constexpr int kTickOptions = 3;
constexpr int kScreenLineStyles = CmdScreenLineStyles;
constexpr int kScreenTextStyles = CmdScreenFonts;
constexpr int kPrinterTextStyles = CmdPrinterFonts;
constexpr int kPrinterLineStyles = CmdPrinterLineStyles;

// ---- Shared ----

void RedrawOpenWindows() {
  // Win is indexed from 1, so window numbers run 1..kMaxWindows.
  for (int w = 1; w <= kMaxWindows; ++w)
    if (Win[w].WindowOpen) RedrawWindow(w);
}

// StripMnemonic works in place on the shared G.CaptionBuffer, so the text is passed through it and
// read back; whatever the buffer held before is overwritten.
std::string WithoutMnemonic(const std::string& text) {
  G.CaptionBuffer = text;
  StripMnemonic();
  return G.CaptionBuffer;
}

// Marks element `chosen` of an option array base..base + count - 1 and
// clears the others (none when chosen is outside).
void SelectOption(const std::string& name, int base, int count, int chosen) {
  // A chosen value of -1 (from WholeOption or OptionOfWidth) clears the whole group. For example,
  // base 10, count 7, chosen 2 marks control index 12 only.
  for (int i = 0; i < count; ++i) plat::SetValue(kPage, name, base + i, i == chosen ? 1 : 0);
}

// Asks for a colour starting at `colour` and returns the answer (the start
// colour when cancelled).
int AskColour(double colour) {
  G.PickedColour = ColourOf(colour);
  return PickColour();
}

int WholeOption(double value) {
  // Non-finite values give -1, so no option is marked. Others are clamped to -1..100 and rounded
  // half to even, so 2.5 gives 2, 3.5 gives 4, and 150 gives 100, which matches no option.
  return std::isfinite(value) ? static_cast<int>(plat::RoundHalfEven(std::clamp(value, -1.0, 100.0))) : -1;
}

// An option group: a frame holding `count` option buttons numbered from
// `base`, one under the other.
void OptionGroup(const std::string& frame, const std::string& options, double x, double y,
                 double width, double height, const std::string& caption, int base,
                 const std::string* texts, int count, double optionWidth, double optionTop) {
  // The options are made as children of the frame and take indices base..base+count-1; these are
  // the indices their click handlers receive.
  PageFrame(kPage, frame, plat::kNoIndex, x, y, width, height, caption);
  for (int i = 0; i < count; ++i)
    PageOption(kPage, options, base + i, x + 1, optionTop + 1.2 * i, optionWidth, 1, texts[i], 0, frame);
}

// Where a style page puts its four buttons: undo and OK one under the other
// on the left, the set's own button (apply to the windows, or take over the
// screen set) and Cancel on the right; the printer set's left buttons are
// narrower, its right ones wider.
struct ButtonPlaces {
  // With `second`, the two button rows are shared by both sets; only the widths and x positions
  // differ.
  double top, second;              // rows of the two lines of buttons
  double screenLeftWidth;          // undo and OK on the screen set
  double screenRightX, printerRightX, printerRightWidth;
};

// The button names come from `digits`: "17" gives cmd173 (undo) and cmd174 (the set's own button),
// and "171" gives cmd1713 and cmd1714. The left column always stands at x 29.
void StyleButtons(bool printer, const ButtonPlaces& at, const std::string& digits, const std::string& okName,
                  const std::string& cancelName) {
  const int n = kPage;
  const auto none = plat::kNoIndex;
  const double leftWidth = printer ? 10 : at.screenLeftWidth;
  const double rightX = printer ? at.printerRightX : at.screenRightX;
  // The screen set's right-hand buttons are always 19 wide; the printer set's width comes from
  // `at`.
  const double rightWidth = printer ? at.printerRightWidth : 19;
  PageButton(n, "cmd" + digits + "3", none, 29, at.top, leftWidth, 1.2, G.LabelTexts[164]);
  PageButton(n, okName, none, 29, at.second, leftWidth, 1.2, G.ButtonTexts[2], ButtonRole::Default);
  PageButton(n, "cmd" + digits + "4", none, rightX, at.top, rightWidth, 1.2,
             printer ? G.LabelTexts[213] : G.LabelTexts[122]);
  PageButton(n, cancelName, none, rightX, at.second, rightWidth, 1.2, G.ButtonTexts[1], ButtonRole::Cancel);
}

// Opens dialog window 17 under its guard with a style page `height` cells
// high; the page does not move the pointer.
void RunStylePage(const std::string& caption, double height, const std::function<void()>& build) {
  PageSpec spec;
  spec.dialogWindow = kPage;
  spec.width = 71;
  spec.height = height;
  spec.caption = caption;
  spec.guard = PageGuard::Window17;
  // The page opens where it is and leaves the mouse pointer alone, unlike pages that set
  // pointerX/pointerY.
  spec.movePointer = false;
  RunPage(spec, build);
}

// Closes a style page; the windows show a screen set at once.
void EndStylePage(bool printer) {
  if (!printer) RedrawOpenWindows();
  // OK and Cancel both close with -1; they differ only in whether the copies were put back
  // beforehand.
  ClosePage(kPage, -1);
}

// ---- Line style page (17x) ----

struct LineStylePage {
  bool printer = false;
  // This base is also the first row of the set in CurveStyles, CurveWidths and CurveColours, and
  // the first index of each option group.
  int base = 0;  // 0 screen set, 10 printer set
} g_line;

void TakeCurveCopies() {
  // Both sets (20 rows) are copied whichever set is shown. As a result, Cancel also undoes a
  // printer take-over made by cmd174_Click, because that reopening keeps these copies.
  for (int c = 0; c < 2 * kSetRows; ++c) {
    G.CurveStylesCopy[c] = G.CurveStyles[c];
    G.CurveWidthsCopy[c] = G.CurveWidths[c];
    G.CurveColoursCopy[c] = G.CurveColours[c];
  }
}

void PutBackCurveCopies() {
  for (int c = 0; c < 2 * kSetRows; ++c) {
    G.CurveStyles[c] = G.CurveStylesCopy[c];
    G.CurveWidths[c] = G.CurveWidthsCopy[c];
    G.CurveColours[c] = G.CurveColoursCopy[c];
  }
}

// The chosen curve kind's colour, width and style on the page.
void ShowCurveKind() {
  const int k = G.StyleClassIndex;
  const int b = g_line.base;
  // k - b is the kind within the set; for example, printer row 12 marks option 2, control index
  // 12.
  SelectOption("opt173", b, kCurveKinds, k - b);
  // The width maps back to its option, so 1.5 marks option 2; a width that matches no option
  // leaves the group blank.
  SelectOption("opt172", b, kOptionsPerGroup, OptionOfWidth(G.CurveWidths[k]));
  SelectOption("opt171", b, kOptionsPerGroup, WholeOption(G.CurveStyles[k]));
  plat::SetBackColour(kPage, "txt176", plat::kNoIndex, ColourOf(G.CurveColours[k]));
  // This is the waterfall fill colour of the set shown: row 7 on screen and row 17 on the printer.
  plat::SetBackColour(kPage, "txt177", plat::kNoIndex, ColourOf(G.CurveColours[kWaterfallFill + b]));
}

void BuildLineStylePage() {
  const int n = kPage;
  const auto none = plat::kNoIndex;
  const int b = g_line.base;
  // The order of these texts must match rows base..base+6, since option i of the group is row
  // base+i.
  const std::string kinds[kCurveKinds] = {G.MenuTexts[57], G.MenuTexts[58], G.MenuTexts[59],
                                          G.MenuTexts[60], G.MenuTexts[61], G.LabelTexts[175],
                                          G.LabelTexts[83]};
  const std::string widths[kOptionsPerGroup] = {G.LabelTexts[177], G.LabelTexts[167], G.LabelTexts[168],
                                                G.LabelTexts[169], G.LabelTexts[170], G.LabelTexts[171],
                                                G.LabelTexts[172]};
  const std::string styles[kOptionsPerGroup] = {G.MessageTexts[62], G.MessageTexts[63], G.MessageTexts[64],
                                                G.MessageTexts[65], G.MessageTexts[66], G.MessageTexts[67],
                                                G.LabelTexts[86]};
  // All three groups use the same base b; they are told apart by control name, not by index.
  OptionGroup("frm173", "opt173", 1, 1, 22, 10.3, G.MessageTexts[61], b, kinds, kCurveKinds, 20, 2.5);
  OptionGroup("frm172", "opt172", 24, 1, 22, 10.3, G.LabelTexts[174], b, widths, kOptionsPerGroup, 20, 2.5);
  OptionGroup("frm171", "opt171", 47, 1, 22, 10.3, G.LabelTexts[173], b, styles, kOptionsPerGroup, 20, 2.5);
  PageControl(n, plat::ControlKind::TextBox, "txt176", none, 1, 12, 3, 1.2, "");
  PageButton(n, "cmd175", none, 5, 12, 22, 1.2, G.LabelTexts[176]);
  PageControl(n, plat::ControlKind::TextBox, "txt177", none, 1, 13.6, 3, 1.2, "");
  PageButton(n, "cmd176", none, 5, 13.6, 22, 1.2, G.LabelTexts[151]);
  // On the screen set, undo and OK are 18 wide and the right buttons stand at x 49. On the printer
  // set, the right buttons stand at x 41 and are 28 wide.
  StyleButtons(g_line.printer, {12, 13.6, 18, 49, 41, 28}, "17", "cmdOk171", "cmdCancel172");
  // The options are made unmarked, so the state of the current kind is put on them once all the
  // controls exist.
  ShowCurveKind();
}

// Opens the page on the set CommandId names; `takeCopies` false keeps the
// Cancel copies of an earlier opening (the page shown again by a button).
void OpenLineStylePage(const std::string& caption, bool takeCopies) {
  // When the guard refuses, nothing changes, including the set choice and the copies.
  if (!PageCanOpen(kPage, PageGuard::Window17)) return;
  // Any command other than the screen line-style command opens the printer set.
  g_line.printer = G.CommandId != kScreenLineStyles;
  g_line.base = g_line.printer ? kPrinterOffset : 0;
  // The page always opens on the first curve kind of its set.
  G.StyleClassIndex = static_cast<Byte>(g_line.base);
  if (takeCopies) TakeCurveCopies();
  RunStylePage(WithoutMnemonic(caption), 17, BuildLineStylePage);
}

void opt173_Click(int k) {
  // Indices outside the seven kinds of the set shown are ignored.
  if (k < g_line.base || k >= g_line.base + kCurveKinds) return;
  G.StyleClassIndex = static_cast<Byte>(k);
  ShowCurveKind();
}

// The style is stored as the option number 0..6; for example, printer index 13 gives style 3.
// Nothing is redrawn until OK, undo or the apply button.
void opt171_Click(int i) { G.CurveStyles[G.StyleClassIndex] = i - g_line.base; }

// Option 0 gives width 0.5 and option 6 gives width 3.5 (see WidthOfOption).
void opt172_Click(int i) { G.CurveWidths[G.StyleClassIndex] = WidthOfOption(i - g_line.base); }

void cmd175_Click() {
  // The colour is asked for the kind being shown, then the swatch is refreshed by ShowCurveKind.
  G.CurveColours[G.StyleClassIndex] = AskColour(G.CurveColours[G.StyleClassIndex]);
  ShowCurveKind();
}

void cmd176_Click() {
  const int k = kWaterfallFill + g_line.base;
  G.CurveColours[k] = AskColour(G.CurveColours[k]);
  ShowCurveKind();
}

// Undo puts back both sets, refreshes the page and redraws the windows. The page stays open, and
// the copies are kept for a second undo or a Cancel.
void cmd173_Click() {
  PutBackCurveCopies();
  ShowCurveKind();
  RedrawOpenWindows();
}

void cmd174_Click() {
  // For the screen set this button only applies what was chosen to the open windows.
  if (!g_line.printer) {
    RedrawOpenWindows();
    return;
  }
  // The printer set takes over the screen set and is shown again.
  for (int c = 0; c < kSetRows; ++c) {
    G.CurveStyles[c + kPrinterOffset] = G.CurveStyles[c];
    G.CurveWidths[c + kPrinterOffset] = G.CurveWidths[c];
    G.CurveColours[c + kPrinterOffset] = G.CurveColours[c];
  }
  // The page is closed first because the reopening uses the same dialog window. It reopens with
  // takeCopies false, so Cancel still returns the printer set to its state at the first opening.
  ClosePage(kPage, -1);
  // CommandId decides the set in OpenLineStylePage, so it is set to the printer command before
  // reopening.
  G.CommandId = kPrinterLineStyles;
  OpenLineStylePage(G.LabelTexts[210], false);
}

// OK keeps the values as they are now; only the screen set triggers a redraw.
void cmdOk171_Click() { EndStylePage(g_line.printer); }

void cmdCancel172_Click() {
  PutBackCurveCopies();
  EndStylePage(g_line.printer);
}

// ---- Text style page (171x) ----

// The eight scalar options of one set.
struct PlotOptions {
  // All fields are doubles so that CheckClick can address any of them with one member-pointer
  // type.
  double backColour = 0, tickDirection = 0, tickSize = 0, rightTicks = 0, topTicks = 0;
  double minorX = 0, minorY = 0, waterfallGuides = 0;
};

PlotOptions ReadOptions(bool printer) {
  if (printer)
    return {static_cast<double>(G.PrintBackColour), G.PrintTickDirection, G.PrintTickSize, G.PrintRightTicks,
            G.PrintTopTicks, static_cast<double>(G.PrintMinorTicksX), static_cast<double>(G.PrintMinorTicksY),
            static_cast<double>(G.PrintWaterfallGuides)};
  return {static_cast<double>(G.PlotBackColour), G.TickDirection, G.TickSize, G.RightTicks, G.TopTicks,
          static_cast<double>(G.MinorTicksX), static_cast<double>(G.MinorTicksY),
          static_cast<double>(G.WaterfallGuides)};
}

void WriteOptions(bool printer, const PlotOptions& o) {
  // When written, the flags become 0 or 1 and the colour goes through ColourOf. Tick direction,
  // size, right and top ticks are stored as given.
  const auto flag = [](double v) { return static_cast<Byte>(v != 0 ? 1 : 0); };
  if (printer) {
    G.PrintBackColour = ColourOf(o.backColour);
    G.PrintTickDirection = o.tickDirection;
    G.PrintTickSize = o.tickSize;
    G.PrintRightTicks = o.rightTicks;
    G.PrintTopTicks = o.topTicks;
    G.PrintMinorTicksX = flag(o.minorX);
    G.PrintMinorTicksY = flag(o.minorY);
    G.PrintWaterfallGuides = flag(o.waterfallGuides);
  } else {
    G.PlotBackColour = ColourOf(o.backColour);
    G.TickDirection = o.tickDirection;
    G.TickSize = o.tickSize;
    G.RightTicks = o.rightTicks;
    G.TopTicks = o.topTicks;
    G.MinorTicksX = flag(o.minorX);
    G.MinorTicksY = flag(o.minorY);
    G.WaterfallGuides = flag(o.waterfallGuides);
  }
}

struct TextStylePage {
  bool printer = false;
  int base = 0;
  // These are the scalar options at the time of the copy; they live outside the row tables, so
  // they are copied separately.
  PlotOptions optionsCopy;
} g_text;

// Copies row `row` of the ten font tables; G is a font table set itself, so
// this takes the copy and puts it back alike.
void CopyFontRow(FontTableSet& to, const FontTableSet& from, int row) {
  to.FontName[row] = from.FontName[row];
  to.FontSize[row] = from.FontSize[row];
  to.FontBold[row] = from.FontBold[row];
  to.FontItalic[row] = from.FontItalic[row];
  to.FontUnderline[row] = from.FontUnderline[row];
  to.FontStrikeout[row] = from.FontStrikeout[row];
  to.FontColour[row] = from.FontColour[row];
  to.FontDialogText[row] = from.FontDialogText[row];
  to.FontCharWidth[row] = from.FontCharWidth[row];
  to.FontLineHeight[row] = from.FontLineHeight[row];
}

void TakeTextCopies() {
  // Unlike the curve copies, only the ten rows of the set shown are copied, together with that
  // set's options.
  for (int r = g_text.base; r < g_text.base + kSetRows; ++r) {
    G.LineStylesCopy[r] = G.LineStyles[r];
    G.LineWidthsCopy[r] = G.LineWidths[r];
    G.LineColoursCopy[r] = G.LineColours[r];
    CopyFontRow(G.FontTableCopy, G, r);
  }
  g_text.optionsCopy = ReadOptions(g_text.printer);
}

// Puts back every value of the set shown that the page edits.
void PutBackTextCopies() {
  for (int r = g_text.base; r < g_text.base + kSetRows; ++r) {
    G.LineStyles[r] = G.LineStylesCopy[r];
    G.LineWidths[r] = G.LineWidthsCopy[r];
    G.LineColours[r] = G.LineColoursCopy[r];
    CopyFontRow(G, G.FontTableCopy, r);
  }
  // The options are put back through WriteOptions, so the flags are again made 0 or 1.
  WriteOptions(g_text.printer, g_text.optionsCopy);
}

// Classes 0..3 give txt1715..txt1718.
std::string SampleName(int c) { return "txt" + std::to_string(1715 + c); }

// The four font samples in their class's font and colour on the plot
// background of the set.
void ShowSamples() {
  // The background is read from the stored options each time, so it reflects cmd1720_Click at
  // once.
  const int back = ColourOf(ReadOptions(g_text.printer).backColour);
  plat::SetBackColour(kPage, "txt1720", plat::kNoIndex, back);
  for (int c = 0; c < 4; ++c) {
    const int row = c + g_text.base;
    const std::string name = SampleName(c);
    plat::SetControlFont(kPage, name, plat::kNoIndex, ClassFont(row));
    plat::SetForeColour(kPage, name, plat::kNoIndex, ColourOf(G.FontColour[row]));
    plat::SetBackColour(kPage, name, plat::kNoIndex, back);
  }
}

// The chosen line kind's width, style and colour; the frame is always
// drawn solid, so its other styles are not offered.
void ShowLineKind() {
  const int k = G.StyleClassIndex;
  const int b = g_text.base;
  SelectOption("opt1713", b, kLineKinds, k - b);
  SelectOption("opt1712", b, kOptionsPerGroup, OptionOfWidth(G.LineWidths[k]));
  // Row b is the frame, the first line kind of the set.
  const bool frame = k == b;
  SelectOption("opt1711", b, kOptionsPerGroup, frame ? 0 : WholeOption(G.LineStyles[k]));
  // Only styles 1..6 are disabled for the frame. Option 0 stays enabled and is the one marked.
  for (int i = 1; i < kOptionsPerGroup; ++i) plat::SetEnabled(kPage, "opt1711", b + i, !frame);
  plat::SetBackColour(kPage, "txt1719", plat::kNoIndex, ColourOf(G.LineColours[k]));
}

void BuildTextStylePage() {
  const int n = kPage;
  const auto none = plat::kNoIndex;
  const int b = g_text.base;
  // The options are read once here; the checks and tick groups show them only as they were at
  // build time.
  const PlotOptions o = ReadOptions(g_text.printer);
  const std::string kinds[kLineKinds] = {G.LabelTexts[183], G.LabelTexts[184], G.LabelTexts[203],
                                         G.LabelTexts[186], G.LabelTexts[185], G.LabelTexts[208]};
  const std::string widths[kOptionsPerGroup] = {G.LabelTexts[177], G.LabelTexts[167], G.LabelTexts[168],
                                                G.LabelTexts[169], G.LabelTexts[170], G.LabelTexts[171],
                                                G.LabelTexts[172]};
  const std::string styles[kOptionsPerGroup] = {G.LabelTexts[197], G.LabelTexts[198], G.LabelTexts[199],
                                                G.LabelTexts[200], G.LabelTexts[201], G.MessageTexts[64],
                                                G.LabelTexts[202]};
  const std::string directions[kTickOptions] = {G.LabelTexts[189], G.LabelTexts[190], G.LabelTexts[191]};
  const std::string sizes[kTickOptions] = {G.LabelTexts[192], G.LabelTexts[169], G.LabelTexts[193]};
  OptionGroup("frm1713", "opt1713", 1, 1, 22, 10.3, G.MessageTexts[61], b, kinds, kLineKinds, 20, 2.5);
  OptionGroup("frm1712", "opt1712", 24, 1, 22, 10.3, G.LabelTexts[174], b, widths, kOptionsPerGroup, 20, 2.5);
  OptionGroup("frm1711", "opt1711", 47, 1, 22, 10.3, G.LabelTexts[196], b, styles, kOptionsPerGroup, 20, 2.5);
  PageControl(n, plat::ControlKind::TextBox, "txt1719", none, 1, 12, 5, 2, "");
  PageButton(n, "cmd1719", none, 7, 12, 20, 2, G.MenuTexts[72]);
  PageControl(n, plat::ControlKind::TextBox, "txt1720", none, 1, 14.3, 5, 2, "");
  PageButton(n, "cmd1720", none, 7, 14.3, 20, 2, G.MenuTexts[73]);
  // The four sample rows stand 2.3 apart, below the background row at 14.3.
  const double sampleRows[4] = {16.6, 18.9, 21.2, 23.5};
  for (int c = 0; c < 4; ++c) {
    PageControl(n, plat::ControlKind::TextBox, SampleName(c), none, 1, sampleRows[c], 5, 2,
                c == 0 ? "XPS" : "XPS ");
    // The buttons cmd1715..cmd1718 carry label texts 179..182 and are registered to
    // PickClassFont(0..3).
    PageButton(n, "cmd" + std::to_string(1715 + c), none, 7, sampleRows[c], 20, 2, G.LabelTexts[179 + c]);
  }
  OptionGroup("frm1714", "opt1714", 30, 12, 19, 5, G.LabelTexts[187], b, directions, kTickOptions, 17, 13.2);
  OptionGroup("frm1715", "opt1715", 50, 12, 19, 5, G.LabelTexts[188], b, sizes, kTickOptions, 17, 13.2);
  SelectOption("opt1714", b, kTickOptions, WholeOption(o.tickDirection));
  SelectOption("opt1715", b, kTickOptions, WholeOption(o.tickSize));
  PageFrame(n, "frm1716", none, 30, 17.5, 39, 2.7, G.LabelTexts[207]);
  PageCheck(n, "chk1713", none, 31, 18.7, 9, 1, G.MenuTexts[68], o.minorX != 0 ? 1 : 0);
  PageCheck(n, "chk1714", none, 45, 18.7, 9, 1, G.MenuTexts[69], o.minorY != 0 ? 1 : 0);
  PageCheck(n, "chk1715", none, 59, 18.7, 9, 1, G.LabelTexts[206], o.waterfallGuides != 0 ? 1 : 0);
  // Right and top ticks are checked only when the stored value is exactly 1; the three checks
  // above take any nonzero value as on.
  PageCheck(n, "chk1711", none, 31, 21, 20, 1, G.LabelTexts[194], o.rightTicks == 1 ? 1 : 0);
  PageCheck(n, "chk1712", none, 51, 21, 20, 1, G.LabelTexts[195], o.topTicks == 1 ? 1 : 0);
  StyleButtons(g_text.printer, {22.9, 24.3, 19, 50, 40, 29}, "171", "cmdOk1711", "cmdCancel1712");
  ShowLineKind();
  ShowSamples();
}

void OpenTextStylePage(const std::string& caption, bool takeCopies) {
  // The title is taken before the guard check, so StripMnemonic runs even when the page cannot
  // open.
  const std::string title = WithoutMnemonic(caption);
  if (!PageCanOpen(kPage, PageGuard::Window17)) return;
  // Any command other than the screen text-style command opens the printer set.
  g_text.printer = G.CommandId != kScreenTextStyles;
  g_text.base = g_text.printer ? kPrinterOffset : 0;
  G.StyleClassIndex = static_cast<Byte>(g_text.base);
  if (takeCopies) TakeTextCopies();
  RunStylePage(title, 27.5, BuildTextStylePage);
}

// Shows the page again on the set shown: the screen set as a fresh opening,
// the printer set with the Cancel copies of its first opening.
void ReopenTextStylePage() {
  ClosePage(kPage, -1);
  if (g_text.printer) {
    G.CommandId = kPrinterTextStyles;
    // The printer set keeps its first copies, so Cancel after a take-over still returns to the set
    // as first opened.
    OpenTextStylePage(G.LabelTexts[211], false);
  } else {
    G.CommandId = kScreenTextStyles;
    // The screen set is reopened only after its values have been put back, so the fresh copies
    // equal them.
    OpenTextStylePage(G.LabelTexts[178], true);
  }
}

void opt1713_Click(int k) {
  // Indices outside the six line kinds of the set shown are ignored.
  if (k < g_text.base || k >= g_text.base + kLineKinds) return;
  G.StyleClassIndex = static_cast<Byte>(k);
  ShowLineKind();
}

void opt1712_Click(int i) { G.LineWidths[G.StyleClassIndex] = WidthOfOption(i - g_text.base); }

void opt1711_Click(int i) { G.LineStyles[G.StyleClassIndex] = i - g_text.base; }

void opt1714_Click(int i) {
  PlotOptions o = ReadOptions(g_text.printer);
  // i - base gives tick direction 0..2; the option is written at once through the set's options.
  o.tickDirection = i - g_text.base;
  WriteOptions(g_text.printer, o);
}

void opt1715_Click(int i) {
  PlotOptions o = ReadOptions(g_text.printer);
  o.tickSize = i - g_text.base;
  WriteOptions(g_text.printer, o);
}

void CheckClick(double PlotOptions::*field, const std::string& name) {
  PlotOptions o = ReadOptions(g_text.printer);
  // The check's value becomes 1 or 0 in the chosen field, and WriteOptions stores it in the set
  // shown.
  o.*field = plat::Value(kPage, name) != 0 ? 1 : 0;
  WriteOptions(g_text.printer, o);
}

// The font of text class c (0..3) of the set shown.
void PickClassFont(int c) {
  const Int16 command = G.CommandId;
  // PickFont takes its font row from CommandId. It is set to c + base for the call (printer class
  // 2 gives row 12) and then restored, because the page's later reopenings read it.
  G.CommandId = static_cast<Int16>(c + g_text.base);
  PickFont();
  G.CommandId = command;
  ShowSamples();
}

void cmd1719_Click() {
  G.LineColours[G.StyleClassIndex] = AskColour(G.LineColours[G.StyleClassIndex]);
  ShowLineKind();
}

void cmd1720_Click() {
  PlotOptions o = ReadOptions(g_text.printer);
  // The samples are shown again because they sit on this background.
  o.backColour = AskColour(o.backColour);
  WriteOptions(g_text.printer, o);
  ShowSamples();
}

void cmd1713_Click() {
  PutBackTextCopies();
  if (!g_text.printer) RedrawOpenWindows();
  // The page is rebuilt, not only refreshed, because the checks and tick groups would still show
  // the values from before the undo.
  ReopenTextStylePage();
}

// The printer set takes over the screen set: the options but the waterfall
// guides, the lines, and the fonts with a printer size that gives the same
// share of the page height as the screen line gives of the screen.
void TakeOverScreenSet() {
  PlotOptions screen = ReadOptions(false);
  // The printer set keeps its own waterfall guides; every other option is taken from the screen
  // set.
  screen.waterfallGuides = ReadOptions(true).waterfallGuides;
  WriteOptions(true, screen);
  for (int k = 0; k < kSetRows; ++k) {
    const int p = k + kPrinterOffset;
    G.LineStyles[p] = G.LineStyles[k];
    G.LineWidths[p] = G.LineWidths[k];
    G.LineColours[p] = G.LineColours[k];
    G.FontName[p] = G.FontName[k];
    G.FontBold[p] = G.FontBold[k];
    G.FontItalic[p] = G.FontItalic[k];
    G.FontUnderline[p] = G.FontUnderline[k];
    G.FontStrikeout[p] = G.FontStrikeout[k];
    G.FontDialogText[p] = G.FontDialogText[k];
    G.FontColour[p] = G.FontColour[k];
    // A screen row with line height 0 leaves the printer row's size, character width and line
    // height as they were.
    if (G.FontLineHeight[k] != 0) {
      const int size = PrinterFontSizeFromScreen(G.FontLineHeight[k], G.ScreenHeight);
      G.FontSize[p] = static_cast<Float32>(size);
      G.FontCharWidth[p] = static_cast<Int16>(size);
      G.FontLineHeight[p] = static_cast<Int16>(size);
    }
  }
}

void cmd1714_Click() {
  if (!g_text.printer) {
    RedrawOpenWindows();
    return;
  }
  TakeOverScreenSet();
  // Rebuilding shows the taken-over values; the reopening keeps the Cancel copies of the first
  // opening.
  ReopenTextStylePage();
}

void cmdOk1711_Click() { EndStylePage(g_text.printer); }

void cmdCancel1712_Click() {
  PutBackTextCopies();
  EndStylePage(g_text.printer);
}

}  // namespace

// Options 0..6 give widths 0.5, 1, 1.5, … 3.5; for example, option 3 gives 2.
double WidthOfOption(int i) { return (i + 1) / 2.0; }

int OptionOfWidth(double width) {
  if (!std::isfinite(width)) return -1;
  // This inverts WidthOfOption, so width 2 gives 3. A width of 1.2 gives 1.4, which is not within
  // 1e-6 of any option, so the result is -1 and nothing is marked.
  const double option = 2 * width - 1;
  for (int i = 0; i < kOptionsPerGroup; ++i)
    if (std::fabs(option - i) < 1e-6) return i;
  return -1;
}

int PrinterFontSizeFromScreen(double lineHeight, double screenHeight) {
  // A screen height that is not positive (or NaN), or a non-finite line height, gives size 1.
  if (!(screenHeight > 0) || !std::isfinite(lineHeight)) return 1;
  // For example, line height 16 on an 800 high screen gives floor(340·16/800) = floor(6.8) = 6;
  // the result is then kept within 1..1000.
  const double size = std::floor(340 * lineHeight / screenHeight);
  return static_cast<int>(std::clamp(size, 1.0, 1000.0));
}

void ShowLineStylePage(double /*unused*/, const std::string& caption) {
  // The number argument is ignored; the page always starts with fresh Cancel copies.
  OpenLineStylePage(caption, true);
}

void ShowTextStylePage(const std::string& caption) { OpenTextStylePage(caption, true); }

void RegisterStylePageEvents() {
  // The index passed to an option handler is the control index, base + option, which the handlers
  // reduce by the set's base.
  RegisterEvent("opt173_Click", [](plat::EventArgs& a) { opt173_Click(a.index); });
  RegisterEvent("opt171_Click", [](plat::EventArgs& a) { opt171_Click(a.index); });
  RegisterEvent("opt172_Click", [](plat::EventArgs& a) { opt172_Click(a.index); });
  RegisterEvent("cmd175_Click", [](plat::EventArgs&) { cmd175_Click(); });
  RegisterEvent("cmd176_Click", [](plat::EventArgs&) { cmd176_Click(); });
  RegisterEvent("cmd173_Click", [](plat::EventArgs&) { cmd173_Click(); });
  RegisterEvent("cmd174_Click", [](plat::EventArgs&) { cmd174_Click(); });
  RegisterEvent("cmdOk171_Click", [](plat::EventArgs&) { cmdOk171_Click(); });
  RegisterEvent("cmdCancel172_Click", [](plat::EventArgs&) { cmdCancel172_Click(); });

  RegisterEvent("opt1713_Click", [](plat::EventArgs& a) { opt1713_Click(a.index); });
  RegisterEvent("opt1712_Click", [](plat::EventArgs& a) { opt1712_Click(a.index); });
  RegisterEvent("opt1711_Click", [](plat::EventArgs& a) { opt1711_Click(a.index); });
  RegisterEvent("opt1714_Click", [](plat::EventArgs& a) { opt1714_Click(a.index); });
  RegisterEvent("opt1715_Click", [](plat::EventArgs& a) { opt1715_Click(a.index); });
  RegisterEvent("chk1711_Click", [](plat::EventArgs&) { CheckClick(&PlotOptions::rightTicks, "chk1711"); });
  RegisterEvent("chk1712_Click", [](plat::EventArgs&) { CheckClick(&PlotOptions::topTicks, "chk1712"); });
  RegisterEvent("chk1713_Click", [](plat::EventArgs&) { CheckClick(&PlotOptions::minorX, "chk1713"); });
  RegisterEvent("chk1714_Click", [](plat::EventArgs&) { CheckClick(&PlotOptions::minorY, "chk1714"); });
  RegisterEvent("chk1715_Click",
                [](plat::EventArgs&) { CheckClick(&PlotOptions::waterfallGuides, "chk1715"); });
  for (int c = 0; c < 4; ++c)
    RegisterEvent("cmd" + std::to_string(1715 + c) + "_Click", [c](plat::EventArgs&) { PickClassFont(c); });
  RegisterEvent("cmd1719_Click", [](plat::EventArgs&) { cmd1719_Click(); });
  RegisterEvent("cmd1720_Click", [](plat::EventArgs&) { cmd1720_Click(); });
  RegisterEvent("cmd1713_Click", [](plat::EventArgs&) { cmd1713_Click(); });
  RegisterEvent("cmd1714_Click", [](plat::EventArgs&) { cmd1714_Click(); });
  RegisterEvent("cmdOk1711_Click", [](plat::EventArgs&) { cmdOk1711_Click(); });
  RegisterEvent("cmdCancel1712_Click", [](plat::EventArgs&) { cmdCancel1712_Click(); });
}

}  // namespace sorvan
