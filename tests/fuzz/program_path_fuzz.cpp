// Fuzz target: make_program_path on arbitrary program names and host directories.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/core/program_path.h"

namespace {

constexpr int kBadFileName = 64;
constexpr int kDeviceUnavailable = 68;

void require(bool ok) {
  if (!ok) __builtin_trap();
}

char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

// The components of a text split at every character `is_split` accepts; empty ones too.
template <typename Split>
std::vector<std::string_view> components(std::string_view text, Split is_split) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || is_split(text[i])) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

bool is_dots(std::string_view part) {
  return part == "." || part == "..";
}

void check(std::string_view name, std::string_view host_cwd) {
  const console::core::ProgramPath path = console::core::make_program_path(name, host_cwd);
  const int error = static_cast<int>(path.error);
  require(error == 0 || error == kBadFileName || error == kDeviceUnavailable);
  if (error != 0) return;
  // The name's own part, after its drive.
  const std::string_view own = name.size() >= 2 && name[1] == ':' ? name.substr(2) : name;
  const bool from_root = own.starts_with('\\') || own.starts_with('/');

  // Drive C is the only drive: a name on any other drive is never accepted.
  if (name.size() >= 2 && name[1] == ':') require(ascii_upper(name[0]) == 'C');
  require(path.dos_path.starts_with("C:"));
  // Without a current directory only a name from the root can be qualified.
  if (host_cwd.empty()) require(from_root);
  // The host path is the DOS path with the drive dropped and backslashes as slashes; a
  // backslash that was part of a host directory name may stay one.
  require(path.host_path.size() + 2 == path.dos_path.size());
  for (std::size_t i = 0; i < path.host_path.size(); ++i) {
    const char dos = path.dos_path[i + 2];
    const char host = path.host_path[i];
    require(host == dos || (dos == '\\' && host == '/'));
  }
  // A fully qualified path starts at the root of the host file system.
  require(path.host_path.starts_with('/'));

  // "." and ".." are resolved wherever they stand, last component included: only a host
  // directory's own names (taken as they are) can bring one into the formed path.
  const std::vector<std::string_view> cwd_parts =
      components(host_cwd, [](char c) { return c == '/'; });
  const bool cwd_plain = host_cwd.find('\\') == std::string_view::npos &&
                         std::none_of(cwd_parts.begin(), cwd_parts.end(), is_dots);
  if (cwd_plain) {
    const std::string_view dos_rest = std::string_view(path.dos_path).substr(2);
    for (const std::string_view part : components(dos_rest, is_separator)) {
      require(!is_dots(part));
    }
  }
  // A name that neither starts at the root nor climbs with ".." stays inside the current
  // directory, whose host names are used exactly as given ("\" included).
  const std::vector<std::string_view> own_parts = components(own, is_separator);
  if (!from_root && std::none_of(own_parts.begin(), own_parts.end(),
                                 [](std::string_view part) { return part == ".."; })) {
    std::string prefix = "/";
    for (const std::string_view part : cwd_parts) {
      if (part.empty()) continue;
      prefix += part;
      prefix += '/';
    }
    require(path.host_path.starts_with(prefix));
  }
  // The host path is handed to the system, which ends it at a NUL.
  require(path.host_path.find('\0') == std::string::npos);
  require(path.dos_path.find('\0') == std::string::npos);
  // `wildcard` says whether the name held "*" or "?".
  require(path.wildcard == (name.find_first_of("*?") != std::string_view::npos));
}

}  // namespace

// The first byte chooses how the rest is split. Even: name, NUL, host directory. Odd: the
// next byte is the name's length, so the name may hold NULs. A host directory never holds
// a NUL (the system reports it as a C string), so it ends at the first one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string_view name;
  std::string_view cwd;
  if ((data[0] & 1) == 0) {
    const std::size_t nul = rest.find('\0');
    name = rest.substr(0, nul);
    cwd = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  } else {
    if (rest.empty()) return 0;
    const std::size_t length = std::min<std::size_t>(data[1], rest.size() - 1);
    name = rest.substr(1, length);
    cwd = rest.substr(1 + length);
  }
  cwd = cwd.substr(0, cwd.find('\0'));
  check(name, cwd);
  return 0;
}
