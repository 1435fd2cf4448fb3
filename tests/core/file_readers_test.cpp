// Every file the program reads or writes is opened through the file layer
// (plat::OpenPlainFileForReading and the readers built on it, the writers of
// platform/file_replacement.h and the output channels), which reads only a
// plain file and refuses a pipe, a device or a folder before it reads, and
// writes every file under a temporary name renamed over the old one.
// Outside the file layer's own files no source of the program opens a file,
// by any call of the system, the C and C++ libraries or Qt. One writer opens
// its output by name where the layer cannot hand it a file: Qt's printer
// writes a PDF file into the temporary file the layer made for it
// (platform/printer.cpp, plat::NamedTemporaryFile).
//
// Two tests look for it: one reads the sources (with the line of each call),
// one reads what the compiled program calls (every symbol that each object
// file of the program's libraries takes from elsewhere), so that a call
// through a macro, an alias or an inline function of a header is seen too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders of the program's sources.
const char* const kProgramFolders[] = {"app",       "core",    "pagekit", "processing", "import", "fit",
                                       "fiterrors", "shell",   "display", "dialogs",    "report", "platform"};

// The file layer's own files, which open what the program reads and writes.
bool InTheFileLayer(const std::string& relative) {
  static const std::regex layer(
      R"(platform/(file_[a-z_]+|whole_file_reading|line_reader|temporary_files|staged_file|folder_entries|disk_space|held_folders|shared_folders)\.(cpp|h))");
  return std::regex_match(relative, layer);
}

// A source with its comments and the insides of its string and character
// literals blanked out (line ends kept, so that lines keep their numbers).
std::string CodeOnly(const std::string& text) {
  std::string code = text;
  std::size_t i = 0;
  auto blank = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to && k < code.size(); ++k)
      if (code[k] != '\n') code[k] = ' ';
  };
  while (i < code.size()) {
    const char c = code[i];
    if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
      const std::size_t end = code.find('\n', i);
      blank(i, end == std::string::npos ? code.size() : end);
      i = end == std::string::npos ? code.size() : end;
    } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
      const std::size_t end = code.find("*/", i + 2);
      const std::size_t stop = end == std::string::npos ? code.size() : end + 2;
      blank(i, stop);
      i = stop;
    } else if (c == 'R' && i + 1 < code.size() && code[i + 1] == '"' &&
               (i == 0 || !(std::isalnum(static_cast<unsigned char>(code[i - 1])) || code[i - 1] == '_'))) {
      const std::size_t open = code.find('(', i + 2);
      if (open == std::string::npos) break;
      const std::string close = ")" + code.substr(i + 2, open - i - 2) + "\"";
      const std::size_t end = code.find(close, open);
      const std::size_t stop = end == std::string::npos ? code.size() : end + close.size();
      blank(i + 2, stop - 1);
      i = stop;
    } else if (c == '"' ||
               (c == '\'' && (i == 0 || !std::isalnum(static_cast<unsigned char>(code[i - 1]))))) {
      // A quote after a digit separates digits (1'000) and opens nothing.
      std::size_t k = i + 1;
      while (k < code.size() && code[k] != c && code[k] != '\n') k += code[k] == '\\' ? 2 : 1;
      blank(i + 1, k);
      i = k + 1;
    } else {
      ++i;
    }
  }
  return code;
}

// The ways of opening a file by name that a source can write.
// - Functions of the system and the C and C++ libraries, called or taken by
//   address (a member of the same name, `x.open()`, is another function).
// - Classes that open files: any use.
// - Members that give a Qt object a file to open, and Qt's pictures made
//   from a name (a load or save of one by name is seen in the compiled
//   program, whose calls name the type of their arguments).
const std::regex& OpeningCalls() {
  static const std::regex calls(
      R"((^|[^.>\w])(::\s*|std\s*::\s*)?)"
      R"((open|open64|openat|openat64|openat2|creat|creat64|fopen|fopen64|freopen|freopen64|fdopen|popen|)"
      R"(opendir|fdopendir|tmpfile|tmpfile64|mkstemp|mkstemp64|mkostemp|mkostemp64|mkstemps|mkostemps|)"
      R"(shm_open|dlopen|dlmopen|open_by_handle_at|name_to_handle_at|copy_file)\s*\()"
      R"(|&\s*(::\s*)?(open|openat|fopen|creat)\b)"
      R"(|\b(SYS_open|SYS_openat|SYS_openat2|SYS_creat|__NR_open|__NR_openat|__NR_openat2|__NR_creat)\b)"
      R"(|\b(QFile|QFileDevice|QSaveFile|QTemporaryFile|QLockFile|QSettings|QImageReader|QImageWriter|QPdfWriter|)"
      R"(QPictureIO|QMovie|QTextDocumentWriter|QLibrary|QPluginLoader|QTranslator|)"
      R"((basic_)?[iow]?w?fstream|(basic_)?w?filebuf)\b)"
      R"(|\b(setFileName|setOutputFileName|addApplicationFont|addFile)\s*\()"
      R"(|\bQ(Image|Pixmap|Bitmap|Icon|Picture|SvgRenderer)\s*(\w+\s*)?[({]\s*(QString|QStringLiteral|QLatin1String|u?"))");
  return calls;
}

// Whether `text` holds a word that a way of opening a file begins with or
// holds: the regular expressions only for those (they are slow).
bool MayOpenAFile(const std::string& text) {
  for (const char* word : {"open", "creat", "tmpfile", "mkstemp", "mkostemp", "copy", "SYS_", "__NR_", "syscall",
                           "name_to_handle_at", "fstream", "filebuf", "QFile", "QSaveFile", "QTemporaryFile",
                           "QLockFile", "QSettings", "QImage", "QPdfWriter", "QPicture", "QMovie",
                           "QTextDocumentWriter", "QLibrary", "QPluginLoader", "QTranslator", "QPixmap", "QBitmap",
                           "QIcon", "QSvgRenderer", "FileName", "addApplicationFont", "addFile"})
    if (text.find(word) != std::string::npos) return true;
  return false;
}

// Where Qt's printer is given the temporary file the layer made for it.
bool TheNamedPrinterOutput(const std::string& relative, const std::string& line) {
  return relative == "platform/printer.cpp" && line.find("setOutputFileName(") != std::string::npos;
}

// Each line of `relative`'s code that opens a file.
std::vector<std::string> OpeningLines(const std::string& relative, const std::string& text) {
  std::vector<std::string> found;
  std::istringstream lines(CodeOnly(text)), original(text);
  int number = 0;
  for (std::string line, shown; std::getline(lines, line) && std::getline(original, shown);) {
    ++number;
    if (!MayOpenAFile(line) || !std::regex_search(line, OpeningCalls())) continue;
    if (TheNamedPrinterOutput(relative, line)) continue;
    found.push_back(relative + ":" + std::to_string(number) + ": " + shown);
  }
  return found;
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
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      for (const std::string& line : OpeningLines(relative, text.str()))
        ADD_FAILURE() << line << "\n  opens a file past the file layer";
    }
  }
  EXPECT_GT(files, 100) << "the sources were not found below " << root;
}

// The scan sees each way of opening a file, also where it is written as a
// source that breaks the rule would write it, and not the same words in a
// comment or a text, nor a member of the same name.
TEST(FileReaders, TheScanSeesEveryWayOfOpeningAFile) {
  const struct {
    const char* code;
    bool opens;
  } cases[] = {
      {"  const int fd = ::open(path, O_RDONLY);", true},
      {"  int fd = openat(dir, name, O_RDONLY | O_CLOEXEC);", true},
      {"  int fd = ::open64(path, O_WRONLY);", true},
      {"  int fd = creat(path, 0644);", true},
      {"  std::FILE* f = std::fopen(name.c_str(), \"rb\");", true},
      {"  FILE* f = fdopen(fd, \"wb\");", true},
      {"  DIR* d = opendir(\".\");", true},
      {"  long fd = syscall(SYS_openat, AT_FDCWD, name, 0);", true},
      {"  auto opener = &::open;", true},
      {"  std::ifstream in(path);", true},
      {"  std::ofstream out;", true},
      {"  std::basic_filebuf<char> buffer;", true},
      {"  std::filesystem::copy_file(from, to);", true},
      {"  QFile file(name);", true},
      {"  auto t = std::make_unique<QTemporaryFile>(pattern);", true},
      {"  QSaveFile out(name);", true},
      {"  QSettings settings(name, QSettings::IniFormat);", true},
      {"  QImageReader reader(candidate);", true},
      {"  QSvgRenderer renderer(QString::fromUtf8(name));", true},
      {"  QPixmap pixmap(QStringLiteral(\"a.png\"));", true},
      {"  QImage picture(\"logo.png\");", true},
      {"  writer.setFileName(name);", true},
      {"  printer.setOutputFileName(name);", true},
      {"  QFontDatabase::addApplicationFont(name);", true},
      {"  temporary->open();", false},
      {"  if (page.open) return;", false},
      {"  const bool reopened = Reopen(window);", false},
      {"  painter.save();", false},
      {"  kind.load(w);", false},
      {"  QImage image(width, height, QImage::Format_RGB32);", false},
      {"  QSvgRenderer renderer(data);", false},
      {"  // the file is opened with ::open(path)", false},
      {"  /* std::ifstream in(path); */", false},
      {"  Say(\"could not fopen(the file)\");", false},
      {"  const int n = 1'000; ShowOpenDialog(spec);", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!OpeningLines("core/example.cpp", c.code).empty(), c.opens) << c.code;
}

// The objects of the program's libraries, with the symbols each takes from
// elsewhere ("nm -u"), names as written in C++.
std::vector<std::string> ObjectsTakingSymbols() {
  std::vector<std::string> lines;
  std::string libraries = SORVAN_PROGRAM_LIBRARIES;
  std::string command = "nm -A -u -C";
  for (std::size_t start = 0; start <= libraries.size();) {
    const std::size_t end = std::min(libraries.find('|', start), libraries.size());
    if (end > start) command += " '" + libraries.substr(start, end - start) + "'";
    start = end + 1;
  }
  command += " 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return lines;
  std::string line;
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    lines.push_back(line);
    line.clear();
  }
  ::pclose(pipe);
  return lines;
}

// A symbol by which a file is opened: the calls of the system and the C
// library that open a file, the C++ file streams, the Qt classes that open
// files and the Qt calls that open a file by name.
bool OpensAFileBy(const std::string& symbol) {
  static const std::regex opening(
      R"(^(open|open64|openat|openat64|__open_2|__open64_2|__openat_2|__openat64_2|creat|creat64|fopen|fopen64|)"
      R"(freopen|freopen64|fdopen|popen|opendir|fdopendir|tmpfile|tmpfile64|mkstemp|mkstemp64|mkostemp|)"
      R"(mkostemp64|mkstemps|mkostemps|shm_open|dlopen|dlmopen|syscall|open_by_handle_at|name_to_handle_at)(@.*)?$)"
      R"(|^std::(__cxx11::)?basic_(i|o)?fstream<|^std::basic_filebuf<|^std::filesystem::(__cxx11::)?copy(_file)?\()"
      R"(|^(QFile|QFileDevice|QSaveFile|QTemporaryFile|QLockFile|QSettings|QImageReader|QImageWriter|QPdfWriter|)"
      R"(QPictureIO|QMovie|QTextDocumentWriter|QLibrary|QPluginLoader|QTranslator)::)"
      R"(|^QPrinter::setOutputFileName\(|^QFontDatabase::addApplicationFont\()"
      R"(|^Q(Image|Pixmap|Bitmap|Icon|Picture|SvgRenderer)::(Q\w+|load|save|addFile)\(QString const&)");
  return MayOpenAFile(symbol) && std::regex_search(symbol, opening);
}

// The symbols of each way, as the compiled program names them.
TEST(FileReaders, TheSymbolsOfEveryWayOfOpeningAFileAreSeen) {
  const struct {
    const char* symbol;
    bool opens;
  } cases[] = {
      {"open", true},
      {"openat", true},
      {"open64@GLIBC_2.2.5", true},
      {"__open_2", true},
      {"creat", true},
      {"fopen", true},
      {"fdopen", true},
      {"fdopendir", true},
      {"syscall", true},
      {"std::basic_ifstream<char, std::char_traits<char> >::basic_ifstream(char const*, std::_Ios_Openmode)", true},
      {"std::basic_filebuf<char, std::char_traits<char> >::open(char const*, std::_Ios_Openmode)", true},
      {"std::filesystem::copy_file(std::filesystem::__cxx11::path const&, std::filesystem::__cxx11::path const&)",
       true},
      {"QFile::open(QFlags<QIODeviceBase::OpenModeFlag>)", true},
      {"QTemporaryFile::QTemporaryFile(QString const&)", true},
      {"QImageReader::QImageReader(QString const&, QByteArray const&)", true},
      {"QSvgRenderer::QSvgRenderer(QString const&, QObject*)", true},
      {"QImage::load(QString const&, char const*)", true},
      {"QPixmap::save(QString const&, char const*, int) const", true},
      {"QIcon::QIcon(QString const&)", true},
      {"QPrinter::setOutputFileName(QString const&)", true},
      {"QFontDatabase::addApplicationFont(QString const&)", true},
      {"close", false},
      {"QSvgRenderer::QSvgRenderer(QByteArray const&, QObject*)", false},
      {"QImage::fromData(QByteArrayView, char const*)", false},
      {"QIcon::QIcon(QPixmap const&)", false},
      {"QFileInfo::isFile() const", false},
      {"QFileDialog::selectedFiles() const", false},
      {"plat::OpenPlainFileForReading(std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > const&)",
       false},
      {"sorvan::OpenWindowFile(int)", false},
  };
  for (const auto& c : cases) EXPECT_EQ(OpensAFileBy(c.symbol), c.opens) << c.symbol;
}

TEST(FileReaders, NoObjectOfTheProgramOpensAFilePastTheFileLayer) {
  static const std::regex layerObject(
      R"(libsorvan_platform\.a:(file_[a-z_]+|whole_file_reading|line_reader|temporary_files|staged_file|folder_entries|disk_space|shared_folders)\.cpp\.o$)");
  const std::vector<std::string> lines = ObjectsTakingSymbols();
  std::set<std::string> objects;
  for (const std::string& line : lines) {
    // "<library>:<object>:                 U <symbol>"
    const std::size_t mark = line.find(" U ");
    if (mark == std::string::npos) continue;
    std::string object = line.substr(0, line.find_last_not_of(' ', mark) + 1);
    if (!object.empty() && object.back() == ':') object.pop_back();
    object = fs::path(object.substr(0, object.rfind(':'))).filename().string() + object.substr(object.rfind(':'));
    objects.insert(object);
    const std::string symbol = line.substr(mark + 3);
    if (!OpensAFileBy(symbol) || std::regex_search(object, layerObject)) continue;
    if (object == "libsorvan_platform.a:printer.cpp.o" && symbol.rfind("QPrinter::setOutputFileName(", 0) == 0)
      continue;  // Qt's printer writes into the temporary file the layer made
    ADD_FAILURE() << object << " opens a file past the file layer by " << symbol;
  }
  EXPECT_GT(objects.size(), 100u) << "nm read no objects of " << SORVAN_PROGRAM_LIBRARIES;
}

}  // namespace
