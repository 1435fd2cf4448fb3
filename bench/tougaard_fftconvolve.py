#!/usr/bin/python3
"""The reference of bench/tougaard.cpp: scipy's fftconvolve of two series of
n points (the size of the loss integrals of a Tougaard background of n
points), timed with the memory allocator set as the program sets it.

Prints the best CPU time of the calling thread over the runs, in seconds.
Usage: tougaard_fftconvolve.py N [RUNS]
"""
import sys
import time

import program_allocator  # noqa: F401  (before numpy)
import numpy as np  # noqa: E402
from scipy.signal import fftconvolve  # noqa: E402


def main():
    n = int(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    i = np.arange(1, n + 1, dtype=float)
    # Counts on a step and the loss kernel of the default constant, 0.05 eV a point.
    values = 800.0 + 400.0 * (i < n / 2) + 2e4 * np.exp(-(((i - n / 3) / (n / 80)) ** 2))
    loss = 0.05 * i
    weights = loss / (loss * loss + 1643.0) ** 2
    best = float("inf")
    for _ in range(runs):
        start = time.thread_time()
        fftconvolve(values, weights[::-1])
        best = min(best, time.thread_time() - start)
    print(f"{best:.9f}")


if __name__ == "__main__":
    main()
