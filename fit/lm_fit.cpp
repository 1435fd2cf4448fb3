// The Levenberg-Marquardt iteration's linearised system: the model
// evaluated, the gradient and packed normal matrix built (linked entries and
// entries tied to moving limits joined to the entries they move with), the
// damped system solved, and what the linearised model expects of a move.
// The loop is in fit/lm_fit_run.cpp, the step under limits in
// fit/lm_fit_limits.cpp, the linear entries' refit in
// fit/lm_fit_linear_refit.cpp, the slope step in fit/lm_fit_slope_step.cpp;
// the models it fits stand beside it:
// fit/peak_fit_model.cpp, fit/gauss_lorentz_fit.cpp,
// fit/doniach_sunjic_fit.cpp and fit/forward_difference_model.cpp.
#include "fit/lm_fit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sorvan {

LevenbergMarquardt::LevenbergMarquardt(int variableCount, int lastChannel)
    : solvedStep_(variableCount + 1, 0.0),
      velocity_(variableCount + 1, 0.0),
      bendGradient_(variableCount + 1, 0.0),
      ahead_(variableCount + 1, 0.0),
      dampingScale_(variableCount + 1, 0.0),
      valleyStart_(variableCount + 1, 0.0),
      settled_(variableCount + 1, 0.0),
      settlingTrial_(variableCount + 1, 0.0),
      settlingScale_(variableCount + 1, 0.0),
      keptOld_(variableCount + 1, 0.0),
      slopes_(variableCount + 1, 0.0),
      risesBothWays_(variableCount + 1, 0),
      found_(variableCount + 1, 0.0),
      variables_(variableCount),
      gradient_(variableCount + 1, 0.0),
      step_(variableCount + 1, 0.0),
      derivatives_(variableCount + 1, 0.0),
      normal_(PackedSizeFor(variableCount) + 1, 0.0),
      normalSaved_(PackedSizeFor(variableCount) + 1, 0.0),
      old_(variableCount + 1, 0.0),
      best_(variableCount + 1, 0.0),
      curve_(std::max(lastChannel, 0) + 1, 0.0),
      active_(variableCount + 1, 0),
      held_(variableCount + 1, 0),
      dropped_(variableCount + 1, 0),
      hits_(variableCount + 1, 0),
      bending_(variableCount + 1, 0.0),
      chosen_(variableCount + 1, 0.0),
      candidate_(variableCount + 1, 0.0),
      onLimit_(variableCount + 1, 0.0),
      reflected_(variableCount + 1, 0.0) {
  // The last rejected trials, kept and the loop's, hold a set each.
  keptRejected_.reserve(variableCount + 1);
  lastRejected_.reserve(variableCount + 1);
}

FitStatistics LevenbergMarquardt::Evaluate(FitModel& model, const FitData& data, const double* p) {
  model.PrepareTrial(p);
  for (int x = data.first; x <= data.last; ++x) curve_[x] = model.Value(p, x);
  statistics = ComputeFitStatistics(curve_.data(), data.target, data.sigma, data.first, data.last,
                                    data.degreesUsed, data.countsFactor, 0.0);
  return statistics;
}

void LevenbergMarquardt::BuildSystem(FitModel& model, const FitData& data, const double* p) {
  const int P = variables_;
  std::fill(gradient_.begin(), gradient_.end(), 0.0);
  std::fill(normal_.begin(), normal_.end(), 0.0);
  model.Linearise(p);
  // A linked entry takes its source's value after every step, so the model
  // moves with the source by both derivatives and with the linked entry on
  // its own not at all. Solved as a variable of its own, the linked entry
  // would take a share of the step that the limits then take back, and the
  // other entries' steps would count on it: the fit would creep and stop
  // short of the minimum.
  links_.clear();
  for (int k = 1; k <= P; ++k) {
    if (const int source = model.LinkSource(k)) links_.push_back({k, source});
  }
  double* d = derivatives_.data();
  double* normal = normal_.data();
  int* active = active_.data();
  // The valley's steps are corrected by the model's second derivative along
  // them, which asks for the Jacobian's rows again (AccelerateStep).
  jacobianKept_ = scaledDamping_ && data.last >= data.first;
  if (jacobianKept_) jacobian_.resize(static_cast<std::size_t>(data.last - data.first + 1) * (P + 1));
  for (int x = data.first; x <= data.last; ++x) {
    const double value = model.ValueAndDerivatives(p, x, d);
    for (const auto& [k, source] : links_) {
      d[source] += d[k];
      d[k] = 0.0;
    }
    const double inverseSigma = 1.0 / data.sigma[x];
    // Only the variables with a nonzero scaled derivative at this channel
    // take part: far from a peak its rows are zero and are skipped.
    int count = 0;
    for (int k = 1; k <= P; ++k) {
      const double scaled = d[k] * std::fabs(data.scale[k]) * inverseSigma;
      if (scaled != 0.0) {
        d[k] = scaled;
        active[count++] = k;
      }
    }
    const double r = (value - data.target[x]) * inverseSigma;
    if (jacobianKept_) {
      double* row = jacobian_.data() + static_cast<std::size_t>(x - data.first) * (P + 1);
      std::fill(row, row + P + 1, 0.0);
      for (int a = 0; a < count; ++a) row[active[a]] = d[active[a]];
    }
    for (int a = 0; a < count; ++a) {
      const int k = active[a];
      const double dk = d[k];
      gradient_[k] += dk * r;
      double* row = normal + k * (k - 1) / 2;
      for (int b = 0; b <= a; ++b) row[active[b]] += dk * d[active[b]];
    }
  }
  TieToMovingLimits(model, data, p);
  // A tie joins columns after the rows were kept: the rows no longer match
  // the system.
  if (!ties_.empty()) jacobianKept_ = false;
  std::copy(normal_.begin(), normal_.end(), normalSaved_.begin());
  builtAt_.assign(p, p + P + 1);
  builtScale_.assign(data.scale, data.scale + P + 1);
}

bool LevenbergMarquardt::SystemBuiltFor(const FitData& data, const double* p) const {
  const std::size_t size = static_cast<std::size_t>(variables_) + 1;
  return builtAt_.size() == size && std::equal(p, p + size, builtAt_.begin()) &&
         std::equal(data.scale, data.scale + size, builtScale_.begin());
}

void LevenbergMarquardt::TieToMovingLimits(const FitModel& model, const FitData& data, const double* p) {
  const int P = variables_;
  ties_.clear();
  auto at = [this](int i, int j) -> double& {
    return normal_[SymmetricPackedIndex(i, j)];
  };
  // From the last entry down: an entry's limit moves with an earlier entry
  // (a linked peak's share with peak 1's ratio, a ratio with its share),
  // whose own tie is then judged with the later entries that follow it.
  for (int k = P; k >= 1; --k) {
    if (data.scale[k] == 0.0 || model.Linked(k) || !(gradient_[k] < 0.0)) continue;
    int toward = 0;
    double rate = 0.0;
    const double limit = model.MovingLimit(p, k, &toward, &rate);
    if (!std::isfinite(limit) || p[k] < limit || !(toward < k) || data.scale[toward] == 0.0) continue;
    // On the limit, k moves as the limit does: k = limit(toward). Its
    // column joins toward's at that rate (as a linked entry's joins its
    // source's), and it leaves the system; an entry tied to k follows
    // toward through it.
    const double kk = at(k, k), kt = at(k, toward);
    for (int j = 1; j <= P; ++j) {
      if (j != k && j != toward) at(toward, j) += rate * at(k, j);
    }
    at(toward, toward) += 2.0 * rate * kt + rate * rate * kk;
    gradient_[toward] += rate * gradient_[k];
    for (int j = 1; j <= P; ++j) at(k, j) = 0.0;
    gradient_[k] = 0.0;
    for (Tie& tie : ties_) {
      if (tie.toward != k) continue;
      tie.toward = toward;
      tie.rate *= rate;
    }
    ties_.push_back({k, toward, rate});
  }
}

void LevenbergMarquardt::KeepTiedEntriesOnTheirLimits(FitModel& model, double* p) const {
  if (ties_.empty()) return;
  // An entry's limit first, then those that move with it.
  for (auto tie = ties_.rbegin(); tie != ties_.rend(); ++tie) {
    int toward = 0;
    double rate = 0.0;
    p[tie->entry] = model.MovingLimit(p, tie->entry, &toward, &rate);
  }
  model.ApplyLimits(p);
}

bool LevenbergMarquardt::Solve(double lambda) {
  std::fill(held_.begin(), held_.end(), 0);
  return SolveHolding(lambda);
}

bool LevenbergMarquardt::SolveHolding(double lambda) {
  const int P = variables_;
  double* n = normal_.data();
  // Damped copy of the saved matrix, right-hand side -gradient.
  for (int k = 1; k <= P; ++k) {
    for (int j = 1; j < k; ++j) n[PackedIndex(k, j)] = normalSaved_[PackedIndex(k, j)];
    const double bend = bent_ && std::isfinite(bending_[k]) ? bending_[k] : 0.0;
    const double diagonal = normalSaved_[PackedIndex(k, k)];
    const double damped = scaledDamping_ && dampingScale_[k] > 0.0 ? diagonal + lambda * dampingScale_[k]
                                                                     : diagonal * (1.0 + lambda) + lambda;
    n[PackedIndex(k, k)] = damped + bend;
    step_[k] = -gradient_[k];
  }
  // A held entry leaves the system (zero row and column, unit diagonal, no
  // right-hand side): its step is 0 and the others are solved without it.
  for (int k = 1; k <= P; ++k) {
    // An entry on its limit to the last bit is held too.
    if (!held_[k] && !(bent_ && !std::isfinite(bending_[k]))) continue;
    for (int i = 1; i <= P; ++i) (i > k ? n[PackedIndex(i, k)] : n[PackedIndex(k, i)]) = 0.0;
    n[PackedIndex(k, k)] = 1.0;
    step_[k] = 0.0;
  }
  // Cholesky factorisation in place, column by column.
  for (int j = 1; j <= P; ++j) {
    if (j > 1) {
      for (int i = j; i <= P; ++i) {
        double sum = 0.0;
        for (int k = 1; k < j; ++k) sum += n[PackedIndex(i, k)] * n[PackedIndex(j, k)];
        n[PackedIndex(i, j)] -= sum;
      }
    }
    const double pivot = n[PackedIndex(j, j)];
    if (!(pivot > 0.0) || !std::isfinite(pivot)) return false;
    const double s = std::sqrt(pivot);
    for (int i = j; i <= P; ++i) n[PackedIndex(i, j)] /= s;
  }
  // Forward substitution L y = step, then back substitution L^T delta = y.
  auto divide = [](double value, double diagonal) { return diagonal != 0.0 ? value / diagonal : 0.0; };
  for (int i = 1; i <= P; ++i) {
    double sum = step_[i];
    for (int j = 1; j < i; ++j) sum -= n[PackedIndex(i, j)] * step_[j];
    step_[i] = divide(sum, n[PackedIndex(i, i)]);
  }
  for (int i = P; i >= 1; --i) {
    step_[i] = divide(step_[i], n[PackedIndex(i, i)]);
    for (int j = 1; j < i; ++j) step_[j] -= step_[i] * n[PackedIndex(i, j)];
  }
  for (int i = 1; i <= P; ++i) {
    if (!std::isfinite(step_[i])) return false;
  }
  return true;
}

double LevenbergMarquardt::PredictedFall(const double* p) const {
  // chi2(old + d) = chi2(old) + 2 g.d + d.N.d for the model linearised at
  // the accepted set (g the gradient, N the undamped normal matrix).
  double linear = 0.0, quadratic = 0.0;
  for (int k = 1; k <= variables_; ++k) {
    const double dk = p[k] - old_[k];
    if (dk == 0.0) continue;
    linear += gradient_[k] * dk;
    double offDiagonal = 0.0;
    for (int j = 1; j < k; ++j) offDiagonal += normalSaved_[PackedIndex(k, j)] * (p[j] - old_[j]);
    quadratic += dk * (2.0 * offDiagonal + normalSaved_[PackedIndex(k, k)] * dk);
  }
  return -(2.0 * linear + quadratic);
}

double LevenbergMarquardt::CurvatureProduct(const double* a, const double* r) const {
  double sum = 0.0;
  for (int k = 1; k <= variables_; ++k) {
    if (r[k] == 0.0) continue;
    double row = (std::isfinite(bending_[k]) ? bending_[k] : 0.0) * a[k];
    for (int j = 1; j <= variables_; ++j) {
      row += normalSaved_[SymmetricPackedIndex(k, j)] * a[j];
    }
    sum += row * r[k];
  }
  return sum;
}

double LevenbergMarquardt::ModelValue(const double* d) const {
  double linear = 0.0;
  for (int k = 1; k <= variables_; ++k) linear += gradient_[k] * d[k];
  return linear + 0.5 * CurvatureProduct(d, d);
}

double LevenbergMarquardt::ScaledLength(const double* d) const {
  double sum = 0.0;
  for (int k = 1; k <= variables_; ++k) sum += (normalSaved_[PackedIndex(k, k)] + 1.0) * d[k] * d[k];
  return std::sqrt(sum);
}

}  // namespace sorvan
