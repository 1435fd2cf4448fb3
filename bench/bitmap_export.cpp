// Saving a spectrum window as a picture at four times its size (the curve in
// a six-pixel pen from the shipped 1.5 width), for a window of 301 points and
// one of 32767 points. BM_BitmapExport/32767 reports `per_301`, its best time
// over the best time of the 301-point window measured in the same run: the
// picture is the same size, so the long spectrum should cost at most twice
// as much. `per_301_cpu` is the same ratio of the thread's CPU times (the
// wall clock also counts the disk's syncs and other processes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "bench/cpu_seconds.h"
#include "bench/drawing_styles.h"
#include "core/events.h"
#include "core/model.h"
#include "core/store.h"
#include "display/redraw.h"
#include "display/windows.h"
#include "platform/app.h"
#include "platform/driver.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "report/bitmap_export.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWindow = 1;

const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / ("sorvan_bench_bitmap_" + std::to_string(::getpid()));
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

void PlaceSpectrum(int points) {
  using namespace sorvan;
  if (!Win[kWindow].WindowOpen) OpenSpectrumWindow(kWindow, "C 1s");
  WindowRecord& win = Win[kWindow];
  win.SpectrumHeader.PointCount = static_cast<Int16>(points);
  win.SpectrumHeader.StartEnergy = 1486.6 - 300;
  win.SpectrumHeader.EnergyStep = 30.0 / (points - 1);
  win.SpectrumHeader.ExcitationEnergy = 1486.6;
  win.RegionStart = 1;
  win.RegionEnd = static_cast<Int16>(points);
  win.RegionLength = static_cast<Int16>(points);
  DimSlotData(kWindow);
  unsigned seed = 12345;
  for (int i = 1; i <= points; ++i) {
    seed = seed * 1103515245u + 12345u;
    const double noise = double(seed >> 16 & 0x7FFF) / 32768.0;
    SlotData[kWindow](i, 1) = 1000 + 20000 * std::exp(-std::pow((i - points / 3.0) / (points / 50.0), 2)) +
                              100 * noise;
  }
  RedrawWindow(kWindow);
}

struct Seconds {
  double wall = 0, cpu = 0;
};

Seconds ExportSeconds(int points) {
  PlaceSpectrum(points);
  const std::string path = plat::ProgramPath((Folder() / "window.bmp").string());
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = benchsupport::ThreadCpuSeconds();
  sorvan::SaveWindowBitmap(kWindow, path);
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          benchsupport::ThreadCpuSeconds() - cpuStart};
}

void BM_BitmapExport(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  Seconds reference{1e30, 1e30};
  for (int k = 0; k < 20; ++k) {
    const Seconds s = ExportSeconds(301);
    reference = {std::min(reference.wall, s.wall), std::min(reference.cpu, s.cpu)};
  }
  PlaceSpectrum(points);
  const std::string path = plat::ProgramPath((Folder() / "window.bmp").string());
  // The best iteration, as the reference is the best of its runs.
  Seconds exporting{1e30, 1e30};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = benchsupport::ThreadCpuSeconds();
    if (!sorvan::SaveWindowBitmap(kWindow, path)) state.SkipWithError("the picture was not saved");
    exporting.cpu = std::min(exporting.cpu, benchsupport::ThreadCpuSeconds() - cpuStart);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    exporting.wall = std::min(exporting.wall, seconds);
  }
  state.counters["picture_width"] = 4 * plat::ClientWidth(kWindow);
  state.counters["picture_height"] = 4 * plat::ClientHeight(kWindow);
  state.counters["per_301"] = exporting.wall / reference.wall;
  state.counters["per_301_cpu"] = exporting.cpu / reference.cpu;
  state.counters["cpu_ms"] = 1e3 * exporting.cpu;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BitmapExport)->Arg(301)->Arg(32767)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  plat::InitApplication(argc, argv);
  plat::driver::Reset();
  sorvan::BuildEventRegistry();
  sorvan::InitialiseModel();
  plat::OpenMainWindow("Sorvan");
  using sorvan::G;
  G.ScreenWidth = static_cast<sorvan::Int16>(plat::ScreenWidth());
  G.ScreenHeight = plat::ScreenHeight();
  G.WorkAreaHeight = static_cast<sorvan::Int16>(0.999 * G.ScreenHeight);
  sorvan::ApplyGlobalStartupValues();
  sorvan::ApplyWindowStartupValues();
  benchsupport::SetShippedDrawingStyles();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  return 0;
}
