// Forming a program's DOS path on drive C, and the host path it stands for.
#include "console/core/program_path.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/core/errors.h"

namespace console::core {
namespace {

constexpr char kOnlyDrive = 'C';
constexpr std::size_t kMaxPath = 129;
constexpr std::size_t kMaxBeforeExtension = 124;
constexpr std::string_view kDefaultExtension = ".EXE";
constexpr std::string_view kRefusedChars = "\"+,:;<=>[]|";
constexpr std::size_t kBaseNameLength = 8;

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool refused(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code < 32 || code >= 127 || kRefusedChars.find(c) != std::string_view::npos;
}

// The DOS path and the host path grown side by side, so that host directory names
// keep every character they have (a "\" inside one stays a "\" on the host side).
// Both strings hold the drive; the host side drops it at the end.
class PathText {
 public:
  // False once the path has grown past its limit.
  bool put(char dos_char, char host_char) {
    dos_ += dos_char;
    host_ += host_char;
    return dos_.size() <= kMaxPath;
  }
  bool put(char c) { return put(c, c == '\\' ? '/' : c); }
  void cut(std::size_t length) {
    dos_.resize(length);
    host_.resize(length);
  }
  std::size_t size() const { return dos_.size(); }
  std::string_view since(std::size_t start) const { return std::string_view(dos_).substr(start); }
  const std::string& dos() const { return dos_; }
  std::string host() const { return host_.substr(2); }

 private:
  std::string dos_;
  std::string host_;
};

ProgramPath failure(Error error) {
  ProgramPath result;
  result.error = error;
  return result;
}

}  // namespace

ProgramPath make_program_path(std::string_view name, std::string_view host_cwd) {
  std::string_view rest = name;
  char drive = kOnlyDrive;
  if (name.size() >= 2 && name[1] == ':') {
    drive = ascii_upper(name[0]);
    rest.remove_prefix(2);
  }
  if (drive != kOnlyDrive) return failure(Error::kDeviceUnavailable);

  PathText path;
  path.put(kOnlyDrive, kOnlyDrive);
  path.put(':', ':');
  // Where each directory component above the current one starts, for "..".
  std::vector<std::size_t> starts;

  if (!rest.empty() && is_separator(rest.front())) {
    path.put(rest.front(), '/');
    rest.remove_prefix(1);
  } else {
    if (host_cwd.empty()) return failure(Error::kDeviceUnavailable);
    if (!path.put('\\', '/')) return failure(Error::kBadFileName);
    // The host's directory is taken as it is: only its "/" become separators.
    std::size_t i = 0;
    while (i < host_cwd.size()) {
      if (host_cwd[i] == '/') {
        ++i;
        continue;
      }
      starts.push_back(path.size());
      for (; i < host_cwd.size() && host_cwd[i] != '/'; ++i) {
        if (!path.put(host_cwd[i], host_cwd[i])) return failure(Error::kBadFileName);
      }
      if (!path.put('\\', '/')) return failure(Error::kBadFileName);
    }
  }

  bool wildcard = false;
  std::size_t component = path.size();
  bool has_dot = false;

  // Drops a finished "." or ".." component; false when ".." climbs above the root.
  auto drop_dots = [&]() {
    const std::string_view text = path.since(component);
    if (text == "..") {
      if (starts.empty()) return false;
      path.cut(starts.back());
      starts.pop_back();
    } else if (text == ".") {
      path.cut(component);
    } else {
      return true;
    }
    component = path.size();
    return true;
  };

  for (const char raw : rest) {
    if (refused(raw)) return failure(Error::kBadFileName);
    const char c = ascii_upper(raw);
    const std::string_view text = path.since(component);
    if (is_separator(c)) {
      if (text == "." || text == "..") {
        if (!drop_dots()) return failure(Error::kBadFileName);
      } else {
        starts.push_back(component);
        if (!path.put(c)) return failure(Error::kBadFileName);
        component = path.size();
      }
      has_dot = false;
      continue;
    }
    if (text == "..") return failure(Error::kBadFileName);  // "..." or "..x"
    if (c == '.') {
      if (has_dot && text != ".") return failure(Error::kBadFileName);
      has_dot = true;
    } else {
      if (c == '*' || c == '?') wildcard = true;
      if (!has_dot && text.size() == kBaseNameLength) {
        if (!path.put('.')) return failure(Error::kBadFileName);
        has_dot = true;
      }
    }
    if (!path.put(c)) return failure(Error::kBadFileName);
  }
  if (!drop_dots()) return failure(Error::kBadFileName);

  if (path.since(component).find('.') == std::string_view::npos) {
    if (path.size() > kMaxBeforeExtension) return failure(Error::kBadFileName);
    for (const char c : kDefaultExtension) path.put(c);
  }

  ProgramPath result;
  result.wildcard = wildcard;
  result.dos_path = path.dos();
  result.host_path = path.host();
  return result;
}

}  // namespace console::core
