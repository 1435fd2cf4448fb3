#!/usr/bin/python3
"""Reference errors of the curvature error analysis, computed from its formula.

The synthetic Fe 2p region of tools/doublet_fit_reference.py (401 points,
740 eV down to 700 eV binding energy, one scan of 1 s), its first-pass
Shirley background kept, two Gauss-Lorentz doublets with the shipped
defaults: height, Lorentz share, position and width free; the partner's
height ratio (0.5) and width ratio (1) fixed; doublet 2's partner share ratio
and splitting linked to doublet 1's. Two cases:
- "sources fixed": doublet 1's share ratio and splitting fixed at 1 and
  -130 channels (13 eV), the defaults; a well-conditioned fit;
- "sources free": the two freed (both doublets' partners move with them);
  the curvature matrix is then ill-conditioned (condition about 5e9).

Each case is fitted here by scipy.optimize.least_squares (trf) to its
least-squares minimum; the test types that set on the doublet start page and
evaluates it without a step. At that set this script computes, with the
chi-square of the program's model (product line with ln 2 taken as 0.6931,
nothing where the exponent passes 22; residuals (model - (y - Shirley)) /
sqrt(counts)), the curvature matrix by the formula of the analysis:
- steps h_k = x_k 1e-4 (1e-6 where that product is 0), every entry moved by
  +-h_k alone and every pair of entries together in the four combinations
  (up, up), (up, down), (down, up), (down, down);
- H(k,k) = (C(+k) - 2 C0 + C(-k)) / h_k^2,
  H(i,k) = (C(++) - C(+-) - C(-+) + C(--)) / (4 h_k h_i), for the free
  entries (fixed and linked entries are not moved: their rows are those of
  the unit matrix); a linked entry takes its source's value before every
  evaluation;
- the errors sqrt(2 (H^-1)(k,k)) of the symmetrised matrix; a partner share
  ratio's error then kept so that the partner's share stays inside 0..1
  (with m the share and r the ratio: |1/m - r| when (r + e) m > 1, m when
  (r - e) m < 0), and a linked entry taking its source's. No main entry lies
  within its error of one of its limits here, so none is cut to the distance.
The differences of chi-square are summed channel by channel, (r - r0)(r + r0),
in extended precision (numpy's long double), so that they hold the formula's
own value and not the rounding of two large sums.

Beside them, for the record, the same matrix with the off-diagonal terms
(C(++) - C(+i) - C(+k) + 2 C0 - C(-i) - C(-k) + C(--)) / (2 h_i h_k) and the
steps max(|x| 1e-4, 1e-6), which differ from the formula's where the matrix
is ill-conditioned.

Writes tests/fiterrors/reference/curvature_reference.inc.
Run from the source folder:  /usr/bin/python3 tools/curvature_reference.py
Needs Debian's python3-numpy and python3-scipy.
"""

import os
import pathlib

import numpy as np
from scipy.optimize import least_squares

# The product line of the other reference scripts, which works in the
# precision of its arguments.
from background_offset_reference import line
from c1s_fit_reference import shirley_first_pass
from doublet_fit_reference import DOUBLETS, FE_HIGH, FE_POINTS, FE_STEP, START, START_SHARE, synthetic_fe2p

PEAKS = 2


class Window:
    """The spectrum, its kept background and weights, and the fit vector
    layout of the program: ten entries per doublet (height, partner height
    ratio, share, partner share ratio, channel, partner offset, half width,
    partner width ratio, asymmetry, partner asymmetry ratio), from 1."""

    def __init__(self, counts, dtype):
        y = counts.astype(np.float64)
        self.dtype = dtype
        self.x = np.arange(1, FE_POINTS + 1, dtype=dtype)
        self.target = (y - shirley_first_pass(y)).astype(dtype)
        self.sigma = np.sqrt(np.where(y > 0, y, 1e-8)).astype(dtype)

    def residuals(self, v):
        """v: the fit vector (index 0 unused); linked entries taken from
        their sources first."""
        v = np.array(v, dtype=self.dtype)
        v[14] = v[4]
        v[16] = v[6]
        model = np.zeros_like(self.x)
        for p in range(PEAKS):
            A, rh, m, rm, x0, d, w0, rw = v[10 * p + 1:10 * p + 9]
            model = model + line(self.x, A, m, x0, w0) + line(self.x, A * rh, m * rm, x0 + d, w0 * rw)
        return (model - self.target) / self.sigma


def fit(counts, free):
    """The least-squares minimum over the free entries, from the test's
    start values; returns the whole fit vector (index 0 unused)."""
    ratio, splitting = DOUBLETS["fe2p"]
    win = Window(counts, np.float64)
    start = np.zeros(21)
    for p, (energy, height, fwhm) in enumerate(START["fe2p"]):
        start[10 * p + 1:10 * p + 11] = [height, ratio, START_SHARE, 1.0, (FE_HIGH - energy) / FE_STEP + 1,
                                         -splitting / FE_STEP, fwhm / FE_STEP / 2, 1.0, 0.0, 0.0]

    def vector(q):
        v = start.copy()
        v[free] = q
        return v

    lower = [1e-4 if k in (1, 11, 3, 13) else -np.inf for k in free]
    upper = [1.0 if k in (3, 13) else np.inf for k in free]
    r = least_squares(lambda q: win.residuals(vector(q)), start[free], method="trf", bounds=(lower, upper),
                      xtol=1e-15, ftol=1e-15, gtol=1e-15, max_nfev=50000, x_scale="jac")
    v = vector(r.x)
    v[14], v[16] = v[4], v[6]
    return v, float(np.sum(win.residuals(v) ** 2))


def curvature(win, v0, free, formula):
    """The curvature matrix over the entries 1..20 by the analysis' formula
    ("four": its four mixed steps) or the other ("two")."""
    P = 20
    v0 = np.array(v0, dtype=win.dtype)
    r0 = win.residuals(v0)
    if formula == "four":
        h = {k: (v0[k] * win.dtype(1e-4) if v0[k] * 1e-4 != 0 else win.dtype(1e-6)) for k in free}
    else:
        h = {k: max(abs(v0[k]) * win.dtype(1e-4), win.dtype(1e-6)) for k in free}

    def change(moves):
        v = v0.copy()
        for k, sign in moves:
            v[k] = v0[k] + sign * h[k]
        r = win.residuals(v)
        return np.sum((r - r0) * (r + r0))

    H = np.eye(P + 1, dtype=win.dtype)
    single = {k: (change([(k, 1)]), change([(k, -1)])) for k in free}
    for k in free:
        H[k, k] = (single[k][0] + single[k][1]) / (h[k] * h[k])
    for a, i in enumerate(free):
        for k in free[a + 1:]:
            if formula == "four":
                s = change([(i, 1), (k, 1)]) - change([(i, 1), (k, -1)]) - change([(i, -1), (k, 1)]) + \
                    change([(i, -1), (k, -1)])
                H[i, k] = H[k, i] = s / (4 * h[k] * h[i])
            else:
                s = change([(i, 1), (k, 1)]) - single[i][0] - single[k][0] - single[i][1] - single[k][1] + \
                    change([(i, -1), (k, -1)])
                H[i, k] = H[k, i] = s / (2 * h[i] * h[k])
    return H[1:, 1:]


def errors(H, free, v):
    """sqrt(2 Hinv(k,k)) of the free entries, the partner share ratios' kept
    inside 0..1 of the partner share, the linked ones their sources'."""
    sub = np.array([[float(H[i - 1, k - 1]) for k in free] for i in free])
    inverse = np.linalg.inv(sub)
    e = np.zeros(21)
    for a, k in enumerate(free):
        e[k] = np.sqrt(2 * inverse[a, a])
    e[14] = e[4]
    for D in (1, 11):
        m, r = v[D + 2], v[D + 3]
        if (r + e[D + 3]) * m > 1:
            e[D + 3] = abs(1 / m - r)
        elif (r - e[D + 3]) * m < 0:
            e[D + 3] = m
    e[14], e[16] = e[4], e[6]
    return e, np.linalg.cond(sub)


def table_values(v):
    """The fit vector as the start page shows it: heights and shares with
    their partners' own values, binding energies, full widths in eV."""
    energy = lambda c: FE_HIGH - (c - 1) * FE_STEP
    rows = []
    for p in range(PEAKS):
        A, rh, m, rm, x0, d, w0, rw, a, ra = v[10 * p + 1:10 * p + 11]
        rows.append([A, A * rh, m, m * rm, energy(x0), energy(x0 + d), 2 * w0 * FE_STEP, 2 * w0 * rw * FE_STEP,
                     a, a * ra])
    return rows


def main():
    counts = synthetic_fe2p()
    main_entries = [1, 3, 5, 7, 11, 13, 15, 17]
    cases = [("kSourcesFixed", main_entries), ("kSourcesFree", sorted(main_entries + [4, 6]))]
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "tests", "fiterrors", "reference", "curvature_reference.inc")
    lines = [
        "// Made by tools/curvature_reference.py: the errors of the curvature analysis",
        "// by its formula at the least-squares minimum of two doublets on the",
        "// synthetic Fe 2p region (kept Shirley), doublet 2's partner share ratio and",
        "// splitting linked to doublet 1's. Do not edit by hand.",
        "struct CurvatureReference {",
        "  double typed[2][10];     // the start page's values of the minimum",
        "  double chiSquare;",
        "  double errors[21];       // fit units, entries 1..20 (0 unused)",
        "  double otherFormula[21]; // the errors of the other off-diagonal formula",
        "  double condition;",
        "};",
    ]
    for name, free in cases:
        v, chi2 = fit(counts, free)
        exact = Window(counts, np.longdouble)
        e, cond = errors(curvature(exact, v, free, "four"), free, v)
        other, _ = errors(curvature(exact, v, free, "two"), free, v)
        print(f"{name}: chi-square {chi2:.10g}, condition {cond:.3g}")
        for k in free:
            print(f"  entry {k:2d}: value {v[k]:.10g}  error {e[k]:.6g}  other formula {other[k]:.6g}"
                  f"  ({100 * (other[k] / e[k] - 1):+.2f} %)")
        lines.append(f"inline constexpr CurvatureReference {name} = {{")
        lines.append("    {" + ", ".join("{" + ", ".join(f"{x:.17g}" for x in row) + "}"
                                         for row in table_values(v)) + "},")
        lines.append(f"    {chi2:.17g},")
        lines.append("    {" + ", ".join(f"{x:.17g}" for x in e) + "},")
        lines.append("    {" + ", ".join(f"{x:.17g}" for x in other) + "},")
        lines.append(f"    {cond:.6g}}};")
    pathlib.Path(out).write_text("\n".join(lines) + "\n")
    print("written", os.path.normpath(out))


if __name__ == "__main__":
    main()
