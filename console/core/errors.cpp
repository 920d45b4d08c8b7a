// The fixed error texts and the report lines built from them.
#include "console/core/errors.h"

#include <array>
#include <cstdio>
#include <utility>

namespace console::core {

namespace {
// Turns error codes into fixed texts and builds the messages for a program's ending.
// error_report() takes its text from error_text(), which searches this table, while
// loader_message() uses the code and description its caller passes. Both return the finished
// string and leave writing it to the caller.
constexpr std::array<std::pair<Error, std::string_view>, 16> kTexts{{
    {Error::kOverflow, "Overflow"},
    {Error::kDivisionByZero, "Division by zero"},
    {Error::kTypeMismatch, "Type mismatch"},
    {Error::kDeviceTimeout, "Device timeout"},
    {Error::kDeviceFault, "Device fault"},
    {Error::kOutOfPaper, "Out of paper"},
    {Error::kFileNotFound, "File not found"},
    {Error::kDeviceIoError, "Device I/O error"},
    {Error::kInputPastEnd, "Input past end of file"},
    {Error::kBadFileName, "Bad file name"},
    {Error::kTooManyFiles, "Too many files"},
    {Error::kDeviceUnavailable, "Device unavailable"},
    {Error::kPermissionDenied, "Permission denied"},
    {Error::kDiskNotReady, "Disk not ready"},
    {Error::kDiskMediaError, "Disk-media error"},
    {Error::kPathFileAccess, "Path/File access error"},
}};
}  // namespace

std::string_view error_text(Error code) {
  for (const auto& [number, text] : kTexts) {
    if (number == code) return text;
  }
  // Reached by kNone too, as it has no row in the table.
  return "Unprintable error";
}

std::string error_report(Error code, std::string_view module_name, CallPlace place) {
  // Exactly fits two 16-bit values in four hex digits each, the colon and the terminating null:
  // 0x1A2 and 0x3F give "01A2:003F".
  char address[10];
  std::snprintf(address, sizeof address, "%04X:%04X", place.segment, place.offset);
  std::string report = "\r\n";
  report += error_text(code);
  report += " in module ";
  // Copied as given, with no padding or trimming to 8 characters.
  report += module_name;
  report += " at address ";
  report += address;
  report += "\r\n";
  return report;
}

std::string loader_message(std::string_view code, std::string_view description) {
  std::string message = "\r\nrun-time error ";
  message += code;
  message += "\r\n";
  message += description;
  message += "\r\n";
  return message;
}

}  // namespace console::core
