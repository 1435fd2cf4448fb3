// The page kit stands below the display, the processing, the fit's pages and
// the dialogs, which all build their pages on it: it may include the model
// (core/), the platform and itself, and nothing of a folder that stands on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The quoted includes of a file that name no header of core/, platform/ or
// the page kit itself (a relative path counts as climbing out).
std::vector<std::string> IncludesAboveTheKit(std::istream& in) {
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]*)\")");
  static const std::regex below(R"((core|platform|pagekit)/[A-Za-z0-9_]+\.h)");
  std::vector<std::string> above;
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, m, include) && !std::regex_match(m[1].str(), below))
      above.push_back(m[1].str());
  return above;
}

TEST(PageKitIncludes, TheKitIncludesNothingThatStandsOnIt) {
  const fs::path kit = fs::path(SORVAN_SOURCE_DIR) / "pagekit";
  ASSERT_TRUE(fs::is_directory(kit)) << kit;
  for (const fs::directory_entry& entry : fs::directory_iterator(kit)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    for (const std::string& inc : IncludesAboveTheKit(in))
      ADD_FAILURE() << entry.path().filename().string() << " includes \"" << inc << "\"";
  }
}

TEST(PageKitIncludes, TheCheckRefusesEveryFolderAbove) {
  const struct {
    const char* line;
    bool refused;
  } cases[] = {
      {"#include \"pagekit/page.h\"", false},
      {"#include \"core/presetting.h\"", false},
      {"#include \"platform/controls.h\"", false},
      {"#include <map>", false},
      {"#include \"display/draw_support.h\"", true},
      {"#include \"dialogs/pickers.h\"", true},
      {"#include \"processing/pages/scale_page.h\"", true},
      {"#include \"../display/redraw.h\"", true},
      {"#include \"core/../display/redraw.h\"", true},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.line);
    EXPECT_EQ(!IncludesAboveTheKit(in).empty(), c.refused) << c.line;
  }
}

}  // namespace
