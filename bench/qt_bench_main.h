// The main of the benchmarks that draw or fit through windows: a Qt
// application (offscreen unless a platform is named) around the benchmark run.
#pragma once
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "platform/app.h"

namespace benchsupport {

inline int RunBenchmarksInQtApplication(int& argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The same in the program's own start: its memory allocator settings and
// its Qt application.
inline int RunBenchmarksInProgram(int& argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  plat::InitApplication(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchsupport
