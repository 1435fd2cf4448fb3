// Parameter errors from the curvature of chi-square (see hessian_errors.h).
#include "fiterrors/hessian_errors.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/line_shapes.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "core/store.h"
#include "display/curves.h"
#include "display/draw_support.h"
#include "display/frame.h"
#include "display/plotters.h"
#include "display/ranges.h"
#include "display/run_redraws.h"
#include "fit/chi_square.h"
#include "fit/fit_background.h"
#include "fit/fit_curves.h"
#include "fit/fit_format.h"
#include "fit/fit_vector.h"
#include "fit/lm_fit.h"
#include "fit/peak_fit_models.h"
#include "fit/peak_models.h"
#include "fit/window_fit.h"
#include "fiterrors/error_model.h"
#include "fiterrors/error_run.h"
#include "fiterrors/error_table.h"
#include "fiterrors/pages/progress_page.h"
#include "platform/surfaces.h"

namespace sorvan {

// ---------------------------------------------------------------- numeric part

double CurvatureStep(double value) {
  const double h = value * 1e-4;
  return h == 0 ? 1e-6 : h;
}

namespace {

// r^2 - r0^2 for a residual r = r0 + delta, without the rounding of the
// squares: delta (2 r0 + delta).
inline double SquareChange(double r0, double delta) { return delta * (2 * r0 + delta); }

// The end of a span inside residuals of `channels` values.
std::size_t SpanEnd(const ChannelSpan& span, std::size_t channels) { return std::min(span.last, channels); }

// Chi-square at x less C0, summed channel by channel over the span the
// residuals give.
double ChiSquareChange(const double* x, const ResidualsAt& residuals, const std::vector<double>& r0,
                       std::vector<double>& r) {
  const ChannelSpan span = residuals(x, r);
  const std::size_t last = std::min(SpanEnd(span, r0.size()), r.size());
  double sum = 0;
  for (std::size_t c = span.first; c < last; ++c) sum += SquareChange(r0[c], r[c] - r0[c]);
  return sum;
}

}  // namespace

SingleStep MeasureSingleStep(double* x, int k, double h, const ResidualsAt& residuals,
                             const std::vector<double>& r0) {
  SingleStep step;
  const std::size_t channels = r0.size();
  std::vector<double> up, down;
  const double x0 = x[k];
  x[k] = x0 + h;
  const ChannelSpan upSpan = residuals(x, up);
  x[k] = x0 - h;
  const ChannelSpan downSpan = residuals(x, down);
  x[k] = x0;
  const double span = (x0 + h) - (x0 - h);
  const std::size_t upEnd = std::min(SpanEnd(upSpan, channels), up.size());
  const std::size_t downEnd = std::min(SpanEnd(downSpan, channels), down.size());
  // Outside its span a residual is the one at x.
  auto value = [&r0](const std::vector<double>& r, std::size_t first, std::size_t end, std::size_t c) {
    return c >= first && c < end ? r[c] : r0[c];
  };
  step.first = std::min(upSpan.first, downSpan.first);
  const std::size_t last = std::max(upEnd, downEnd);
  if (last > step.first) step.slope.resize(last - step.first);
  double sum = 0;
  for (std::size_t c = step.first; c < last; ++c) {
    const double u = value(up, upSpan.first, upEnd, c);
    const double d = value(down, downSpan.first, downEnd, c);
    sum += SquareChange(r0[c], u - r0[c]) + SquareChange(r0[c], d - r0[c]);
    step.slope[c - step.first] = (u - d) / span;
  }
  step.secondDifference = sum;
  return step;
}

bool MeasureChiSquareCurvature(int P, double* x, const double* s, const CurvatureCallbacks& cb,
                               SquareMatrix& H, SquareMatrix* normal) {
  H = SquareMatrix(P);
  if (normal) *normal = SquareMatrix(P);
  const std::size_t size = static_cast<std::size_t>(P) + 1;
  std::vector<double> h(size, 0.0), r0, r;
  std::vector<SingleStep> single(size);
  cb.residuals(x, r0);
  cb.advance(1);
  // Single steps: the diagonal.
  if (cb.stop()) return false;
  for (int k = 1; k <= P; ++k) {
    if (s[k] == 0) continue;
    h[k] = CurvatureStep(x[k]);
    single[k] = MeasureSingleStep(x, k, h[k], cb.residuals, r0);
    H(k, k) = s[k] * single[k].secondDifference / (h[k] * h[k]);
  }
  cb.advance(1);
  // Mixed steps, four passes: both up, i up and k down, i down and k up,
  // both down. A pair is measured once, in the row of its first entry.
  constexpr double kDirections[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  std::vector<SquareMatrix> change(4, SquareMatrix(P));
  for (int pass = 0; pass < 4; ++pass) {
    for (int i = 1; i <= P; ++i) {
      cb.advance(1);
      if (cb.stop()) return false;
      if (s[i] == 0) continue;
      const double xi = x[i];
      x[i] = xi + kDirections[pass][0] * h[i];
      for (int k = i + 1; k <= P; ++k) {
        if (s[k] == 0) continue;
        const double xk = x[k];
        x[k] = xk + kDirections[pass][1] * h[k];
        change[pass](i, k) = ChiSquareChange(x, cb.residuals, r0, r);
        x[k] = xk;
      }
      x[i] = xi;
    }
  }
  // Entry k of row i moved (up, down) is entry i of row k moved (down, up).
  const SquareMatrix &uu = change[0], &ud = change[1], &du = change[2], &dd = change[3];
  for (int i = 1; i <= P; ++i) {
    for (int k = i + 1; k <= P; ++k) {
      if (s[i] == 0 || s[k] == 0) continue;
      H(i, k) = s[i] * s[k] * (uu(i, k) - ud(i, k) - du(i, k) + dd(i, k)) / (4 * h[k] * h[i]);
      H(k, i) = s[k] * s[i] * (uu(i, k) - du(i, k) - ud(i, k) + dd(i, k)) / (4 * h[i] * h[k]);
    }
  }
  for (int i = 1; i <= P; ++i) {
    if (H(i, i) == 0) H(i, i) = 1;
  }
  if (normal) {
    // The normal matrix of the fit, 2 s_i s_k sum_c J_i(c) J_k(c), over the
    // channels where both slopes may be other than 0.
    SquareMatrix& M = *normal;
    for (int i = 1; i <= P; ++i) {
      for (int k = i; k <= P; ++k) {
        if (s[i] == 0 || s[k] == 0) continue;
        const SingleStep &a = single[i], &b = single[k];
        const std::size_t first = std::max(a.first, b.first);
        const std::size_t last = std::min(a.first + a.slope.size(), b.first + b.slope.size());
        double sum = 0;
        for (std::size_t c = first; c < last; ++c) sum += a.slope[c - a.first] * b.slope[c - b.first];
        M(i, k) = 2 * s[i] * s[k] * sum;
        M(k, i) = M(i, k);
      }
      if (M(i, i) == 0) M(i, i) = 1;
    }
  }
  return true;
}

bool PositiveDefinite(const SquareMatrix& H) {
  const int n = H.size;
  SquareMatrix L(n);
  for (int j = 1; j <= n; ++j) {
    double diagonal = (H(j, j) + H(j, j)) / 2;
    for (int k = 1; k < j; ++k) diagonal -= L(j, k) * L(j, k);
    if (!(diagonal > 0) || !std::isfinite(diagonal)) return false;
    L(j, j) = std::sqrt(diagonal);
    for (int i = j + 1; i <= n; ++i) {
      double sum = (H(i, j) + H(j, i)) / 2;
      for (int k = 1; k < j; ++k) sum -= L(i, k) * L(j, k);
      L(i, j) = sum / L(j, j);
    }
  }
  return true;
}

bool OnLimit(double x, double lower, double upper) {
  const double tolerance = std::max(1e-6 * std::min(1.0, std::fabs(upper - lower)),
                                    1e-12 * std::max(std::fabs(lower), std::fabs(upper)));
  return std::fabs(x - lower) <= tolerance || std::fabs(x - upper) <= tolerance;
}

bool InvertMatrix(SquareMatrix& m) {
  const int n = m.size;
  // Scaled to a unit diagonal, the matrix holds correlations, whatever the
  // units of the entries; a pivot that is lost against them means two
  // entries that the data cannot tell apart.
  std::vector<double> d(n + 1, 0.0);
  for (int i = 1; i <= n; ++i) {
    double scale = std::fabs(m(i, i));
    if (scale == 0) {
      for (int k = 1; k <= n; ++k) scale = std::max(scale, std::fabs(m(i, k)));
    }
    if (scale == 0 || !std::isfinite(scale)) return false;
    d[i] = 1 / std::sqrt(scale);
  }
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= n; ++k) m(i, k) *= d[i] * d[k];
  constexpr double kSmallestPivot = 1e-9;
  SquareMatrix inv(n);
  for (int i = 1; i <= n; ++i) inv(i, i) = 1;
  for (int col = 1; col <= n; ++col) {
    int pivot = col;
    double best = 0;
    for (int r = col; r <= n; ++r) {
      const double v = std::fabs(m(r, col));
      if (v > best) {
        best = v;
        pivot = r;
      }
    }
    if (!(best > kSmallestPivot)) return false;
    if (pivot != col) {
      for (int k = 1; k <= n; ++k) {
        std::swap(m(pivot, k), m(col, k));
        std::swap(inv(pivot, k), inv(col, k));
      }
    }
    const double p = m(col, col);
    for (int k = 1; k <= n; ++k) {
      m(col, k) /= p;
      inv(col, k) /= p;
    }
    for (int r = 1; r <= n; ++r) {
      if (r == col) continue;
      const double f = m(r, col);
      if (f == 0) continue;
      for (int k = 1; k <= n; ++k) {
        m(r, k) -= f * m(col, k);
        inv(r, k) -= f * inv(col, k);
      }
    }
  }
  for (int i = 1; i <= n; ++i) {
    for (int k = 1; k <= n; ++k) {
      inv(i, k) *= d[i] * d[k];
      if (!std::isfinite(inv(i, k))) return false;
    }
  }
  m = std::move(inv);
  return true;
}

ErrorsOutcome ErrorsFromCurvature(SquareMatrix H, const double* s, double* error) {
  const int P = H.size;
  for (int i = 1; i <= P; ++i) {
    for (int k = i + 1; k <= P; ++k) {
      const double mean = (H(i, k) + H(k, i)) / 2;
      H(i, k) = mean;
      H(k, i) = mean;
    }
  }
  if (!InvertMatrix(H)) return ErrorsOutcome::Singular;
  for (int u = 1; u <= P; ++u) {
    if (H(u, u) < 0) return ErrorsOutcome::NegativeVariance;
    error[u] = std::sqrt(2 * H(u, u)) * s[u];
  }
  return ErrorsOutcome::Done;
}

void HoldErrorsToTheFartherLimit(int N, const double* x, const double* lower, const double* upper,
                            const double* s, double* error) {
  for (int k = 1; k <= N; k += 2) {
    const double dl = std::fabs(x[k] - lower[k]);
    const double du = std::fabs(upper[k] - x[k]);
    const double e = s[k] * error[k];
    if (dl <= du && du < e) {
      error[k] = du;
    } else if (du < dl && dl < e) {
      error[k] = dl;
    }
  }
}

void HoldPartnerShareErrors(int peakCount, bool relative, const double* x, double* error) {
  for (int p = 1; p <= peakCount; ++p) {
    const int D = 10 * (p - 1) + 1;
    const double r = x[D + 3];
    double m = x[D + 2];
    double bound = m;  // what an error that crosses 0 becomes: the share itself
    if (relative && p >= 2) {
      m *= x[3];
      bound = m;
    }
    double& e = error[D + 3];
    if ((r + e) * m > 1) {
      e = std::fabs(1 / m - r);
    } else if ((r - e) * m < 0) {
      e = bound;
    }
  }
}

// ---------------------------------------------------------------- window part

namespace {


// The value at which the fit keeps a free height, partner ratio, Lorentz
// share or width that a step takes to a lower limit of 0 or below: it lifts
// the entry to kFreeFloor rather than let it rest on 0. Such an entry rests
// on its limit 0.
constexpr double kLiftedOffZero = PeakFitModel::kFreeFloor;

// Whether entry k of x lies on one of the user's limits (the fit arrays'
// FitLowerLimits and FitUpperLimits), or, for a lower limit of 0, where the
// fit keeps an entry resting on it. Only these take an entry out of the
// curvature: one that a floor of the fit holds above the user's limit (a
// line kept some width wider than its lower limit) is a free variable of
// chi-square as any other, and leaving it out would shrink the errors of
// every entry correlated with it.
bool OnUsersLimit(const std::vector<double>& x, int k) {
  const double lower = G.FitLowerLimits[k];
  if (OnLimit(x[k], lower, G.FitUpperLimits[k])) return true;
  return lower == 0 && std::fabs(x[k] - kLiftedOffZero) <= 1e-9 * kLiftedOffZero;
}

// The entries that take part: not the fixed ones, nor main entries on one
// of the user's limits (scale 0 for those).
std::vector<double> EntriesOfTheCurvature(int w, const std::vector<double>& x0, int P) {
  const int N = 10 * Win[w].PeakCount;
  std::vector<double> s = FreeEntryScales(P);
  for (int k = 1; k <= N; k += 2) {
    if (OnUsersLimit(x0, k)) s[k] = 0;
  }
  return s;
}

// Doniach-Sunjic: every peak entry on one of the user's limits is decoupled
// from the others in both matrices.
void DecoupleEntriesOnLimits(int w, const std::vector<double>& x0, int P, SquareMatrix& H, SquareMatrix& normal) {
  const int N = 10 * Win[w].PeakCount;
  for (int k = 1; k <= N; ++k) {
    if (!OnUsersLimit(x0, k)) continue;
    for (SquareMatrix* m : {&H, &normal}) {
      for (int i = 1; i <= P; ++i) {
        (*m)(k, i) = 0;
        (*m)(i, k) = 0;
      }
      (*m)(k, k) = 1;
    }
  }
}

// The curvature matrix and the errors from it into the window. A Hessian of
// chi-square that is not positive definite (a fit not at its minimum, or the
// model's own curvature weighted by large residuals) gives no variances: the
// normal matrix of the fit takes its place, and the stored matrix and the
// error pages say which one the errors are from. False when the errors could
// not be formed (the window was told so).
bool StoreCurvatureAndErrors(int w, int P, SquareMatrix& H, const SquareMatrix& normal,
                             const std::vector<double>& s) {
  WindowRecord& win = Win[w];
  const bool fallBack = !PositiveDefinite(H);
  if (fallBack) H = normal;
  win.ErrorsFromNormalMatrix = fallBack ? 1 : 0;
  SizeErrorMatrix(win.HessianMatrix, P);
  for (int i = 1; i <= P; ++i)
    for (int k = 1; k <= P; ++k) win.HessianMatrix(i, k) = H(i, k);
  win.HessianValid = 1;

  std::vector<double> error(P + 1, 0.0);
  SizeErrorMatrix(win.ParamErrors, P);
  for (int k = 1; k <= P; ++k) error[k] = win.ParamErrors(k, k);
  const ErrorsOutcome outcome = ErrorsFromCurvature(H, s.data(), error.data());
  if (outcome == ErrorsOutcome::NegativeVariance) {
    // The variances of the lower indices were written before the failure.
    for (int k = 1; k <= P; ++k) win.ParamErrors(k, k) = error[k];
  }
  if (outcome != ErrorsOutcome::Done) {
    EstimationFailed(w);
    return false;
  }
  for (int k = 1; k <= P; ++k) win.ParamErrors(k, k) = error[k];
  LinkedEntriesTakeTheirSourcesErrors(w);
  return true;
}

// The end of every run that the window survived: the fitted values back in
// the peak table and on the screen.
void EndHessianRun(int w, const FitArrays& saved) {
  CloseProgressPage();
  saved.Restore();
  StoreFitOfWindow(w);
  ErrorDisplayPass(w);
  ErrorDisplayPass(w);
  ErrorChiSquare(w);
  StoreFitOfWindow(w);
  G.FitDisplayPass = 0;
  G.BatchMode = BatchInteractive;
  plat::SetDrawingWindow(w);
}

}  // namespace

void EstimateErrorsHessian(int w) {
  if (!IsSpectrumWindow(w)) return;
  // The window's redraws between steps: shown a few times a second.
  const RunRedraws pictures;
  WindowRecord& win = Win[w];
  const int N = 10 * win.PeakCount;
  const int P = N + 6;
  const bool wasOpen = win.WindowOpen;

  ShowProgressPage();
  SetProgressMaximum(5 * G.ComponentCount + 10);
  G.ProgressKey = ProgressIdle;
  G.FitRunState = FitRunning;
  G.ErrorRunState = ErrorsRunning;
  auto windowClosed = [&] { return ErrorRunWindowClosed(w, wasOpen); };
  // The way out when the window was closed meanwhile, or its data could not
  // be set up: nothing is restored or stored into it.
  auto leaveClosed = [&] {
    CloseProgressPage();
    G.BatchMode = BatchInteractive;
    G.FitDisplayPass = 0;
  };

  std::vector<double> backgroundCopy;
  if (!PrepareErrorData(w, backgroundCopy)) {
    G.ErrorRunState = ErrorsFailed;
    return leaveClosed();
  }
  ErrorDisplayPass(w);

  FitArrays saved;
  saved.Save();
  std::vector<double> x0(G.FitVector.begin(), G.FitVector.begin() + P + 1);
  RecordAreasAtErrorRun(w);
  const std::vector<double> s = EntriesOfTheCurvature(w, x0, P);

  bool stopped = false;
  bool closed = false;
  // Each step builds again only the peaks (and background) that it moved.
  ErrorModel model(w);
  CurvatureCallbacks cb;
  cb.residuals = [&model](const double* at, std::vector<double>& r) { return model.Residuals(at, r); };
  cb.advance = [](int steps) { AdvanceProgress(steps); };
  cb.stop = [&] {
    const bool stop = PollProgressStop();
    if (windowClosed()) closed = true;
    return stop || closed;
  };
  SquareMatrix H, normal;
  double* x = G.FitVector.begin();
  stopped = !MeasureChiSquareCurvature(P, x, s.data(), cb, H, &normal);
  if (closed) return leaveClosed();

  bool failed = false;
  if (!stopped && LineShapeOfWindow(w).rules.errorHold == ErrorRunHold::EntriesOnLimits)
    DecoupleEntriesOnLimits(w, x0, P, H, normal);
  if (!stopped) {
    failed = !StoreCurvatureAndErrors(w, P, H, normal, s);
    if (!failed) {
      AdvanceProgress(1);
      stopped = PollProgressStop();
      if (windowClosed()) return leaveClosed();
    }
  }

  if (!stopped && !failed) {
    const double v0 = LoweredBackgroundArea(w, x0.data(), s.data(), backgroundCopy);
    HoldErrorsAndShiftPeaks(w, x0.data(), s.data());
    AdvanceProgress(1);
    stopped = PollProgressStop();
    if (windowClosed()) return leaveClosed();
    if (!stopped) {
      AreaErrorsFromShiftedSet(w, v0);
      BuildErrorTable(w);
    }
  }

  EndHessianRun(w, saved);
}

}  // namespace sorvan
