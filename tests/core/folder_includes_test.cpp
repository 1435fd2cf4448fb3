// The low folders stand below what builds on them, and their includes say so:
// the numeric kernels take spans and numbers in and out and include only
// their own headers (their build sees only their folder, and this check also
// refuses an include that climbs out by a relative path, which such a build
// would let in); the page kit, on which the display, the processing, the
// fit's pages and the dialogs build their pages, includes only core/, the
// platform and itself; the import includes nothing of the processing, the
// fits, the dialogs or the report, which stand above it (the pages and steps
// of theirs it uses come in through its hooks); the processing procedures and
// their pages include nothing of the fit, the fit errors, the dialogs or the
// report (the pages they show are reached through hooks).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct FolderRule {
  const char* folder;  // below the source tree
  const char* allowed;  // what a quoted include's path must match whole
};

const FolderRule kKernels = {"processing/kernels", R"(processing/kernels/[A-Za-z0-9_]+\.h)"};
const FolderRule kPageKit = {"pagekit", R"((core|platform|pagekit)/[A-Za-z0-9_]+\.h)"};
const FolderRule kImport = {"import",
                            R"((core|platform|pagekit|shell|display|import)/[A-Za-z0-9_]+\.h)"};
// The folders below the fit, the processing's own subfolders among them.
constexpr const char* kBelowTheFit =
    R"((platform|core|pagekit|shell|display|import|processing)/([A-Za-z0-9_]+/)*[A-Za-z0-9_]+\.h)";
const FolderRule kProcessing = {"processing", kBelowTheFit};
const FolderRule kProcessingPages = {"processing/pages", kBelowTheFit};

// The quoted includes of a file that its folder's rule does not take.
std::vector<std::string> IncludesRefused(std::istream& in, const FolderRule& rule) {
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]*)\")");
  const std::regex allowed(rule.allowed);
  std::vector<std::string> refused;
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, m, include) && !std::regex_match(m[1].str(), allowed))
      refused.push_back(m[1].str());
  return refused;
}

TEST(FolderIncludes, EachLowFolderIncludesOnlyWhatItsRuleTakes) {
  for (const FolderRule& rule : {kKernels, kPageKit, kImport, kProcessing, kProcessingPages}) {
    const fs::path folder = fs::path(SORVAN_SOURCE_DIR) / rule.folder;
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      ++files;
      std::ifstream in(entry.path());
      for (const std::string& inc : IncludesRefused(in, rule))
        ADD_FAILURE() << rule.folder << "/" << entry.path().filename().string() << " includes \""
                      << inc << "\"";
    }
    EXPECT_GT(files, 0) << "no files found in " << folder;
  }
}

TEST(FolderIncludes, TheRulesRefuseEveryWayOut) {
  const struct {
    const FolderRule& rule;
    const char* line;
    bool refused;
  } cases[] = {
      {kKernels, "#include \"processing/kernels/fft.h\"", false},
      {kKernels, "#include <vector>", false},
      {kKernels, "#include \"core/model.h\"", true},
      {kKernels, "#include \"../../core/model.h\"", true},
      {kKernels, "#include \"processing/kernels/../../core/model.h\"", true},
      {kKernels, "  #  include \"fft.h\"", true},
      {kPageKit, "#include \"pagekit/page.h\"", false},
      {kPageKit, "#include \"core/presetting.h\"", false},
      {kPageKit, "#include \"platform/controls.h\"", false},
      {kPageKit, "#include <map>", false},
      {kPageKit, "#include \"display/draw_support.h\"", true},
      {kPageKit, "#include \"dialogs/style_pages.h\"", true},
      {kPageKit, "#include \"processing/pages/scale_page.h\"", true},
      {kPageKit, "#include \"core/../display/redraw.h\"", true},
      {kImport, "#include \"import/place.h\"", false},
      {kImport, "#include \"display/redraw.h\"", false},
      {kImport, "#include \"shell/menu_state.h\"", false},
      {kImport, "#include \"dialogs/spectrum_choice_page.h\"", true},
      {kImport, "#include \"processing/revert.h\"", true},
      {kImport, "#include \"fiterrors/error_table.h\"", true},
      {kProcessing, "#include \"processing/kernels/fft.h\"", false},
      {kProcessing, "#include \"import/transmission_files.h\"", false},
      {kProcessing, "#include \"shell/menu_state.h\"", false},
      {kProcessing, "#include \"fit/window_fit.h\"", true},
      {kProcessing, "#include \"fiterrors/pages/progress_page.h\"", true},
      {kProcessing, "#include \"dialogs/transmission_pages.h\"", true},
      {kProcessing, "#include \"report/fit_report.h\"", true},
      {kProcessing, "#include \"processing/../fit/lm_fit.h\"", true},
      {kProcessingPages, "#include \"processing/pages/scale_page.h\"", false},
      {kProcessingPages, "#include \"dialogs/style_pages.h\"", true},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.line);
    EXPECT_EQ(!IncludesRefused(in, c.rule).empty(), c.refused) << c.rule.folder << ": " << c.line;
  }
}

}  // namespace
