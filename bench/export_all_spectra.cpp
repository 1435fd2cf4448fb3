// Series > Export all spectra of 10 and of 100 windows of 32767 points each,
// held per second (numbers of many digits, each cut to the table's width of
// ten characters), against the same table written with std::to_chars (the
// shortest text of each number) through a buffer of 1 MB into a file synced
// to the disk, in the same run. BM_ExportAllSpectra reports `per_to_chars_cpu`,
// the export over that table on the CPU time (target: at most 3).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "bench/buffered_file.h"
#include "bench/cpu_seconds.h"
#include "core/channel_energy.h"
#include "core/model.h"
#include "core/store.h"
#include "platform/app.h"
#include "platform/driver.h"
#include "platform/files.h"
#include "platform/text.h"
#include "report/fit_tables.h"

namespace {

using namespace sorvan;

constexpr int kPoints = 32767;

// Windows 1..n open, each a spectrum of kPoints points per second (counts
// over 3 scans of 0.1 s) on one energy grid.
void MakeWindows(int n) {
  InitialiseModel();
  G.ColumnSeparator = "\t";
  G.DecimalComma = 0;
  for (int w = 1; w <= n; ++w) {
    WindowRecord& win = Win[w];
    win.WindowOpen = true;
    win.WindowKind = SingleSpectrum;
    win.SpectrumHeader.PointCount = kPoints;
    win.SpectrumHeader.StartEnergy = 100;
    win.SpectrumHeader.EnergyStep = 0.04;
    win.SpectrumHeader.ExcitationEnergy = 1486.6;
    win.SpectrumHeader.ShortName = "C1s-" + std::to_string(w);
    win.XAxisTitle = "Binding energy [eV]";
    win.RegionStart = 1;
    win.RegionEnd = kPoints;
    DimSlotData(w);
    unsigned seed = 977u * static_cast<unsigned>(w);
    for (int i = 1; i <= kPoints; ++i) {
      seed = seed * 1103515245u + 12345u;
      const double x = (i - kPoints / 3.0) / (kPoints / 60.0);
      const double counts = 1000 + 0.05 * i + 20000 * std::exp(-0.5 * x * x) + double(seed >> 16 & 0x3FF);
      SlotData[w](i, 1) = std::round(counts) / 0.3;
    }
  }
}

// The same table with std::to_chars: the energies as the export rounds
// them and every value, each in its shortest text.
void WriteWithToChars(const std::string& path, int n) {
  benchsupport::WriteThroughBuffer(path, [n](std::string& buffer, const auto& flush) {
    char number[64];
    auto put = [&](double v) {
      char* end = std::to_chars(number, number + sizeof number, v).ptr;
      buffer.append(number, end);
    };
    buffer += "Bindin";
    for (int w = 1; w <= n; ++w) buffer += "\t" + Win[w].SpectrumHeader.ShortName;
    buffer += "\r\n";
    for (int i = 1; i <= kPoints; ++i) {
      put(std::floor(ShownEnergyOfChannel(Win[n], i) * 1000 + 0.5) / 1000);
      for (int w = 1; w <= n; ++w) {
        buffer += '\t';
        put(SlotData[w](i, 1));
      }
      buffer += "\r\n";
      flush();
    }
  });
}

std::string g_folder;

void BM_ExportAllSpectra(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  MakeWindows(n);
  const std::string table = g_folder + "/all.dat";
  double exporting = 1e9, toChars = 1e9;
  for (auto _ : state) {
    plat::script::AnswerFile(plat::ProgramPath(table));
    double cpu = benchsupport::ProcessCpuSeconds();
    ExportAllSpectra();
    exporting = std::min(exporting, benchsupport::ProcessCpuSeconds() - cpu);
    state.PauseTiming();
    if (!plat::FileExists(plat::ProgramPath(table))) {
      state.SkipWithError("the table was not written");
      return;
    }
    cpu = benchsupport::ProcessCpuSeconds();
    WriteWithToChars(g_folder + "/to_chars.dat", n);
    toChars = std::min(toChars, benchsupport::ProcessCpuSeconds() - cpu);
    state.ResumeTiming();
  }
  state.counters["export_cpu_ms"] = 1e3 * exporting;
  state.counters["to_chars_cpu_ms"] = 1e3 * toChars;
  state.counters["per_to_chars_cpu"] = exporting / toChars;
  for (int w = 1; w <= n; ++w) {
    Win[w].WindowOpen = false;
    SlotData[w].Clear();
  }
}
BENCHMARK(BM_ExportAllSpectra)->Arg(10)->Arg(100)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  plat::InitApplication(argc, argv);
  plat::driver::Reset();
  const benchsupport::TemporaryFolder folder("sorvan-export-all");
  g_folder = folder.path;
  return benchsupport::RunBenchmarks(argc, argv);
}
