#!/usr/bin/python3
"""Reference minima of fits of two lines with the background fitted
alongside, from random starts off in position.

A seeded synthetic spectrum (240 points, energy step 0.1 eV) of two
Gauss-Lorentz product lines, each
    A / ((1 + m t^2) exp((1 - m) 0.6931 t^2)),  t = (x - x0) / w,
nothing where the exponent exceeds 22, on the background
    A0 + E S + F T,
with Poisson noise. S is the running sum of the lines' sum from the last
point down (a Shirley step) and T its loss tail,
    T(i) = 2866 s sum_{j >= i} K((j - i + 1) s) lines(j),
with the universal loss cross-section K(E) = E / (E^2 + 1643)^2 and s the
energy step. S and T belong to the lines: the model of a parameter set is
its lines plus A0 + E S + F T with S and T made from those same lines.

200 starts are drawn from a second seeded generator: per line the height
0.5 to 1.2 of the true one, the Lorentz share 0.1 to 0.6, the channel within
30 channels (3 eV) of the true one and the half width 4 to 10 channels;
A0 = 150, E = 0.002, F = 0.5. Limits: heights 0..1e6, shares 0..1, channels
1..240, half widths 0.5..60 channels, E at least 0; A0 and F free.

From each start scipy.optimize.least_squares (trf, Jacobian scaling, a
central-difference Jacobian, so that the derivatives include the way S and
T move with the lines; tolerances 1e-15) minimises the chi-square of the
whole model, weights from the counts (a count of 0 counts as 1e-8); the
optimum is its minimum from the true values.

Writes tests/fit/reference/two_line_background_reference.inc with the
counts, the starts the test fits through the menu (the list STARTS_TESTED:
the first ones of the family and those from which a fit used to end with a
line on its floor) and the chi-square the solver reaches from each. Prints
how many of the 200 starts the solver takes to the optimum.

Run from the source folder:  /usr/bin/python3 tools/two_line_background_reference.py
Needs Debian's python3-numpy and python3-scipy.
"""

import os
from multiprocessing import Pool

import numpy as np
from scipy.optimize import least_squares

LN2 = 0.6931
CUT = 22.0
POINTS = 240
STEP = 0.1
SEED = 7700
# Per line: height, Lorentz share, channel, half width in channels; then A0, E, F.
TRUTH = [[4200.0, 0.25, 96.0, 7.0], [2600.0, 0.45, 141.0, 6.0]]
TRUTH_BACKGROUND = [180.0, 0.0035, 1.5]
START_BACKGROUND = [150.0, 0.002, 0.5]
PEAK_LOWER = [0.0, 0.0, 1.0, 0.5]
PEAK_UPPER = [1e6, 1.0, float(POINTS), 60.0]
BACKGROUND_LOWER = [-np.inf, 0.0, -np.inf]
BACKGROUND_UPPER = [np.inf, np.inf, np.inf]
STARTS = 200
RANGE = 30.0
STARTS_TESTED = [0, 1, 2, 3, 4, 17, 54, 82, 109, 159, 171]

X = np.arange(1, POINTS + 1, dtype=float)
LOSS = np.arange(1, POINTS + 1) * STEP
KERNEL = LOSS / (LOSS * LOSS + 1643.0) ** 2


def line(x, height, share, channel, half_width):
    t2 = (x - channel) ** 2 / max(half_width * half_width, 1e-8)
    exponent = (1.0 - share) * LN2 * t2
    value = height / ((1.0 + share * t2) * np.exp(np.minimum(exponent, 50.0)))
    return np.where(exponent > CUT, 0.0, value)


def tail(lines):
    # T(i) = 2866 s sum_j lines(i + j) K((j + 1) s)
    return 2866.0 * STEP * np.correlate(lines, KERNEL, mode="full")[POINTS - 1:]


def model(v):
    lines = line(X, *v[0:4]) + line(X, *v[4:8])
    a0, e, f = v[8:11]
    shirley = np.cumsum(lines[::-1])[::-1]
    return lines + a0 + e * shirley + f * tail(lines)


TRUE_VALUES = np.array(sum(TRUTH, []) + TRUTH_BACKGROUND)
COUNTS = np.random.default_rng(SEED).poisson(model(TRUE_VALUES)).astype(float)
SIGMA = np.sqrt(np.where(COUNTS <= 0, 1e-8, COUNTS))
LOWER = np.array(PEAK_LOWER * 2 + BACKGROUND_LOWER)
UPPER = np.array(PEAK_UPPER * 2 + BACKGROUND_UPPER)


def residuals(v):
    return (model(v) - COUNTS) / SIGMA


def solve(start):
    start = np.clip(np.asarray(start, dtype=float), LOWER, UPPER)
    r = least_squares(residuals, start, jac="3-point", bounds=(LOWER, UPPER), method="trf",
                      xtol=1e-15, ftol=1e-15, gtol=1e-15, max_nfev=20000, x_scale="jac")
    return float(np.sum(residuals(r.x) ** 2))


def starts():
    rng = np.random.default_rng(SEED + 1)
    out = []
    for _ in range(STARTS):
        v = []
        for height, _share, channel, _width in TRUTH:
            v += [height * rng.uniform(0.5, 1.2), rng.uniform(0.1, 0.6),
                  channel + rng.uniform(-RANGE, RANGE), rng.uniform(4.0, 10.0)]
        out.append(v + START_BACKGROUND)
    return out


def arr(values, fmt="{:.17g}"):
    return "{" + ", ".join(fmt.format(v) for v in values) + "}"


def main():
    family = starts()
    with Pool(4) as pool:
        chis = pool.map(solve, family, chunksize=1)
    optimum = min(solve(TRUE_VALUES), min(chis))
    reached = sum(c <= optimum * (1 + 1e-6) for c in chis)
    print(f"optimum {optimum:.12g}; the solver reaches it from {reached} of {STARTS} starts")
    for i in STARTS_TESTED:
        print(f"start {i}: {chis[i]:.12g}")
    lines = [
        "// Made by tools/two_line_background_reference.py: a seeded spectrum of two",
        "// lines on a constant, Shirley and loss-tail background, starts of both lines",
        "// off in position, and the chi-square of the whole model (S and T made from",
        "// the lines of each parameter set) that an independent solver reaches from",
        "// each. Do not edit by hand.",
        f"inline constexpr int kTwoLinePoints = {POINTS};",
        f"inline constexpr double kTwoLineStep = {STEP};",
        "inline constexpr double kTwoLineCounts[kTwoLinePoints] = " + arr(COUNTS, "{:.0f}") + ";",
        "// Limits: height, share, channel, half width in channels.",
        "inline constexpr double kTwoLineLower[4] = " + arr(PEAK_LOWER) + ";",
        "inline constexpr double kTwoLineUpper[4] = " + arr(PEAK_UPPER) + ";",
        f"inline constexpr double kTwoLineOptimum = {optimum:.17g};",
        f"// The solver reaches the optimum from {reached} of the family's {STARTS} starts.",
        "struct TwoLineStart {",
        "  int number;             // in the family of 200",
        "  double values[11];      // per line height, share, channel, half width; A0, E, F",
        "  double solverChiSquare; // reached by the solver from the start",
        "};",
        "inline const TwoLineStart kTwoLineStarts[] = {",
    ]
    for i in STARTS_TESTED:
        lines.append(f"    {{{i}, {arr(family[i])}, {chis[i]:.17g}}},")
    lines += ["};", ""]
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "tests", "fit", "reference", "two_line_background_reference.inc")
    with open(out, "w") as f:
        f.write("\n".join(lines))
    print("written", os.path.normpath(out))


if __name__ == "__main__":
    main()
