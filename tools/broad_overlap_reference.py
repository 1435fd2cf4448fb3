#!/usr/bin/python3
"""Reference minima of ten broad, strongly overlapping Gauss-Lorentz lines
on seeded Poisson spectra, by an independent solver.

The line is the one of tools/ten_peak_poisson_reference.py (product
Gauss-Lorentz singlets with the program's rounded ln 2 = 0.6931 and its cut
of the exponent at 22, on A + B b, b = last channel - channel, channels
1..n; weights 1/counts, a count of 0 counts as 1e-8). Here the lines stand
as chemical states often do: their full widths at half maximum are 1 to 2
line spacings (half widths 0.5 to 1 spacing), and most true Lorentz shares
are 0 or nearly so, so that a fit with free shares presses many of them
against their floor.

Each case is a seed at a point count (500 or 2000). From the seed's own
generator: the lines' positions (spacing n/11, each +-0.1 spacing), half
widths (0.5..1 spacing), heights (800..2000), true shares (0 for most, one
or two of 0.02..0.3), the Poisson counts, then the start: heights 0.9 +-0.2
of the truth, shares 0.2..0.5, positions +-0.25 spacing, half widths 0.8..1.3
of the truth, A = 150, B = 0. Limits: heights 0..1e7, shares 0..1, positions
start +- spacing/2, half widths 0.05..2 spacings, A and B free.

For each case scipy.optimize.least_squares (trf, the analytic Jacobian,
x_scale='jac', tolerances 1e-15) is run from the start; its chi-square and
its count of evaluations are written to
tests/fit/reference/broad_overlap_reference.inc. When
tools/broad_overlap_ends.txt exists (the program's end points after three
presses of Fit again, the fit of tests/fit/ten_line_fit.h, one line per case:
the case number and the 42 entries; tests/fit/broad_overlap_fit_test.cpp
prints them so for its cases with SORVAN_PRINT_FIT_ENDS=1), the same solver
is also run from each end point and the chi-square it polishes that point to
is written as well: an end point that is a minimum is not lowered.

Run from the source folder:  /usr/bin/python3 tools/broad_overlap_reference.py
Needs Debian's python3-numpy and python3-scipy.
"""

import os
import sys
from multiprocessing import Pool

import numpy as np
from scipy.optimize import least_squares

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ten_peak_poisson_reference import limits_of as ten_peak_limits_of, model_and_jacobian  # noqa: E402

PEAKS = 10
# Point count and seeds of the cases.
CASES = [(500, seed) for seed in range(4500, 4524)] + [(2000, seed) for seed in range(4600, 4616)]


def case_of(n, seed):
    """Counts, truth and start of one case (see the module's note)."""
    rng = np.random.default_rng(seed)
    spacing = n / 11.0
    truth = np.zeros(4 * PEAKS + 2)
    shared = rng.choice(PEAKS, size=rng.integers(1, 3), replace=False)
    for p in range(PEAKS):
        truth[4 * p] = rng.uniform(800.0, 2000.0)
        truth[4 * p + 1] = rng.uniform(0.02, 0.3) if p in shared else 0.0
        truth[4 * p + 2] = spacing * (p + 1 + rng.uniform(-0.1, 0.1))
        truth[4 * p + 3] = spacing * rng.uniform(0.5, 1.0)
    truth[-2], truth[-1] = 200.0, 0.01
    x = np.arange(1, n + 1, dtype=float)
    counts = rng.poisson(model_and_jacobian(truth, x, n, False)[0]).astype(float)
    start = truth.copy()
    for p in range(PEAKS):
        start[4 * p] = truth[4 * p] * (0.9 + rng.uniform(-0.2, 0.2))
        start[4 * p + 1] = rng.uniform(0.2, 0.5)
        start[4 * p + 2] = truth[4 * p + 2] + spacing * rng.uniform(-0.25, 0.25)
        start[4 * p + 3] = truth[4 * p + 3] * rng.uniform(0.8, 1.3)
    start[-2], start[-1] = 150.0, 0.0
    return counts, start


def limits_of(n, start):
    """Those of the ten-peak problem, half widths up to two spacings."""
    return ten_peak_limits_of(n, start, 2.0)


def solve(n, counts, start, from_point):
    """trf from `from_point` within the limits of `start`: chi-square and
    evaluations."""
    x = np.arange(1, n + 1, dtype=float)
    sigma = np.sqrt(np.where(counts <= 0, 1e-8, counts))
    lower, upper = limits_of(n, start)
    point = np.clip(from_point, lower, upper)

    def residuals(v):
        return (model_and_jacobian(v, x, n, False)[0] - counts) / sigma

    def jacobian(v):
        return model_and_jacobian(v, x, n)[1] / sigma[:, None]

    r = least_squares(residuals, point, jac=jacobian, bounds=(lower, upper), method="trf",
                      xtol=1e-15, ftol=1e-15, gtol=1e-15, max_nfev=5000, x_scale="jac")
    return float(np.sum(residuals(r.x) ** 2)), int(r.nfev)


def reference_of(job):
    number, end = job
    n, seed = CASES[number]
    counts, start = case_of(n, seed)
    chi2, evaluations = solve(n, counts, start, start)
    polished = solve(n, counts, start, end)[0] if end is not None else -1.0
    return counts, start, chi2, evaluations, polished


def read_ends(path):
    ends = [None] * len(CASES)
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                fields = line.split()
                if len(fields) == 4 * PEAKS + 3:
                    ends[int(fields[0])] = np.array([float(v) for v in fields[1:]])
    return ends


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ends = read_ends(os.path.join(here, "broad_overlap_ends.txt"))
    with Pool() as pool:
        results = pool.map(reference_of, list(enumerate(ends)), chunksize=1)
    for (n, seed), (_, _, chi2, evaluations, polished) in zip(CASES, results):
        print(f"n={n} seed {seed}: trf {chi2:.12g} in {evaluations} evaluations, "
              f"polished from the program's end {polished:.12g}")

    def arr(values, fmt="{:.17g}"):
        return "{" + ", ".join(fmt.format(v) for v in values) + "}"

    lines = [
        "// Made by tools/broad_overlap_reference.py: seeded Poisson spectra of ten",
        "// broad, strongly overlapping lines, a start each, the chi-square an",
        "// independent bounded solver (trf) reaches from the start and its",
        "// evaluations, and the chi-square it polishes the program's end point to",
        "// (-1 where none was given). Do not edit by hand.",
        f"inline constexpr int kBroadCases = {len(CASES)};",
        "inline constexpr int kBroadPointCounts[kBroadCases] = " + arr([c[0] for c in CASES], "{:d}") + ";",
        "inline constexpr int kBroadSeeds[kBroadCases] = " + arr([c[1] for c in CASES], "{:d}") + ";",
        "// Counts of every case, one after the other (channels 1..n of each).",
        "inline constexpr int kBroadCounts[] = " +
        arr(np.concatenate([r[0] for r in results]).astype(int), "{:d}") + ";",
        "// Per case: height, share, channel, half width of each line, then A, B.",
        "inline constexpr double kBroadStartValues[kBroadCases][42] = {",
        "    " + ",\n    ".join(arr(r[1]) for r in results) + "};",
        "inline constexpr double kBroadChiSquare[kBroadCases] = " + arr([r[2] for r in results]) + ";",
        "inline constexpr int kBroadEvaluations[kBroadCases] = " +
        arr([r[3] for r in results], "{:d}") + ";",
        "inline constexpr double kBroadPolishedChiSquare[kBroadCases] = " +
        arr([r[4] for r in results]) + ";",
        "",
    ]
    out = os.path.join(here, "..", "tests", "fit", "reference", "broad_overlap_reference.inc")
    with open(out, "w") as f:
        f.write("\n".join(lines))
    print("written", os.path.normpath(out))


if __name__ == "__main__":
    main()
