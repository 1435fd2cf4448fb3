#!/usr/bin/python3
"""Reference errors of the chi-square profile of two close singlets.

Each case is a window of 61 channels, 0.1 eV apart (binding energy 300 eV at
channel 1, falling by the step), holding two Gaussian singlets on a flat
10,000 counts that is kept as the defined background:

    counts(i) = 10000 + A1 g(i; c1, w1) + A2 g(i; c2, w2),
    g(i; c, w) = exp(-0.6931 (i - c)^2 / w^2)   (0 where the exponent passes 22)

(the program's product line with a Lorentz share of 0; w is the half width in
channels, c the centre channel). The peak table holds these values, so the
fit's minimum is exact: chi-square 0 there. Heights, positions and widths are
free; shares and asymmetries fixed at 0.

The profile error of every free entry k, walked as the error analysis walks
it, in the fit's units (counts, channels, half widths in channels):
- chi-square C(x) = sum over the channels of (model - (counts - 10000))^2 /
  counts (the weights are the raw counts);
- the first estimate e(k) = sqrt(2 / H(k)) with the second difference
  H(k) = [C(x0 + h e_k) - 2 C(x0) + C(x0 - h e_k)] / h^2, h = x0(k) 1e-4;
- upward: the entry held at x0(k) + m e(k), m = 0, 1, 2, ..., every other
  free entry refitted at each step by a general bounded least-squares solver
  (scipy.optimize.least_squares, trf, warm-started from the step before),
  until chi-square is no longer below C(x0) + 1 or the held value lies beyond
  one of its limits (the fit's bounds would move it); the excursion is the m
  e(k) of that point. Downward the same from x0 again. No limit on the number
  of steps;
- the error is the larger of e(k) and both excursions, then no more than the
  larger distance of x0(k) to its limits (when that distance is smaller than
  the error and the other limit is the nearer one, the error becomes it).
The reference also says for each entry whether the excursion that gave the
error ended at a limit.

Cases: "five": centres 5 channels apart, widths 5; "seven": 7 channels
apart, widths 6.5; "bounded": the five case with the first centre's limits
0.1 channel either side of its value, so both of its walks end there.

Writes tests/fiterrors/reference/profile_walk.inc.
Run from the source folder:  tools/profile_walk_reference.py
"""

import os

import numpy as np
from scipy.optimize import least_squares

LN2 = 0.6931
CUT = 22.0
POINTS = 61
BACKGROUND = 10000.0
STEP_EV = 0.1
x = np.arange(1, POINTS + 1, dtype=float)

# Fit-vector entries of the free parameters (10 per peak): height D, position
# D + 4, width D + 6.
ENTRIES = [1, 5, 7, 11, 15, 17]
FREE_LIMITS = {"height": (0.0, 1e7), "position": (1.0, 201.0), "width": (2.5, 25.0)}
KIND = {1: "height", 5: "position", 7: "width"}


def line(height, centre, width):
    d = x - centre
    t2 = d * d / max(width * width, 1e-4)
    e = LN2 * t2
    v = height / np.exp(np.minimum(e, 700.0))
    v[e > CUT] = 0.0
    return v


def model(p):
    return line(p[0], p[1], p[2]) + line(p[3], p[4], p[5])


def make_case(name, gap, width, position1_span=None):
    truth = np.array([100000.0, 26.0, width, 70000.0, 26.0 + gap, width])
    counts = BACKGROUND + model(truth)
    lower = []
    upper = []
    for k in ENTRIES:
        lo, up = FREE_LIMITS[KIND[(k - 1) % 10 + 1]]
        lower.append(lo)
        upper.append(up)
    if position1_span is not None:
        lower[1] = truth[1] - position1_span
        upper[1] = truth[1] + position1_span
    return {"name": name, "gap": gap, "width": width, "truth": truth, "counts": counts,
            "lower": np.array(lower), "upper": np.array(upper)}


def chi2_of(case):
    target = case["counts"] - BACKGROUND
    sigma = np.sqrt(case["counts"])

    def residuals(p):
        return (model(p) - target) / sigma

    def chi2(p):
        r = residuals(p)
        return float(np.sum(r * r))

    return residuals, chi2


def walk(case, k, e, direction):
    """Excursion of entry k (index into ENTRIES) in one direction, and
    whether a limit ended it."""
    residuals, chi2 = chi2_of(case)
    x0 = case["truth"]
    c0 = chi2(x0)
    others = [i for i in range(6) if i != k]
    lo = case["lower"][others]
    up = case["upper"][others]
    current = x0.copy()
    m = 0
    while True:
        held = x0[k] + direction * m * e
        if held > case["upper"][k] or held < case["lower"][k]:
            return m * e, True
        start = np.clip(current[others], lo, up)

        def sub(q, held=held):
            p = current.copy()
            p[others] = q
            p[k] = held
            return residuals(p)

        r = least_squares(sub, start, bounds=(lo, up), method="trf", xtol=1e-14, ftol=1e-14,
                          gtol=1e-14, max_nfev=20000)
        current = current.copy()
        current[others] = r.x
        current[k] = held
        if not chi2(current) < c0 + 1.0:
            return m * e, False
        m += 1


def profile(case):
    residuals, chi2 = chi2_of(case)
    x0 = case["truth"]
    c0 = chi2(x0)
    rows = []
    for k in range(6):
        h = x0[k] * 1e-4
        xu = x0.copy()
        xu[k] += h
        xd = x0.copy()
        xd[k] -= h
        second = (chi2(xu) - 2 * c0 + chi2(xd)) / (h * h)
        e = np.sqrt(2.0 / second)
        up, up_limit = walk(case, k, e, 1.0)
        dn, dn_limit = walk(case, k, e, -1.0)
        err, at_limit = e, False
        if up >= err:
            err, at_limit = up, up_limit
        if dn >= err:
            err, at_limit = dn, dn_limit
        dl = abs(x0[k] - case["lower"][k])
        du = abs(case["upper"][k] - x0[k])
        if dl <= du and du < err:
            err = du
        elif du < dl and dl < err:
            err = dl
        print(f"{case['name']} entry {ENTRIES[k]}: e {e:.6g}, up {up / e:.0f} steps{' (limit)' if up_limit else ''},"
              f" down {dn / e:.0f} steps{' (limit)' if dn_limit else ''}, error {err:.6g} = {err / e:.1f} e")
        rows.append((ENTRIES[k], e, err, at_limit))
    return c0, rows


def main():
    cases = [make_case("five", 5, 5.0), make_case("seven", 7, 6.5), make_case("bounded", 5, 5.0, 0.1)]
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "tests", "fiterrors", "reference", "profile_walk.inc")
    lines = [
        "// Made by tools/profile_walk_reference.py: the chi-square profile errors of",
        "// two close Gaussian singlets walked with a refit of the other free entries",
        "// at every step by a general bounded solver, no limit on the number of",
        "// steps. Do not edit by hand.",
        "",
        "struct ProfileWalkEntry {",
        "  int entry;          // fit-vector entry",
        "  double first;       // first estimate e(k)",
        "  double error;       // the profile error, fit units",
        "  bool endedAtLimit;  // the excursion that gave it ended at a limit",
        "};",
        "",
        "struct ProfileWalkCase {",
        "  const char* name;",
        "  double peaks[2][3];  // height, centre channel, half width in channels",
        "  double positionLimits[2];  // limits of the first centre in channels (0, 0: the defaults)",
        "  double counts[61];",
        "  ProfileWalkEntry entries[6];",
        "};",
        "",
        "inline const ProfileWalkCase kProfileWalkCases[] = {",
    ]
    for case in cases:
        c0, rows = profile(case)
        assert c0 < 1e-12, c0
        t = case["truth"]
        limits = (0.0, 0.0) if case["name"] != "bounded" else (case["lower"][1], case["upper"][1])
        lines.append(f"    {{\"{case['name']}\",")
        lines.append(f"     {{{{{t[0]!r}, {t[1]!r}, {t[2]!r}}}, {{{t[3]!r}, {t[4]!r}, {t[5]!r}}}}},")
        lines.append(f"     {{{limits[0]!r}, {limits[1]!r}}},")
        lines.append("     {" + ", ".join(repr(float(v)) for v in case["counts"]) + "},")
        lines.append("     {" + ", ".join(f"{{{k}, {e!r}, {err!r}, {'true' if lim else 'false'}}}"
                                         for k, e, err, lim in rows) + "}},")
    lines.append("};")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
