// The console's modes as found, kept and put back.
#include "console/terminal/windows/console_state.h"

#include <atomic>

namespace console::terminal::windows {

namespace {
// Written by the main thread, read by the console's event thread at a close or a crash.
std::atomic<HANDLE> g_input{INVALID_HANDLE_VALUE};
std::atomic<DWORD> g_input_mode{0};
std::atomic<HANDLE> g_output{INVALID_HANDLE_VALUE};
std::atomic<DWORD> g_output_mode{0};
std::atomic<DWORD> g_cursor_size{25};
std::atomic<bool> g_cursor_visible{true};
std::atomic<HANDLE> g_exit_output{INVALID_HANDLE_VALUE};
std::atomic<LONG> g_exit_cursor{-1};  // row << 16 | column; -1 for none
HANDLE g_break = nullptr;
}  // namespace

// The first handle kept wins: later calls return at once, so a mode the program has since set
// can't replace the found one.
void keep_input_mode(HANDLE input, DWORD mode) {
  if (g_input.load() != INVALID_HANDLE_VALUE) return;
  // The mode goes in before the handle, since a handle other than INVALID_HANDLE_VALUE tells
  // give_back_console that the mode is there to use.
  g_input_mode = mode;
  g_input = input;
}

void keep_output_state(HANDLE output) {
  if (g_output.load() != INVALID_HANDLE_VALUE) return;
  DWORD mode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  // If either query fails nothing is kept, and a later call may try again.
  if (!GetConsoleMode(output, &mode) || !GetConsoleCursorInfo(output, &cursor)) return;
  g_output_mode = mode;
  g_cursor_size = cursor.dwSize;
  g_cursor_visible = cursor.bVisible != FALSE;
  g_output = output;
}

void give_back_console() {
  // The exchange lets one caller alone claim the handle, even when two threads give back at once.
  if (HANDLE in = g_input.exchange(INVALID_HANDLE_VALUE); in != INVALID_HANDLE_VALUE) {
    SetConsoleMode(in, g_input_mode);
  }
  if (HANDLE out = g_exit_output.exchange(INVALID_HANDLE_VALUE); out != INVALID_HANDLE_VALUE) {
    LONG at = g_exit_cursor.load();
    if (at >= 0)
      SetConsoleCursorPosition(
          out, COORD{static_cast<SHORT>(at & 0xFFFF), static_cast<SHORT>(at >> 16)});
  }
  if (HANDLE out = g_output.exchange(INVALID_HANDLE_VALUE); out != INVALID_HANDLE_VALUE) {
    CONSOLE_CURSOR_INFO cursor{g_cursor_size, g_cursor_visible ? TRUE : FALSE};
    SetConsoleCursorInfo(out, &cursor);
    SetConsoleMode(out, g_output_mode);
  }
}

void set_exit_cursor(HANDLE output, COORD at) {
  // Row 24, column 79 packs to 24 * 65536 + 79 = 1572943; the mask keeps the column out of the
  // row's bits.
  g_exit_cursor = (static_cast<LONG>(at.Y) << 16) | static_cast<LONG>(at.X & 0xFFFF);
  g_exit_output = output;
}

namespace {
std::atomic<bool> g_resized{false};
std::atomic<bool> g_interrupt{false};
}  // namespace

void note_resized() {
  g_resized = true;
}

void note_break() {
  // The flag is set before the event, so a wait that the event wakes finds the notice.
  g_interrupt = true;
  if (g_break != nullptr) SetEvent(g_break);
}

HANDLE break_event() {
  // Made on first use, auto-reset and unsignalled: one wait that it releases also resets it.
  if (g_break == nullptr) g_break = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  return g_break;
}

bool take_resized_notice() {
  // Reading and clearing are one step, so a notice arriving meanwhile isn't lost; several before a
  // take count as one.
  return g_resized.exchange(false);
}
bool take_break_notice() {
  return g_interrupt.exchange(false);
}
bool resized_pending() {
  return g_resized.load();
}
bool break_pending() {
  return g_interrupt.load();
}

}  // namespace console::terminal::windows
