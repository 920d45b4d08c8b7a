// The fixed error texts and the lines built from them.
#include "console/core/errors.h"

#include <gtest/gtest.h>

namespace {

// Codes are cast to Error from plain int, so numbers with no text of their own, negative ones too,
// can be passed in and must still give a printable answer.
TEST(ErrorText, EveryCodeAndTheUnprintableRest) {
  struct Case {
    int code;
    const char* text;
  };
  // The last four rows probe the fallback: 0 and -1 lie below the listed codes, 5 just under the
  // lowest and 255 above the highest.
  const Case cases[] = {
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
      {0, "Unprintable error"},
      {5, "Unprintable error"},
      {255, "Unprintable error"},
      {-1, "Unprintable error"},
  };
  // The code is printed on failure because the fallback rows share one text, which would not tell
  // them apart.
  for (const Case& c : cases)
    EXPECT_EQ(console::core::error_text(static_cast<console::core::Error>(c.code)), c.text)
        << c.code;
}

TEST(ErrorReport, ModuleNameKeepsItsBlanksAndTheAddressIsUpperCaseHex) {
  // The name is eight characters, blanks included, and one more blank precedes "at", so three
  // follow DAZIDO.
  EXPECT_EQ(console::core::error_report(static_cast<console::core::Error>(53), "DAZIDO  ",
                                        {0x0F5A, 0x01BD}),
            "\r\nFile not found in module DAZIDO   at address 0F5A:01BD\r\n");
  EXPECT_EQ(console::core::error_report(static_cast<console::core::Error>(53), "D5      ",
                                        {0x0F5A, 0x12E1}),
            "\r\nFile not found in module D5       at address 0F5A:12E1\r\n");
  // 99 has no text of its own, and 0x00AB must print as 00AB, padded to four digits.
  EXPECT_EQ(console::core::error_report(static_cast<console::core::Error>(99), "D7      ",
                                        {0x00AB, 0x0957}),
            "\r\nUnprintable error in module D7       at address 00AB:0957\r\n");
}

TEST(LoaderMessage, TwoLinesAfterALineEnd) {
  EXPECT_EQ(console::core::loader_message("R6006", "- bad format on exec"),
            "\r\nrun-time error R6006\r\n- bad format on exec\r\n");
}

}  // namespace
