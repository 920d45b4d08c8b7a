// Shared pieces of the end-to-end tests: scratch folders and the built programs.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace e2e {

namespace fs = std::filesystem;

inline std::string program(const std::string& file) {
  return std::string(DAZIDO_BIN_DIR) + "/" + file;
}
inline std::string probe() {
  return CONSOLE_PROBE;
}

// A folder of its own for one test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    char pattern[] = "/tmp/dazido-e2e-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const fs::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

  void write(const std::string& name, const std::string& bytes, bool executable = false) const {
    {
      std::ofstream f(path_ / name, std::ios::binary);
      f << bytes;
    }
    ::chmod(file(name).c_str(), executable ? 0755 : 0644);
  }
  // Places a built program in the folder under its own name, as an installation would.
  void link_program(const std::string& exe) const { fs::create_symlink(program(exe), path_ / exe); }
  std::string read(const std::string& name) const {
    std::ifstream f(path_ / name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

 private:
  fs::path path_;
};

}  // namespace e2e
