// The floor the Windows programs' start is measured against: a console program that writes
// a finished screen (the rows of the text file named on its command line) with one
// WriteConsoleOutputW, puts the cursor after the last row's text, and waits for a key.
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::vector<std::string> rows;
  std::ifstream in(argv[1]);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(out, &info);
  const SHORT cols = 80;
  const SHORT count = static_cast<SHORT>(rows.size());
  std::vector<CHAR_INFO> cells(static_cast<std::size_t>(cols * count));
  for (SHORT r = 0; r < count; ++r) {
    for (SHORT c = 0; c < cols; ++c) {
      CHAR_INFO& cell = cells[static_cast<std::size_t>(r * cols + c)];
      cell.Char.UnicodeChar =
          c < static_cast<SHORT>(rows[r].size()) ? static_cast<WCHAR>(rows[r][c]) : L' ';
      cell.Attributes = info.wAttributes;
    }
  }
  SMALL_RECT to{info.srWindow.Left, info.srWindow.Top,
                static_cast<SHORT>(info.srWindow.Left + cols - 1),
                static_cast<SHORT>(info.srWindow.Top + count - 1)};
  WriteConsoleOutputW(out, cells.data(), COORD{cols, count}, COORD{0, 0}, &to);
  HANDLE in_handle = GetStdHandle(STD_INPUT_HANDLE);
  INPUT_RECORD rec{};
  DWORD n = 0;
  do {
    ReadConsoleInputW(in_handle, &rec, 1, &n);
  } while (!(rec.EventType == KEY_EVENT && rec.Event.KeyEvent.bKeyDown));
  return 0;
}
