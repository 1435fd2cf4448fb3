// Every folder stands in the order of the architecture notes, and its includes
// say so: platform/ and core/, pagekit/, shell/, display/, import/,
// processing/, fit/, fiterrors/, dialogs/, report/; a folder includes only
// itself and the folders before it. The numeric kernels take spans and
// numbers in and out and include only their own headers (their build sees
// only their folder, and this check also refuses an include that climbs out
// by a relative path, which such a build would let in). The shell is the one
// exception the notes name: its menu handlers, each named below, may call
// everything, and so may two more of its files (the Auger-parameter list's
// window is drawn through the display, and its events set the fit's page
// hooks). Its other files, among them the state that display/, import/ and
// processing/ include (the menu state, the menu bar, the toolbar, the
// pickers), are held like any folder's, below display/. What lower code has
// to call above it comes in through hooks. Apart from those shell files no
// folder's includes make a cycle between folders. Every folder below a ruled
// one, at any depth, needs a rule of its own, and so does every folder
// CMakeLists.txt builds a library of: a new folder is refused until it says
// where it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

struct FolderRule {
  const char* folder;  // below the source tree
  const char* allowed;  // what a quoted include's path must match whole
};

// A quoted include whose path is one of `folders` (with their subfolders),
// then a file name: nothing that climbs by "..".
#define SORVAN_BELOW(folders) "(" folders ")/([A-Za-z0-9_]+/)*[A-Za-z0-9_]+\\.h"

const FolderRule kKernels = {"processing/kernels", R"(processing/kernels/[A-Za-z0-9_]+\.h)"};
const FolderRule kPlatform = {"platform", SORVAN_BELOW("platform")};
const FolderRule kCore = {"core", SORVAN_BELOW("platform|core")};
const FolderRule kPageKit = {"pagekit", SORVAN_BELOW("platform|core|pagekit")};
const FolderRule kShell = {"shell", SORVAN_BELOW("platform|core|pagekit|shell")};
const FolderRule kDisplay = {"display", SORVAN_BELOW("platform|core|pagekit|shell|display")};
const FolderRule kImport = {"import", SORVAN_BELOW("platform|core|pagekit|shell|display|import")};
#define SORVAN_BELOW_THE_FIT "platform|core|pagekit|shell|display|import|processing"
const FolderRule kProcessing = {"processing", SORVAN_BELOW(SORVAN_BELOW_THE_FIT)};
const FolderRule kProcessingPages = {"processing/pages", SORVAN_BELOW(SORVAN_BELOW_THE_FIT)};
const FolderRule kFit = {"fit", SORVAN_BELOW(SORVAN_BELOW_THE_FIT "|fit")};
const FolderRule kFitErrors = {"fiterrors", SORVAN_BELOW(SORVAN_BELOW_THE_FIT "|fit|fiterrors")};
const FolderRule kFitErrorsPages = {"fiterrors/pages",
                                    SORVAN_BELOW(SORVAN_BELOW_THE_FIT "|fit|fiterrors")};
const FolderRule kDialogs = {"dialogs",
                             SORVAN_BELOW(SORVAN_BELOW_THE_FIT "|fit|fiterrors|dialogs")};
const FolderRule kReport = {"report",
                            SORVAN_BELOW(SORVAN_BELOW_THE_FIT "|fit|fiterrors|dialogs|report")};

const FolderRule kAllFolders[] = {kKernels, kPlatform,  kCore,       kPageKit,        kShell,
                                  kDisplay, kImport,    kProcessing, kProcessingPages, kFit,
                                  kFitErrors, kFitErrorsPages, kDialogs, kReport};

// The shell's files that may include folders above it, by name: the menu
// handlers, the Auger-parameter list's window and the shell's events. A new
// handler file is held to the shell's rule until it is named here.
const char* const kShellHandlers[] = {
    "menu_file.cpp",        "menu_fit.cpp",     "menu_help.cpp",          "menu_information.cpp",
    "menu_labels.cpp",      "menu_options.cpp", "menu_processing.cpp",    "menu_quantification.cpp",
    "menu_series.cpp",      "menu_transmission.cpp", "menu_windows.cpp", "auger_list_window.cpp",
    "events.cpp",
};

bool ShellMayClimb(const std::string& file) {
  return std::find(std::begin(kShellHandlers), std::end(kShellHandlers), file) != std::end(kShellHandlers);
}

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

// The rule of a folder (its path below the source tree, "/" between names),
// or none: a folder takes no rule from the folder above it.
const FolderRule* RuleOf(std::span<const FolderRule> rules, const std::string& folder) {
  for (const FolderRule& rule : rules)
    if (folder == rule.folder) return &rule;
  return nullptr;
}

// What the layering refuses below `root`: every folder below a rule's top
// folder (at any depth) that has no rule of its own, a rule's folder without
// a file, and every quoted include a file's folder's rule does not take.
std::vector<std::string> LayeringProblems(const fs::path& root, std::span<const FolderRule> rules) {
  std::vector<std::string> problems;
  std::vector<std::string> folders;
  for (const FolderRule& rule : rules) {
    const std::string top = rule.folder;
    if (top.find('/') != std::string::npos || !fs::is_directory(root / top)) continue;
    folders.push_back(top);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top))
      if (entry.is_directory()) folders.push_back(fs::relative(entry.path(), root).generic_string());
  }
  for (const std::string& folder : folders) {
    const FolderRule* rule = RuleOf(rules, folder);
    if (rule == nullptr) {
      problems.push_back(folder + " has no rule");
      continue;
    }
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(root / folder)) {
      if (!entry.is_regular_file()) continue;
      ++files;
      const std::string name = entry.path().filename().string();
      if (folder == "shell" && ShellMayClimb(name)) continue;
      std::ifstream in(entry.path());
      for (const std::string& inc : IncludesRefused(in, *rule))
        problems.push_back(folder + "/" + name + " includes \"" + inc + "\"");
    }
    if (files == 0) problems.push_back(folder + " holds no file");
  }
  for (const FolderRule& rule : rules)
    if (!fs::is_directory(root / rule.folder)) problems.push_back(std::string(rule.folder) + " is missing");
  return problems;
}

// The library a source below the tree belongs to: its top folder, or the
// kernels' own.
std::string LibraryOf(const std::string& path) {
  if (path.rfind("processing/kernels/", 0) == 0) return "processing/kernels";
  return path.substr(0, path.find('/'));
}

// The cycles that the includes of the ruled folders below `root` make
// between libraries, the shell's handlers left out: each once, from its
// first library in name order, as "a -> b (the include that makes it) ->
// ... -> a".
std::vector<std::string> IncludeCycles(const fs::path& root, std::span<const FolderRule> rules) {
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]*/[^"]*)\")");
  // edges[a][b]: one include by which library a includes library b.
  std::map<std::string, std::map<std::string, std::string>> edges;
  for (const FolderRule& rule : rules) {
    if (!fs::is_directory(root / rule.folder)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(root / rule.folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().filename().string();
      if (std::string(rule.folder) == "shell" && ShellMayClimb(name)) continue;
      const std::string file = std::string(rule.folder) + "/" + name;
      std::ifstream in(entry.path());
      std::smatch m;
      for (std::string line; std::getline(in, line);) {
        if (!std::regex_search(line, m, include)) continue;
        const std::string from = LibraryOf(file), to = LibraryOf(m[1].str());
        if (from != to) edges[from].emplace(to, file + " includes " + m[1].str());
      }
    }
  }
  std::vector<std::string> cycles;
  std::set<std::vector<std::string>> seen;
  for (const auto& [a, targets] : edges) {
    for (const auto& [b, why] : targets) {
      // The shortest way back from b to a, breadth first.
      std::map<std::string, std::string> cameFrom = {{b, ""}};
      std::vector<std::string> queue = {b};
      for (std::size_t k = 0; k < queue.size() && !cameFrom.count(a); ++k)
        for (const auto& [next, unused] : edges[queue[k]])
          if (cameFrom.emplace(next, queue[k]).second) queue.push_back(next);
      if (!cameFrom.count(a)) continue;
      std::vector<std::string> ring = {a};
      for (std::string at = a; at != b; at = cameFrom[at]) ring.insert(ring.begin() + 1, cameFrom[at]);
      // ring: a, b, ..., the library before a again.
      std::vector<std::string> key = ring;
      std::rotate(key.begin(), std::min_element(key.begin(), key.end()), key.end());
      if (!seen.insert(key).second) continue;
      std::string text = key.front();
      for (std::size_t k = 0; k < key.size(); ++k) {
        const std::string& from = key[k];
        const std::string& to = key[(k + 1) % key.size()];
        text += " -> " + to + " (" + edges[from][to] + ")";
      }
      cycles.push_back(text);
    }
  }
  return cycles;
}

// The folders CMakeLists.txt builds a library of (`sorvan_library(name ...)`).
std::vector<std::string> LibraryFolders(const fs::path& cmakeLists) {
  static const std::regex library(R"(^\s*sorvan_library\(\s*([A-Za-z0-9_]+))");
  std::ifstream in(cmakeLists);
  std::vector<std::string> folders;
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, m, library)) folders.push_back(m[1].str());
  return folders;
}

TEST(FolderIncludes, EachFolderIncludesOnlyWhatItsRuleTakes) {
  const fs::path root(SORVAN_SOURCE_DIR);
  for (const std::string& problem : LayeringProblems(root, kAllFolders)) ADD_FAILURE() << problem;
  for (const std::string& cycle : IncludeCycles(root, kAllFolders)) ADD_FAILURE() << "an include cycle: " << cycle;
  const std::vector<std::string> libraries = LibraryFolders(root / "CMakeLists.txt");
  EXPECT_FALSE(libraries.empty()) << "no sorvan_library() found in CMakeLists.txt";
  for (const std::string& folder : libraries)
    EXPECT_NE(RuleOf(kAllFolders, folder), nullptr) << "the library folder " << folder << " has no rule";
}

// A folder added below a ruled one, at any depth, is refused until it gets a
// rule of its own; with its rule its files are held to it.
TEST(FolderIncludes, AFolderWithoutARuleIsRefused) {
  const fs::path root = testsupport::MakeTempFolder("layering");
  auto write = [&](const std::string& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  };
  write("core/model.h", "#include \"platform/files.h\"\n");
  write("core/extra/part.h", "#include \"core/model.h\"\n");
  write("core/extra/deeper/piece.h", "#include \"fit/lm_fit.h\"\n");
  write("platform/files.h", "");
  const FolderRule extra = {"core/extra", SORVAN_BELOW("platform|core")};
  const FolderRule deeper = {"core/extra/deeper", SORVAN_BELOW("platform|core")};
  const struct {
    std::vector<FolderRule> rules;
    std::vector<std::string> problems;
  } cases[] = {
      {{kPlatform, kCore}, {"core/extra has no rule", "core/extra/deeper has no rule"}},
      {{kPlatform, kCore, extra}, {"core/extra/deeper has no rule"}},
      {{kPlatform, kCore, extra, deeper}, {"core/extra/deeper/piece.h includes \"fit/lm_fit.h\""}},
      {{kCore, extra, deeper, kFit},
       {"core/extra/deeper/piece.h includes \"fit/lm_fit.h\"", "fit is missing"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> problems = LayeringProblems(root, c.rules);
    std::sort(problems.begin(), problems.end());
    EXPECT_EQ(problems, c.problems) << c.rules.size() << " rules";
  }
  fs::remove_all(root);
}

// The shell's state files stand below display/ and the folders that include
// them: one of them that includes a folder above makes a cycle, which is
// reported, and so is a cycle through any folder; a named handler makes none.
TEST(FolderIncludes, AnIncludeCycleIsFound) {
  const fs::path root = testsupport::MakeTempFolder("include_cycles");
  const struct {
    std::vector<std::pair<std::string, std::string>> files;  // file, its include
    std::vector<std::string> cycles;
  } cases[] = {
      {{{"display/redraw.cpp", "shell/menu_state.h"}, {"shell/menu_file.cpp", "display/redraw.h"}}, {}},
      {{{"display/redraw.cpp", "shell/menu_state.h"}, {"shell/menu_state.cpp", "display/redraw.h"}},
       {"display -> shell (display/redraw.cpp includes shell/menu_state.h) -> display (shell/menu_state.cpp "
        "includes display/redraw.h)"}},
      {{{"import/place.cpp", "shell/menu_state.h"},
        {"shell/menu_state.cpp", "import/formats.h"},
        {"shell/menu_file.cpp", "import/project.h"}},
       {"import -> shell (import/place.cpp includes shell/menu_state.h) -> import (shell/menu_state.cpp "
        "includes import/formats.h)"}},
      {{{"display/redraw.cpp", "import/formats.h"},
        {"import/place.cpp", "shell/menu_state.h"},
        {"shell/pickers.cpp", "display/redraw.h"}},
       {"display -> import (display/redraw.cpp includes import/formats.h) -> shell (import/place.cpp includes "
        "shell/menu_state.h) -> display (shell/pickers.cpp includes display/redraw.h)"}},
  };
  const FolderRule rules[] = {kShell, kDisplay, kImport};
  for (const auto& c : cases) {
    fs::remove_all(root);
    for (const auto& [file, included] : c.files) {
      fs::create_directories((root / file).parent_path());
      std::ofstream(root / file) << "#include \"" << included << "\"\n";
    }
    EXPECT_EQ(IncludeCycles(root, rules), c.cycles) << c.files.front().first;
  }
  fs::remove_all(root);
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
      {kPlatform, "#include \"platform/ui_qt.h\"", false},
      {kPlatform, "#include \"core/model.h\"", true},
      {kCore, "#include \"platform/files.h\"", false},
      {kCore, "#include \"pagekit/page.h\"", true},
      {kCore, "#include \"fit/fit_vector.h\"", true},
      {kShell, "#include \"core/menu_commands.h\"", false},
      {kShell, "#include \"display/redraw.h\"", true},
      {kDisplay, "#include \"shell/menu_state.h\"", false},
      {kDisplay, "#include \"import/formats.h\"", true},
      {kDisplay, "#include \"fit/window_fit.h\"", true},
      {kFit, "#include \"processing/kernels/fft.h\"", false},
      {kFit, "#include \"fit/lm_fit.h\"", false},
      {kFit, "#include \"fiterrors/error_table.h\"", true},
      {kFit, "#include \"dialogs/fit_background_page.h\"", true},
      {kFitErrors, "#include \"fit/window_fit.h\"", false},
      {kFitErrors, "#include \"fiterrors/pages/progress_page.h\"", false},
      {kFitErrors, "#include \"dialogs/window_choice_page.h\"", true},
      {kFitErrorsPages, "#include \"report/fit_report.h\"", true},
      {kDialogs, "#include \"fiterrors/pages/doublet_start_page.h\"", false},
      {kDialogs, "#include \"report/fit_tables.h\"", true},
      {kReport, "#include \"dialogs/window_choice_page.h\"", false},
      {kReport, "#include \"shell/../report/../fit/lm_fit.h\"", true},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.line);
    EXPECT_EQ(!IncludesRefused(in, c.rule).empty(), c.refused) << c.rule.folder << ": " << c.line;
  }
}

}  // namespace
