// Forming a program's DOS path, and the host path it stands for.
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
  explicit PathText(bool keep_drive) : keep_drive_(keep_drive) {}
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
  std::string host() const { return keep_drive_ ? host_ : host_.substr(2); }

 private:
  bool keep_drive_;
  std::string dos_;
  std::string host_;
};

ProgramPath failure(Error error) {
  ProgramPath result;
  result.error = error;
  return result;
}

// The path formed one step at a time. Each step returns false when the name is no file
// name (a refused character, a misplaced dot, ".." above the root, a path too long).
class PathForming {
 public:
  PathForming(char drive, bool keep_drive) : path_(keep_drive), drive_(drive) {}

  // The drive, then the root: the name is a full path.
  bool begin_at_root(char separator) {
    path_.put(drive_, drive_);
    path_.put(':', ':');
    return path_.put(separator, '/') && begin_component();
  }

  // The drive, then the host's current directory, taken as it is: only its "/" become
  // separators, and its components can be climbed out of with "..".
  bool begin_in(std::string_view host_cwd) {
    path_.put(drive_, drive_);
    path_.put(':', ':');
    if (!path_.put('\\', '/')) return false;
    std::size_t i = 0;
    while (i < host_cwd.size()) {
      if (host_cwd[i] == '/') {
        ++i;
        continue;
      }
      starts_.push_back(path_.size());
      for (; i < host_cwd.size() && host_cwd[i] != '/'; ++i) {
        if (!path_.put(host_cwd[i], host_cwd[i])) return false;
      }
      if (!path_.put('\\', '/')) return false;
    }
    return begin_component();
  }

  // One character of the name's own part.
  bool take(char raw) {
    if (refused(raw)) return false;
    const char c = ascii_upper(raw);
    return is_separator(c) ? end_component(c) : take_name_char(c);
  }

  // After the name's last character: its last component finished, and the default
  // extension added when that component has none.
  bool finish() {
    if (!drop_dots()) return false;
    if (path_.since(component_).find('.') != std::string_view::npos) return true;
    if (path_.size() > kMaxBeforeExtension) return false;
    for (const char c : kDefaultExtension) path_.put(c);
    return true;
  }

  ProgramPath result() const {
    ProgramPath result;
    result.wildcard = wildcard_;
    result.dos_path = path_.dos();
    result.host_path = path_.host();
    return result;
  }

 private:
  bool begin_component() {
    component_ = path_.size();
    has_dot_ = false;
    return true;
  }

  // A separator: "." and ".." are resolved, any other component stays.
  bool end_component(char separator) {
    const std::string_view text = path_.since(component_);
    if (text == "." || text == "..") return drop_dots() && begin_component();
    starts_.push_back(component_);
    return path_.put(separator) && begin_component();
  }

  // A character of a component: at most one dot, and after eight characters of name
  // a dot comes in by itself.
  bool take_name_char(char c) {
    const std::string_view text = path_.since(component_);
    if (text == "..") return false;  // "..." or "..x"
    if (c == '.') {
      if (has_dot_ && text != ".") return false;
      has_dot_ = true;
    } else {
      if (c == '*' || c == '?') wildcard_ = true;
      if (!has_dot_ && text.size() == kBaseNameLength) {
        if (!path_.put('.')) return false;
        has_dot_ = true;
      }
    }
    return path_.put(c);
  }

  // Drops a finished "." or ".." component; false when ".." climbs above the root.
  bool drop_dots() {
    const std::string_view text = path_.since(component_);
    if (text == "..") {
      if (starts_.empty()) return false;
      path_.cut(starts_.back());
      starts_.pop_back();
    } else if (text == ".") {
      path_.cut(component_);
    } else {
      return true;
    }
    component_ = path_.size();
    return true;
  }

  PathText path_;
  char drive_;
  std::vector<std::size_t> starts_;  // where each directory component starts, for ".."
  std::size_t component_ = 0;        // where the component being formed starts
  bool has_dot_ = false;
  bool wildcard_ = false;
};

// The drive a name names ("a:X" names A), or `current` when it names none; the name is
// left with what follows the drive.
char take_drive(std::string_view& name, char current) {
  if (name.size() < 2 || name[1] != ':') return current;
  const char drive = ascii_upper(name[0]);
  name.remove_prefix(2);
  return drive;
}

}  // namespace

char named_drive(std::string_view name, char current) {
  return take_drive(name, current);
}

ProgramPath make_program_path(std::string_view name, std::string_view host_cwd, Drives drives,
                              char current) {
  std::string_view rest = name;
  const bool real = drives == Drives::kReal;
  const char drive = take_drive(rest, real ? current : kOnlyDrive);
  if (!real && drive != kOnlyDrive) return failure(Error::kDeviceUnavailable);
  // A real drive that is not there, or not ready, is no place for a file.
  if (real && host_cwd.empty()) return failure(Error::kDeviceUnavailable);

  PathForming path(drive, real);
  if (!rest.empty() && is_separator(rest.front())) {
    path.begin_at_root(rest.front());
    rest.remove_prefix(1);
  } else if (host_cwd.empty()) {
    return failure(Error::kDeviceUnavailable);
  } else if (!path.begin_in(host_cwd)) {
    return failure(Error::kBadFileName);
  }
  for (const char c : rest) {
    if (!path.take(c)) return failure(Error::kBadFileName);
  }
  if (!path.finish()) return failure(Error::kBadFileName);
  return path.result();
}

}  // namespace console::core
