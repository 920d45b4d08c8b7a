// Error codes, their fixed texts, and the lines an ending writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace console::core {

// The error codes a program of the system can end with; kNone is no error at all. A code
// outside this list is printed as "Unprintable error".
enum class Error : int {
  kNone = 0,
  kOverflow = 6,
  kDivisionByZero = 11,
  kTypeMismatch = 13,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kFileNotFound = 53,
  kDeviceIoError = 57,
  kInputPastEnd = 62,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccess = 75,
};

// The text of an error code, or "Unprintable error" for a code without one.
std::string_view error_text(Error code);

// Where a failing operation was called from: the program's load segment and the
// offset just after the call.
struct CallPlace {
  std::uint16_t segment;
  std::uint16_t offset;
};

// The whole error report as written to standard output: a line end, the text,
// " in module ", the 8-character module name, " at address SSSS:OOOO", a line end.
std::string error_report(Error code, std::string_view module_name, CallPlace place);

// The loader's message when the new program cannot be started after the hand-over
// is under way: a line end, "run-time error Rnnnn" and the description, each ended.
std::string loader_message(std::string_view code, std::string_view description);

}  // namespace console::core
