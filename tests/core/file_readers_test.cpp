// Every file the program reads is opened through the file layer
// (plat::OpenPlainFileForReading and the readers built on it), which reads
// only a plain file and refuses a pipe, a device or a folder before it
// reads. Outside the file layer's own files, no source of the program opens
// a file with Qt or the C and C++ libraries; the printed logo alone is read
// by Qt's picture reader (platform/canvas.cpp), once a plain file is found
// there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The folders of the program's sources.
const char* const kProgramFolders[] = {"app",       "core",    "pagekit", "processing", "import", "fit",
                                       "fiterrors", "shell",   "display", "dialogs",    "report", "platform"};

// The file layer's own files, which open what the program reads.
bool InTheFileLayer(const std::string& relative) {
  static const std::regex layer(
      R"(platform/(file_[a-z_]+|whole_file_reading|line_reader|temporary_files|staged_file|folder_entries|disk_space|held_folders|shared_folders)\.(cpp|h))");
  return std::regex_match(relative, layer);
}

// A line that opens a file by name with another reader than the file layer.
bool OpensAFile(const std::string& line, const std::string& relative) {
  // The regular expression only for lines that name a reader at all.
  bool named = false;
  for (const char* name : {"QFile", "fstream", "open", "QImageReader", "QSettings"})
    named = named || line.find(name) != std::string::npos;
  if (!named) return false;
  static const std::regex readers(
      R"(\bQFile\s+[A-Za-z_]\w*\s*[({;]|\bQFile\s*[({]|std::[io]?fstream\b|\bf(re)?open\s*\(|\bQImageReader\b|\bQSettings\b)");
  if (!std::regex_search(line, readers)) return false;
  // The printed logo's picture.
  return !(relative == "platform/canvas.cpp" && line.find("QImageReader") != std::string::npos);
}

TEST(FileReaders, EveryFileIsReadThroughTheFileLayer) {
  const fs::path root(SORVAN_SOURCE_DIR);
  int files = 0;
  for (const char* folder : kProgramFolders) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string extension = entry.path().extension().string();
      if (extension != ".cpp" && extension != ".h") continue;
      const std::string relative = entry.path().lexically_relative(root).generic_string();
      ++files;
      if (InTheFileLayer(relative)) continue;
      std::ifstream in(entry.path());
      int number = 0;
      for (std::string line; std::getline(in, line);) {
        ++number;
        const std::size_t comment = line.find("//");
        const std::string code = comment == std::string::npos ? line : line.substr(0, comment);
        if (OpensAFile(code, relative))
          ADD_FAILURE() << relative << ":" << number << " opens a file past the file layer: " << line;
      }
    }
  }
  EXPECT_GT(files, 100) << "the sources were not found below " << root;
}

}  // namespace
