// The sizes of the program files and of frame_writer, as stat reports them.
#include "bench/file_sizes.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "bench/launches.h"

namespace bench {

// The result keeps the order of the list, with frame_writer last. The first file that cannot be
// read ends the whole measure with an exception.
std::vector<FileSize> measure_file_sizes(const Options& options) {
  std::vector<std::string> files;
  for (const char* name : {"DAZIDO.EXE", "D5.EXE", "D6.EXE", "D7.EXE", "D8.EXE"}) {
    files.push_back(program_path(options, name));
  }
  files.push_back(options.frame_writer);
  std::vector<FileSize> sizes;
  for (const std::string& file : files) {
    // The word struct is needed because the function stat hides the type of the same name.
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) {
      throw std::runtime_error("cannot stat " + file + ": " + std::strerror(errno));
    }
    sizes.push_back(
        {std::filesystem::path(file).filename().string(), static_cast<long long>(info.st_size)});
  }
  return sizes;
}

}  // namespace bench
