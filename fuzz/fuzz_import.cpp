// Import of one instrument format through its menu command, as a user opens a
// file: File > Import > <format>, the file dialog answered with the input,
// every page answered with OK. A window that was filled is then reverted
// (its source read again without a dialog) and its blocks opened again.
// Every window filled must hold usable numbers: a header and values that
// are finite, per second too (a file that would give others is refused).
//
// SORVAN_FUZZ_TARGET names the format: the name of its row in the format
// table, in words joined by dashes ("inf-asc" for "InfAsc"; tools/fuzz.sh
// runs it as "import-inf-asc"), so that every format of the table that has a
// reader is a target. The input is the chosen
// file, written under the name the row gives a file of its format; lines
// "@@file <name>" start further files beside it (the ASC file of an INF
// file, the further files of a numbered set).
//
// Started with SORVAN_FUZZ_LIST_FILES set, it prints a line
// "<target> <typical file name>" for each target and ends:
// tools/fuzz_corpora.py seeds each target with the files whose extension is
// that of its typical file.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/count_rate.h"
#include "core/menu_commands.h"
#include "core/model.h"
#include "core/store.h"
#include "fuzz/harness.h"
#include "import/formats.h"

namespace {

// "InfAsc" -> "inf-asc".
std::string TargetOf(const sorvan::ImportFormatInfo& format) {
  std::string target;
  for (const char* c = format.name; *c != '\0'; ++c) {
    if (std::isupper(static_cast<unsigned char>(*c)) != 0 && !target.empty()) target += '-';
    target += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  }
  return target;
}

const sorvan::ImportFormatInfo* g_format = nullptr;

// A finding when an open spectrum window holds a number that is not usable.
void CheckWindowNumbers(const char* after) {
  using namespace sorvan;
  for (int w = 1; w <= kMaxWindows; ++w) {
    if (!Win[w].WindowOpen || Win[w].WindowKind != SingleSpectrum) continue;
    const SpectrumHeaderRecord& h = Win[w].SpectrumHeader;
    if (!UsableSpectrumHeader(h))
      fuzz::Finding(std::string("a window holds a header number that is not usable after ") + after);
    const double f = CountsPerSecondDivisor(h);
    for (int i = 1; i <= h.PointCount && SlotData[w].Contains(i, 1); ++i)
      // Shown per second or as counts; the other unit must be usable too.
      if (!UsableSpectrumNumber(SlotData[w](i, 1)) ||
          !UsableSpectrumNumber(G.CpsMode == 1 ? SlotData[w](i, 1) * f : SlotData[w](i, 1) / f))
        fuzz::Finding(std::string("a window holds a value that is not usable after ") + after + ": point " +
                      std::to_string(i));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (std::getenv("SORVAN_FUZZ_LIST_FILES") != nullptr) {
    for (const sorvan::ImportFormatInfo* f : sorvan::ImportFormats())
      if (f->reader != nullptr) std::printf("%s %s\n", TargetOf(*f).c_str(), f->typicalFileName);
    std::fflush(stdout);
    std::exit(0);
  }
  std::vector<std::string> targets;
  for (const sorvan::ImportFormatInfo* f : sorvan::ImportFormats())
    if (f->reader != nullptr) targets.push_back(TargetOf(*f));
  const std::string chosen = fuzz::ChosenTarget(targets);
  for (const sorvan::ImportFormatInfo* f : sorvan::ImportFormats())
    if (f->reader != nullptr && chosen == TargetOf(*f)) g_format = f;
  fuzz::StartProgram(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = fuzz::FreshWorkFolder();
  const std::vector<fuzz::Part> parts = fuzz::SplitInput(data, size);
  const std::string file = folder + "/" + g_format->typicalFileName;
  fuzz::WriteFile(file, parts[0].bytes);
  for (size_t i = 1; i < parts.size(); ++i) fuzz::WriteFile(folder + "/" + parts[i].name, parts[i].bytes);

  fuzz::RunCommand(g_format->command, {fuzz::ProgramPath(file)});
  CheckWindowNumbers("the import");
  if (fuzz::OpenWindowCount() > 0) {
    fuzz::RunCommand(sorvan::CmdRevertSpectrum);
    CheckWindowNumbers("the revert");
    fuzz::RunCommand(sorvan::CmdOpenFileBlocks);
    fuzz::RunCommand(sorvan::CmdOpenDepthProfileBlocks);
    CheckWindowNumbers("the blocks opened again");
  }
  fuzz::CloseAllWindows();
  fuzz::ForgetMessages();
  return 0;
}
