// Files of the benchmarks. The reference of those that write a file: bytes
// made into a buffer of 1 MB, written out each time it fills, the file
// synced to the disk and closed, as a writer that holds no more than its
// buffer writes them; the file is removed again.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace benchsupport {

constexpr std::size_t kBufferBytes = 1 << 20;

// `make(buffer, flush)` appends to `buffer` and calls `flush()` whenever it
// likes; flush writes the buffer out once it holds kBufferBytes.
template <class Make>
bool WriteThroughBuffer(const std::string& path, const Make& make) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  std::string buffer;
  buffer.reserve(kBufferBytes + 4096);
  bool written = true;
  auto out = [&] {
    if (!buffer.empty() && ::write(fd, buffer.data(), buffer.size()) != static_cast<ssize_t>(buffer.size()))
      written = false;
    buffer.clear();
  };
  auto flush = [&] {
    if (buffer.size() >= kBufferBytes) out();
  };
  make(buffer, flush);
  out();
  written = ::fsync(fd) == 0 && written;
  written = ::close(fd) == 0 && written;
  std::remove(path.c_str());
  return written;
}

// A folder of its own for a benchmark's files, removed with all it holds
// when it goes.
struct TemporaryFolder {
  explicit TemporaryFolder(const std::string& name)
      : path((std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))).string()) {
    std::filesystem::create_directories(path);
  }
  ~TemporaryFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::string path;
};

inline int RunBenchmarks(int& argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchsupport
