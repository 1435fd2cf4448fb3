// The transmission function on its grid, its start coefficients and its
// page hooks.
#include "processing/transmission.h"

#include "core/model.h"
#include "core/reference_files.h"
#include "core/transmission_function.h"
#include "import/transmission_files.h"
#include "platform/text.h"

namespace sorvan {

namespace {

// Ten coefficient slots, c1..c10.
constexpr int kCoefficients = 10;

}  // namespace

// The grid point is turned into its energy first, then the function is evaluated there.
double TransmissionGridValue(const double* coef, int point) {
  return TransmissionParameterValue(coef, TransmissionEnergy(point));
}

void ComputeTransmissionCurve(const double* coef) {
  for (int i = 1; i <= kTransmissionPoints; ++i) G.TransmissionCurve[i] = TransmissionGridValue(coef, i);
}

void ResetTransmissionCoefficients(int w) {
  WindowRecord& win = Win[w];
  // All ten coefficients are first set to 0 and fixed (-1). Then c1 and c6 are set to 1 and c7 to
  // -0.5, and these three are freed (0).
  for (int c = 1; c <= kCoefficients; ++c) {
    win.TransmissionCoef[c] = 0;
    win.TransmissionCoefFixed[c] = -1;
  }
  for (int c : {1, 6}) {
    win.TransmissionCoef[c] = 1;
    win.TransmissionCoefFixed[c] = 0;
  }
  win.TransmissionCoef[7] = -0.5;
  win.TransmissionCoefFixed[7] = 0;
}

bool ShowsTransmissionFile(int w) {
  return IsSpectrumWindow(w) && plat::LowerCase(plat::Right(Win[w].SourcePath, 3)) == "trm";
}

TransmissionPages& TransmissionPageHooks() {
  // One function-local object, shared by every caller and created on first use.
  static TransmissionPages hooks;
  return hooks;
}

void ShowTransmissionCoefficients(int w) {
  // When no page is set, nothing happens.
  if (TransmissionPageHooks().coefficientPage) TransmissionPageHooks().coefficientPage(w);
}

}  // namespace sorvan
