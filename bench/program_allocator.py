"""Imported first by the numpy references of the benchmarks: sets the memory
allocator as the program sets it, before numpy allocates anything. The
program keeps freed memory for the next request instead of giving it back to
the system (glibc's mmap and trim thresholds, platform/app.cpp)."""
import ctypes

M_TRIM_THRESHOLD, M_MMAP_THRESHOLD = -1, -3
try:
    libc = ctypes.CDLL("libc.so.6")
    libc.mallopt(M_MMAP_THRESHOLD, 32 << 20)
    libc.mallopt(M_TRIM_THRESHOLD, 256 << 20)
except OSError:
    pass
