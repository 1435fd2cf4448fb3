// Fit of the transmission function's coefficients.
#include "fit/transmission_fit.h"

#include <cmath>
#include <vector>

#include "core/transmission_function.h"
#include "fit/forward_difference_model.h"

namespace sorvan {

double TransmissionValue(const double* c, double energy) {
  if (c[7] <= 0.0) return TransmissionFunction(c, energy);
  // A local copy with b2 set to 0 is evaluated, so the caller's coefficients stay unchanged; b2 =
  // 0.5 counts as b2 = 0.
  const double held[8] = {c[0], c[1], c[2], c[3], c[4], c[5], c[6], 0.0};
  return TransmissionFunction(held, energy);
}

void TransmissionModelCurve(const double* coef, const double* reference, int first, int last,
                            double* curve) {
  // Only points first..last of curve are written; the rest keep whatever they held.
  for (int x = first; x <= last; ++x) {
    curve[x] = reference[x] * TransmissionValue(coef, TransmissionEnergy(x));
  }
}

FitOutcome FitTransmissionCoefficients(const double* reference, const double* target,
                                       const double* sigma, int first, int last, double* coef,
                                       const bool* held, const FitSettings& settings,
                                       const FitHooks& hooks, FitStatistics* statistics) {
  constexpr int kCoefficients = 10;
  // The entry values, kept so that held coefficients can be put back after each step.
  std::vector<double> start(coef, coef + kCoefficients + 1);
  std::vector<double> scale(kCoefficients + 1, 0.0);
  // Held coefficients get scale 0 and free ones -1; the model and the engine's data share this
  // array.
  for (int c = 1; c <= kCoefficients; ++c) scale[c] = held[c] ? 0.0 : -1.0;
  ForwardDifferenceModel model(
      kCoefficients, first, last,
      [&](const double* p, double* curve) { TransmissionModelCurve(p, reference, first, last, curve); },
      [&](double* p) {
        // A held coefficient returns to its start value after every step.
        for (int c = 1; c <= kCoefficients; ++c) {
          if (scale[c] == 0.0) p[c] = start[c];
        }
        // b2 is clamped to [-3, 0]: 0.2 becomes 0 and -4 becomes -3.
        if (p[7] > 0.0) p[7] = 0.0;
        if (p[7] < -3.0) p[7] = -3.0;
      },
      1e-3, 1e-5, scale.data());
  FitData data;
  data.target = target;
  data.sigma = sigma;
  data.first = first;
  data.last = last;
  data.scale = scale.data();
  data.degreesUsed = 0;
  // A copy, so the caller's settings keep their own acceptOnlySmaller.
  FitSettings strict = settings;
  strict.acceptOnlySmaller = true;
  LevenbergMarquardt engine(kCoefficients, last);
  const FitOutcome outcome = engine.Run(model, data, coef, strict, hooks);
  // The statistics are copied out only when a target is given.
  if (statistics != nullptr) *statistics = engine.statistics;
  return outcome;
}

}  // namespace sorvan
