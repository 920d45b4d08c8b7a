// Standard input on Windows. The console delivers input records: key presses become the
// PC's key words (key_records.cpp), a press of the primary mouse button a press, a change
// of the buffer's size a notice to draw again; nothing else counts. The console's modes:
// no line input, no echo, no processed input (Ctrl+C is a key, as on a terminal in raw
// mode), window and mouse records on, quick edit off while a program runs. A redirected
// input is read a byte at a time, so that what one program leaves unread stays for the
// next.
#include "console/terminal/key_input.h"

#include <windows.h>

#include "console/terminal/signals.h"
#include "console/terminal/windows/console_state.h"
#include "console/terminal/windows/key_records.h"

namespace console::terminal::key_input {

namespace windows = terminal::windows;

namespace {

HANDLE input() {
  return GetStdHandle(STD_INPUT_HANDLE);
}

bool g_console = false;
// A key held down delivers one record with a repeat count: the repeats still to give.
core::KeyWord g_repeated{};
int g_repeats = 0;
DWORD g_buttons = 0;  // the mouse buttons held at the last mouse record

// The top-left of the window, for a mouse record's position on the screen.
COORD window_origin() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  COORD at{0, 0};
  if (out != INVALID_HANDLE_VALUE) {
    if (GetConsoleScreenBufferInfo(out, &info)) at = COORD{info.srWindow.Left, info.srWindow.Top};
    CloseHandle(out);
  }
  return at;
}

// What one record gives.
KeyInput from_record(const INPUT_RECORD& rec) {
  KeyInput in;
  switch (rec.EventType) {
    case KEY_EVENT:
      if (std::optional<core::KeyWord> w = windows::key_word(rec.Event.KeyEvent)) {
        in.kind = KeyInput::Kind::kKey;
        in.key = *w;
        if (rec.Event.KeyEvent.bKeyDown && rec.Event.KeyEvent.wRepeatCount > 1) {
          g_repeated = *w;
          g_repeats = rec.Event.KeyEvent.wRepeatCount - 1;
        }
      }
      break;
    case MOUSE_EVENT: {
      const DWORD held = g_buttons;
      g_buttons = rec.Event.MouseEvent.dwButtonState;
      if (std::optional<core::PointerEvent> press =
              windows::press_of(rec.Event.MouseEvent, held, window_origin())) {
        in.kind = KeyInput::Kind::kPointer;
        in.pointer = *press;
      }
      break;
    }
    case WINDOW_BUFFER_SIZE_EVENT:
      windows::note_resized();
      break;
    default:
      break;  // focus and menu records
  }
  return in;
}

// Drops the records at the front of the console's input that give nothing (noting a
// resize), so that what is left, if anything, gives a key or a press.
bool something_waiting() {
  if (g_repeats > 0) return true;
  for (;;) {
    INPUT_RECORD rec{};
    DWORD n = 0;
    if (!PeekConsoleInputW(input(), &rec, 1, &n) || n == 0) return false;
    bool gives = false;
    if (rec.EventType == KEY_EVENT) {
      gives = windows::key_word(rec.Event.KeyEvent).has_value();
    } else if (rec.EventType == MOUSE_EVENT) {
      gives = windows::press_of(rec.Event.MouseEvent, g_buttons, COORD{0, 0}).has_value();
    }
    if (gives) return true;
    ReadConsoleInputW(input(), &rec, 1, &n);
    from_record(rec);
  }
}

}  // namespace

InputStart take_over() {
  InputStart start;
  HANDLE in = input();
  DWORD found = 0;
  if (in == INVALID_HANDLE_VALUE || in == nullptr || GetFileType(in) != FILE_TYPE_CHAR ||
      !GetConsoleMode(in, &found)) {
    return start;
  }
  g_console = true;
  start.terminal = true;
  windows::keep_input_mode(in, found);
  DWORD mode =
      found & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT |
                                  ENABLE_QUICK_EDIT_MODE | ENABLE_VIRTUAL_TERMINAL_INPUT);
  SetConsoleMode(in, mode | ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS);
  return start;
}

Woken wait_input(int ms) {
  HANDLE handles[2] = {input(), windows::break_event()};
  for (;;) {
    if (signals::interrupt_pending()) return Woken::kInterrupt;
    if (!g_console) return Woken::kInput;  // a file or a pipe: the read tells
    if (something_waiting()) return Woken::kInput;
    if (signals::redraw_pending()) return Woken::kRedraw;
    DWORD woke =
        WaitForMultipleObjects(2, handles, FALSE, ms < 0 ? INFINITE : static_cast<DWORD>(ms));
    if (woke == WAIT_TIMEOUT) return Woken::kTimeout;
    if (woke == WAIT_FAILED) return Woken::kInput;
    // Input records (perhaps none that count), or Ctrl+Break: the loop looks again. A
    // time-limited wait starts its limit again, which only lengthens a short wait.
  }
}

bool readable_now() {
  if (g_console) return something_waiting();
  HANDLE in = input();
  if (GetFileType(in) == FILE_TYPE_PIPE) {
    DWORD available = 0;
    // A pipe whose writer has gone is readable: the read finds its end.
    if (!PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr)) return true;
    return available > 0;
  }
  return true;  // a file, or the null device: the read tells
}

int read_byte() {
  unsigned char b = 0;
  DWORD got = 0;
  if (!ReadFile(input(), &b, 1, &got, nullptr) || got != 1) return -1;
  return b;
}

void discard_typed_ahead() {
  if (!g_console) return;
  FlushConsoleInputBuffer(input());
  g_repeats = 0;
}

bool delivers_key_words() {
  return g_console;
}

KeyInput take_key_word() {
  if (g_repeats > 0) {
    --g_repeats;
    return KeyInput{KeyInput::Kind::kKey, g_repeated, {}};
  }
  while (something_waiting()) {
    INPUT_RECORD rec{};
    DWORD n = 0;
    if (!ReadConsoleInputW(input(), &rec, 1, &n) || n == 0) break;
    KeyInput in = from_record(rec);
    if (in.kind != KeyInput::Kind::kNone) return in;
  }
  return {};
}

}  // namespace console::terminal::key_input
