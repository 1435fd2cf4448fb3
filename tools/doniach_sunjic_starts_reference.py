#!/usr/bin/python3
"""Reference minima of Doniach-Sunjic fits with the background fitted
alongside, from random starts within the limits.

Two seeded synthetic spectra (220 points, energy step 0.1 eV): one
Doniach-Sunjic line, and two, on the background
    A + E S + F T
with Poisson noise. The line on channels c = 1..n:
    u(c) = H cos(pi a / 2 + (1 - a) atan(d / g)) / (d^2 + g^2)^((1 - a) / 2),
    d = c - x0, g the Lorentz half width (at least 1e-6), a the asymmetry;
broadened by the Gaussian weights exp(-ln2 e^2 / s^2) of the offsets
e = 1.. while ln2 e^2 / s^2 stays at most 22 (s the Gaussian half width),
weight 1 at offset 0, each point divided by the sum of the weights it used;
then scaled by H over its largest value (at least 0.1), so that its top is
the height H. S is the running sum of the lines' sum from the last point
down (a Shirley step) and T its loss tail,
    T(i) = 2866 s sum_{j >= i} K((j - i + 1) s) lines(j),
with K(E) = E / (E^2 + 1643)^2 and s the energy step. S and T belong to the
lines: the model of a parameter set is its lines plus A + E S + F T with S
and T made from those same lines.

50 starts per spectrum are drawn from a second seeded generator, each within
the limits: per line the height 0.3 to 1.7 of the true one, the Gaussian
half width anywhere from its lower limit to 10 channels, the channel anywhere
within its limits, the Lorentz half width 0.5 to 10 channels, the asymmetry
0 to 0.25; A, E and F 0.5 to 1.5 of their true values. Limits: heights
0..1e6, Gaussian half widths 0.5..15 channels, channels within 40 of the true
one (the two lines' ranges overlap), Lorentz half widths 0.5..15 channels,
asymmetries 0..0.3; A, E and F unbounded.

From each start scipy.optimize.least_squares (trf, a bounded trust-region
method, Jacobian scaling, central-difference Jacobian so that the
derivatives include how S and T move with the lines; tolerances 1e-15)
minimises the chi-square of the whole model, weights from the counts; the
optimum of a spectrum is the lowest it reaches (from the true values or any
start).

Writes tests/fit/reference/doniach_sunjic_starts_reference.inc with the
counts, limits, starts and the chi-square the solver reaches from each.

Run from the source folder:  /usr/bin/python3 tools/doniach_sunjic_starts_reference.py
Needs Debian's python3-numpy and python3-scipy.
"""

import os
from multiprocessing import Pool

import numpy as np
from scipy.optimize import least_squares

POINTS = 220
STEP = 0.1
SEED = 6610
STARTS = 50
# Per line: height, Gaussian half width, channel, Lorentz half width
# (widths in channels), asymmetry; then A, E, F.
SPECTRA = {
    "one": ([[3600.0, 3.0, 95.0, 3.5, 0.10]], [220.0, 0.003, 1.0]),
    "two": ([[3400.0, 3.0, 85.0, 3.5, 0.10], [1800.0, 2.5, 130.0, 4.5, 0.05]], [200.0, 0.0035, 1.2]),
}
CHANNEL_RANGE = 40.0
LINE_LOWER = [0.0, 0.5, None, 0.5, 0.0]
LINE_UPPER = [1e6, 15.0, None, 15.0, 0.3]

X = np.arange(1, POINTS + 1, dtype=float)
LOSS = np.arange(1, POINTS + 1) * STEP
LOSS_KERNEL = LOSS / (LOSS * LOSS + 1643.0) ** 2
LN2 = np.log(2.0)


def line(height, sigma, x0, gamma, alpha):
    d = X - x0
    g = max(gamma, 1e-6)
    u = height * np.cos(np.pi * alpha / 2 + (1 - alpha) * np.arctan(d / g)) / (d * d + g * g) ** ((1 - alpha) / 2)
    e = np.arange(1, POINTS, dtype=float)
    weights = np.exp(-LN2 * e * e / (sigma * sigma)) if sigma > 0 else np.zeros(0)
    weights = weights[LN2 * e * e / (sigma * sigma) <= 22.0] if sigma > 0 else weights
    K = len(weights)
    kernel = np.concatenate([weights[::-1], [1.0], weights])
    out = np.convolve(u, kernel, mode="full")[K:K + POINTS] / np.convolve(np.ones(POINTS), kernel, mode="full")[K:K + POINTS]
    return height * out / max(out.max(), 0.1)


def model(v, lines):
    total = sum(line(*v[5 * k:5 * k + 5]) for k in range(lines))
    a, e, f = v[5 * lines:5 * lines + 3]
    shirley = np.cumsum(total[::-1])[::-1]
    tail = 2866.0 * STEP * np.correlate(total, LOSS_KERNEL, mode="full")[POINTS - 1:]
    return total + a + e * shirley + f * tail


def bounds(truth):
    lower, upper = [], []
    for peak in truth:
        lo, hi = list(LINE_LOWER), list(LINE_UPPER)
        lo[2], hi[2] = peak[2] - CHANNEL_RANGE, peak[2] + CHANNEL_RANGE
        lower += lo
        upper += hi
    return np.array(lower + [-np.inf] * 3), np.array(upper + [np.inf] * 3)


def spectrum(name):
    truth, background = SPECTRA[name]
    values = np.array(sum(truth, []) + background)
    seed = SEED + (0 if name == "one" else 100)
    counts = np.random.default_rng(seed).poisson(model(values, len(truth))).astype(float)
    return values, counts


def solve(job):
    name, start = job
    truth, _ = SPECTRA[name]
    lines = len(truth)
    _, counts = spectrum(name)
    sigma = np.sqrt(np.where(counts <= 0, 1e-8, counts))
    lower, upper = bounds(truth)

    def residuals(v):
        return (model(v, lines) - counts) / sigma

    start = np.clip(np.asarray(start, dtype=float), lower, upper)
    r = least_squares(residuals, start, jac="3-point", bounds=(lower, upper), method="trf",
                      xtol=1e-15, ftol=1e-15, gtol=1e-15, max_nfev=20000, x_scale="jac")
    return float(np.sum(residuals(r.x) ** 2)), list(r.x)


def starts(name):
    truth, background = SPECTRA[name]
    rng = np.random.default_rng(SEED + (1 if name == "one" else 101))
    out = []
    for _ in range(STARTS):
        v = []
        for height, _sigma, channel, _gamma, _alpha in truth:
            v += [height * rng.uniform(0.3, 1.7), rng.uniform(LINE_LOWER[1], 10.0),
                  channel + rng.uniform(-CHANNEL_RANGE, CHANNEL_RANGE), rng.uniform(0.5, 10.0),
                  rng.uniform(0.0, 0.25)]
        out.append(v + [b * rng.uniform(0.5, 1.5) for b in background])
    return out


def arr(values, fmt="{:.17g}"):
    return "{" + ", ".join(fmt.format(v) for v in values) + "}"


def main():
    lines = [
        "// Made by tools/doniach_sunjic_starts_reference.py: seeded spectra of one and",
        "// two Doniach-Sunjic lines on a constant, Shirley and loss-tail background,",
        "// random starts within the limits, and the chi-square of the whole model (S",
        "// and T made from the lines of each parameter set) that an independent",
        "// bounded solver reaches from each. Do not edit by hand.",
        f"inline constexpr int kDsStartsPoints = {POINTS};",
        f"inline constexpr double kDsStartsStep = {STEP};",
        "// Per line: height, Gaussian half width, channel, Lorentz half width (widths",
        "// in channels), asymmetry; then A, E, F.",
        "struct DsStart {",
        "  int number;              // in the spectrum's family",
        "  double values[13];       // one line fills the first 8",
        "  double solverChiSquare;  // reached by the solver from the start",
        "};",
        "struct DsSpectrum {",
        "  int lines;",
        "  double counts[kDsStartsPoints];",
        "  double lower[10], upper[10];  // per line, as the values",
        "  double optimum;",
        f"  DsStart starts[{STARTS}];",
        "};",
    ]
    with Pool(4) as pool:
        for name in ("one", "two"):
            truth, _ = SPECTRA[name]
            values, counts = spectrum(name)
            family = starts(name)
            results = pool.map(solve, [(name, s) for s in family], chunksize=1)
            chis = [r[0] for r in results]
            optimum = min(solve((name, values))[0], min(chis))
            reached = sum(c <= optimum * (1 + 1e-6) for c in chis)
            print(f"{name}: optimum {optimum:.12g}; reached from {reached} of {STARTS}; "
                  f"highest end {max(chis):.12g}")
            lower, upper = bounds(truth)
            pad = lambda a: list(a[:5 * len(truth)]) + [0.0] * (10 - 5 * len(truth))
            lines.append(f"// The solver reaches the optimum from {reached} of the {STARTS} starts.")
            lines.append(f"inline const DsSpectrum kDsStarts{name.capitalize()} = {{")
            lines.append(f"    {len(truth)},")
            lines.append("    " + arr(counts, "{:.0f}") + ",")
            lines.append("    " + arr(pad(lower)) + ",")
            lines.append("    " + arr(pad(upper)) + ",")
            lines.append(f"    {optimum:.17g},")
            lines.append("    {")
            for i, s in enumerate(family):
                padded = s[:5 * len(truth)] + [0.0] * (10 - 5 * len(truth)) + s[5 * len(truth):]
                lines.append(f"        {{{i}, {arr(padded)}, {chis[i]:.17g}}},")
            lines.append("    }};")
    lines.append("")
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "tests", "fit", "reference", "doniach_sunjic_starts_reference.inc")
    with open(out, "w") as f:
        f.write("\n".join(lines))
    print("written", os.path.normpath(out))


if __name__ == "__main__":
    main()
