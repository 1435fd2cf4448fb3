#!/usr/bin/python3
"""The reference of bench/curvature_errors.cpp: the curvature of chi-square of
ten Gauss-Lorentz singlets on n points (the benchmark's spectrum, its flat
background kept), measured with numpy as the analysis measures it: the steps
x 1e-4 of the 40 free entries (height, share, position, width of each peak),
each entry moved up and down alone, each pair moved together in the four
combinations of up and down, the change of chi-square summed channel by
channel. Each evaluation builds again only the peaks the step moved (the
model at the start less their start curves plus their new ones), as the
program does.

Prints the best CPU time of the calling thread over the runs, in seconds.
Usage: curvature_errors_numpy.py N [RUNS]
"""
import sys
import time

import program_allocator  # noqa: F401  (before numpy)
import numpy as np  # noqa: E402

PEAKS = 10
BACKGROUND = 200.0
LN2 = 0.6931
CUT = 22.0


def line(x, A, m, x0, w0):
    t2 = (x - x0) ** 2 / max(w0 * w0, 1e-8)
    e = (1.0 - m) * LN2 * t2
    return np.where(e > CUT, 0.0, A / ((1.0 + m * t2) * np.exp(np.minimum(e, 50.0))))


def main():
    n = int(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else (3 if n <= 4000 else 1)
    x = np.arange(1, n + 1, dtype=float)
    spacing = n / 11.0
    truth = np.array([[1000.0 + 300.0 * p, 0.3, spacing * (p + 1), spacing / 12.0] for p in range(PEAKS)])
    clean = BACKGROUND + sum(line(x, *truth[p]) for p in range(PEAKS))
    counts = clean + np.sqrt(clean) * np.sin(12.9898 * x)
    target = counts - BACKGROUND
    sigma = np.sqrt(np.where(counts > 0, counts, 1e-8))
    v0 = truth.ravel()
    F = len(v0)
    h = np.where(v0 * 1e-4 != 0, v0 * 1e-4, 1e-6)
    best = float("inf")
    for _ in range(runs):
        start = time.thread_time()
        curves = [line(x, *truth[p]) for p in range(PEAKS)]
        model0 = sum(curves)
        r0 = (model0 - target) / sigma

        def change(moves):
            model = model0
            v = v0.copy()
            for k, sign in moves:
                v[k] += sign * h[k]
            for p in sorted({k // 4 for k, _ in moves}):
                model = model - curves[p] + line(x, *v[4 * p:4 * p + 4])
            r = (model - target) / sigma
            return np.dot(r - r0, r + r0)

        H = np.zeros((F, F))
        for k in range(F):
            H[k, k] = (change([(k, 1)]) + change([(k, -1)])) / (h[k] * h[k])
        for i in range(F):
            for k in range(i + 1, F):
                s = change([(i, 1), (k, 1)]) - change([(i, 1), (k, -1)]) - change([(i, -1), (k, 1)]) + \
                    change([(i, -1), (k, -1)])
                H[i, k] = H[k, i] = s / (4 * h[k] * h[i])
        np.sqrt(2 * np.diag(np.linalg.inv(H)))
        best = min(best, time.thread_time() - start)
    print(f"{best:.9f}")


if __name__ == "__main__":
    main()
