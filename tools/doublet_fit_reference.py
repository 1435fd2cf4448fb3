#!/usr/bin/python3
"""Reference numbers for fits of two Gauss-Lorentz doublets on a kept Shirley.

Two 2p regions are fitted as a user fits them: the spectrum imported, a
Shirley background computed from the menu (its first pass over the whole
spectrum) and kept, a new fit of two doublets with every state and limit at
the shipped defaults. The defaults leave free, per doublet, the height, the
Lorentz share, the position and the width; the partner's height ratio and
width ratio are fixed, its share ratio and splitting are fixed on the first
doublet, and the second doublet's are linked to the first's. The asymmetry is
fixed at 0.

The regions:
- "ni2p": the Ni 2p block of the shared sample five-regions.vms (601 points
  from 900 eV down to 840 eV binding energy, one scan of 0.099833 s), in
  counts per second;
- "fe2p": a synthetic Fe 2p region made here (401 points from 740 eV down to
  700 eV, one scan of 1 s): a metal and an oxide doublet 13 eV apart (the
  doublet table's Fe 2p splitting), their 2p1/2 lines broader and a little
  lower than half the 2p3/2 lines, two shake-up satellites, on a Shirley
  step, with Poisson noise from a seeded generator. Two doublets of the
  table's ratio 0.5 describe it only roughly (reduced chi-square about 64),
  as they describe a real Fe 2p region. Its counts are written out for the
  test.

On the Ni 2p block the Lorentz shares are fixed at 0.3 (the block holds
little more than noise, on which a free share runs to a limit); on the Fe 2p
region every state is the default.

This script computes on its own, from the formulas:
- the Shirley background of the first pass, recomputed (not taken from the
  program): the end levels L and R are the means of the first three and the
  last three points; with d = y - R, S(i) = d(i)/2 + d(i+1) + ... + d(last),
  D = d(first) + ... + d(last) and b(i) = R + (L - R) S(i) / D;
- the weights from the raw counts: sigma(i) = sqrt(counts(i) / (scans x
  dwell time)), a value <= 0 taken as 1e-8;
- each doublet as the Gauss-Lorentz product line on channels 1..n,
  A / ((1 + m t^2) exp((1 - m) 0.6931 t^2)), t = (x - x0) / w, nothing where
  the exponent exceeds 22, plus its partner: height A rh, share m rm,
  position x0 + delta, width w rw;
- the limits of the free entries: heights and shares from 1e-4 (a free
  height or share is never left on 0 or below), shares up to 1, heights up to
  ten times the region's largest value, positions inside the region, widths
  from 0.1 eV (FWHM) to the region's span;
- chi-square minimised by scipy.optimize.least_squares (trf, with the
  bounds), started once from the test's start values and once from a point
  beside them, which must agree.

Writes tests/fiterrors/reference/doublet_fit_reference.inc.

Run from the source folder:  /usr/bin/python3 tools/doublet_fit_reference.py
Needs Debian's python3-numpy and python3-scipy, and ../shared/samples.
"""

import os
import pathlib

import numpy as np
from scipy.optimize import least_squares

# The Gauss-Lorentz product line, the VAMAS block reader and the Shirley
# first pass of the other reference scripts.
from background_offset_reference import line
from c1s_fit_reference import read_block, shirley_first_pass

# The doublet table's entries for the two lines: ratio, splitting (eV).
DOUBLETS = {"ni2p": (0.5, 17.2), "fe2p": (0.5, 13.0)}
# Start values as typed on the doublet start page: per doublet the binding
# energy, the height above the background and the FWHM (eV); the Lorentz
# share starts at the page's 0.3.
START = {
    "ni2p": [(845.0, 40.0, 2.0), (850.0, 40.0, 2.0)],
    "fe2p": [(707.0, 25000.0, 1.2), (711.0, 15000.0, 1.2)],
}
START_SHARE = 0.3
SHARE_FIXED = {"ni2p": True, "fe2p": False}

# The synthetic Fe 2p region.
FE_POINTS = 401
FE_STEP = 0.1
FE_HIGH = 740.0
FE_SEED = 20261212
# Per doublet: binding energy, FWHM (eV), Lorentz share, height (counts).
# As in a real Fe 2p region, the 2p1/2 lines are broader than the 2p3/2
# lines and not quite half as high, and the oxide has shake-up satellites
# (binding energy, FWHM, share, height): two doublets describe the region only
# roughly, and the fit ends with a large reduced chi-square.
FE_TRUTH = [(706.8, 1.1, 0.45, 30000.0), (710.9, 3.4, 0.4, 17000.0)]
FE_PARTNER_RATIO = 0.46
FE_PARTNER_BROADER = 1.4
FE_SATELLITES = [(718.8, 4.0, 0.2, 1800.0), (732.5, 4.5, 0.2, 1100.0)]
FE_BASE = 12000.0  # background at 700 eV
FE_RISE = 9000.0   # height of the background's step at 740 eV above that


def doublet(x, q, rh, rm, delta, rw):
    height, share, x0, w0 = q
    return line(x, height, share, x0, w0) + line(x, height * rh, share * rm, x0 + delta, w0 * rw)


def synthetic_fe2p():
    """Counts of the synthetic Fe 2p region, from 740 eV down in binding
    energy (channel 1 = 740 eV)."""
    splitting = DOUBLETS["fe2p"][1]
    x = np.arange(1, FE_POINTS + 1, dtype=float)
    channel = lambda e: (FE_HIGH - e) / FE_STEP + 1
    peaks = np.zeros(FE_POINTS)
    for energy, fwhm, share, height in FE_TRUTH:
        w = fwhm / FE_STEP / 2
        peaks += line(x, height, share, channel(energy), w)
        peaks += line(x, height * FE_PARTNER_RATIO, share, channel(energy + splitting),
                      w * FE_PARTNER_BROADER)
    for energy, fwhm, share, height in FE_SATELLITES:
        peaks += line(x, height, share, channel(energy), fwhm / FE_STEP / 2)
    # The background is the Shirley step of the whole noiseless spectrum, as
    # the first pass makes it from the spectrum's ends: it rises towards high
    # binding energy (low channels) with the area of the spectrum above the
    # low end that lies below it in binding energy.
    background = np.full(FE_POINTS, FE_BASE)
    for _ in range(200):
        d = peaks + background - FE_BASE
        running = np.cumsum(d[::-1])[::-1] - 0.5 * d
        background = FE_BASE + FE_RISE * running / d.sum()
    mean = peaks + background
    rng = np.random.default_rng(FE_SEED)
    return rng.poisson(mean).astype(float)


def fit(name, counts, factor, step, high):
    """The two-doublet fit of `counts` (channel 1 at binding energy `high`)."""
    ratio, splitting = DOUBLETS[name]
    n = len(counts)
    y = counts / factor
    target = y - shirley_first_pass(y)
    sigma = np.sqrt(np.where(counts / factor > 0, counts / factor, 1e-8))
    x = np.arange(1, n + 1, dtype=float)
    channel = lambda e: (high - e) / step + 1
    energy = lambda c: high - (c - 1) * step
    # Partner relation: height ratio, share ratio, splitting (channels) and
    # width ratio, as the defaults leave them fixed.
    delta = -splitting / step
    rh, rm, rw = ratio, 1.0, 1.0

    fixed = SHARE_FIXED[name]
    # Free entries per doublet: height, share (unless fixed), position, width.
    per = 3 if fixed else 4

    def entries(q, k):
        own = q[per * k:per * k + per]
        return [own[0], START_SHARE, own[1], own[2]] if fixed else own

    def model(q):
        return sum(doublet(x, entries(q, k), rh, rm, delta, rw) for k in range(2))

    q0 = []
    for e, height, fwhm in START[name]:
        q0 += [height] + ([] if fixed else [START_SHARE]) + [channel(e), fwhm / step / 2]
    top = 10.0 * y.max()
    lower = ([1e-4] + ([] if fixed else [1e-4]) + [1.0, 0.1 / step / 2]) * 2
    upper = ([top] + ([] if fixed else [1.0]) + [float(n), (n - 1) / 2.0]) * 2
    residuals = lambda q: (model(q) - target) / sigma
    results = []
    # The second start: heights, shares and widths a tenth larger, positions
    # two channels higher.
    beside = np.array([1.0 if i % per == per - 2 else 1.1 for i in range(len(q0))])
    for start in (np.array(q0), np.array(q0) * beside + 2.0 * (beside == 1.0)):
        r = least_squares(residuals, start, method="trf", bounds=(lower, upper), xtol=1e-15,
                          ftol=1e-15, gtol=1e-15, max_nfev=50000, x_scale="jac")
        results.append((r.x, float(np.sum(residuals(r.x) ** 2))))
    (q, chi2), (q2, chi2b) = results
    assert abs(chi2 - chi2b) < 1e-9 * chi2, (name, chi2, chi2b)
    spread = np.max(np.abs(q - q2) / np.abs(q))
    print(f"{name}: chi-square {chi2:.10g} (second start {chi2b:.10g}, spread {spread:.1e}),"
          f" reduced {chi2 / (n - 20):.8g}, {per * 2} free entries")
    peaks = []
    for k in range(2):
        height, share, x0, w0 = entries(q, k)
        margin = [1e-6 * (upper[i] - lower[i]) for i in range(len(q))]
        inside = all(lower[i] + margin[i] < q[i] < upper[i] - margin[i]
                     for i in range(per * k, per * k + per))
        assert inside, f"{name}: doublet {k + 1} ends on a limit"
        peaks.append((height, share, energy(x0), 2 * w0 * step))
        print(f"  doublet {k + 1}: height {height:.6f}, share {share:.6f},"
              f" {energy(x0):.6f} eV, FWHM {2 * w0 * step:.6f} eV")
    return peaks, chi2


def fit_linked(counts, step, high, start_peaks):
    """The Fe 2p fit with doublet 1's partner share ratio and splitting free
    and doublet 2's linked to them: both doublets take the one ratio r and
    splitting, so that each partner share m_k r must stay within 1. On that
    limit r is 1 over the larger share; each active set is solved with the
    constraint eliminated (r = 1 / m_a, the other share u m_a with u up to
    1), and the lower of the two is the minimum."""
    ratio, splitting = DOUBLETS["fe2p"]
    n = len(counts)
    y = counts
    target = y - shirley_first_pass(y)
    sigma = np.sqrt(np.where(counts > 0, counts, 1e-8))
    x = np.arange(1, n + 1, dtype=float)
    channel = lambda e: (high - e) / step + 1
    top = 10.0 * y.max()

    def model(q, a):
        # q: height, share (or u), position, half width of each doublet;
        # then the splitting in channels. a: the doublet whose share sets r.
        shares = [q[1], q[5]]
        shares[1 - a] = shares[1 - a] * shares[a]
        r = 1.0 / shares[a]
        total = np.zeros(n)
        for k in range(2):
            total += doublet(x, (q[4 * k], shares[k], q[4 * k + 2], q[4 * k + 3]), ratio, r, q[8], 1.0)
        return total

    best = None
    for a in (0, 1):
        q0 = []
        for k, (height, share, energy, fwhm) in enumerate(start_peaks):
            q0 += [height, share if k == a else 0.99, channel(energy), fwhm / step / 2]
        q0.append(-splitting / step)
        lower = [1e-4, 1e-4, 1.0, 0.1 / step / 2] * 2 + [-np.inf]
        upper = [top, 1.0, float(n), (n - 1) / 2.0] * 2 + [np.inf]
        residuals = lambda q: (model(q, a) - target) / sigma
        r = least_squares(residuals, np.array(q0), method="trf", bounds=(lower, upper), xtol=1e-15,
                          ftol=1e-15, gtol=1e-15, max_nfev=50000, x_scale="jac")
        chi2 = float(np.sum(residuals(r.x) ** 2))
        print(f"fe2p linked, the share of doublet {a + 1} setting the ratio: chi-square {chi2:.10g},"
              f" shares {r.x[1]:.6f}, {r.x[5]:.6f} (the other as a share of it)")
        if best is None or chi2 < best:
            best = chi2
    return best


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    sample = os.path.join(here, "..", "..", "shared", "samples", "vamas", "five-regions.vms")
    start_kinetic, step, hv, scans, dwell, ni = read_block(sample, "Ni 2p")
    ni_factor = scans * dwell
    ni_peaks, ni_chi2 = fit("ni2p", ni, ni_factor, step, hv - start_kinetic)
    fe = synthetic_fe2p()
    fe_peaks, fe_chi2 = fit("fe2p", fe, 1.0, FE_STEP, FE_HIGH)
    fe_linked_chi2 = fit_linked(fe, FE_STEP, FE_HIGH, fe_peaks)

    out = os.path.join(here, "..", "tests", "fiterrors", "reference", "doublet_fit_reference.inc")
    lines = [
        "// Made by tools/doublet_fit_reference.py: two Gauss-Lorentz doublets on a",
        "// kept first-pass Shirley, fitted by an independent solver. Do not edit by",
        "// hand. Per doublet: height, Lorentz share, binding energy (eV), FWHM (eV).",
        "struct DoubletReference {",
        "  double peaks[2][4];",
        "  double chiSquare;     // with the weights of the raw counts",
        "  double countsFactor;  // scans x dwell time",
        "};",
    ]
    for name, peaks, chi2, factor in (("kNi2pReference", ni_peaks, ni_chi2, ni_factor),
                                      ("kFe2pReference", fe_peaks, fe_chi2, 1.0)):
        lines.append(f"inline constexpr DoubletReference {name} = {{")
        lines.append("    {" + ", ".join("{" + ", ".join(f"{v:.17g}" for v in p) + "}"
                                         for p in peaks) + "},")
        lines.append(f"    {chi2:.17g},")
        lines.append(f"    {factor:.17g}}};")
    lines.append("// The Fe 2p fit with doublet 1's partner share ratio and splitting free and")
    lines.append("// doublet 2's linked to them, each partner share within 1: its chi-square.")
    lines.append(f"inline constexpr double kFe2pLinkedChiSquare = {fe_linked_chi2:.17g};")
    lines.append("// The synthetic Fe 2p region: counts of channels 1..n, 740 eV down in steps")
    lines.append(f"// of {FE_STEP} eV binding energy, one scan of 1 s.")
    lines.append(f"inline constexpr double kFe2pCounts[{FE_POINTS}] = {{")
    for i in range(0, FE_POINTS, 12):
        lines.append("    " + ", ".join(f"{int(v)}" for v in fe[i:i + 12]) + ",")
    lines.append("};")
    pathlib.Path(out).write_text("\n".join(lines) + "\n")
    print("written", os.path.normpath(out))


if __name__ == "__main__":
    main()
