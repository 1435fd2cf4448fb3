#!/usr/bin/python3
"""Seeded families of peak fits, fitted by the program and judged at their ends.

Each family is a set of cases: a seeded synthetic spectrum (Poisson counts on
a fitted background) and a random start within the limits. The program fits
each case, then presses Fit again three times (tests/fit/seeded_family_fit_test.cpp,
reading the cases from a file and writing the fit vector after the fit and
after each press), each from the menu: its counts imported from a VAMAS
file and its start loaded from a parameter-set file, judged within the limits
its pages took (written beside its ends). This script then
polishes every end point with an independent bounded solver,
scipy.optimize.least_squares (trf, with the bounds, Jacobian scaling,
central differences), started from the program's own end; an end from which
the solver falls meaningfully lower (by more than 1e-5 of chi-square) is not
a minimum. An end in another basin's minimum passes.

The model is written here from the formulas, in the entries of the fit
vector (peak p at base D = 10(p - 1) + 1: height, partner height ratio,
shape, partner shape ratio, channel, splitting, width, partner width ratio,
asymmetry, partner asymmetry ratio; then the background A..F):
- the Gauss-Lorentz line A / ((1 + m t^2) exp((1 - m) 0.6931 t^2)),
  t = (x - x0) / w, nothing where the exponent exceeds 22 (the asymmetry is
  held at 0 in these families);
- the Doniach-Sunjic line H cos(pi a / 2 + (1 - a) atan(d / g)) /
  (d^2 + g^2)^((1 - a) / 2), d = x - x0, g the Lorentz half width (at least
  1e-6), broadened by the Gaussian weights exp(-ln2 e^2 / s^2) of the offsets
  e while ln2 e^2 / s^2 is at most 22 (10 for a partner), each point divided
  by the weights it used, and scaled so that its largest value is H;
- a doublet's partner: height H rh, shape times its ratio, channel x0 + the
  splitting, width times its ratio, asymmetry times its ratio;
- peaks 2..n of a relative table: height, shape, width and asymmetry are
  ratios to peak 1's, the channel an offset to peak 1's;
- the background A + E S + F T, S the running sum of the peak sum from the
  last point down and T its loss tail 2866 s sum_{j >= i} K((j - i + 1) s)
  sum(j), K(E) = E / (E^2 + 1643)^2, both made from the same peaks;
- chi-square with the weights 1 / counts.
The bounds are the limits each family sets, with the floors the fits keep
(a free height, Gauss-Lorentz share and Gauss-Lorentz partner height ratio
from 1e-4, a Doniach-Sunjic Gaussian and Lorentz half width
and the half width of a Gauss-Lorentz partner whose ratio is free from half
a channel, the Shirley term from 0 in the Gauss-Lorentz and relative fits, a
free splitting's partner centre within the spectrum when the end has it there).

Run from the source folder, with the test program built:
  python3 tools/fit_ends_judge.py --program build/tests/test_fit \\
      --family ds_doublet --starts 100 [--first 0 | --cases 3,7] [--jobs 4]
      [--last-only] [--expect-all] [--near-truth]
It prints per family the cases at a minimum after the fit and after one,
two and three presses of Fit again, and each case off a minimum. With
--expect-all it exits 1 when any end after three presses is not a minimum
(the CTest test fit_ends_judged runs so); with --near-truth also when an end
of a case with the fitted background lies far above the chi-square of the
lines its counts were drawn from.

Needs Debian's python3-numpy and python3-scipy.
"""

import argparse
import os
import subprocess
import sys
import tempfile
from multiprocessing import Pool

import warnings

import numpy as np
from scipy.optimize import least_squares

POINTS = 200
STEP = 0.1
LN2 = np.log(2.0)
X = np.arange(1, POINTS + 1, dtype=float)
LOSS = np.arange(1, POINTS + 1) * STEP
LOSS_KERNEL = LOSS / (LOSS * LOSS + 1643.0) ** 2
PRESSES = 3
# The narrowest Lorentz half width of a fitted Doniach-Sunjic line, main or
# partner (channels): the fits keep every free line at least this wide. An
# end left narrower is judged with the floor where it lies.
LORENTZ_FLOOR = 0.5
# The narrowest half width of a Gauss-Lorentz partner whose width ratio is
# free (channels).
PARTNER_WIDTH_FLOOR = 0.5
# With --near-truth, an end of a case with the fitted background above this
# many times the chi-square of the lines its counts were drawn from fails.
NEAR_TRUTH = 1.5
# An end the solver lowers by more than this share of chi-square is not a
# minimum.
MEANINGFUL = 1e-5
INF = float("inf")
# Unbounded entries give the solver infinite distances to their bounds.
warnings.filterwarnings("ignore", category=RuntimeWarning)

# ---------------------------------------------------------------- the model


def gauss_lorentz(height, share, x0, w, floor=1e-4):
    w = max(w, floor)
    t2 = (X - x0) ** 2 / (w * w)
    e = (1 - share) * 0.6931 * t2
    out = height / ((1 + share * t2) * np.exp(np.minimum(e, 700)))
    return np.where(e > 22, 0.0, out)


def doniach_sunjic(height, sigma, x0, gamma, alpha, cut, floor=1e-6):
    d = X - x0
    g = max(gamma, floor)
    u = np.cos(np.pi * alpha / 2 + (1 - alpha) * np.arctan(d / g)) / (d * d + g * g) ** ((1 - alpha) / 2)
    if sigma > 0:
        e = np.arange(1, POINTS, dtype=float)
        exponent = LN2 * e * e / (sigma * sigma)
        weights = np.exp(-exponent[exponent <= cut])
    else:
        weights = np.zeros(0)
    k = len(weights)
    kernel = np.concatenate([weights[::-1], [1.0], weights])
    out = np.convolve(u, kernel, mode="full")[k:k + POINTS] / np.convolve(np.ones(POINTS), kernel, mode="full")[k:k + POINTS]
    largest = np.max(np.abs(out))
    return height * out / largest if largest > 0 else 0 * out


def peak_entries(v, peak, relative):
    own = v[10 * peak:10 * peak + 10].copy()
    if relative and peak > 0:
        first = v[0:10]
        own[0] *= first[0]
        own[2] *= first[2]
        own[4] += first[4]
        own[6] *= first[6]
        own[8] *= first[8]
    return own


def peak_sum(v, case):
    total = np.zeros(POINTS)
    floors = case.get("floors")
    for peak in range(case["peaks"]):
        e = peak_entries(v, peak, case["relative"])
        if case["shape"] == 0:
            partner = floors[peak][1] if floors else 1e-4
            total += gauss_lorentz(e[0], e[2], e[4], e[6])
            if case["doublet"] or case["relative"]:
                total += gauss_lorentz(e[0] * e[1], e[2] * e[3], e[4] + e[5], e[6] * e[7], partner)
        else:
            main, partner = floors[peak] if floors else (1e-6, 1e-6)
            total += doniach_sunjic(e[0], e[2], e[4], e[6], e[8], 22.0, main)
            if case["doublet"]:
                total += doniach_sunjic(e[0] * e[1], e[2] * e[3], e[4] + e[5], e[6] * e[7], e[8] * e[9], 10.0,
                                        partner)
    return total


def model(v, case):
    total = peak_sum(v, case)
    n = 10 * case["peaks"]
    if not case["background"]:
        return total
    a, b1, c1, d1, e1, f1 = v[n:n + 6]
    dist = POINTS - X
    shirley = np.cumsum(total[::-1])[::-1]
    tail = 2866.0 * STEP * np.correlate(total, LOSS_KERNEL, mode="full")[POINTS - 1:] if case["tail"] else 0 * total
    return total + a + dist * (b1 + dist * (c1 + dist * d1)) + e1 * shirley + f1 * tail


def chi_square(v, case):
    r = (model(v, case) - case["counts"]) / case["sigma"]
    return float(r @ r)


# ------------------------------------------------------------ the families


def new_case(shape, relative, doublet, background, tail, peaks):
    n = 10 * peaks
    return {"shape": shape, "relative": relative, "doublet": doublet, "background": background, "tail": tail,
            "peaks": peaks, "truth": np.zeros(n + 6), "start": np.zeros(n + 6), "scale": np.zeros(n + 6),
            "lower": np.full(n, -1e30), "upper": np.full(n, 1e30)}


def set_entry(case, k, truth, start, lower=None, upper=None, scale=-1.0):
    case["truth"][k] = truth
    case["start"][k] = start
    case["scale"][k] = scale
    if k < len(case["lower"]):
        if lower is not None:
            case["lower"][k] = lower
        if upper is not None:
            case["upper"][k] = upper


def fixed(case, k, value):
    set_entry(case, k, value, value, scale=0.0)


def make_background(case, rng, a, e, f):
    n = 10 * case["peaks"]
    set_entry(case, n, a, a * rng.uniform(0.5, 1.5))
    for k in (1, 2, 3):
        fixed(case, n + k, 0.0)
    set_entry(case, n + 4, e, e * rng.uniform(0.5, 1.5))
    if case["tail"]:
        set_entry(case, n + 5, f, f * rng.uniform(0.5, 1.5))
    else:
        fixed(case, n + 5, 0.0)


def ds_line(case, rng, D, height, sigma, x0, gamma, alpha, reach=40.0):
    """An independent Doniach-Sunjic line (or peak 1 of a relative table)."""
    set_entry(case, D, height, height * rng.uniform(0.3, 1.7), 0.0, 1e6)
    set_entry(case, D + 2, sigma, rng.uniform(0.5, 10.0), 0.5, 15.0)
    set_entry(case, D + 4, x0, np.clip(x0 + rng.uniform(-reach, reach), 2, POINTS - 1), max(x0 - reach, 1),
              min(x0 + reach, POINTS))
    set_entry(case, D + 6, gamma, rng.uniform(0.5, 10.0), 0.0, 15.0)
    set_entry(case, D + 8, alpha, rng.uniform(0.0, 0.25), 0.0, 0.3)


def gl_line(case, rng, D, height, share, x0, w, reach=15.0):
    set_entry(case, D, height, height * rng.uniform(0.3, 1.7), 0.0, 1e6)
    set_entry(case, D + 2, share, rng.uniform(0.0, 1.0), 0.0, 1.0)
    set_entry(case, D + 4, x0, np.clip(x0 + rng.uniform(-reach, reach), 2, POINTS - 1), max(x0 - reach, 1),
              min(x0 + reach, POINTS))
    set_entry(case, D + 6, w, w * rng.uniform(0.5, 2.0), 1.0, 20.0)
    fixed(case, D + 8, 0.0)


def partner_fixed(case, D):
    """The partner entries held: no partner height, ratios 1."""
    for j, value in ((1, 0.0), (3, 1.0), (5, 0.0), (7, 1.0), (9, 1.0)):
        fixed(case, D + j, value)


def free_partner(case, rng, D, ratio, splitting, width_ratio=None):
    set_entry(case, D + 1, ratio, rng.uniform(0.2, 1.0))
    set_entry(case, D + 5, splitting, splitting + rng.uniform(-8, 8))
    if width_ratio is not None:
        set_entry(case, D + 7, width_ratio, rng.uniform(0.3, 3.0))


def linked(case, k, value):
    set_entry(case, k, value, value, scale=1.0)


def ds_background(number, rng):
    """Two Doniach-Sunjic lines, A, E and F of the background free."""
    case = new_case(1, False, False, True, True, 2)
    ds_line(case, rng, 0, rng.uniform(3000, 4000), rng.uniform(2, 3.5), rng.uniform(75, 90), rng.uniform(3, 5),
            rng.uniform(0.05, 0.15))
    ds_line(case, rng, 10, rng.uniform(1500, 2000), rng.uniform(2, 3.5), rng.uniform(120, 135), rng.uniform(3, 5),
            rng.uniform(0.03, 0.12))
    for D in (0, 10):
        partner_fixed(case, D)
    make_background(case, rng, rng.uniform(150, 250), rng.uniform(0.002, 0.004), rng.uniform(0.8, 1.4))
    return case


def doublets(shape):
    def make(number, rng):
        """One doublet: partner height ratio, splitting and width ratio free;
        every other case with the background A, E free."""
        background = number % 2 == 0
        case = new_case(shape, False, True, background, False, 1)
        if shape == 1:
            ds_line(case, rng, 0, rng.uniform(3000, 4000), rng.uniform(2, 3), rng.uniform(60, 80), rng.uniform(2, 4),
                    rng.uniform(0.05, 0.15), reach=20.0)
        else:
            gl_line(case, rng, 0, rng.uniform(3000, 4000), rng.uniform(0.2, 0.5), rng.uniform(60, 80),
                    rng.uniform(4, 6))
        partner_fixed(case, 0)
        free_partner(case, rng, 0, rng.uniform(0.4, 0.6), rng.uniform(40, 60), rng.uniform(0.8, 1.5))
        if background:
            make_background(case, rng, rng.uniform(150, 250), rng.uniform(0.002, 0.004), 0.0)
        else:
            for k in range(6):
                fixed(case, 10 + k, 0.0)
        return case
    return make


def relative_peaks(case, rng, shape, peaks, doublet):
    """Peak 1 absolute, peaks 2.. as ratios and offsets to it."""
    if shape == 1:
        ds_line(case, rng, 0, rng.uniform(3000, 4000), rng.uniform(2, 3), rng.uniform(35, 50), rng.uniform(2, 4),
                rng.uniform(0.05, 0.15), reach=15.0)
    else:
        gl_line(case, rng, 0, rng.uniform(3000, 4000), rng.uniform(0.2, 0.5), rng.uniform(35, 50), rng.uniform(4, 6))
    partner_fixed(case, 0)
    if doublet:
        free_partner(case, rng, 0, rng.uniform(0.4, 0.6), rng.uniform(25, 35))
    spacing = 100.0 / max(peaks - 1, 1) if doublet else 120.0 / peaks
    for p in range(1, peaks):
        D = 10 * p
        set_entry(case, D, rng.uniform(0.3, 0.9), rng.uniform(0.1, 1.5), 0.0, 5.0)
        if shape == 1:
            set_entry(case, D + 2, rng.uniform(0.8, 1.3), rng.uniform(0.4, 2.5), 0.2, 5.0)
        else:
            set_entry(case, D + 2, rng.uniform(0.5, 1.0), rng.uniform(0.1, 1.0), 0.0, 1.0)
        offset = spacing * p + rng.uniform(-3, 3)
        set_entry(case, D + 4, offset, offset + rng.uniform(-10, 10), offset - 15, offset + 15)
        set_entry(case, D + 6, rng.uniform(0.8, 1.3), rng.uniform(0.4, 2.5), 0.2, 5.0)
        if shape == 1:
            set_entry(case, D + 8, rng.uniform(0.5, 1.2), rng.uniform(0.0, 1.5), 0.0, 1.5)
        else:
            fixed(case, D + 8, 0.0)
        partner_fixed(case, D)
        if doublet:
            linked(case, D + 1, case["truth"][1])
            linked(case, D + 5, case["truth"][5])


def relative(number, rng):
    """Two to four peaks relative to the first, both shapes, A and E of the
    background free."""
    shape = number % 2
    peaks = 2 + (number // 2) % 3
    case = new_case(shape, True, False, True, False, peaks)
    relative_peaks(case, rng, shape, peaks, False)
    make_background(case, rng, rng.uniform(150, 250), rng.uniform(0.002, 0.004), 0.0)
    return case


def relative_doublets(shape):
    def make(number, rng):
        case = new_case(shape, True, True, True, False, 2)
        relative_peaks(case, rng, shape, 2, True)
        make_background(case, rng, rng.uniform(150, 250), rng.uniform(0.002, 0.004), 0.0)
        return case
    return make


FAMILIES = {
    "ds_background": (8100, ds_background),
    "ds_doublet": (8300, doublets(1)),
    "gl_doublet": (9100, doublets(0)),
    "relative": (8500, relative),
    "ds_relative_doublet": (8700, relative_doublets(1)),
    "gl_relative_doublet": (8900, relative_doublets(0)),
}


def make_case(family, number):
    seed, maker = FAMILIES[family]
    rng = np.random.default_rng(seed * 1000 + number)
    case = maker(number, rng)
    case["family"] = family
    case["number"] = number
    expected = model(case["truth"], case)
    case["counts"] = np.random.default_rng(seed * 1000 + number + 500).poisson(np.maximum(expected, 0)).astype(float)
    case["sigma"] = np.sqrt(np.where(case["counts"] <= 0, 1e-8, case["counts"]))
    # The start within the limits.
    n = 10 * case["peaks"]
    case["start"][:n] = np.clip(case["start"][:n], case["lower"], case["upper"])
    return case


# ------------------------------------------------------- the program's side


def write_cases(cases, path):
    with open(path, "w") as f:
        for case in cases:
            n = 10 * case["peaks"]
            f.write(f"case {case['number']} {case['shape']} {int(case['relative'])} {int(case['doublet'])} "
                    f"{int(case['background'])} {int(case['tail'])} {case['peaks']} {POINTS} {STEP!r}\n")
            f.write(" ".join(f"{c:.0f}" for c in case["counts"]) + "\n")
            for name in ("start", "scale"):
                f.write(" ".join(repr(float(v)) for v in case[name]) + "\n")
            for name in ("lower", "upper"):
                f.write(" ".join(repr(float(v)) for v in case[name][:n]) + "\n")


def read_ends(path, limits=None):
    """The ends the program wrote, by (case, press); the limits of a case
    fitted from the menu (as its limits page took them) into `limits`."""
    ends = {}
    with open(path) as f:
        for line in f:
            words = line.split()
            if words and words[0] == "limits" and limits is not None:
                values = np.array([float(w) for w in words[2:]])
                limits[int(words[1])] = (values[:len(values) // 2], values[len(values) // 2:])
            if not words or words[0] != "end":
                continue
            number, press = int(words[1]), int(words[2])
            ends[(number, press)] = (float(words[3]), np.array([float(w) for w in words[4:]]))
    return ends


# ------------------------------------------------------------- the judge


def line_floors(case, end):
    """The narrowest Lorentz half width of each Doniach-Sunjic line (main,
    partner), or the narrowest half width of a Gauss-Lorentz partner whose
    width ratio is free, about an end: the fits' floor, or the line's width
    at the end when that is narrower (an end is judged where it lies)."""
    floors = []
    for peak in range(case["peaks"]):
        e = peak_entries(end, peak, case["relative"])
        if case["shape"] == 1:
            floors.append((max(min(LORENTZ_FLOOR, e[6]), 1e-6), max(min(LORENTZ_FLOOR, e[6] * e[7]), 1e-6)))
        else:
            free = case["doublet"] and case["scale"][10 * peak + 7] == -1.0
            floors.append((1e-4, max(min(PARTNER_WIDTH_FLOOR, e[6] * e[7]), 1e-4) if free else 1e-4))
    return floors


def bounds(case, end):
    """Box bounds of the free entries (others held at their value) about an
    end: a Lorentz width is kept at the floor, or where the end lies when
    that is lower."""
    n = 10 * case["peaks"]
    lower = np.full(n + 6, -INF)
    upper = np.full(n + 6, INF)
    relative = case["relative"]
    for peak in range(case["peaks"]):
        D = 10 * peak
        for j in (0, 2, 4, 6, 8):
            lower[D + j] = case["lower"][D + j]
            upper[D + j] = case["upper"][D + j]
        if case["shape"] == 1 and (peak == 0 or not relative):
            lower[D] = max(lower[D], 1e-4 if not relative else 0.0)
            lower[D + 2] = max(lower[D + 2], 0.5)
            lower[D + 6] = min(max(lower[D + 6], LORENTZ_FLOOR), end[D + 6])
        elif case["shape"] == 0 and (peak == 0 or not relative):
            lower[D] = max(lower[D], 1e-4)
        lower[D + 1] = 0.0
        if case["shape"] == 0:
            # A free Lorentz share and a free partner height ratio from 1e-4,
            # or where the end lies when that is lower.
            lower[D + 2] = max(lower[D + 2], min(1e-4, end[D + 2]))
            if case["doublet"] and case["scale"][D + 1] == -1.0:
                lower[D + 1] = min(1e-4, end[D + 1])
        lower[D + 7] = 0.0
        if case["doublet"] and case["scale"][D + 5] == -1.0:
            # The partner's centre within the spectrum; an end outside it is
            # polished without that bound (the fits keep it inside).
            centre = peak_entries(end, peak, relative)[4]
            if 1.0 - centre <= end[D + 5] <= POINTS - centre:
                lower[D + 5] = 1.0 - centre
                upper[D + 5] = POINTS - centre

    if case["background"] and (case["shape"] == 0 or relative):
        lower[n + 4] = 0.0
    return lower, upper


def polish(job):
    case, end = job
    case = dict(case, floors=line_floors(case, end))
    free = [k for k in range(len(end)) if case["scale"][k] == -1.0]
    links = [(k, (k % 10)) for k in range(len(end)) if case["scale"][k] == 1.0]
    lower, upper = bounds(case, end)

    def full(x):
        v = end.copy()
        v[free] = x
        for k, source in links:
            v[k] = v[source]
        return v

    def residuals(x):
        r = (model(full(x), case) - case["counts"]) / case["sigma"]
        # A trial the solver takes where the model is not defined (a zero
        # width times a ratio) counts as far worse.
        return np.where(np.isfinite(r), r, 1e10)

    x0 = np.clip(end[free], lower[free], upper[free])
    # A start exactly on a bound is allowed by trf only strictly inside.
    span = upper[free] - lower[free]
    nudge = np.where(np.isfinite(span), 1e-10 * np.maximum(np.abs(span), 1.0), 1e-10)
    x0 = np.where(x0 <= lower[free], lower[free] + nudge, x0)
    x0 = np.where(x0 >= upper[free], upper[free] - nudge, x0)
    best = chi_square(end, case)
    # Scaled by the Jacobian's columns, and if that breaks down (a column
    # the solver's steps make infinite), unscaled.
    for scaling in ("jac", 1.0):
        try:
            r = least_squares(residuals, x0, jac="3-point", bounds=(lower[free], upper[free]), method="trf",
                              xtol=1e-15, ftol=1e-15, gtol=1e-15, max_nfev=4000, x_scale=scaling)
        except ValueError:
            continue
        best = min(best, float(r.cost * 2))
    return best


def far_from_the_truth(family, cases, ends):
    """The cases with the fitted background whose end after three presses
    lies above NEAR_TRUTH times the chi-square of the lines their counts were
    drawn from: a fit that is at a minimum but not a good one (a partner
    shrunk to nothing, a line dead). Without a background the counts are 0
    away from the lines, weighted 1e8, and the lines' own chi-square is no
    measure."""
    far = []
    for case in cases:
        key = (case["number"], PRESSES)
        if not case["background"] or key not in ends:
            continue
        truth = chi_square(case["truth"], case)
        if ends[key][0] > NEAR_TRUTH * truth:
            far.append(case["number"])
            print(f"  {family} {case['number']} ends at chi-square {ends[key][0]:.10g}, "
                  f"{ends[key][0] / truth:.3g} times that of the lines drawn from")
    return not far


def judge(family, cases, ends, jobs, presses):
    jobsList, keys = [], []
    for case in cases:
        for press in presses:
            if (case["number"], press) in ends:
                jobsList.append((case, ends[(case["number"], press)][1]))
                keys.append((case["number"], press))
    with Pool(jobs) as pool:
        polished = pool.map(polish, jobsList, chunksize=1)
    result = {}
    for key, (case_end, low) in zip(keys, zip(jobsList, polished)):
        case, end = case_end
        own = chi_square(end, case)
        program = ends[key][0]
        result[key] = (own, low, program)
    at = [0] * (PRESSES + 1)
    off = []
    for case in cases:
        for press in presses:
            own, low, program = result[(case["number"], press)]
            if abs(own - program) > 1e-6 * own + 1e-9:
                print(f"  {family} {case['number']} press {press}: the program's chi-square {program:.10g} "
                      f"is not the model's {own:.10g}")
            if own - low <= MEANINGFUL * own:
                at[press] += 1
            elif press == PRESSES:
                off.append((case["number"], own, low))
    count = len(cases)
    if len(presses) == PRESSES + 1:
        print(f"{family}: at a minimum after the fit {at[0]} of {count}; after 1, 2, 3 presses of Fit again "
              f"{at[1]}, {at[2]}, {at[3]} of {count}")
    else:
        print(f"{family}: at a minimum after three presses of Fit again {at[PRESSES]} of {count}")
    for number, own, low in off:
        print(f"  case {number} ends at chi-square {own:.10g}; the solver from there reaches {low:.10g}")
    return not off


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--family", action="append", required=True, choices=sorted(FAMILIES))
    parser.add_argument("--starts", type=int, default=100)
    parser.add_argument("--first", type=int, default=0)
    parser.add_argument("--cases", help="the case numbers, comma-separated, in place of --first and --starts")
    parser.add_argument("--last-only", action="store_true",
                        help="judge only the ends after three presses of Fit again")
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--expect-all", action="store_true")
    parser.add_argument("--near-truth", action="store_true",
                        help="also fail when an end with the fitted background is far above the lines drawn from")
    parser.add_argument("--keep", help="folder to keep the cases and ends in")
    args = parser.parse_args()
    ok = True
    for family in args.family:
        numbers = ([int(c) for c in args.cases.split(",")] if args.cases
                   else range(args.first, args.first + args.starts))
        cases = [make_case(family, i) for i in numbers]
        with tempfile.TemporaryDirectory() as folder:
            folder = args.keep or folder
            cases_path = os.path.join(folder, family + ".cases")
            ends_path = os.path.join(folder, family + ".ends")
            write_cases(cases, cases_path)
            env = dict(os.environ, SORVAN_FIT_CASES=cases_path, SORVAN_FIT_ENDS=ends_path,
                       QT_QPA_PLATFORM="offscreen")
            env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
            run = subprocess.run([args.program, "--gtest_filter=SeededFitFamily.*"], env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if run.returncode != 0 or not os.path.exists(ends_path):
                print(run.stdout[-3000:])
                print(f"{family}: the program's fits did not run")
                ok = False
                continue
            limits = {}
            ends = read_ends(ends_path, limits)
            # A case fitted from the menu is judged within the limits its
            # pages took.
            for case in cases:
                if case["number"] in limits:
                    case["lower"], case["upper"] = limits[case["number"]]
        presses = [PRESSES] if args.last_only else list(range(PRESSES + 1))
        ok = judge(family, cases, ends, args.jobs, presses) and ok
        if args.near_truth:
            ok = far_from_the_truth(family, cases, ends) and ok
    if args.expect_all and not ok:
        sys.exit(1)


if __name__ == "__main__":
    main()
