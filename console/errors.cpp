// The fixed error texts and the report lines built from them.
#include "console/errors.h"

#include <array>
#include <cstdio>
#include <utility>

namespace console {

namespace {
// The size is written out: a row added without raising 16 does not compile, while a 16 raised too
// far leaves zero-filled rows, and code 0 would then find an empty text.
constexpr std::array<std::pair<int, std::string_view>, 16> kTexts{{
    {6, "Overflow"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {24, "Device timeout"},
    {25, "Device fault"},
    {27, "Out of paper"},
    {53, "File not found"},
    {57, "Device I/O error"},
    {62, "Input past end of file"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {75, "Path/File access error"},
}};
}  // namespace

// The view points at a string literal, so it stays valid for the whole run; a code not in the
// table gets the fallback text, never an empty one.
std::string_view error_text(int code) {
  for (const auto& [number, text] : kTexts) {
    if (number == code) return text;
  }
  return "Unprintable error";
}

std::string error_report(int code, std::string_view module_name, CallPlace place) {
  // Exactly full: four hex digits, the colon, four more and the closing zero, so 0x1A2 and 0x3F
  // give "01A2:003F".
  char address[10];
  std::snprintf(address, sizeof address, "%04X:%04X", place.segment, place.offset);
  std::string report = "\r\n";
  report += error_text(code);
  report += " in module ";
  report += module_name;
  report += " at address ";
  report += address;
  report += "\r\n";
  return report;
}

// The code is text, not a number looked up in kTexts, so the caller supplies both lines in full.
std::string loader_message(std::string_view code, std::string_view description) {
  std::string message = "\r\nrun-time error ";
  message += code;
  message += "\r\n";
  message += description;
  message += "\r\n";
  return message;
}

}  // namespace console
