// Forming the fully qualified path of a program file from a program name.
#pragma once

#include <string>
#include <string_view>

#include "console/core/errors.h"

namespace console::core {

struct ProgramPath {
  Error error = Error::kNone;  // or kBadFileName, or kDeviceUnavailable
  bool wildcard = false;       // the name held "*" or "?": not a file that can be opened
  std::string dos_path;        // "C:\PROG\D5.EXE"
  std::string host_path;       // "/PROG/D5.EXE": backslashes as slashes, drive dropped
};

// host_cwd is the current directory as the host reports it ("/PROG", "/"); an
// empty text means it could not be read. Drive C stands for the host file system
// and is the only drive.
ProgramPath make_program_path(std::string_view name, std::string_view host_cwd);

}  // namespace console::core
