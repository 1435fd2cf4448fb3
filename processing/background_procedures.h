// The one-shot backgrounds of a window (constant, linear, Shirley, Tougaard),
// the area between spectrum and background, the carrying out of page 1x's
// answer, the commit of a kept or fitted background and the negation of a
// spectrum. The numbers come from
// processing/kernels/backgrounds.h; these procedures move them between the
// store, the work vectors and page 1x (processing/pages/background_page.h).
#pragma once
#include <string>

namespace sorvan {

struct WindowRecord;

// A one-shot background made from a recipe instead of the user's last one:
// a processing series makes its template's background again on a target so.
// The user's last background (BackgroundName, TougaardC, ShirleyPassTarget,
// BackgroundStart/End: what the toolbar's repeat and the series of a
// template without a recipe make again) stays as it was.
struct BackgroundRun {
  int kind = 0;            // core/background_kinds.h
  double tougaardC = 0;    // the Tougaard constant
  int shirleyPasses = 0;   // the further Shirley passes after the first
  int start = 0, end = 0;  // the cursor pair it is made on
};

// The working vectors of w over all points: the spectrum as column 1 holds
// it (redraws in between leave only the region in WorkData), and a working
// background of the same size (resized from column 2 when it is not).
void LoadWorkingSpectrum(int w);

// First step of every background: the cursor pair (the region unless the
// user is picking, or a series set it), BackgroundStart/End (not for a run
// of a recipe), and in states 0 and 1 a subtracted background put back into
// the spectrum, the working background starting as a copy of the restored
// spectrum.
void BackgroundPrelude(int w, const BackgroundRun* run = nullptr);

// What a background command found on w when it began: its state, its
// background column and its background terms A..F with their fix marks. The
// prelude takes it; the fitted background's set-up takes it in every state.
void RememberBackgroundAtStart(int w);
// The state w had when the last background command began on it (None when
// that command began on another window).
int BackgroundStateAtCommandStart(int w);

// Cancel on a background page: when the command began on w with a kept,
// fitted or loaded background, that background (column 2), its state and its
// terms with their fix marks come back, so a fit made over it keeps it; true
// then. In states 0 and 1 there is nothing to give back (false): the page
// undoes the background.
bool RestoreBackgroundOfCommandStart(int w);
// Undo on page 1x, for w: the background the command began with comes back
// (RestoreBackgroundOfCommandStart), or, when there is none to give back, w
// is left without a background (an empty background column, state 0).
void UndoBackgroundOfCommand(int w);
// A further segment on page 1x: the segment computed so far waits in w's
// background column (not used while the window shows a preview) until the
// click that extends it, since the working vector would not survive the
// redraws of other windows in between.
void HoldBackgroundSegment(int w);
// Cancel on page 1x, for the window the command began on: its fixed
// intensity range and the area it had (unless a subtracted background was
// undone); then w drawn again with the pick with the mouse the command
// found (its state and the cursor pair), which the next command still
// takes. False, and nothing drawn, for another window.
void RestoreViewOfCommandStart(int w);
bool RedrawWithPickOfCommandStart(int w);

// Compute, draw, then show page 1x (interactive) or act on DialogResult
// directly (series, BatchMode 1); they return once the answer is carried out.
// An interactive run while page 1x is already open does nothing.
void ComputeConstantBackground(int w);
void ComputeLinearBackground(int w);
void ComputeShirleyBackground(int w);
void ComputeTougaardBackground(int w);
// The same for `run` on w in batch use (BatchMode not 0), acting on the
// DialogResult the caller set; the cursor pair becomes the run's. False,
// and nothing done, for a kind without a procedure.
bool ComputeBackgroundOfRun(int w, const BackgroundRun& run);

// Computes IntegratedArea[w][1] (cps x eV, over the region) and sets the
// state to Preview.
void ComputeBackgroundArea(int w);

// Takes WorkBackground off WorkData over all points of w, keeps the
// background as column 2 and the result as column 1, and loads the spectrum
// and its intensity and energy ranges again.
void SubtractWorkBackground(int w);

// Carries out DialogResult, the answer of page 1x or the one a series set,
// for window w: subtract (1) or keep (13), recording the recipe (of `run`
// when given). Whatever the answer, the working vectors are loaded again
// (LoadWorkingSpectrum), in automatic batch mode the background area is
// computed (ComputeBackgroundArea: IntegratedArea[1], and the state Preview
// that subtract and keep then replace), and the window is redrawn.
void AcceptBackground(int w, const BackgroundRun* run = nullptr);
// The recipe of the background win now subtracts or keeps: the kind named
// by BackgroundName, the cursor pair it was started on (BackgroundStart/End),
// the Shirley passes, the Tougaard constant and the smoothing done before
// it; with `run`, the run's kind, cursor pair and Tougaard constant.
void RecordBackgroundRecipe(WindowRecord& win, const BackgroundRun* run = nullptr);

// Subtracts a kept (2) or fitted (4) background from the spectrum; column 2
// keeps it. Nothing in any other state; returns whether it subtracted.
bool CommitBackground(int w);
// Changes the sign of the spectrum (column 1); the background column stays.
// The spectrum passes through WorkBackground (loaded from column 1, negated,
// stored back), which so holds the negated spectrum afterwards.
void NegateSpectrum(int w);

// The procedure of background kind `kind` (core/background_kinds.h);
// nullptr for a kind without one.
using BackgroundProcedure = void (*)(int w);
BackgroundProcedure BackgroundProcedureOf(int kind);
// The procedure of the one-shot kind whose name (as BackgroundName holds it)
// is `name`; nullptr for any other name.
BackgroundProcedure BackgroundProcedureNamed(const std::string& name);

}  // namespace sorvan
