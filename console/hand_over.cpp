// run_program: check the named file while the running program is still whole, then
// put the terminal back and replace the process image with execv.
#include "console/hand_over.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "console/console_state.h"
#include "console/errors.h"
#include "console/program_path.h"
#include "console/signals.h"
#include "console/tty.h"

namespace console {

namespace {
constexpr std::size_t kHeaderBytes = 28;

std::string current_directory() {
  std::vector<char> buffer(256);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.data();
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
}

class FileCloser {
 public:
  explicit FileCloser(int fd) : fd_(fd) {}
  ~FileCloser() { ::close(fd_); }
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

 private:
  int fd_;
};
}  // namespace

int check_program_file(const std::string& host_path) {
  int fd;
  do {
    fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == EACCES || errno == EPERM) return static_cast<int>(Error::kPathFileAccess);
    if (errno == EMFILE || errno == ENFILE) return static_cast<int>(Error::kTooManyFiles);
    return static_cast<int>(Error::kFileNotFound);
  }
  FileCloser closer(fd);
  char header[kHeaderBytes];
  std::size_t got = 0;
  while (got < kHeaderBytes) {
    ssize_t n = ::read(fd, header + got, kHeaderBytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return static_cast<int>(Error::kFileNotFound);  // a directory fails here too
    got += static_cast<std::size_t>(n);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) return static_cast<int>(Error::kFileNotFound);
  return 0;
}

void run_program(std::string_view name, std::uint16_t call_offset) {
  ConsoleState& s = state();
  ProgramPath path = make_program_path(name, current_directory());
  if (path.error != 0) report_error(path.error, call_offset);
  if (path.wildcard) report_error(static_cast<int>(Error::kBadFileName), call_offset);
  if (int error = check_program_file(path.host_path); error != 0) report_error(error, call_offset);

  // From here on there is no way back to the running program.
  s.out.end_line();
  shut_down_console();
  signals::restore_found();
  std::vector<char*> args;
  args.push_back(path.host_path.data());
  for (int i = 1; i < s.argc; ++i) args.push_back(s.argv[i]);
  args.push_back(nullptr);
  ::execv(path.host_path.c_str(), args.data());

  int failure = errno;
  if (failure == ENOMEM) ::_exit(8);
  if (failure == E2BIG) {
    tty::write_all(STDOUT_FILENO, loader_message("R6007", "- bad environment on exec"));
  } else {
    tty::write_all(STDOUT_FILENO, loader_message("R6006", "- bad format on exec"));
  }
  ::_exit(255);
}

}  // namespace console
