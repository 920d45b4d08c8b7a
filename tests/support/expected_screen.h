// A whole expected screen built from where its texts stand; everything else is blank.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct Placement {
  int row;  // counted from 1
  int col;  // counted from 1
  std::string text;
};

// The `rows` expected rows of a `cols`-column screen.
inline std::vector<std::string> expected_screen(const std::vector<Placement>& placements,
                                                int rows = 25, int cols = 80) {
  std::vector<std::string> screen(rows, std::string(cols, ' '));
  for (const auto& p : placements) {
    screen.at(p.row - 1).replace(p.col - 1, p.text.size(), p.text);
  }
  return screen;
}

}  // namespace testsupport
