// Paths in program form ("\a\b.txt") and as this system and the user name
// them, where a path lies, and the folder of the program's windows.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/file_internal.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace plat {

std::string ShownPath(const std::string& programPath) {
  std::string s = programPath;
  for (char& ch : s)
    if (ch == '\\') ch = '/';
  // Collapse doubled separators that joining "folder\" with "\name" gives.
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    if (ch == '/' && !out.empty() && out.back() == '/') continue;
    out += ch;
  }
  return out;
}

std::string NativePath(const std::string& programPath) { return ShownPath(programPath); }

std::string ProgramPath(const std::string& nativePath) {
  std::string s = nativePath;
  for (char& ch : s)
    if (ch == '/') ch = '\\';
  return s;
}

bool LiesDirectlyInFolder(const std::string& path, const std::string& folder) {
  std::error_code ec;
  const fs::path entry = fs::weakly_canonical(detail::Native(path), ec);
  if (ec) return false;
  const fs::path root = fs::weakly_canonical(detail::Native(folder), ec);
  if (ec || !entry.has_filename()) return false;
  return entry.parent_path() == root && entry.filename() != "." && entry.filename() != "..";
}

std::string WindowsDirectory() {
  if (const char* env = std::getenv("SORVAN_WINDOWS_DIR"); env && *env) return ProgramPath(env);
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::string(home) + "/.local/share";
  else
    base = "/tmp";
  return ProgramPath(base + "/sorvan/windows");
}

}  // namespace plat
