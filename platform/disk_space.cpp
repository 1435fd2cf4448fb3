// The free room on the drive that holds a path, and the test hook that
// answers in its place.
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/file_internal.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace plat {

namespace {

double g_freeSpaceOverride = -1;

}  // namespace

double FreeDiskSpace(const std::string& path) {
  if (g_freeSpaceOverride >= 0) return g_freeSpaceOverride;
  fs::path p = detail::Native(path);
  std::error_code ec;
  while (!p.empty() && !fs::exists(p, ec)) p = p.parent_path();
  if (p.empty()) p = fs::current_path(ec);
  auto info = fs::space(p, ec);
  return ec ? 0 : double(info.available);
}

void SetFreeDiskSpaceOverride(double bytes) { g_freeSpaceOverride = bytes; }

}  // namespace plat
