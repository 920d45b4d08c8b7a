// Forming the fully qualified path of a program file from a program name.
#pragma once

#include <cstdint>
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

// What the drive letters of program paths stand for on the host.
enum class Drives : std::uint8_t {
  // Drive C is the host's whole file system and the only drive (a POSIX system, the page).
  kOnlyC,
  // Each letter is the host's own drive of that letter, which the host path keeps
  // ("D:/PROG/D5.EXE"): Windows.
  kReal,
};

// The drive a program name names ("a:X" names A), or `current` where it names none.
char named_drive(std::string_view name, char current);

// host_cwd is the current directory of the drive the name names (the current drive where
// it names none), as the host reports it but without its drive ("/PROG", "/"); an empty
// text means it could not be read: with real drives, that the drive is not there or not
// ready. `current` is the current drive.
ProgramPath make_program_path(std::string_view name, std::string_view host_cwd,
                              Drives drives = Drives::kOnlyC, char current = 'C');

}  // namespace console::core
