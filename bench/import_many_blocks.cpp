// Taking all blocks of a VAMAS depth profile of 99 blocks of 1000 points
// (File > Load > VAMAS, every region on the block page, "Take all" on the
// spectrum page) into 99 windows, in a freshly started program, as the user
// waits for it: the import, then the pending events (the paints of what the
// screen shows) until the program takes the next command.
//
// The reference, measured in the same run: the same command with the
// spectrum page cancelled (the file read and its regions read again, no
// window), plus 99 bare windows opened where the program opens them, each
// painted once. BM_TakeAllBlocks reports `per_reference_cpu`, the take-all
// over that sum on the process's CPU time (target: at most 3), and
// `per_reference`, the same on the wall clock. Every figure is the least of
// the runs, each run a program of its own (this program again, with
// --run=<what>), so that every window is made for the first time as after a
// start. `most_paints` is the most paint events a placed window had
// (painted once when it is shown: at most 1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "bench/buffered_file.h"
#include "bench/cpu_seconds.h"
#include "core/menu_commands.h"
#include "core/model.h"
#include "display/windows.h"
#include "platform/app.h"
#include "platform/driver.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "shell/startup.h"
#include "support/program_folder.h"

namespace {

using namespace sorvan;
namespace script = plat::script;

constexpr int kLevels = 99;
constexpr int kPoints = 1000;

// A depth profile (experiment mode SDP) of one region of kLevels depth
// levels of kPoints points each: a peak on a sloping background.
std::string DepthProfile() {
  std::string t;
  auto line = [&t](const std::string& s) { t += s + "\r\n"; };
  for (const char* s : {"VAMAS Surface Chemical Analysis Standard Data Transfer Format 1988 May 4",
                        "institution", "model", "operator", "experiment", "0", "SDP", "REGULAR", "1", "1",
                        "depth", "nm", "0", "0", "0", "0"})
    line(s);
  line(std::to_string(kLevels));
  char buf[32];
  for (int c = 1; c <= kLevels; ++c) {
    for (const char* s : {"block", "S1", "2006", "3", "12", "10", "11", "12", "0", "0", "XPS"}) line(s);
    line(std::to_string(10 * c));  // the depth
    line("Al");
    for (const char* s : {"Ar+", "3000", "1"}) line(s);  // sputtering ion
    for (const char* s : {"1486.6", "300", "1E37", "1E37", "1E37", "1E37", "FAT", "20", "1", "4.5", "0",
                          "1E37", "1E37", "1E37", "1E37", "C1s", "C1s", "-1", "Kinetic Energy", "eV", "1180",
                          "0.05", "1", "Intensity", "d", "pulse counting", "0.2", "10", "0"})
      line(s);
    for (int j = 0; j < 7; ++j) line("1");  // sputtering source
    for (const char* s : {"1E37", "1E37", "1E37", "0"}) line(s);
    line(std::to_string(kPoints));
    line("0");
    line("100000");
    for (int i = 0; i < kPoints; ++i) {
      const double x = (i - kPoints / 2.0) / 40.0;
      std::snprintf(buf, sizeof buf, "%.0f", 1000 + 0.5 * i + 200.0 * c * std::exp(-0.5 * x * x) + (i * 37 + c) % 97);
      line(buf);
    }
  }
  line("end of experiment");
  return t;
}

using benchsupport::Seconds;
using benchsupport::Stopwatch;

// One run in this process, started afresh: "take_all", "read" or "bare".
// Prints the wall-clock and CPU seconds, then the most paints a window had.
int RunOnce(const std::string& what, const std::string& file) {
  plat::driver::Reset();
  plat::driver::UseRealClock();
  auto folder = std::make_unique<testsupport::ProgramFolder>();
  if (!PrepareProgram()) return 1;
  plat::DoEvents();
  Seconds once;
  if (what == "bare") {
    const Stopwatch watch;
    for (int w = 1; w <= kLevels; ++w) OpenSpectrumWindow(w, "C1s_" + std::to_string(10 * w));
    plat::DoEvents();
    once = watch.Elapsed();
  } else {
    script::AnswerFile(plat::ProgramPath(file));
    script::Click("cmd313");
    script::Click(what == "take_all" ? "cmd23" : "cmdCancel22");
    const Stopwatch watch;
    plat::driver::ChooseMenu(CmdImportVamas);
    plat::DoEvents();
    once = watch.Elapsed();
    if (what == "take_all" && !(Win[kLevels].WindowOpen && !Win[kLevels + 1].WindowOpen)) return 1;
  }
  int most = 0;
  for (int w = 1; w <= kLevels; ++w) most = std::max(most, plat::driver::PaintCount(w));
  std::printf("%.6f %.6f %d\n", once.wall, once.cpu, most);
  plat::driver::Reset();
  plat::CloseAll();
  plat::DestroyAllWindows();
  return 0;
}

struct Run {
  Seconds least{1e9, 1e9};
  int mostPaints = 0;
  bool failed = false;
};

// The least of `times` runs of `what`, each in a program of its own.
Run Measure(const std::string& what, const std::string& file, int times) {
  Run run;
  for (int k = 0; k < times; ++k) {
    const std::string output = benchsupport::OutputOfThisProgramWith("--run=" + what + " '" + file + "'");
    Seconds once;
    int most = 0;
    if (std::sscanf(output.c_str(), "%lf %lf %d", &once.wall, &once.cpu, &most) != 3) {
      run.failed = true;
      return run;
    }
    run.least.wall = std::min(run.least.wall, once.wall);
    run.least.cpu = std::min(run.least.cpu, once.cpu);
    run.mostPaints = std::max(run.mostPaints, most);
  }
  return run;
}

std::string g_file;

void BM_TakeAllBlocks(benchmark::State& state) {
  Run takeAll, reading, bare;
  for (auto _ : state) {
    takeAll = Measure("take_all", g_file, 3);
    reading = Measure("read", g_file, 3);
    bare = Measure("bare", g_file, 3);
    state.SetIterationTime(takeAll.least.wall);
  }
  if (takeAll.failed || reading.failed || bare.failed) {
    state.SkipWithError("a run gave no figure");
    return;
  }
  const Seconds reference{reading.least.wall + bare.least.wall, reading.least.cpu + bare.least.cpu};
  state.counters["take_all_cpu_ms"] = 1e3 * takeAll.least.cpu;
  state.counters["read_cpu_ms"] = 1e3 * reading.least.cpu;
  state.counters["bare_windows_cpu_ms"] = 1e3 * bare.least.cpu;
  state.counters["per_reference_cpu"] = takeAll.least.cpu / reference.cpu;
  state.counters["per_reference"] = takeAll.least.wall / reference.wall;
  state.counters["per_reading_cpu"] = takeAll.least.cpu / reading.least.cpu;
  state.counters["most_paints"] = takeAll.mostPaints;
  state.counters["bare_most_paints"] = bare.mostPaints;
}
BENCHMARK(BM_TakeAllBlocks)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  plat::InitApplication(argc, argv);
  const std::string runOption = "--run=";
  if (argc == 3 && std::string(argv[1]).rfind(runOption, 0) == 0)
    return RunOnce(std::string(argv[1]).substr(runOption.size()), argv[2]);
  const benchsupport::TemporaryFolder folder("sorvan-many-blocks");
  g_file = folder.path + "/profile.vms";
  std::ofstream(g_file, std::ios::binary) << DepthProfile();
  return benchsupport::RunBenchmarks(argc, argv);
}
