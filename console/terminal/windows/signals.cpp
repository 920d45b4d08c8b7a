// The console's events: Ctrl+Break as the key word 0000h; closing the window, logging off
// and shutting down as a hang-up on a terminal, and a crash as one: the console put back,
// then the process ended. A resize comes as an input record (key_input.cpp).
#include "console/terminal/signals.h"

#include <windows.h>

#include "console/terminal/windows/console_state.h"

namespace console::terminal::signals {

namespace windows = terminal::windows;

namespace {

BOOL WINAPI on_console_event(DWORD event) {
  switch (event) {
    case CTRL_BREAK_EVENT:
      windows::note_break();
      return TRUE;
    case CTRL_C_EVENT:
      return TRUE;  // with processed input off it comes as a key; never an ending
    default:
      // Close, log-off, shut-down: the console put back, then Windows ends the process.
      windows::give_back_console();
      return FALSE;
  }
}

LONG WINAPI on_crash(EXCEPTION_POINTERS* info) {
  windows::give_back_console();
  TerminateProcess(GetCurrentProcess(), info->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void install() {
  windows::break_event();
  SetConsoleCtrlHandler(on_console_event, TRUE);
  SetUnhandledExceptionFilter(on_crash);
}

void restore_found() {
  SetConsoleCtrlHandler(on_console_event, FALSE);
  SetUnhandledExceptionFilter(nullptr);
}

bool take_resized() {
  return windows::take_resized_notice();
}

bool take_continued() {
  return false;  // a console program is never stopped and continued
}

bool take_interrupt() {
  return windows::take_break_notice();
}

bool redraw_pending() {
  return windows::resized_pending();
}

bool interrupt_pending() {
  return windows::break_pending();
}

}  // namespace console::terminal::signals
