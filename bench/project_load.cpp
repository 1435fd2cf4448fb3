// Loading a project of 100 windows of 32767 points, against reading the same
// 100 spectra from their files into the imported store. The load reads the
// project file, makes every window, draws what the screen shows and reads
// the last window's source into the store: it must take at most twice the
// reading.
//
// The windows draw with the shipped presetting's pens (curves two pixels
// wide). BM_LoadProject times the open as the user waits for it: the load,
// then the pending events (the paints of what the screen shows) until the
// program takes the next command. It reports `per_reading`, that time over
// the time of the reading measured in the same run (target: at most 2), on
// the wall clock, and `per_reading_cpu`, the same on the process's CPU time.
// Its set-up has already made and closed the 100 windows, so it times later
// opens; BM_FirstLoadProject times the first open of a freshly started program
// (this program run again with --first_open, once per iteration), the open a
// user waits for after start-up, of that project and of one of its first 10
// windows (the argument: the number of windows). It reports the least CPU time
// of the iterations (`first_open_cpu_ms`), its ratio to the CPU time of reading
// as many spectra (`reading_cpu_ms`, the least of three; `per_reading_cpu`, and
// `per_reading` on the wall clock; no target), and to the least CPU time of the
// open's own bound (`bound_cpu_ms`; `per_bound_cpu`, target: at most 1.5;
// `per_bound` on the wall clock), each iteration running both once: what no
// open of that file can do without, measured in a freshly started program too
// and made without the program's reading, windows or drawing. The bound reads
// the file's bytes a megabyte at a time and converts each row's number with
// std::from_chars into memory allocated for it (a 0 is not written, as the load
// keeps a column of 0 in no memory), opens bare platform windows where the load
// opens its windows, and draws in each window the screen shows (the 10 on top
// of the 100, all of the 10) its curve once in the cheapest correct way: per
// pixel column its lowest and highest count, joined with the presetting's
// two-pixel pen; then the windows are painted. In both runs the main window has
// painted itself before the clock starts.
// BM_ProjectMemory reports the peak memory of the program that starts, loads
// the project and shows it (a run of its own each) with those pens and with
// one-pixel curves and lines, and `per_one_pixel`, their ratio (target: at
// most 1.2). BM_SaveProject times saving the same windows again, against
// the same reading (`per_reading` on the wall clock, `per_reading_cpu` on
// the CPU time; target: at most 2), and against formatting the numbers of
// the two columns of every window the same way and writing them through a
// buffer of 1 MB into a file synced to the disk (`per_writing_cpu`, target:
// at most 1.5). BM_SaveProjectMemory reports the peak resident size while
// the loaded project is saved again over the size after the open
// (`peak_per_open`, target: at most 1.1), in a program of its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/events.h"
#include "bench/buffered_file.h"
#include "bench/cpu_seconds.h"
#include "bench/drawing_styles.h"
#include "core/count_rate.h"
#include "core/model.h"
#include "core/store.h"
#include "display/axis_math.h"
#include "display/windows.h"
#include "import/place.h"
#include "import/project.h"
#include "import/project_format.h"
#include "import/vamas.h"
#include "platform/app.h"
#include "platform/canvas.h"
#include "platform/driver.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/loop.h"
#include "platform/surfaces.h"
#include "platform/text.h"

namespace {

constexpr int kSpectra = 100;
constexpr int kPoints = 32767;
constexpr int kVamasCode = 12;
// The windows of the second, small project of the first open.
constexpr int kSmallProject = 10;

namespace fs = std::filesystem;

// A VAMAS file of one block: a peak on a sloping background, with noise.
std::string SpectrumFile(int k) {
  std::string t;
  auto line = [&t](const std::string& s) { t += s + "\r\n"; };
  line("VAMAS Surface Chemical Analysis Standard Data Transfer Format 1988 May 4");
  for (int i = 0; i < 4; ++i) line("x");
  for (const char* s : {"0", "NORM", "REGULAR", "1", "0", "0", "0", "0", "0", "1"}) line(s);
  for (const char* s : {"C 1s", "sample", "2020", "1", "2", "3", "4", "5", "0", "0", "XPS", "Al", "1486.6",
                        "300", "1E37", "1E37", "1E37", "1E37", "FAT", "20", "1", "4.5", "0", "1E37", "1E37",
                        "1E37", "1E37", "C", "1s", "-1", "Kinetic Energy", "eV", "100", "0.04", "1",
                        "Intensity", "d", "pulse counting", "0.1", "3", "0", "1E37", "1E37", "1E37", "0"})
    line(s);
  line(std::to_string(kPoints));
  line("0");
  line("100000");
  unsigned seed = 12345u + static_cast<unsigned>(k);
  char buf[32];
  for (int i = 0; i < kPoints; ++i) {
    seed = seed * 1103515245u + 12345u;
    const double x = (i - kPoints / 3.0) / (kPoints / 60.0);
    const double v = 1000 + 0.05 * i + 20000 * std::exp(-0.5 * x * x) + double(seed >> 16 & 0x3FF);
    std::snprintf(buf, sizeof buf, "%.0f", v);
    line(buf);
  }
  line("end of experiment");
  return t;
}

struct Setup {
  fs::path folder;
  std::vector<std::string> files;  // program form
  std::string project;             // program form: all kSpectra windows
  std::string smallProject;        // program form: the first kSmallProject of them
};

void CloseAllWindows() {
  for (int w = 1; w <= sorvan::kMaxWindows; ++w)
    if (sorvan::Win[w].WindowOpen) sorvan::CloseSpectrumWindow(w);
}

// Reads one VAMAS file into the imported store, as the import command's reader does.
void ReadIntoStore(const std::string& file) {
  sorvan::G.FileDialogResult = file;
  sorvan::Win[0].ImportFormat = kVamasCode;
  sorvan::ImportVamas(0, 0);
}

const Setup& Prepared() {
  static Setup setup = [] {
    Setup s;
    s.folder = fs::temp_directory_path() / ("sorvan_bench_project_" + std::to_string(::getpid()));
    fs::remove_all(s.folder);
    fs::create_directories(s.folder / "spectra");
    for (int k = 1; k <= kSpectra; ++k) {
      const fs::path path = s.folder / "spectra" / ("spectrum-" + std::to_string(k) + ".vms");
      std::ofstream(path, std::ios::binary) << SpectrumFile(k);
      s.files.push_back(plat::ProgramPath(path.string()));
    }
    // Every spectrum imported into a window of its own, then saved as a
    // project; the first kSmallProject windows saved as a project of their own.
    s.smallProject = plat::ProgramPath((s.folder / "small.svr").string());
    for (std::size_t k = 0; k < s.files.size(); ++k) {
      ReadIntoStore(s.files[k]);
      sorvan::G.ChosenBlocks[0] = 1;
      sorvan::G.ChosenBlockCount = 1;
      sorvan::PlaceChosenSpectra();
      if (k + 1 == kSmallProject) sorvan::SaveProjectTo(s.smallProject);
    }
    s.project = plat::ProgramPath((s.folder / "run.svr").string());
    sorvan::SaveProjectTo(s.project);
    CloseAllWindows();
    return s;
  }();
  return setup;
}

using benchsupport::Seconds;
using benchsupport::Stopwatch;

// Reading the first `spectra` files (all of them by default) into the store.
Seconds ReadingSeconds(int spectra = kSpectra) {
  const Setup& s = Prepared();
  const Stopwatch watch;
  for (int k = 0; k < spectra; ++k) ReadIntoStore(s.files[static_cast<std::size_t>(k)]);
  return watch.Elapsed();
}

void BM_ReadSpectraIntoStore(benchmark::State& state) {
  const Setup& s = Prepared();
  for (auto _ : state)
    for (const std::string& file : s.files) ReadIntoStore(file);
  state.SetItemsProcessed(state.iterations() * kSpectra * kPoints);
}
BENCHMARK(BM_ReadSpectraIntoStore)->Unit(benchmark::kMillisecond)->UseRealTime();

// The open as the user waits for it: the load, then the pending events
// (among them the paints of what the screen shows) until the program takes
// the next command.
void BM_LoadProject(benchmark::State& state) {
  const Setup& s = Prepared();
  // The reference of this run, the best of three.
  Seconds reading = ReadingSeconds();
  for (int k = 0; k < 2; ++k) {
    const Seconds again = ReadingSeconds();
    reading.wall = std::min(reading.wall, again.wall);
    reading.cpu = std::min(reading.cpu, again.cpu);
  }
  Seconds loading;
  for (auto _ : state) {
    const Stopwatch watch;
    if (!sorvan::LoadProjectFrom(s.project)) state.SkipWithError("the project was not loaded");
    plat::DoEvents();
    const Seconds once = watch.Elapsed();
    loading.wall += once.wall;
    loading.cpu += once.cpu;
    state.PauseTiming();
    CloseAllWindows();
    plat::DoEvents();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kSpectra * kPoints);
  state.counters["per_reading"] = loading.wall / n / reading.wall;
  state.counters["per_reading_cpu"] = loading.cpu / n / reading.cpu;
  state.counters["reading_ms"] = 1000 * reading.wall;
  state.counters["reading_cpu_ms"] = 1000 * reading.cpu;
  state.counters["load_cpu_ms"] = 1000 * loading.cpu / n;
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond)->UseRealTime();

// This program run again with `option` and a project (see main), which
// prints the wall-clock and CPU seconds of its run.
Seconds SecondsOfARunWith(const std::string& option, const std::string& project) {
  const std::string output = benchsupport::OutputOfThisProgramWith(option + " '" + plat::NativePath(project) + "'");
  Seconds once;
  return std::sscanf(output.c_str(), "%lf %lf", &once.wall, &once.cpu) == 2 ? once : Seconds{};
}

// The first open in a freshly started program: --first_open loads the
// project once and waits for its pending events.
Seconds FirstOpenSeconds(const std::string& project) { return SecondsOfARunWith("--first_open", project); }

// The bound of the first open (see the top), in a program of its own.
Seconds FirstOpenBoundSeconds(const std::string& project) {
  return SecondsOfARunWith("--first_open_bound", project);
}

// The first open of the project of kSpectra windows or of the small one
// (the argument: its number of windows).
void BM_FirstLoadProject(benchmark::State& state) {
  const Setup& s = Prepared();
  const int windows = static_cast<int>(state.range(0));
  const std::string& project = windows == kSpectra ? s.project : s.smallProject;
  Seconds reading = ReadingSeconds(windows);
  for (int k = 0; k < 2; ++k) {
    const Seconds again = ReadingSeconds(windows);
    reading.wall = std::min(reading.wall, again.wall);
    reading.cpu = std::min(reading.cpu, again.cpu);
  }
  Seconds best{1e9, 1e9}, bound{1e9, 1e9};
  for (auto _ : state) {
    const Seconds once = FirstOpenSeconds(project);
    const Seconds least = FirstOpenBoundSeconds(project);
    if (once.cpu <= 0 || least.cpu <= 0) {
      state.SkipWithError("the loading program gave no figure");
      return;
    }
    state.SetIterationTime(once.wall);
    best.wall = std::min(best.wall, once.wall);
    best.cpu = std::min(best.cpu, once.cpu);
    bound.wall = std::min(bound.wall, least.wall);
    bound.cpu = std::min(bound.cpu, least.cpu);
  }
  state.counters["per_reading"] = best.wall / reading.wall;
  state.counters["per_reading_cpu"] = best.cpu / reading.cpu;
  state.counters["reading_cpu_ms"] = 1000 * reading.cpu;
  state.counters["first_open_cpu_ms"] = 1000 * best.cpu;
  state.counters["bound_cpu_ms"] = 1000 * bound.cpu;
  state.counters["per_bound_cpu"] = best.cpu / bound.cpu;
  state.counters["per_bound"] = best.wall / bound.wall;
}
BENCHMARK(BM_FirstLoadProject)
    ->Arg(kSpectra)
    ->Arg(kSmallProject)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A size this process's status gives in kilobytes ("VmHWM:", "VmRSS:"), in
// megabytes.
double StatusMegabytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
  return 0;
}

// The peak resident size of this process, in megabytes.
double PeakMegabytes() { return StatusMegabytes("VmHWM:"); }

// The peak memory of a program that starts, loads the project and holds its
// 100 windows open: this program run again with --load_project_peak
// (see main), one-pixel pens or the shipped ones.
double LoadingPeakMegabytes(bool onePixel) {
  const Setup& s = Prepared();
  const std::string output = benchsupport::OutputOfThisProgramWith(
      std::string("--load_project_peak=") + (onePixel ? "one_pixel " : "shipped ") + "'" +
      plat::NativePath(s.project) + "'");
  return output.empty() ? 0 : std::atof(output.c_str());
}

void BM_ProjectMemory(benchmark::State& state) {
  double withPens = 0, withOnePixel = 0;
  for (auto _ : state) {
    withOnePixel = LoadingPeakMegabytes(true);
    withPens = LoadingPeakMegabytes(false);
  }
  if (withPens <= 0 || withOnePixel <= 0) state.SkipWithError("the loading program gave no figure");
  state.counters["shipped_MB"] = withPens;
  state.counters["one_pixel_MB"] = withOnePixel;
  state.counters["per_one_pixel"] = withPens / withOnePixel;
}
BENCHMARK(BM_ProjectMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The numbers of the two columns of every open window, as counts (the
// numbers a project file holds), formatted as the file writes them and
// written through a buffer of 1 MB into a file beside the project, synced
// to the disk; the file is removed again.
Seconds WritingColumnsSeconds(const std::string& folder) {
  const Stopwatch watch;
  benchsupport::WriteThroughBuffer(folder + "/columns.txt", [](std::string& buffer, const auto& flush) {
    for (int w = 1; w <= sorvan::kMaxWindows; ++w) {
      const sorvan::WindowRecord& win = sorvan::Win[w];
      if (!win.WindowOpen) continue;
      const double toCounts = sorvan::G.CpsMode == 1 ? sorvan::CountsPerSecondDivisor(win.SpectrumHeader) : 1.0;
      const sorvan::ColumnMatrix<double>& columns = sorvan::SlotData[w];
      for (int c = 1; c <= 2; ++c) {
        const double* column = columns.WrittenColumn(c);
        for (int i = 1; i <= win.SpectrumHeader.PointCount; ++i) {
          sorvan::project_records::AppendNumber(buffer, column != nullptr ? column[i] * toCounts : 0.0);
          buffer += "\r\n";
          flush();
        }
      }
    }
  });
  return watch.Elapsed();
}

// Saving the same 100 windows again over the project (the sources already
// lie in its copy folder: only the project file is written).
void BM_SaveProject(benchmark::State& state) {
  const Setup& s = Prepared();
  Seconds reading = ReadingSeconds();
  for (int k = 0; k < 2; ++k) {
    const Seconds again = ReadingSeconds();
    reading.wall = std::min(reading.wall, again.wall);
    reading.cpu = std::min(reading.cpu, again.cpu);
  }
  if (!sorvan::LoadProjectFrom(s.project)) state.SkipWithError("the project was not loaded");
  Seconds saving{1e9, 1e9}, writing{1e9, 1e9};
  for (auto _ : state) {
    const Stopwatch watch;
    sorvan::SaveProjectTo(s.project);
    const Seconds once = watch.Elapsed();
    saving.wall = std::min(saving.wall, once.wall);
    saving.cpu = std::min(saving.cpu, once.cpu);
    state.PauseTiming();
    const Seconds columns = WritingColumnsSeconds(s.folder.string());
    writing.wall = std::min(writing.wall, columns.wall);
    writing.cpu = std::min(writing.cpu, columns.cpu);
    state.ResumeTiming();
  }
  CloseAllWindows();
  state.SetItemsProcessed(state.iterations() * kSpectra * kPoints);
  state.counters["per_reading"] = saving.wall / reading.wall;
  state.counters["per_reading_cpu"] = saving.cpu / reading.cpu;
  state.counters["save_cpu_ms"] = 1000 * saving.cpu;
  state.counters["reading_cpu_ms"] = 1000 * reading.cpu;
  state.counters["writing_cpu_ms"] = 1000 * writing.cpu;
  state.counters["per_writing_cpu"] = saving.cpu / writing.cpu;
  state.counters["per_writing"] = saving.wall / writing.wall;
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The resident size of this process now, in megabytes.
double ResidentMegabytes() { return StatusMegabytes("VmRSS:"); }

// A program of its own (this one again, with --save_peak) loads the project,
// shows it and saves it again; it prints the resident size after the open
// and the peak while the save runs (the peak is reset after the open).
void BM_SaveProjectMemory(benchmark::State& state) {
  const Setup& s = Prepared();
  double afterOpen = 0, duringSave = 0;
  for (auto _ : state) {
    const std::string output =
        benchsupport::OutputOfThisProgramWith("--save_peak '" + plat::NativePath(s.project) + "'");
    if (std::sscanf(output.c_str(), "%lf %lf", &afterOpen, &duringSave) != 2) {
      state.SkipWithError("the saving program gave no figure");
      return;
    }
  }
  state.counters["open_MB"] = afterOpen;
  state.counters["save_peak_MB"] = duringSave;
  state.counters["peak_per_open"] = duringSave / afterOpen;
}
BENCHMARK(BM_SaveProjectMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- The bound of the first open (--first_open_bound, see the top) ----

// The numbers of a project file's rows, one a row in the order of the rows
// (0 for a row that holds none), in blocks taken fresh from the allocator,
// which reads 0 until written. A 0 is not written, so the rows of 0 (the
// windows' background columns) take no memory, as the load keeps a column
// of 0 in none.
class RowNumbers {
 public:
  void Add(double value) {
    if ((rows_ & kBlockMask) == 0) {
      blocks_.emplace_back(static_cast<double*>(std::calloc(kBlockMask + 1, sizeof(double))));
      if (blocks_.back() == nullptr) throw std::bad_alloc();
    }
    if (value != 0) blocks_.back().get()[rows_ & kBlockMask] = value;
    // A window's counts are the kPoints rows before its background column,
    // the first kPoints rows of 0 in a row (the windows have no background).
    zeros_ = value == 0 ? zeros_ + 1 : 0;
    if (zeros_ == kPoints && rows_ + 1 >= 2 * kPoints) counts_.push_back(rows_ + 1 - 2 * kPoints);
    ++rows_;
  }
  double operator[](std::size_t row) const { return blocks_[row >> kBlockShift].get()[row & kBlockMask]; }
  // The first row of each window's counts, in the order of the windows.
  const std::vector<std::size_t>& Counts() const { return counts_; }

 private:
  struct Free {
    void operator()(double* block) const { std::free(block); }
  };
  static constexpr int kBlockShift = 16;
  static constexpr std::size_t kBlockMask = (std::size_t{1} << kBlockShift) - 1;
  std::vector<std::unique_ptr<double[], Free>> blocks_;
  std::vector<std::size_t> counts_;
  std::size_t rows_ = 0, zeros_ = 0;
};

// The file's bytes read a megabyte at a time into one buffer, each row's
// leading number (after blanks) converted with std::from_chars.
RowNumbers ReadRowNumbers(const char* nativePath) {
  RowNumbers numbers;
  std::FILE* file = std::fopen(nativePath, "rb");
  if (file == nullptr) return numbers;
  auto row = [&numbers](const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    double value = 0;
    std::from_chars(p, end, value);
    numbers.Add(value);
  };
  std::vector<char> buffer(std::size_t{1} << 20);
  std::size_t carried = 0;  // the start of a row that the last read cut
  for (;;) {
    if (carried == buffer.size()) buffer.resize(2 * buffer.size());
    const std::size_t got = std::fread(buffer.data() + carried, 1, buffer.size() - carried, file);
    const char* p = buffer.data();
    const char* end = p + carried + got;
    if (got == 0) {
      if (carried > 0) row(p, end);
      break;
    }
    while (const void* eol = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      row(p, static_cast<const char*>(eol));
      p = static_cast<const char*>(eol) + 1;
    }
    carried = static_cast<std::size_t>(end - p);
    std::memmove(buffer.data(), p, carried);
  }
  std::fclose(file);
  return numbers;
}

// The windows 1..count that the screen shows: those with a part of their
// drawing area inside the area of the windows (width x height) and under no
// window opened after them. The edges of the frames and drawing areas cut
// the area into cells; from the last window to the first, a window shows
// when a cell of its drawing area is not covered yet, then its frame
// covers its cells.
std::vector<int> ShownWindows(int count, int width, int height) {
  struct Box {
    int left, top, right, bottom;
  };
  std::vector<Box> frames(static_cast<std::size_t>(count) + 1), areas(frames.size());
  std::vector<int> xs{0, width}, ys{0, height};
  for (int w = 1; w <= count; ++w) {
    const plat::WindowRect r = plat::SpectrumWindowRect(w);
    // The drawing area lies at the bottom of the frame between equal borders.
    const int border = (r.width - plat::ClientWidth(w)) / 2, bottom = r.top + r.height - border;
    frames[w] = {r.left, r.top, r.left + r.width, r.top + r.height};
    areas[w] = {r.left + border, bottom - plat::ClientHeight(w), r.left + border + plat::ClientWidth(w), bottom};
    for (const Box& b : {frames[w], areas[w]}) {
      xs.insert(xs.end(), {std::clamp(b.left, 0, width), std::clamp(b.right, 0, width)});
      ys.insert(ys.end(), {std::clamp(b.top, 0, height), std::clamp(b.bottom, 0, height)});
    }
  }
  for (std::vector<int>* edges : {&xs, &ys}) {
    std::sort(edges->begin(), edges->end());
    edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
  }
  auto at = [](const std::vector<int>& edges, int v, int limit) {
    return std::lower_bound(edges.begin(), edges.end(), std::clamp(v, 0, limit)) - edges.begin();
  };
  std::vector<char> covered(xs.size() * ys.size(), 0);
  // Whether `visit` says yes for a cell of the box.
  auto anyCell = [&](const Box& b, auto visit) {
    for (auto i = at(xs, b.left, width); i < at(xs, b.right, width); ++i)
      for (auto j = at(ys, b.top, height); j < at(ys, b.bottom, height); ++j)
        if (visit(covered[static_cast<std::size_t>(i) * ys.size() + static_cast<std::size_t>(j)])) return true;
    return false;
  };
  std::vector<int> shown;
  for (int w = count; w >= 1; --w) {
    if (anyCell(areas[w], [](char& cell) { return cell == 0; })) shown.push_back(w);
    anyCell(frames[w], [](char& cell) {
      cell = 1;
      return false;
    });
  }
  return shown;
}

// Window w's curve drawn in the cheapest correct way: over the width of its
// drawing area, in each pixel column the lowest and the highest of the
// counts that fall in it (from row `first` on), joined in one polyline,
// each column from the end where the one before ended, in the width of the
// shipped presetting's spectrum pen (the first curve kind's: two pixels).
void DrawCurveByColumns(int w, const RowNumbers& numbers, std::size_t first) {
  const int width = plat::ClientWidth(w), height = plat::ClientHeight(w);
  if (width < 1 || height < 1) return;
  double low = numbers[first], high = low;
  for (std::size_t i = first; i < first + kPoints; ++i) {
    low = std::min(low, numbers[i]);
    high = std::max(high, numbers[i]);
  }
  const double scale = (height - 1) / (high > low ? high - low : 1.0);
  auto row = [&](double v) { return static_cast<int>(std::lround((high - v) * scale)); };
  std::vector<int> xs, ys;
  xs.reserve(2 * static_cast<std::size_t>(width));
  ys.reserve(xs.capacity());
  for (int x = 0; x < width; ++x) {
    const std::size_t from = first + kPoints * static_cast<std::size_t>(x) / static_cast<std::size_t>(width);
    const std::size_t to = first + kPoints * static_cast<std::size_t>(x + 1) / static_cast<std::size_t>(width);
    if (from == to) continue;
    double least = numbers[from], most = least;
    for (std::size_t i = from + 1; i < to; ++i) {
      least = std::min(least, numbers[i]);
      most = std::max(most, numbers[i]);
    }
    const bool upward = xs.size() % 4 == 0;
    xs.insert(xs.end(), {x, x});
    ys.insert(ys.end(), {row(upward ? least : most), row(upward ? most : least)});
  }
  plat::Canvas& canvas = plat::WindowCanvas(w);
  canvas.SetColour(0);
  canvas.SetPenWidth(static_cast<int>(std::lround(sorvan::G.CurveWidths[0])));
  canvas.Polyline(xs.data(), ys.data(), static_cast<int>(xs.size()));
}

// The bound's run: the file's numbers, bare platform windows where the load
// puts its windows, each shown window's curve drawn once, then the pending
// events (the paints).
void RunFirstOpenBound(const char* nativePath) {
  using sorvan::G;
  const RowNumbers numbers = ReadRowNumbers(nativePath);
  const std::vector<std::size_t>& counts = numbers.Counts();
  const int windows = static_cast<int>(std::min<std::size_t>(counts.size(), sorvan::kMaxWindows));
  for (int w = 1; w <= windows; ++w) {
    const sorvan::WindowPlace place = sorvan::DefaultWindowPlace(w, G.ScreenWidth, G.WorkAreaHeight);
    plat::OpenSpectrumWindow(w, place.left, place.top, place.width, place.height, "spectrum");
  }
  for (int w : ShownWindows(windows, plat::ScreenWidth(), plat::ScreenHeight()))
    DrawCurveByColumns(w, numbers, counts[static_cast<std::size_t>(w) - 1]);
  plat::DoEvents();
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // As the program starts: the application object and its memory settings.
  plat::InitApplication(argc, argv);
  // Test mode: nothing waits for a person, and a message box that nobody
  // expects stops the run instead of waiting.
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
  // The run that measures its own peak memory with the project loaded.
  const std::string peakOption = "--load_project_peak=";
  if (argc == 3 && std::string(argv[1]).rfind(peakOption, 0) == 0) {
    if (std::string(argv[1]).substr(peakOption.size()) == "one_pixel") {
      for (int k = 0; k <= 20; ++k) {
        G.CurveWidths[k] = 1;
        G.LineWidths[k] = 1;
      }
    }
    if (!sorvan::LoadProjectFrom(plat::ProgramPath(argv[2]))) return 1;
    plat::DoEvents();
    std::printf("%.1f\n", PeakMegabytes());
    return 0;
  }
  // The main window shows itself before the clock starts in both runs
  // below: its first paint belongs to the start, not to the open.
  plat::DoEvents();
  // The first open of a freshly started program, timed (BM_FirstLoadProject).
  if (argc == 3 && std::string(argv[1]) == "--first_open") {
    const Stopwatch watch;
    if (!sorvan::LoadProjectFrom(plat::ProgramPath(argv[2]))) return 1;
    plat::DoEvents();
    const Seconds once = watch.Elapsed();
    std::printf("%.6f %.6f\n", once.wall, once.cpu);
    return 0;
  }
  // The bound of that open (BM_FirstLoadProject), which shares nothing with
  // the program's load but the places of its windows and the platform's
  // bare windows and canvas.
  if (argc == 3 && std::string(argv[1]) == "--first_open_bound") {
    const Stopwatch watch;
    RunFirstOpenBound(argv[2]);
    const Seconds once = watch.Elapsed();
    std::printf("%.6f %.6f\n", once.wall, once.cpu);
    return 0;
  }
  // The resident size after the open, and the peak while the project is
  // saved again (BM_SaveProjectMemory).
  if (argc == 3 && std::string(argv[1]) == "--save_peak") {
    const std::string project = plat::ProgramPath(argv[2]);
    if (!sorvan::LoadProjectFrom(project)) return 1;
    plat::DoEvents();
    const double afterOpen = ResidentMegabytes();
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    if (!sorvan::SaveProjectTo(project)) return 1;
    std::printf("%.1f %.1f\n", afterOpen, PeakMegabytes());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Prepared().folder, ec);
  return 0;
}
