// A project opened through File > Open project, then saved under another name
// through File > Save project as, every window closed and the saved project
// opened again: it must open without a message (but one naming a source its
// copy folder lacks) and give the windows that were saved: their names,
// headers, columns, labels, peak tables, fitted background terms, view
// members and chemical-state entries compare equal (a zero's sign and a
// NaN's bits aside).
//
// The input is the project file; lines "@@file <name>" start the files of
// its copy folder.
#include <cmath>
#include <cstdio>
#include <utility>
#include <string>
#include <vector>

#include "core/menu_commands.h"
#include "core/model.h"
#include "core/store.h"
#include "fuzz/harness.h"

namespace {

// What a window holds that its project record keeps: its texts and every
// number, named so that a finding can say which one came back changed.
struct Shown {
  std::vector<std::pair<std::string, std::string>> texts;
  std::vector<std::pair<std::string, double>> numbers;
  void Text(const std::string& what, const std::string& t) { texts.emplace_back(what, t); }
  void Num(const std::string& what, double v) { numbers.emplace_back(what, v); }
};

// The same number, or both not a number. A zero's sign is no part of the
// value: the file writes every zero as " 0".
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

std::string NumberText(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

void AddLabels(Shown& s, int w) {
  using namespace sorvan;
  for (int k = 1; k <= Win[w].AnnotationCount && k <= 100; ++k) {
    const LabelRecord& l = Labels[LabelIndex(w, k)];
    const std::string at = "annotation " + std::to_string(k);
    s.Text(at, l.AnnotationText);
    s.Num(at + " x", l.AnnotationX);
    s.Num(at + " y", l.AnnotationY);
  }
  for (int k = 1; k <= Win[w].TitleLabelCount && k <= 100; ++k) {
    const LabelRecord& l = Labels[LabelIndex(w, k)];
    const std::string at = "title label " + std::to_string(k);
    s.Text(at, l.TitleLabelText);
    s.Num(at + " x", l.TitleLabelX);
    s.Num(at + " y", l.TitleLabelY);
  }
}

void AddSingle(Shown& s, int w) {
  using namespace sorvan;
  const WindowRecord& win = Win[w];
  const SpectrumHeaderRecord& h = win.SpectrumHeader;
  s.Num("start energy", h.StartEnergy);
  s.Num("end energy", h.EndEnergy);
  s.Num("step", h.EnergyStep);
  s.Num("pass energy", h.PassEnergy);
  s.Num("excitation energy", h.ExcitationEnergy);
  s.Num("scans", h.ScanCount);
  s.Num("dwell time", h.DwellTime);
  s.Num("energy shift", win.EnergyShift);
  s.Num("region start", win.RegionStart);
  s.Num("region end", win.RegionEnd);
  for (int c = 1; c <= 2; ++c)
    for (int i = 1; i <= h.PointCount; ++i)
      s.Num("column " + std::to_string(c) + " point " + std::to_string(i),
            SlotData[w].Contains(i, c) ? SlotData[w](i, c) : -0.0);
  if (win.HasFit != 0)
    for (int p = 1; p <= win.PeakCount && p <= kMaxPeaks; ++p)
      for (int j = 1; j <= kPeakParameters; ++j) {
        const std::string at = "peak " + std::to_string(p) + " parameter " + std::to_string(j);
        s.Num(at + " value", win.ParameterValue[p][j]);
        s.Num(at + " lower", win.ParameterLower[p][j]);
        s.Num(at + " upper", win.ParameterUpper[p][j]);
        s.Num(at + " state", win.ParameterState[p][j]);
      }
  if (win.BackgroundState == BackgroundFitted)
    for (int i = 1; i <= kBackgroundTerms; ++i) {
      s.Num("background term " + std::to_string(i), win.BackgroundTermValue[i]);
      s.Num("background term fixed " + std::to_string(i), win.BackgroundTermFixed[i] ? 1 : 0);
    }
}

void AddMulti(Shown& s, int w) {
  using namespace sorvan;
  const WindowRecord& win = Win[w];
  const std::pair<const char*, double> numbers[] = {
      {"energy shift", win.MultiEnergyShift}, {"region start", win.MultiRegionStart},
      {"region end", win.MultiRegionEnd},     {"points", win.MultiPointCount},
      {"start energy", win.MultiStartEnergy}, {"end energy", win.MultiEndEnergy},
      {"step", win.MultiEnergyStep},          {"pass energy", win.MultiPassEnergy},
      {"excitation energy", win.MultiExcitationEnergy}, {"scans", win.MultiScanCount},
      {"dwell time", win.MultiDwellTime},     {"first energy", win.MultiFirstEnergy},
      {"x left", win.MultiXLeft},             {"last energy", win.MultiLastEnergy},
      {"x right", win.MultiXRight},           {"y top", win.MultiYTop},
      {"y bottom", win.MultiYBottom},         {"x span", win.MultiXSpan}};
  for (const auto& [what, v] : numbers) s.Num(what, v);
  s.Text("member axis title", win.MemberAxisTitle);
  for (int k = 1; k <= win.MemberCount && k <= kMaxWindows; ++k) {
    const std::string at = "member " + std::to_string(k);
    s.Text(at + " name", win.MemberName[k]);
    s.Text(at + " label", win.MemberLabel[k]);
    for (int i = win.MultiRegionStart; i <= win.MultiRegionEnd; ++i)
      s.Num(at + " point " + std::to_string(i),
            SlotComponents[w].Contains(i, k) ? SlotComponents[w](i, k) : -0.0);
  }
}

void AddChemicalStatePlot(Shown& s, int w) {
  using namespace sorvan;
  const WindowRecord& win = Win[w];
  for (int k = 1; k <= win.ChemStatePointCount && k <= 100; ++k) {
    s.Text("entry " + std::to_string(k), win.ChemStateEntries[k]);
    for (int c = 1; c <= 3; ++c)
      s.Num("entry " + std::to_string(k) + " column " + std::to_string(c),
            SlotData[w].Contains(k, c) ? SlotData[w](k, c) : -0.0);
  }
}

std::vector<Shown> Windows() {
  using namespace sorvan;
  std::vector<Shown> shown;
  for (int w = 1; w <= kMaxWindows; ++w) {
    if (!Win[w].WindowOpen) continue;
    Shown s;
    s.Text("name", Win[w].SpectrumHeader.Name);
    s.Num("kind", Win[w].WindowKind);
    s.Num("points", Win[w].SpectrumHeader.PointCount);
    AddLabels(s, w);
    if (Win[w].WindowKind == SingleSpectrum) AddSingle(s, w);
    else if (Win[w].WindowKind == ChemicalStatePlot) AddChemicalStatePlot(s, w);
    else AddMulti(s, w);
    shown.push_back(std::move(s));
  }
  return shown;
}

// The first thing that differs between the windows loaded and those loaded
// again; "" when nothing does.
std::string FirstChange(const std::vector<Shown>& loaded, const std::vector<Shown>& again) {
  if (loaded.size() != again.size())
    return std::to_string(loaded.size()) + " windows became " + std::to_string(again.size());
  for (std::size_t n = 0; n < loaded.size(); ++n) {
    const Shown& a = loaded[n];
    const Shown& b = again[n];
    const std::string window = "window " + std::to_string(n + 1) + ": ";
    if (a.texts.size() != b.texts.size() || a.numbers.size() != b.numbers.size())
      return window + "other values";
    for (std::size_t i = 0; i < a.texts.size(); ++i)
      if (a.texts[i] != b.texts[i])
        return window + a.texts[i].first + " '" + a.texts[i].second + "' became '" + b.texts[i].second + "'";
    for (std::size_t i = 0; i < a.numbers.size(); ++i)
      if (a.numbers[i].first != b.numbers[i].first || !Same(a.numbers[i].second, b.numbers[i].second))
        return window + a.numbers[i].first + " " + NumberText(a.numbers[i].second) + " became " +
               NumberText(b.numbers[i].second);
  }
  return "";
}

// The first message that says more than that a source is missing (message
// 8): a project whose copy folder lacks a copy opens every window and names
// the copy; its saves name it again. "" when there is none.
std::string OtherThanMissingSources(const std::vector<std::string>& messages) {
  for (const std::string& m : messages)
    if (m.rfind(sorvan::G.LabelTexts[72], 0) != 0) return m;
  return "";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartProgram(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = fuzz::FreshWorkFolder();
  const std::vector<fuzz::Part> parts = fuzz::SplitInput(data, size);
  fuzz::WriteFile(folder + "/p.svr", parts[0].bytes);
  for (size_t i = 1; i < parts.size(); ++i) fuzz::WriteFile(folder + "/p/" + parts[i].name, parts[i].bytes);

  fuzz::CloseAllWindows();
  fuzz::ForgetMessages();
  // Every input writes its files under the same names: the store must not
  // take the source of this input for the one the last input read there.
  sorvan::G.SourceFilePath.clear();
  sorvan::G.ChosenBlockList.clear();
  fuzz::RunCommand(sorvan::CmdOpenProject, {fuzz::ProgramPath(folder + "/p.svr")});
  if (fuzz::OpenWindowCount() > 0 && OtherThanMissingSources(fuzz::Messages()).empty()) {
    const std::vector<Shown> loaded = Windows();
    fuzz::ForgetMessages();
    fuzz::RunCommand(sorvan::CmdSaveProjectAs, {fuzz::ProgramPath(folder + "/q.svr")});
    const std::string saving = OtherThanMissingSources(fuzz::Messages());
    if (!saving.empty()) fuzz::Finding("a loaded project is not saved: " + saving);
    fuzz::CloseAllWindows();
    fuzz::ForgetMessages();
    fuzz::RunCommand(sorvan::CmdOpenProject, {fuzz::ProgramPath(folder + "/q.svr")});
    const std::string reopening = OtherThanMissingSources(fuzz::Messages());
    if (!reopening.empty()) fuzz::Finding("a saved project does not open: " + reopening);
    const std::string change = FirstChange(loaded, Windows());
    if (!change.empty()) fuzz::Finding("the saved project gives other windows: " + change);
    // A project this program wrote, opened and saved again, is the same
    // file byte for byte.
    const std::string written = fuzz::ReadFile(folder + "/q.svr");
    fuzz::ForgetMessages();
    fuzz::RunCommand(sorvan::CmdSaveProject);
    const std::string resaving = OtherThanMissingSources(fuzz::Messages());
    if (!resaving.empty()) fuzz::Finding("a saved project is not saved again: " + resaving);
    const std::string again = fuzz::ReadFile(folder + "/q.svr");
    if (again != written)
      fuzz::Finding("a saved project opened and saved again changes: " + fuzz::FirstDifference(written, again));
  }
  fuzz::CloseAllWindows();
  fuzz::ForgetMessages();
  return 0;
}
