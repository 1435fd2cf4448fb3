// A project file read whole (see project_file.h).
#include "import/project_file.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/model.h"
#include "core/model_codes.h"
#include "platform/line_reader.h"
#include "platform/text.h"

namespace sorvan::project_records {

// The whole file, checked; throws Damaged. A project holds at least one
// window, and its records end exactly where the file ends: a count lowered
// by one would otherwise leave a window unread, to be lost at the next save.
std::vector<WindowEntry> ReadProjectFile(plat::LineReader& file) {
  Rows in(file);
  const long long count = in.Int(1, kMaxWindows);
  std::vector<WindowEntry> windows;
  for (long long c = 0; c < count; ++c) {
    const std::string kindLine = in.Text();
    const double kind = plat::TextToNumber(plat::Left(kindLine, 2));
    const double version = plat::TextToNumber(plat::Mid(kindLine, 3, 5));
    if (kind != std::floor(kind) || kind < int{SingleSpectrum} || kind > int{MirroredWaterfall})
      throw Damaged{};
    const bool recipeSetup = version == kRecipeSetupVersion;
    const bool fitState = version == kFitStateVersion || recipeSetup;
    const bool state = version == kWindowStateVersion || fitState;
    const bool trials = version == kTrialsVersion || state;
    const bool recipe = version == kRecipeVersion || trials;
    const bool titles = version == kVersion || recipe;
    if (recipe && kind != int{SingleSpectrum}) throw Damaged{};
    WindowEntry e;
    e.kind = static_cast<int>(kind);
    if (e.kind == SingleSpectrum) {
      e.single = ReadSingleSpectrum(in, titles, recipe, trials, state, fitState, recipeSetup);
    } else if (e.kind == ChemicalStatePlot) {
      e.chemical = ReadChemicalStatePlot(in, titles);
    } else {
      e.multi = ReadMultiSpectrum(in, titles);
    }
    windows.push_back(std::move(e));
  }
  if (!in.AtEnd()) throw Damaged{};
  return windows;
}

void TakeSavedEnergyOffset(const std::vector<WindowEntry>& windows) {
  for (int w = 1; w <= kMaxWindows; ++w)
    if (Win[w].WindowOpen) return;
  for (const WindowEntry& e : windows)
    if (e.kind == SingleSpectrum && e.single.hasSavedOffset) {
      G.GlobalEnergyOffset = e.single.savedOffset;
      return;
    }
}

}  // namespace sorvan::project_records
