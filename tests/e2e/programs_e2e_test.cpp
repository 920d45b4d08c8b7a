// The programs themselves, started as a user would start them.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_support.h"
#include "tests/support/pty_session.h"

namespace {

using testsupport::PtySession;
using testsupport::SessionOptions;

std::string menu_entry(int n, const std::string& label) {
  return "   " + std::to_string(n) + " . " + label + "\r\n";
}

// With standard output redirected, the menu arrives as bytes with CR LF line ends
// and the title's column reached with blanks.
TEST(MainMenu, RedirectedOutputTranscript) {
  e2e::ScratchDir dir;
  SessionOptions o;
  o.argv = {e2e::program("DAZIDO.EXE")};
  o.cwd = dir.str();
  o.stdout_file = dir.file("menu.txt");
  PtySession s(o);
  ASSERT_EQ(s.wait_exit(), 0);
  std::string want = std::string(26, ' ') + "ZORVENTAL-QUIMBERASKE\r\n" + std::string(26, ' ') +
                     std::string(21, '.') + "\r\n\r\n\r\n" + menu_entry(1, "BAR EQUIPMENT") +
                     menu_entry(2, "FROZEN DAZIDO") + menu_entry(3, "POLYNESIAN DAZIDO") +
                     menu_entry(4, "NON-ALCOHOLIC DAZIDO") +
                     menu_entry(5, "MARTINIS and MANHATTANS") +
                     menu_entry(6, "CHAMPAGNE and WINE DAZIDO") + menu_entry(7, "COFFEE DAZIDO") +
                     menu_entry(8, "Exit Program");
  EXPECT_EQ(dir.read("menu.txt"), want);
  // The display only saw the clear.
  EXPECT_EQ(s.rows(), testsupport::expected_screen({}));
}

}  // namespace
