// Whole-screen views of the cell model for tests: the display as 25 rows of 80
// characters, expected screens built from placements, and a row-by-row comparison.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/core/screen.h"

namespace console::core::test {

using Rows = std::vector<std::string>;

// The characters of all 25 rows, 80 per row.
inline Rows screen_rows(const Screen& screen) {
  Rows rows;
  for (int r = 1; r <= kRows; ++r) {
    std::string line;
    for (int c = 1; c <= kWidth; ++c) line.push_back(static_cast<char>(screen.cell(r, c).ch));
    rows.push_back(line);
  }
  return rows;
}

// 25 rows of blanks: a cleared display.
inline Rows blank_rows() {
  return Rows(kRows, std::string(kWidth, ' '));
}

// Writes `text` into `rows` from (row, col), all on that row.
inline void place(Rows& rows, int row, int col, std::string_view text) {
  rows[static_cast<std::size_t>(row - 1)].replace(static_cast<std::size_t>(col - 1), text.size(),
                                                  text);
}

// Writes `text` cell after cell from (row, col), going on in column 1 of the next row
// after column 80, as the cells of the text area are counted row by row.
inline void place_flowing(Rows& rows, int row, int col, std::string_view text) {
  for (char ch : text) {
    if (col > kWidth) {
      ++row;
      col = 1;
    }
    rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)] = ch;
    ++col;
  }
}

// Row 25 while the key-label row is on: the key numbers 1 to 10, eight columns apart.
inline std::string label_row_text() {
  Rows rows = blank_rows();
  place(rows, 1, 1, "1");
  place(rows, 1, 9, "2");
  place(rows, 1, 17, "3");
  place(rows, 1, 25, "4");
  place(rows, 1, 33, "5");
  place(rows, 1, 41, "6");
  place(rows, 1, 49, "7");
  place(rows, 1, 57, "8");
  place(rows, 1, 65, "9");
  place(rows, 1, 73, "10");
  return rows[0];
}

// Compares the whole display with `expected`, naming each row that differs, and checks
// that every cell carries light grey on black.
inline void expect_screen(const Screen& screen, const Rows& expected) {
  const Rows actual = screen_rows(screen);
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(kRows));
  for (int r = 1; r <= kRows; ++r) {
    const auto i = static_cast<std::size_t>(r - 1);
    EXPECT_EQ(actual[i], expected[i]) << "row " << r;
  }
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kWidth; ++c) {
      if (screen.cell(r, c).attr != kNormalAttr) {
        ADD_FAILURE() << "cell (" << r << ", " << c << ") has attribute "
                      << static_cast<int>(screen.cell(r, c).attr);
        return;
      }
    }
  }
}

// Every row of the text area filled with `fill`, so that blanks written later show.
inline void fill_text_area(Screen& screen, char fill) {
  for (int r = 1; r <= kTextRows; ++r) {
    screen.set_cursor(r, 1);
    screen.put_run(std::string(kWidth, fill));
  }
}

inline Rows filled_rows(char fill) {
  Rows rows = blank_rows();
  for (int r = 1; r <= kTextRows; ++r) place(rows, r, 1, std::string(kWidth, fill));
  return rows;
}

}  // namespace console::core::test
