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
the solver falls meaningfully lower (by more than 1e-3 of chi-square) is not
a minimum. An end in another basin's minimum passes: one the solver leaves
only by a jump across higher ground: a walk of solves from it, each kept
within a hundredth of every entry's size around the last, comes to rest
within 50 solves, lower by no more than 1e-3 of chi-square (such ends are
counted and listed apart).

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
The bounds are the user's limits (as the limits page took them) and the
floors of the fits' limit tables, nothing else:
- Gauss-Lorentz peaks: heights, shares and widths from 1e-4 (shares up to 1),
  a partner height ratio from 1e-4, a partner no narrower than 1e-4 of a
  channel; the Shirley term from 0;
- Doniach-Sunjic peaks: heights and partner height ratios from 1e-4, the
  Gaussian half width and a partner's from half a channel, the Lorentz half
  width and a partner's from 1e-6 of a channel, asymmetries from 0; the
  background terms unbounded;
- relative tables: peak 1's height from 1e-5 and its partner height ratio
  from 1e-7, its widths (and a later peak's width ratios) from 1e-4, a
  partner no narrower than 1e-4 of a channel, a later Doniach-Sunjic peak's
  height ratio without a floor; the Shirley term from 0;
- a splitting without a limit.
Within them an end must lie at a minimum: the solver from it falls by no more
than 1e-3 of chi-square (--tolerance), or only by a jump that the walk of
small solves cannot follow; no main entry may lie outside the
user's limits; each line's area (main and partner) must lie within 1 % of its
area at the solver's minimum, or within a thousandth of all lines' area (a
line that has all but vanished); lines whose centres lie within half a channel
of each other are summed as one, since their areas trade freely. A line
centred outside the recorded channels both at the end and at the solver's
point shows the counts only its tail, and its area is an extrapolation they
do not fix: a partner hundreds or thousands of channels off trades area for
distance along a valley in which chi-square changes by less than the
tolerance (where it keeps falling as the line leaves, the solver's point is
only where its evaluations ran out). Such areas are listed and counted
apart, and fail nothing.

Starts: each family has its own (random within the limits); --start near
puts every free entry near the lines the counts were drawn from, --start
rough far from them (heights a third to two and a half times, widths and
ratios half to two and a half times, positions ten channels off, shares and
asymmetries anywhere within their limits), --start far farther (a tenth to
five times, a quarter to four times, thirty channels); each drawn from a seed
of its own, so that a case's counts are the same under every start.

Run from the source folder, with the test program built:
  python3 tools/fit_ends_judge.py --program build/tests/test_fit \\
      --family ds_doublet --starts 100 [--first 0 | --cases 3,7] [--jobs 4]
      [--start own|near|rough|far] [--last-only | --presses 0,3] [--tolerance 1e-3]
      [--expect-all] [--near-truth]
It prints per family the cases at a minimum after the fit and after one,
two and three presses of Fit again, the ends outside the user's limits, and
each case off a minimum or with an area off (and apart, those whose only
areas off are of lines outside the recorded channels). With --expect-all it exits 1
when any end after three presses is not a minimum or has an area off, or any
judged end lies outside the user's limits (the CTest tests fit_ends_judged*
run so); with --near-truth also when an end of a case with the fitted
background lies far above the chi-square of the lines its counts were drawn
from. --jobs runs the program's fits in that many processes as well as the
solver.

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

# The points of the families' spectra unless a family sets its own.
POINTS = 200
# The step of the families' spectra (eV) unless a family sets its own.
STEP = 0.1
LN2 = np.log(2.0)
PRESSES = 3
# With --near-truth, an end of a case with the fitted background above this
# many times the chi-square of the lines its counts were drawn from fails.
NEAR_TRUTH = 1.5
# An end the solver lowers by more than this share of chi-square is not a
# minimum (--tolerance).
MEANINGFUL = 1e-3
# An end the solver lowers only by a jump (a lower basin reached across
# higher ground) is a minimum of its own basin: from it, a walk of solves
# each kept within this share of every entry's size (of 1e-3 for an entry
# smaller) comes to rest within WALK_STEPS solves, lower by no more than
# MEANINGFUL; a walk that falls further, or is still falling, fails it.
WALK_SHARE = 1e-2
WALK_SMALLEST = 1e-3
WALK_STEPS = 50
WALK_EVALUATIONS = 500
# An end above a minimum by more than this factor is counted far above.
FAR_ABOVE = 1.5
# A line's area at an end may differ from its area at the solver's minimum
# by this share, and by this share of all lines' area (what a user cannot
# tell from nothing) for a line that has all but vanished.
AREA_SHARE = 0.01
AREA_OF_ALL = 1e-3
# Entries within the user's limits to this share of the span (the limits
# page shows them to its digits).
LIMIT_SLACK = 1e-9
# The width floor of a drawn Gauss-Lorentz line (its squared half width at
# least 1e-4), which the fitted background's terms are built from.
GL_DRAWN_FLOOR = 1e-2
INF = float("inf")
# Unbounded entries give the solver infinite distances to their bounds.
warnings.filterwarnings("ignore", category=RuntimeWarning)

# ---------------------------------------------------------------- the model


def gauss_lorentz(x, height, share, x0, w, floor=1e-4):
    w = max(w, floor)
    t2 = (x - x0) ** 2 / (w * w)
    e = (1 - share) * 0.6931 * t2
    out = height / ((1 + share * t2) * np.exp(np.minimum(e, 700)))
    return np.where(e > 22, 0.0, out)


def doniach_sunjic(x, height, sigma, x0, gamma, alpha, cut, floor=1e-6):
    points = len(x)
    d = x - x0
    g = max(gamma, floor)
    u = np.cos(np.pi * alpha / 2 + (1 - alpha) * np.arctan(d / g)) / (d * d + g * g) ** ((1 - alpha) / 2)
    if sigma > 0:
        e = np.arange(1, points, dtype=float)
        exponent = LN2 * e * e / (sigma * sigma)
        weights = np.exp(-exponent[exponent <= cut])
    else:
        weights = np.zeros(0)
    k = len(weights)
    kernel = np.concatenate([weights[::-1], [1.0], weights])
    out = np.convolve(u, kernel, mode="full")[k:k + points] / np.convolve(np.ones(points), kernel, mode="full")[k:k + points]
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


def channels_of(case):
    """The channels of a case's spectrum, 1 to its point count."""
    return np.arange(1, case["points"] + 1, dtype=float)


def lines(v, case, drawn=False):
    """Each line's curve (a peak's main line, then its partner in a
    doublet). A partner whose width ratio is free is no narrower than the
    floor of that ratio: 1e-4 of a channel (Gauss-Lorentz, relative
    Doniach-Sunjic), 1e-6 (Doniach-Sunjic); with the ratio held, a
    Doniach-Sunjic partner has the line's own floor, 1e-6."""
    out = []
    x = channels_of(case)
    for peak in range(case["peaks"]):
        e = peak_entries(v, peak, case["relative"])
        if case["shape"] == 0:
            floor = GL_DRAWN_FLOOR if drawn else 1e-4
            out.append(gauss_lorentz(x, e[0], e[2], e[4], e[6], floor))
            if case["doublet"] or case["relative"]:
                out.append(gauss_lorentz(x, e[0] * e[1], e[2] * e[3], e[4] + e[5], e[6] * e[7], floor))
        else:
            out.append(doniach_sunjic(x, e[0], e[2], e[4], e[6], e[8], 22.0, 1e-6))
            if case["doublet"]:
                free_ratio = case["scale"][10 * peak + 7] == -1.0
                out.append(doniach_sunjic(x, e[0] * e[1], e[2] * e[3], e[4] + e[5], e[6] * e[7], e[8] * e[9], 10.0,
                                          1e-4 if case["relative"] and free_ratio else 1e-6))
    return out


def peak_sum(v, case, drawn=False):
    return np.sum(lines(v, case, drawn), axis=0)


def model(v, case):
    total = peak_sum(v, case)
    n = 10 * case["peaks"]
    if not case["background"]:
        return total
    a, b1, c1, d1, e1, f1 = v[n:n + 6]
    points, x = case["points"], channels_of(case)
    dist = points - x
    # The Shirley and loss terms follow the peak sum as drawn: Gauss-Lorentz
    # lines no narrower there than a hundredth of a channel.
    basis = peak_sum(v, case, drawn=True) if case["shape"] == 0 else total
    shirley = np.cumsum(basis[::-1])[::-1]
    step = case["step"]
    loss = np.arange(1, points + 1) * step
    kernel = loss / (loss * loss + 1643.0) ** 2
    tail = 2866.0 * step * np.correlate(basis, kernel, mode="full")[points - 1:] if case["tail"] else 0 * total
    return total + a + dist * (b1 + dist * (c1 + dist * d1)) + e1 * shirley + f1 * tail


def chi_square(v, case):
    r = (model(v, case) - case["counts"]) / case["sigma"]
    return float(r @ r)


# ------------------------------------------------------------ the families


def new_case(shape, relative, doublet, background, tail, peaks, step=STEP, points=POINTS):
    n = 10 * peaks
    return {"shape": shape, "relative": relative, "doublet": doublet, "background": background, "tail": tail,
            "peaks": peaks, "step": step, "points": points,
            "truth": np.zeros(n + 6), "start": np.zeros(n + 6),
            "scale": np.zeros(n + 6),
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
    set_entry(case, D + 4, x0, np.clip(x0 + rng.uniform(-reach, reach), 2, case["points"] - 1),
              max(x0 - reach, 1), min(x0 + reach, case["points"]))
    set_entry(case, D + 6, gamma, rng.uniform(0.5, 10.0), 0.0, 15.0)
    set_entry(case, D + 8, alpha, rng.uniform(0.0, 0.25), 0.0, 0.3)


def gl_line(case, rng, D, height, share, x0, w, reach=15.0):
    set_entry(case, D, height, height * rng.uniform(0.3, 1.7), 0.0, 1e6)
    set_entry(case, D + 2, share, rng.uniform(0.0, 1.0), 0.0, 1.0)
    set_entry(case, D + 4, x0, np.clip(x0 + rng.uniform(-reach, reach), 2, case["points"] - 1),
              max(x0 - reach, 1), min(x0 + reach, case["points"]))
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


def ds_coarse(number, rng):
    """Two Doniach-Sunjic lines at survey steps (0.5, 0.75 or 1 eV) whose
    Lorentz widths (FWHM 0.2-0.4 eV) lie below a channel, Gaussian FWHM
    1-1.8 eV; the user's Lorentz limits from 0 to 0.5-1.5 eV; A and E of the
    background free."""
    step = (0.5, 0.75, 1.0)[number % 3]
    case = new_case(1, False, False, True, False, 2, step)
    channels = lambda ev: ev / step
    half = lambda fwhm: fwhm / (2 * step)
    for D, height, place in ((0, rng.uniform(3000, 5000), rng.uniform(70, 90)),
                             (10, rng.uniform(1500, 2500), rng.uniform(110, 130))):
        lorentz, gauss = half(rng.uniform(0.2, 0.4)), half(rng.uniform(1.0, 1.8))
        set_entry(case, D, height, height * rng.uniform(0.5, 1.5), 0.0, 1e6)
        set_entry(case, D + 2, gauss, rng.uniform(0.5, half(3.0)), 0.5, half(4.0))
        reach = channels(3.0)
        set_entry(case, D + 4, place, place + rng.uniform(-1, 1) * channels(2.0), place - reach, place + reach)
        upper = half(rng.uniform(0.5, 1.5))
        set_entry(case, D + 6, lorentz, rng.uniform(0.0, upper), 0.0, upper)
        set_entry(case, D + 8, rng.uniform(0.05, 0.15), rng.uniform(0.0, 0.25), 0.0, 0.3)
        partner_fixed(case, D)
    make_background(case, rng, rng.uniform(150, 250), rng.uniform(0.002, 0.004), 0.0)
    return case


def gl_coarse_doublet(number, rng):
    """A Gauss-Lorentz doublet of equal widths sampled coarser than its FWHM
    (half width 0.2-0.45 channels at 0.5 or 1 eV steps), its width ratio,
    height ratio and splitting free; A and E of the background free."""
    step = (0.5, 1.0)[number % 2]
    background = True
    case = new_case(0, False, True, background, False, 1, step)
    height, place, width = rng.uniform(3000, 5000), rng.uniform(70, 110), rng.uniform(0.2, 0.45)
    set_entry(case, 0, height, height * rng.uniform(0.7, 1.3), 0.0, 1e6)
    set_entry(case, 2, rng.uniform(0.2, 0.5), rng.uniform(0.0, 1.0), 0.0, 1.0)
    set_entry(case, 4, place, place + rng.uniform(-0.3, 0.3), place - 3, place + 3)
    set_entry(case, 6, width, width * rng.uniform(0.7, 1.5), 0.05, 3.0)
    fixed(case, 8, 0.0)
    partner_fixed(case, 0)
    splitting = rng.uniform(5, 12)
    set_entry(case, 1, rng.uniform(0.4, 0.6), rng.uniform(0.2, 1.0))
    set_entry(case, 5, splitting, splitting + rng.uniform(-0.3, 0.3))
    set_entry(case, 7, 1.0, rng.uniform(0.5, 2.0))
    make_background(case, rng, rng.uniform(150, 250), rng.uniform(0.002, 0.004), 0.0)
    return case


def relative_of(shape):
    def make(number, rng):
        """Two to four peaks of one shape relative to the first, A and E of
        the background free."""
        peaks = 2 + number % 3
        case = new_case(shape, True, False, True, False, peaks)
        relative_peaks(case, rng, shape, peaks, False)
        make_background(case, rng, rng.uniform(150, 250), rng.uniform(0.002, 0.004), 0.0)
        return case
    return make


def later(maker, channels):
    """The cases of `maker` with `channels` more points before their lines,
    as a survey holds lines of low binding energy thousands of channels from
    its first point: every absolute position (its truth, start and limits)
    moves on by them; a later peak's position relative to the first stays."""
    def make(number, rng):
        case = maker(number, rng)
        case["points"] += channels
        for peak in range(1 if case["relative"] else case["peaks"]):
            k = 10 * peak + 4
            for name in ("truth", "start", "lower", "upper"):
                case[name][k] += channels
        return case
    return make


def doublets_with_background(shape):
    maker = doublets(shape)

    def make(number, rng):
        """A doublet (as in the doublet families) with A and E of the
        background free in every case."""
        return maker(2 * number, rng)
    return make


# Per family: the seed, the maker of a case, and its starts: "own" (the
# maker's, random within the limits), "near" or "rough" (see restart).
FAMILIES = {
    "ds_background": (8100, ds_background, "own"),
    "ds_doublet": (8300, doublets(1), "own"),
    "gl_doublet": (9100, doublets(0), "own"),
    "relative": (8500, relative, "own"),
    "ds_relative_doublet": (8700, relative_doublets(1), "own"),
    "gl_relative_doublet": (8900, relative_doublets(0), "own"),
    "ds_coarse": (9300, ds_coarse, "own"),
    "ds_coarse_near": (9300, ds_coarse, "near"),
    "ds_coarse_late": (9300, later(ds_coarse, 3000), "own"),
    "gl_coarse_doublet": (9500, gl_coarse_doublet, "own"),
    "ds_relative": (9700, relative_of(1), "rough"),
    "gl_relative": (9900, relative_of(0), "rough"),
    "ds_doublet_background": (10100, doublets_with_background(1), "rough"),
    "gl_doublet_background": (10300, doublets_with_background(0), "rough"),
    "ds_relative_doublet_rough": (8700, relative_doublets(1), "rough"),
    "ds_background_rough": (8100, ds_background, "rough"),
    "ds_background_near": (8100, ds_background, "near"),
    "ds_relative_far": (9700, relative_of(1), "far"),
    "gl_relative_far": (9900, relative_of(0), "far"),
    "ds_doublet_background_far": (10100, doublets_with_background(1), "far"),
    "gl_doublet_background_far": (10300, doublets_with_background(0), "far"),
    "ds_relative_doublet_far": (8700, relative_doublets(1), "far"),
    "ds_background_far": (8100, ds_background, "far"),
}


def restart(case, rng, mode):
    """The free entries' start near the lines the counts were drawn from
    ("near"), far from them ("rough") or farther ("far": heights a tenth to
    five times, widths and ratios a quarter to four times, positions thirty
    channels off); within the limits (main entries) and their floors."""
    n = 10 * case["peaks"]
    truth, start = case["truth"], case["start"]
    near, far = mode == "near", mode == "far"
    for k in range(n + 6):
        if case["scale"][k] != -1.0:
            continue
        t = truth[k]
        if k >= n:
            i = k - n
            start[k] = t * (rng.uniform(0.9, 1.1) if near else
                            rng.uniform(0.5, 1.5) if i == 0 else rng.uniform(0.0, 2.5) if i == 4
                            else rng.uniform(0.3, 2.0))
            continue
        j = k % 10
        lower, upper = (case["lower"][k], case["upper"][k]) if j in (0, 2, 4, 6, 8) else (-INF, INF)
        if j == 4 or j == 5:
            start[k] = t + (rng.uniform(-1, 1) if near else rng.uniform(-30, 30) if far else rng.uniform(-10, 10))
        elif case["shape"] == 0 and j == 2 and not (case["relative"] and k >= 10):
            start[k] = t + rng.uniform(-0.05, 0.05) if near else rng.uniform(0.0, 1.0)
        elif j == 8:
            start[k] = t * rng.uniform(0.8, 1.2) if near else rng.uniform(max(lower, 0.0), min(upper, 0.3))
        elif j == 0:
            start[k] = t * (rng.uniform(0.9, 1.1) if near else rng.uniform(0.1, 5.0) if far else rng.uniform(0.33, 2.5))
        else:
            start[k] = t * (rng.uniform(0.85, 1.15) if near else rng.uniform(0.25, 4.0) if far
                            else rng.uniform(0.5, 2.5))
        if j in (1, 3, 7):
            start[k] = max(start[k], 1e-3)
        start[k] = min(max(start[k], lower), upper)


def make_case(family, number, start=None):
    seed, maker, starts = FAMILIES[family]
    rng = np.random.default_rng(seed * 1000 + number)
    case = maker(number, rng)
    case["family"] = family
    case["number"] = number
    expected = model(case["truth"], case)
    case["counts"] = np.random.default_rng(seed * 1000 + number + 500).poisson(np.maximum(expected, 0)).astype(float)
    case["sigma"] = np.sqrt(np.where(case["counts"] <= 0, 1e-8, case["counts"]))
    starts = start or starts
    if starts != "own":
        restart(case, np.random.default_rng(seed * 1000 + number + 900), starts)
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
                    f"{int(case['background'])} {int(case['tail'])} {case['peaks']} {case['points']} {case['step']!r}\n")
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


def bounds(case):
    """Box bounds of the free entries (others held at their value): the
    user's limits and the floors of the fits' limit tables."""
    n = 10 * case["peaks"]
    lower = np.full(n + 6, -INF)
    upper = np.full(n + 6, INF)
    relative, ds = case["relative"], case["shape"] == 1
    for peak in range(case["peaks"]):
        D = 10 * peak
        later = relative and peak > 0
        for j in (0, 2, 4, 6, 8):
            lower[D + j] = case["lower"][D + j]
            upper[D + j] = case["upper"][D + j]
        # The height (a later relative Doniach-Sunjic peak's ratio has no
        # floor), the partner height ratio.
        if not (later and ds):
            lower[D] = max(lower[D], 1e-5 if relative and not later else 1e-4)
        lower[D + 1] = 1e-7 if relative and not later else 1e-4
        if ds:
            # Gaussian half width (half a channel in independent fits),
            # Lorentz half width, asymmetry from 0.
            lower[D + 2] = max(lower[D + 2], 1e-4 if relative else 0.5)
            lower[D + 6] = max(lower[D + 6], 1e-4 if relative else 1e-6)
            lower[D + 8] = max(lower[D + 8], 0.0)
        else:
            lower[D + 2] = max(lower[D + 2], 1e-4)
            if not later:
                upper[D + 2] = min(upper[D + 2], 1.0)
            lower[D + 6] = max(lower[D + 6], 1e-4)
        # A partner's width ratio: the line model keeps the partner no
        # narrower than the floor of the product.
        lower[D + 3] = 0.0 if ds and not relative else 1e-4
        lower[D + 7] = 0.0
    if case["background"] and (case["shape"] == 0 or relative):
        lower[n + 4] = 0.0
    return lower, upper


def outside_limits(case, end):
    """The main entries of an end outside the user's limits."""
    out = []
    for k in range(10 * case["peaks"]):
        if k % 10 not in (0, 2, 4, 6, 8) or case["scale"][k] != -1.0:
            continue
        lo, hi = case["lower"][k], case["upper"][k]
        slack = LIMIT_SLACK * max(hi - lo, abs(lo), abs(hi), 1.0)
        if end[k] < lo - slack or end[k] > hi + slack:
            out.append(f"peak {k // 10 + 1} entry {k % 10 + 1} = {end[k]:.6g} outside {lo:.6g}..{hi:.6g}")
    return out


def centres(v, case):
    """Each line's centre in channels, in the order of lines()."""
    out = []
    for peak in range(case["peaks"]):
        e = peak_entries(v, peak, case["relative"])
        out.append(e[4])
        if case["doublet"] or (case["relative"] and case["shape"] == 0):
            out.append(e[4] + e[5])
    return out


def line_groups(case, end):
    """The lines of `end` in order of their centres, those within half a
    channel of each other in one group: the counts cannot tell them apart,
    and their areas trade along a valley where chi-square stays the same."""
    at = centres(end, case)
    groups, last = [], None
    for i in np.argsort(at):
        if last is None or at[i] - last > 0.5:
            groups.append([])
        groups[-1].append(int(i))
        last = at[i]
    return groups


def areas(v, case, groups):
    """Each group's area at `v` (its lines' counts summed over the
    channels)."""
    each = [float(np.sum(curve)) for curve in lines(v, case)]
    return np.array([sum(each[i] for i in group) for group in groups])


def outside_the_region(v, case, group):
    """Whether every line of the group is centred outside the recorded
    channels at `v`."""
    at = centres(v, case)
    return all(not 1 <= at[i] <= case["points"] for i in group)


def free_entries(case):
    """The indices of the entries the fit moves (scale -1)."""
    return [k for k in range(len(case["scale"])) if case["scale"][k] == -1.0]


def solve_within(case, end, own, lower, upper, scalings=("jac", 1.0), evaluations=4000):
    """The lowest chi-square the solver reaches from the end (whose own
    chi-square is `own`) within lower and upper (over the free entries), and
    the entries there."""
    free = free_entries(case)
    links = [(k, (k % 10)) for k in range(len(end)) if case["scale"][k] == 1.0]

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

    x0 = np.clip(end[free], lower, upper)
    # A start exactly on a bound is allowed by trf only strictly inside.
    span = upper - lower
    nudge = np.where(np.isfinite(span), 1e-10 * np.maximum(np.abs(span), 1.0), 1e-10)
    nudge = np.minimum(nudge, np.where(np.isfinite(span), span / 4, INF))
    x0 = np.where(x0 <= lower, lower + nudge, x0)
    x0 = np.where(x0 >= upper, upper - nudge, x0)
    clipped = full(x0)
    best, where = chi_square(clipped, case), clipped
    if own < best and not outside_limits(case, end):
        best, where = own, end
    # Scaled by the Jacobian's columns, and if that breaks down (a column
    # the solver's steps make infinite), unscaled.
    for scaling in scalings:
        try:
            r = least_squares(residuals, x0, jac="3-point", bounds=(lower, upper), method="trf",
                              xtol=1e-15, ftol=1e-15, gtol=1e-15, max_nfev=evaluations, x_scale=scaling)
        except ValueError:
            continue
        if r.cost * 2 < best:
            best, where = float(r.cost * 2), full(r.x)
    return best, where


def walk_down(case, end, own, lower, upper, tolerance):
    """The chi-square a walk of small solves reaches from the end: each
    solve kept within WALK_SHARE of every entry's size around the last, so
    that no step crosses higher ground to another basin. It stops once it
    has fallen by more than `tolerance` of chi-square, or once a solve no
    longer lowers it. `lower` and `upper` bound the free entries. Returns
    the chi-square where it came to rest, None where it fell by more than
    `tolerance` or still fell after WALK_STEPS solves."""
    free = free_entries(case)
    here, value = end.copy(), own
    for _ in range(WALK_STEPS):
        reach = WALK_SHARE * np.maximum(np.abs(here[free]), WALK_SMALLEST)
        low, where = solve_within(case, here, value, np.maximum(lower, here[free] - reach),
                                  np.minimum(upper, here[free] + reach), ("jac",), WALK_EVALUATIONS)
        if not low < value - 1e-12 * value:
            return value
        here, value = where, low
        if own - value > tolerance * own:
            break
    return None


def polish(job):
    """The end's own chi-square; the lowest the solver reaches from it
    within the bounds, and the entries there; and, where that lies
    meaningfully lower, where a walk of small solves comes to rest
    (walk_down), else None."""
    case, end, tolerance = job
    free = free_entries(case)
    lower, upper = bounds(case)
    lower, upper = lower[free], upper[free]
    own = chi_square(end, case)
    best, where = solve_within(case, end, own, lower, upper)
    walked = walk_down(case, end, own, lower, upper, tolerance) if own - best > tolerance * own else None
    return own, best, where, walked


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


def judge(family, cases, ends, jobs, presses, tolerance):
    """Judges the ends; prints the figures and every failing end. True when
    every end after three presses is at a minimum with its areas there, and
    no judged end lies outside the user's limits."""
    jobsList, keys = [], []
    for case in cases:
        for press in presses:
            if (case["number"], press) in ends:
                jobsList.append((case, ends[(case["number"], press)][1], tolerance))
                keys.append((case["number"], press))
    with Pool(jobs) as pool:
        polished = pool.map(polish, jobsList, chunksize=1)
    result = {key: (job[1], low) for key, job, low in zip(keys, jobsList, polished)}
    elsewhere = [0] * (PRESSES + 1)
    jumps = []
    at = [0] * (PRESSES + 1)
    above = [0] * (PRESSES + 1)
    far = [0] * (PRESSES + 1)
    areas_off = areas_away = 0
    notes = []
    outside = [0] * (PRESSES + 1)
    missing, failures = [], []
    for case in cases:
        for press in presses:
            key = (case["number"], press)
            if key not in result:
                missing.append(key)
                continue
            end, (own, low, where, walked) = result[key]
            program = ends[key][0]
            if abs(own - program) > 1e-6 * own + 1e-9:
                print(f"  {family} {case['number']} press {press}: the program's chi-square {program:.10g} "
                      f"is not the model's {own:.10g}")
            wrong = outside_limits(case, end)
            if wrong:
                outside[press] += 1
                failures.append(f"  case {case['number']} press {press}: " + "; ".join(wrong))
            # The solver reaches a lower basin only by a jump: the end is at
            # its own basin's minimum, as the walk of small solves shows.
            jumped = own - low > tolerance * own and walked is not None
            if jumped:
                elsewhere[press] += 1
                if press == PRESSES:
                    jumps.append(f"  case {case['number']} ends at chi-square {own:.10g}, a minimum of its basin; "
                                 f"the solver jumps from there to {low:.10g}")
            if own - low <= tolerance * own or jumped:
                at[press] += 1
                if press == PRESSES and not jumped:
                    groups = line_groups(case, end)
                    a, b = areas(end, case, groups), areas(where, case, groups)
                    off = np.abs(a - b) > AREA_SHARE * np.abs(b) + AREA_OF_ALL * np.sum(np.abs(b))
                    # A line centred outside the recorded channels, at the
                    # end and at the solver's point, shows the counts only
                    # its tail: its area is an extrapolation they do not fix.
                    away = np.array([outside_the_region(end, case, g) and outside_the_region(where, case, g)
                                     for g in groups])
                    told = (f"areas {np.round(a, 1).tolist()} where the solver's point has "
                             f"{np.round(b, 1).tolist()} (chi-square {own:.10g} against {low:.10g})")
                    if np.any(off & ~away):
                        areas_off += 1
                        failures.append(f"  case {case['number']}: {told}")
                    elif np.any(off):
                        areas_away += 1
                        notes.append(f"  case {case['number']}: lines outside the recorded channels "
                                     f"{[int(k) for k in np.flatnonzero(off & away)]}, {told}")
            else:
                above[press] += 1
                far[press] += own > FAR_ABOVE * low
                if press == PRESSES:
                    failures.append(f"  case {case['number']} ends at chi-square {own:.10g}; the solver from "
                                    f"there reaches {low:.10g} ({own / max(low, 1e-300):.4g} times)")
    count = len(cases)
    shown = [p for p in presses]
    print(f"{family}: {count} cases; at a minimum (within {tolerance:g} of chi-square) after "
          + ", ".join(f"{'the fit' if p == 0 else f'{p} presses'} {at[p]}" for p in shown)
          + " (of them in a basin the solver leaves only by a jump " + ", ".join(str(elsewhere[p]) for p in shown)
          + "); above a minimum " + ", ".join(str(above[p]) for p in shown)
          + f" (of them more than {FAR_ABOVE:g} times " + ", ".join(str(far[p]) for p in shown) + ")"
          + "; outside the user's limits " + ", ".join(str(outside[p]) for p in shown)
          + (f"; at a minimum with an area more than 1 % off {areas_off}" if PRESSES in shown else "")
          + (f" (besides, only of lines outside the recorded channels {areas_away})" if PRESSES in shown else ""))
    for line in failures + jumps + notes:
        print(line)
    for number, press in missing:
        print(f"  case {number} press {press}: no end written")
    return not failures and not missing


def run_program(program, cases, folder, name, jobs):
    """Runs the program's fits of the cases in `jobs` processes; returns the
    ends and the limits its pages took, or None when a run failed."""
    chunks = [cases[i::jobs] for i in range(jobs) if cases[i::jobs]]
    runs = []
    for i, chunk in enumerate(chunks):
        cases_path = os.path.join(folder, f"{name}.{i}.cases")
        ends_path = os.path.join(folder, f"{name}.{i}.ends")
        write_cases(chunk, cases_path)
        env = dict(os.environ, SORVAN_FIT_CASES=cases_path, SORVAN_FIT_ENDS=ends_path, QT_QPA_PLATFORM="offscreen")
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        log = open(os.path.join(folder, f"{name}.{i}.log"), "w+")
        runs.append((subprocess.Popen([program, "--gtest_filter=SeededFitFamily.*"], env=env, stdout=log,
                                      stderr=subprocess.STDOUT), ends_path, log))
    ends, limits, ok = {}, {}, True
    for process, ends_path, log in runs:
        code = process.wait()
        if code != 0 or not os.path.exists(ends_path):
            log.seek(0)
            print(log.read()[-3000:])
            ok = False
        else:
            ends.update(read_ends(ends_path, limits))
        log.close()
    return (ends, limits) if ok else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--family", action="append", required=True, choices=sorted(FAMILIES))
    parser.add_argument("--starts", type=int, default=100)
    parser.add_argument("--first", type=int, default=0)
    parser.add_argument("--cases", help="the case numbers, comma-separated, in place of --first and --starts")
    parser.add_argument("--start", choices=("own", "near", "rough", "far"),
                        help="the starts, in place of the family's own")
    parser.add_argument("--last-only", action="store_true",
                        help="judge only the ends after three presses of Fit again")
    parser.add_argument("--presses", help="the ends to judge, comma-separated (0 after the fit, 1..3 after the "
                        "presses of Fit again); all by default")
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--tolerance", type=float, default=MEANINGFUL,
                        help="the share of chi-square by which an end may lie above the solver's minimum")
    parser.add_argument("--expect-all", action="store_true")
    parser.add_argument("--near-truth", action="store_true",
                        help="also fail when an end with the fitted background is far above the lines drawn from")
    parser.add_argument("--keep", help="folder to keep the cases and ends in")
    args = parser.parse_args()
    ok = True
    for family in args.family:
        numbers = ([int(c) for c in args.cases.split(",")] if args.cases
                   else range(args.first, args.first + args.starts))
        cases = [make_case(family, i, args.start) for i in numbers]
        with tempfile.TemporaryDirectory() as folder:
            run = run_program(args.program, cases, args.keep or folder, family, max(args.jobs, 1))
        if run is None:
            print(f"{family}: the program's fits did not run")
            ok = False
            continue
        ends, limits = run
        # A case fitted from the menu is judged within the limits its pages
        # took.
        for case in cases:
            if case["number"] in limits:
                case["lower"], case["upper"] = limits[case["number"]]
        presses = ([PRESSES] if args.last_only else [int(p) for p in args.presses.split(",")] if args.presses
                   else list(range(PRESSES + 1)))
        ok = judge(family, cases, ends, args.jobs, presses, args.tolerance) and ok
        if args.near_truth:
            ok = far_from_the_truth(family, cases, ends) and ok
    if args.expect_all and not ok:
        sys.exit(1)


if __name__ == "__main__":
    main()
