// A real terminal emulator (libvterm) that test code feeds bytes and reads back as text.
#pragma once

#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/expected_screen.h"

struct VTerm;
struct VTermScreen;

namespace testsupport {

// What the application asked the terminal to report of the mouse (libvterm's numbering).
enum class MouseReports {
  kNone = 0,
  kPresses = 1,  // presses and releases
  kDrags = 2,    // those, and moves while a button is held
  kMoves = 3,    // those, and every move
};

// For test failure messages.
inline void PrintTo(MouseReports m, std::ostream* os) {
  constexpr const char* kNames[] = {"no mouse reports", "presses reported", "drags reported",
                                    "every move reported"};
  const auto i = static_cast<unsigned>(m);
  *os << (i < std::size(kNames) ? kNames[i] : "mouse reports of an unknown kind");
}

struct CursorState {
  int row = 1;  // 1-based
  int col = 1;  // 1-based
  bool visible = true;
  int shape = 1;  // 1 block, 2 underline, 3 bar (libvterm's numbering)
};

class VtermScreen {
 public:
  VtermScreen(int rows = 25, int cols = 80);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void feed(std::string_view bytes);
  // Changes the emulator's size; libvterm keeps what still fits.
  void resize(int rows, int cols);
  // What the emulator answered to queries (DSR, DA, ...) since the last call.
  std::string take_replies();
  // What the terminal would send now for the Up key: ESC O A while the program has
  // switched the cursor keys to application mode, ESC [ A otherwise.
  std::string up_key() const;
  // What the terminal would send now for a click of the left button at row, col (counted
  // from 1): the press and the release in the form the program asked for (ESC [ < ... M
  // and m once it asked for the SGR form); nothing while it asks for no mouse reports.
  std::string click(int row, int col) const;

  // One string per row, exactly `cols` cells wide, as UTF-8; an empty cell is a blank and
  // a wide glyph counts once.
  std::vector<std::string> rows() const;
  // The rows joined with '\n'.
  std::string text() const;
  CursorState cursor() const;
  bool altscreen() const { return altscreen_; }
  MouseReports mouse_reporting() const { return mouse_; }
  int bells() const { return bells_; }
  // True when any cell carries a colour or attribute other than the default.
  bool any_styled_cell() const;
  int row_count() const { return rows_; }
  int col_count() const { return cols_; }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
  int rows_;
  int cols_;
  bool visible_ = true;
  int shape_ = 1;
  bool altscreen_ = false;
  MouseReports mouse_ = MouseReports::kNone;
  int bells_ = 0;
  std::string replies_;
  std::string held_;  // the start of a private mode sequence cut off at the end of a feed
  friend struct VtermScreenAccess;
};

}  // namespace testsupport
