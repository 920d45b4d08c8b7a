// Program files through the file system, and execv.
#include "console/terminal/program_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace console::terminal {

namespace {
constexpr std::size_t kHeaderBytes = 28;

class FileCloser {
 public:
  explicit FileCloser(int fd) : fd_(fd) {}
  ~FileCloser() { ::close(fd_); }
  // A copy would close the same descriptor a second time.
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

 private:
  int fd_;
};
}  // namespace

// Doubles the buffer (256, 512, 1024 bytes) while getcwd reports ERANGE; any other failure gives
// an empty string.
std::string current_directory() {
  std::vector<char> buffer(256);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.data();
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
}

// Drive C is the host's whole file system, and the only drive.
core::Drives drives() {
  return core::Drives::kOnlyC;
}

char current_drive() {
  return 'C';
}

std::string drive_directory(char drive) {
  return drive == 'C' ? current_directory() : std::string();
}

core::Error check_program_file(const std::string& host_path) {
  int fd;
  do {
    // Close-on-exec: the descriptor must not reach the next program if a signal or
    // the hand-over comes before it is closed.
    fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == EACCES || errno == EPERM) return core::Error::kPathFileAccess;
    if (errno == EMFILE || errno == ENFILE) return core::Error::kTooManyFiles;
    return core::Error::kFileNotFound;
  }
  // Made only once the open has succeeded, so it always holds a real descriptor; every return
  // below closes it.
  FileCloser closer(fd);
  char header[kHeaderBytes];
  std::size_t got = 0;
  // One read may bring less than asked: after 20 bytes the next asks for the remaining 8. A file
  // that ends before 28 bytes counts as not found.
  while (got < kHeaderBytes) {
    ssize_t n = ::read(fd, header + got, kHeaderBytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return core::Error::kFileNotFound;  // a directory fails here too
    got += static_cast<std::size_t>(n);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) return core::Error::kFileNotFound;
  return core::Error::kNone;
}

// Returns only on failure, since a successful execv replaces the process. `args` is the whole
// argument vector, with the program's name as its first entry by convention.
ExecFailure exec_program(const std::string& host_path, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers borrow the strings in `args`, which stay alive through the call; execv does not
  // write to them, so the cast is only for its signature.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(host_path.c_str(), argv.data());
  if (errno == ENOMEM) return ExecFailure::kOutOfMemory;
  if (errno == E2BIG) return ExecFailure::kTooBig;
  // Every other cause ends here too, a missing file or a refused permission included.
  return ExecFailure::kBadFormat;
}

}  // namespace console::terminal
