// Page 7x: scale, shift or normalise a spectrum; the page asks for the value
// and hands the operation to ApplyScaleShift (processing/scale.h).
#include "processing/pages/scale_page.h"

#include <algorithm>
#include <string>

#include "core/events.h"
#include "core/menu_commands.h"
#include "core/model.h"
#include "core/number_text.h"
#include "core/store.h"
#include "display/page_picking.h"
#include "display/ranges.h"
#include "display/redraw.h"
#include "pagekit/page.h"
#include "platform/controls.h"
#include "platform/text.h"
#include "processing/scale.h"

namespace sorvan {

namespace {

// Page 7x is one shared dialog window, so every handler below checks PageOpen(kPage) itself rather
// than trusting that the page it drew is still up.
constexpr int kPage = kScalePageWindow;  // dialog window 7

// What the page may change before OK, as it was when the page opened: the
// window's fixed intensity range, every window's scale mode (the buttons
// set the mode of whichever window is current), the divisor offered, and
// the pick with the mouse (a start point, the point and energy clicked).
// Cancel gives all of it back.
struct EntryState {
  int window = 0;
  IntensityRange range;
  Table<Byte, kMaxWindows> scaleModes;
  double divisor = 0, pickedEnergy = 0;
  Int16 pickedChannel = 0, cursorStart = 0, cursorEnd = 0;
  Byte pickState = 0;
};
EntryState g_entry;

// Saves every window's ScaleMode, not only w's, because cmd72 to cmd75 set the mode of whichever
// window is current while the page waits.
void TakeEntryState(int w) {
  g_entry.window = w;
  g_entry.range = IntensityRangeOf(Win[w]);
  for (int v = 1; v <= kMaxWindows; ++v) g_entry.scaleModes[v] = Win[v].ScaleMode;
  g_entry.divisor = G.ScaleDivisor;
  g_entry.pickedEnergy = G.PickedEnergy;
  g_entry.pickedChannel = G.PickedChannel;
  g_entry.cursorStart = G.CursorStart;
  g_entry.cursorEnd = G.CursorEnd;
  g_entry.pickState = G.RegionPickState;
}

void GiveBackEntryState() {
  const int w = g_entry.window;
  if (!IsSpectrumWindow(w)) return;
  // Cleared first, so that a second give-back returns at once instead of restoring the same values
  // again.
  g_entry.window = 0;
  for (int v = 1; v <= kMaxWindows; ++v) Win[v].ScaleMode = g_entry.scaleModes[v];
  G.ScaleDivisor = g_entry.divisor;
  G.PickedEnergy = g_entry.pickedEnergy;
  G.PickedChannel = g_entry.pickedChannel;
  // Decided before the next two lines overwrite YRangeFixed and RegionPickState, because the
  // comparison needs the values the page left behind.
  const bool redraw = Win[w].YRangeFixed != g_entry.range.fixed || G.RegionPickState != g_entry.pickState;
  GiveBackIntensityRange(Win[w], g_entry.range);
  G.RegionPickState = g_entry.pickState;
  // The fixed range and the start line show again as before.
  if (redraw && Win[w].WindowOpen) RedrawWindow(w);
  // After the redraw, which sets the pair to the region.
  G.CursorStart = g_entry.cursorStart;
  G.CursorEnd = g_entry.cursorEnd;
}

// " ----" stands for a value that has no reciprocal.
std::string ReciprocalText(double v) {
  // For example, v = 4 shows the text of 0.25, and v = 0 shows " ----" instead of dividing by
  // zero.
  return v == 0 ? std::string(" ----") : plat::NumberToText(1 / v);
}

// The window the page works on: the current window as the user left it
// (clicks into another window make that one current), else the window the
// page was opened for.
int WorkingWindow() {
  const int cw = G.CurrentWindow;
  if (IsSpectrumWindow(cw) && Win[cw].WindowOpen) return cw;
  const int w = PageWindow(kPage);
  return IsSpectrumWindow(w) ? w : cw;
}

// The shift page has no ed72, so OK then keeps ScaleOffsetInput as it was. On the normalise page
// the hidden ed72 holds 0, so OK sets it to 0.
double PageNumberIfPresent(const std::string& name, double otherwise) {
  if (!plat::ControlExists(kPage, name)) return otherwise;
  return ReadPageNumber(kPage, name);
}

// The normalise page's caption of lb74: the chosen kind and "(normalised)".
void SetNormaliseTexts(const std::string& kind, const std::string& extra, double v) {
  G.CaptionBuffer = kind + " " + G.LabelTexts[219] + extra;
  StripMnemonic();
  plat::SetText(kPage, "lb74", plat::kNoIndex, G.CaptionBuffer);
  plat::SetText(kPage, "ed71", plat::kNoIndex, plat::NumberToText(v));
  plat::SetText(kPage, "lb75", plat::kNoIndex, " = " + ReciprocalText(v));
}

// Clears the route of mouse clicks into this page and the pending command before closing,
// whichever button ended the page.
void EndPage(int result) {
  G.PickToScalePage = 0;
  G.CommandId = kNoCommand;
  ClosePage(kPage, result);
}

}  // namespace

void ShowScaleShiftPage(int w) {
  if (!IsSpectrumWindow(w) || !PageCanOpen(kPage)) return;
  WindowRecord& win = Win[w];
  const int n = WindowPointCount(w);
  // Taken before this function clears YRangeFixed and may move CursorStart, so that Cancel
  // restores the range and cursor as they were before the page opened.
  TakeEntryState(w);
  G.PickToScalePage = 1;
  win.YRangeFixed = 0;
  // Fills WorkData with the window's points 1 to n, which the mean below reads by channel index.
  LoadWorkData(w, 1, 1, n);

  // The value v offered: the mean at a picked point, else the last one.
  if (G.RegionPickState == 1 || win.ScaleMode == ScaleByPickedPoint) {
    if (win.ScaleMode == ScaleByPickedPoint && G.PickedChannel >= 1 && G.PickedChannel <= n)
      G.CursorStart = G.PickedChannel;
    const int start = G.CursorStart;
    // An AveragePoints of 0 or less counts as 1. For example, start 10 with 3 points averages
    // WorkData[10..12]. With n = 100 and start 99, the three points do not fit, so WorkData[99]
    // alone is taken. A start outside 1..n leaves ScaleDivisor as it was.
    const int count = std::max<int>(G.AveragePoints, 1);
    if (start >= 1 && start + count - 1 <= n) {
      double sum = 0;
      for (int i = start; i < start + count; ++i) sum += WorkData[i];
      G.ScaleDivisor = sum / count;
    } else if (start >= 1 && start <= n) {
      G.ScaleDivisor = WorkData[start];
    }
  }

  const ScaleOperation operation = CurrentScaleOperation();
  G.CaptionBuffer = G.ScaleOperationName;
  if (G.CaptionBuffer.empty()) {
    G.CaptionBuffer = operation == ScaleOperation::Shift     ? G.MessageTexts[19]
                      : operation == ScaleOperation::Scale   ? G.MessageTexts[17]
                                                             : G.LabelTexts[214];
  }
  StripMnemonic();

  PageSpec spec;
  spec.dialogWindow = kPage;
  spec.caption = G.CaptionBuffer;
  spec.spectrumWindow = w;
  spec.pointerGiven = true;
  spec.pointerX = 7.5;
  spec.pointerY = 5.6;
  spec.firstEntry = "ed71";
  if (operation == ScaleOperation::Normalise) {
    spec.width = 49;
    spec.height = 12.5;
  } else {
    spec.width = 39;
    spec.height = 7.5;
  }
  // A zero divisor is replaced by the window's maximum, so the scale and normalise pages offer a
  // real value. Shift does not use it.
  if (operation != ScaleOperation::Shift && G.ScaleDivisor == 0) G.ScaleDivisor = win.IntensityMax;
  const double v = G.ScaleDivisor;

  RunPage(spec, [&] {
    const auto none = plat::kNoIndex;
    // Normalise returns early with its own button rows. Scale and shift break out of the switch to
    // the shared OK and Cancel row below.
    switch (operation) {
      case ScaleOperation::Normalise:
        PageLabel(kPage, "lb74", none, 2, 0.2, 40, 2.4, G.LabelTexts[215] + " " + G.LabelTexts[219]);
        PageLabel(kPage, "lb71", none, 2, 2.2, 8, 1.2, G.MessageTexts[18] + " = ");
        PageLabel(kPage, "lb73", none, 10, 2.2, 3, 1.2, "1 / ");
        PageEdit(kPage, "ed71", none, 13, 2.2, 12, 1.1, plat::NumberToText(v));
        PageLabel(kPage, "lb75", none, 27, 2.2, 20, 1.2, " =  " + ReciprocalText(v));
        PageCheck(kPage, "chk71", none, 2, 4.5, 28, 1.2, G.LabelTexts[166], 0);
        // Hidden and kept only so that OK finds an ed72 control.
        PageEdit(kPage, "ed72", none, 0, 0, 1, 1, plat::NumberToText(0));
        plat::SetVisible(kPage, "ed72", none, false);
        PageButton(kPage, "cmd74", none, 1, 6.5, 22, 1.2, G.LabelTexts[217], ButtonRole::Default);
        PageButton(kPage, "cmd75", none, 25, 6.5, 22, 1.2, G.LabelTexts[218]);
        PageButton(kPage, "cmd72", none, 1, 8, 22, 1.2, G.LabelTexts[215]);
        PageButton(kPage, "cmd73", none, 25, 8, 22, 1.2, G.LabelTexts[216]);
        PageButton(kPage, "cmdOk71", none, 1, 9.5, 22, 1.2, G.ButtonTexts[2], ButtonRole::Default);
        PageButton(kPage, "cmdCancel72", none, 25, 9.5, 22, 1.2, G.ButtonTexts[1], ButtonRole::Cancel);
        return;
      case ScaleOperation::Scale:
        PageLabel(kPage, "lb71", none, 1, 1, 10, 1.2, G.MessageTexts[18] + " = ");
        PageLabel(kPage, "lb73", none, 17, 1, 3, 1.2, "1 / ");
        PageEdit(kPage, "ed71", none, 20, 1, 16, 1.1, plat::NumberToText(v));
        PageLabel(kPage, "lb72", none, 1, 2.5, 10, 1.2, G.MessageTexts[75] + " = ");
        PageEdit(kPage, "ed72", none, 20, 2.5, 16, 1.1, plat::NumberToText(G.ScaleOffsetInput));
        break;
      case ScaleOperation::Shift:
        PageLabel(kPage, "lb71", none, 1, 1, 14, 1.2, G.MessageTexts[20] + " = ");
        PageEdit(kPage, "ed71", none, 16, 1, 10, 1.1, plat::NumberToText(G.PickedEnergy));
        PageLabel(kPage, "lb72", none, 27, 1, 4, 1.2, "eV");
        break;
    }
    PageButton(kPage, "cmdOk71", none, 1, 4.5, 17, 1.2, G.ButtonTexts[2], ButtonRole::Default);
    PageButton(kPage, "cmdCancel72", none, 20, 4.5, 17, 1.2, G.ButtonTexts[1], ButtonRole::Cancel);
  });
  // However the page ended, clicks no longer fill it.
  G.PickToScalePage = 0;
}

void cmdOk71_Click() {
  if (!PageOpen(kPage)) return;
  const int cw = WorkingWindow();
  const ScaleOperation operation = CurrentScaleOperation();
  const double typed = PageNumberIfPresent("ed71", 0);
  G.ScaleOffsetInput = PageNumberIfPresent("ed72", G.ScaleOffsetInput);
  // Normalise keeps the divisor set when the page opened or by cmd72 to cmd75. Scale takes the
  // typed value, and shift takes 1.
  double v = G.ScaleDivisor;
  if (operation == ScaleOperation::Scale) {
    v = typed;
    G.ScaleOffset = G.ScaleOffsetInput;
  } else if (operation == ScaleOperation::Shift) {
    G.PickedEnergy = typed;
    v = 1;
    G.ScaleFactor = 1;
  }
  // ScaleDivisor is turned into a factor here. For example, a typed 4 becomes 0.25. A v of 0
  // becomes 1, so the spectrum is left unscaled rather than divided by zero.
  G.ScaleDivisor = v == 0 ? 1 : 1 / v;

  if (IsSpectrumWindow(cw)) {
    if (operation == ScaleOperation::Scale) {
      // A picked start point, RegionPickState 1, makes the scale follow that point's channel.
      // Otherwise the typed value is used as it stands.
      if (G.RegionPickState == 1) {
        Win[cw].ScaleMode = ScaleByPickedPoint;
        G.PickedChannel = G.CursorStart;
      } else {
        Win[cw].ScaleMode = ScaleByTypedValue;
      }
    }
    // chk71 exists only on the normalise page. When it is ticked, every spectrum is normalised
    // like cw; otherwise only cw is scaled or shifted.
    const bool allWindows = operation == ScaleOperation::Normalise &&
                            plat::ControlExists(kPage, "chk71") &&
                            plat::Value(kPage, "chk71") == 1;
    if (allWindows) {
      NormaliseAllSpectraLike(cw);
    } else {
      ApplyScaleShift(cw);
    }
  }
  // The page closes with answer 1 even when no spectrum window was left to work on.
  EndPage(1);
}

void cmdCancel72_Click() {
  // Read before EndPage closes the page. State is given back only if a page was open, so a Cancel
  // pressed from code with no page open restores nothing.
  const bool open = PageOpen(kPage);
  EndPage(2);
  if (open) GiveBackEntryState();
}

void cmd72_Click() {
  const int cw = WorkingWindow();
  if (!PageOpen(kPage) || !IsSpectrumWindow(cw)) return;
  // Nothing is applied yet. cmd72 to cmd75 only choose the divisor and mode and show them; OK does
  // the normalising.
  G.ScaleDivisor = Win[cw].IntensityMax;
  Win[cw].ScaleMode = ScaleByMaximum;
  SetNormaliseTexts(G.LabelTexts[215], "", G.ScaleDivisor);
}

void cmd73_Click() {
  const int cw = WorkingWindow();
  if (!PageOpen(kPage) || !IsSpectrumWindow(cw)) return;
  G.ScaleDivisor = Win[cw].IntensityMin;
  Win[cw].ScaleMode = ScaleByMinimum;
  SetNormaliseTexts(G.LabelTexts[216], "", G.ScaleDivisor);
}

void cmd74_Click() {
  const int cw = WorkingWindow();
  if (!PageOpen(kPage) || !IsSpectrumWindow(cw)) return;
  const double typed = ReadPageNumber(kPage, "ed71");
  // A typed 0 is taken as 1, the same guard OK applies when it forms the reciprocal.
  G.ScaleDivisor = typed == 0 ? 1 : typed;
  Win[cw].ScaleMode = ScaleByTypedValue;
  SetNormaliseTexts(G.LabelTexts[217], "", G.ScaleDivisor);
}

void cmd75_Click() {
  const int cw = WorkingWindow();
  if (!PageOpen(kPage) || !IsSpectrumWindow(cw)) return;
  const double typed = ReadPageNumber(kPage, "ed71");
  G.ScaleDivisor = typed == 0 ? 1 : typed;
  Win[cw].ScaleMode = ScaleByPickedPoint;
  SetNormaliseTexts(G.LabelTexts[218], " E = " + plat::NumberToText(G.PickedEnergy) + " eV",
                    G.ScaleDivisor);
}

// Each event name is a control name of the page with "_Click" appended, which is how a click
// reaches its handler.
void RegisterScalePageEvents() {
  RegisterEvent("cmdOk71_Click", [](plat::EventArgs&) { cmdOk71_Click(); });
  RegisterEvent("cmdCancel72_Click", [](plat::EventArgs&) { cmdCancel72_Click(); });
  RegisterEvent("cmd72_Click", [](plat::EventArgs&) { cmd72_Click(); });
  RegisterEvent("cmd73_Click", [](plat::EventArgs&) { cmd73_Click(); });
  RegisterEvent("cmd74_Click", [](plat::EventArgs&) { cmd74_Click(); });
  RegisterEvent("cmd75_Click", [](plat::EventArgs&) { cmd75_Click(); });
}

}  // namespace sorvan
