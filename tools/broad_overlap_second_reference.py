#!/usr/bin/python3
"""A second family of broad, overlapping Gauss-Lorentz fits, made apart from
tools/broad_overlap_reference.py (its own generator and model code), and the
minima an independent bounded solver reaches on it.

The line is the program's product Gauss-Lorentz singlet: height /
((1 + m t^2) exp((1 - m) 0.6931 t^2)), t = (channel - position) / half
width, 0 where the exponent passes 22, a half width below 1e-4 taken as
1e-4; on A + B b, b = n - channel, channels 1..n; weights 1/counts (a count
of 0 as 1e-8).

Each case draws from its own seed: 5 to 8 lines on 300 or 900 channels,
spacing n / (lines + 1); positions one spacing apart each +-0.3 spacing, half
widths 0.6..1.4 spacings (full widths 1.2 to 2.8 spacings), every Lorentz
share 0..0.6, heights log-uniform 200..4000, A 50..400 and a slope that
changes it by -30 % to +60 % over the region; Poisson counts. The start:
heights 0.6..1.4 of the truth, shares 0.05..0.6, positions +-0.3 spacing,
half widths 0.75..1.35 of the truth, A 0.8 of the truth, B 0. Limits as the
fit of tests/fit/ten_line_fit.h gives them: heights 0..1e7, shares 0..1,
positions start +- spacing/2, half widths 0.05..2.5 spacings, A and B free.

scipy.optimize.least_squares (trf, analytic Jacobian, x_scale='jac',
tolerances 1e-15) runs from each start; when
tools/broad_overlap_second_ends.txt holds the program's end points (one line
per case and press count: case, presses, the entries; printed by
tests/fit/broad_overlap_fit_test.cpp's measurement), it also polishes each
of them. Writes tests/fit/reference/broad_overlap_second_reference.inc and
prints the polished figures.

Run from the source folder:  /usr/bin/python3 tools/broad_overlap_second_reference.py
Needs Debian's python3-numpy and python3-scipy.
"""

import os
from multiprocessing import Pool

import numpy as np
from scipy.optimize import least_squares

LN2 = 0.6931
CUT = 22.0
MOST_LINES = 8
CASES = [(300 if k % 2 == 0 else 900, 7100 + k) for k in range(24)]
WIDEST = 2.5


def curve(v, lines, x, n, jacobian=True):
    """Model and Jacobian by v = (height, share, position, half width) per
    line, then A, B."""
    value = v[4 * lines] + v[4 * lines + 1] * (n - x)
    jac = np.zeros((len(x), 4 * lines + 2)) if jacobian else None
    for p in range(lines):
        h, m, c, w = v[4 * p:4 * p + 4]
        w = max(abs(w), 1e-4) if abs(w) < 1e-4 else w
        t = (x - c) / w
        g = (1.0 - m) * LN2 * t * t
        on = g <= CUT
        lor = 1.0 + m * t * t
        ex = np.exp(np.minimum(g, 60.0))
        shape = np.where(on, 1.0 / (lor * ex), 0.0)
        value = value + h * shape
        if jacobian:
            # d shape / d m, d t: shape * (-(t^2) / lor + LN2 t^2)
            dm = shape * (-(t * t) / lor + LN2 * t * t)
            dt = shape * (-(2 * m * t) / lor - 2 * (1.0 - m) * LN2 * t)
            jac[:, 4 * p] = shape
            jac[:, 4 * p + 1] = h * dm
            jac[:, 4 * p + 2] = h * dt * (-1.0 / w)
            jac[:, 4 * p + 3] = h * dt * (-t / w)
    if jacobian:
        jac[:, 4 * lines] = 1.0
        jac[:, 4 * lines + 1] = n - x
    return value, jac


def case_of(n, seed):
    rng = np.random.default_rng(seed)
    lines = int(rng.integers(5, MOST_LINES + 1))
    s = n / (lines + 1.0)
    truth = np.zeros(4 * lines + 2)
    for p in range(lines):
        truth[4 * p] = float(np.exp(rng.uniform(np.log(200.0), np.log(4000.0))))
        truth[4 * p + 1] = rng.uniform(0.0, 0.6)
        truth[4 * p + 2] = s * (p + 1 + rng.uniform(-0.3, 0.3))
        truth[4 * p + 3] = s * rng.uniform(0.6, 1.4)
    a = rng.uniform(50.0, 400.0)
    truth[-2] = a
    truth[-1] = a * rng.uniform(-0.3, 0.6) / n
    x = np.arange(1, n + 1, dtype=float)
    counts = rng.poisson(np.maximum(curve(truth, lines, x, n, False)[0], 0.0)).astype(float)
    start = truth.copy()
    for p in range(lines):
        start[4 * p] *= rng.uniform(0.6, 1.4)
        start[4 * p + 1] = rng.uniform(0.05, 0.6)
        start[4 * p + 2] += s * rng.uniform(-0.3, 0.3)
        start[4 * p + 3] *= rng.uniform(0.75, 1.35)
    start[-2], start[-1] = 0.8 * a, 0.0
    return lines, counts, start


def bounds_of(n, lines, start):
    s = n / (lines + 1.0)
    lower, upper = [], []
    for p in range(lines):
        c = start[4 * p + 2]
        lower += [0.0, 0.0, c - s / 2, 0.05 * s]
        upper += [1e7, 1.0, c + s / 2, WIDEST * s]
    return np.array(lower + [-np.inf, -np.inf]), np.array(upper + [np.inf, np.inf])


def solve(n, lines, counts, start, point):
    x = np.arange(1, n + 1, dtype=float)
    sigma = np.sqrt(np.where(counts <= 0, 1e-8, counts))
    lower, upper = bounds_of(n, lines, start)
    # Inside the bounds by a hair, as trf needs.
    point = np.minimum(np.maximum(point, lower), upper)

    def res(v):
        return (curve(v, lines, x, n, False)[0] - counts) / sigma

    def jac(v):
        return curve(v, lines, x, n)[1] / sigma[:, None]

    r = least_squares(res, point, jac=jac, bounds=(lower, upper), method="trf", xtol=1e-15,
                      ftol=1e-15, gtol=1e-15, max_nfev=5000, x_scale="jac")
    return float(np.sum(res(r.x) ** 2))


def job(task):
    number, ends = task
    n, seed = CASES[number]
    lines, counts, start = case_of(n, seed)
    chi2 = solve(n, lines, counts, start, start)
    polished = {presses: solve(n, lines, counts, start, end) for presses, end in ends.items()}
    return lines, counts, start, chi2, polished


def read_ends(path):
    ends = [dict() for _ in CASES]
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                fields = line.split()
                if len(fields) > 2:
                    ends[int(fields[0])][int(fields[1])] = np.array([float(v) for v in fields[2:]])
    return ends


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ends = read_ends(os.path.join(here, "broad_overlap_second_ends.txt"))
    with Pool() as pool:
        results = pool.map(job, list(enumerate(ends)), chunksize=1)
    for (n, seed), (lines, _, _, chi2, polished) in zip(CASES, results):
        shown = " ".join(f"{k}:{v:.12g}" for k, v in sorted(polished.items()))
        print(f"n={n} seed {seed} lines {lines}: trf from the start {chi2:.12g}; polished from ends {shown}")

    def arr(values, fmt="{:.17g}"):
        return "{" + ", ".join(fmt.format(v) for v in values) + "}"

    width = 4 * MOST_LINES + 2
    starts = []
    for lines, _, start, _, _ in results:
        padded = np.zeros(width)
        padded[:len(start)] = start
        starts.append(padded)
    out = [
        "// Made by tools/broad_overlap_second_reference.py: a second family of broad,",
        "// overlapping lines on seeded Poisson spectra, a start each, and the",
        "// chi-square an independent bounded solver (trf) reaches from the start.",
        "// Do not edit by hand.",
        f"inline constexpr int kSecondCases = {len(CASES)};",
        "inline constexpr int kSecondPointCounts[kSecondCases] = " + arr([c[0] for c in CASES], "{:d}") + ";",
        "inline constexpr int kSecondLines[kSecondCases] = " + arr([r[0] for r in results], "{:d}") + ";",
        f"inline constexpr double kSecondWidestSpacings = {WIDEST};",
        "// Counts of every case, one after the other (channels 1..n of each).",
        "inline constexpr int kSecondCounts[] = " +
        arr(np.concatenate([r[1] for r in results]).astype(int), "{:d}") + ";",
        "// Per case: height, share, channel, half width of each line, then A, B.",
        f"inline constexpr double kSecondStartValues[kSecondCases][{width}] = {{",
        "    " + ",\n    ".join(arr(s) for s in starts) + "};",
        "inline constexpr double kSecondChiSquare[kSecondCases] = " + arr([r[3] for r in results]) + ";",
    ]
    path = os.path.join(here, "..", "tests", "fit", "reference", "broad_overlap_second_reference.inc")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
