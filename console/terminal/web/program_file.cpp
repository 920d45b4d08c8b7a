// The current directory holds the chain's program files, and nothing else.
#include "console/terminal/program_file.h"

#include "console/terminal/web/chain.h"

namespace console::terminal {

std::string current_directory() {
  return std::string(web::kProgramDirectory);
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
  return web::program_at(host_path) != nullptr ? core::Error::kNone : core::Error::kFileNotFound;
}

ExecFailure exec_program(const std::string& host_path, const std::vector<std::string>& args) {
  throw web::ProgramStarted{host_path, args};
}

}  // namespace console::terminal
