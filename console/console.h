// The console services every program of the system is written against: the
// screen, program start and end, and the hand-over to another program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/core/errors.h"
#include "console/program_info.h"

namespace console {

using core::Error;

// Runs once, before the program's first step.
void start_up(const ProgramInfo& program, int argc, char** argv);

void clear_screen();
void print_text(std::string_view s);
void print_line(std::string_view s);
void tab_to(std::int16_t n);
void print_number(float x);

// Line input: writes the prompt and "? ", lets the user edit one line and takes
// one item from it, asking again until the line holds one. `call_offset` is where
// the program calls it from, for the report when a redirected input runs out.
std::string input_text(std::string_view prompt, std::uint16_t call_offset);
float input_number(std::string_view prompt, std::uint16_t call_offset);
// The number a text begins with (0 when it begins with none); a number too large,
// or a suffix that does not suit it, ends the program with an error report.
double text_value(std::string_view text, std::uint16_t call_offset);
// The key waiting at the keyboard: one character, or 0 and a scan code for an
// extended key; empty when none is waiting. Never waits.
std::string poll_key();
// Waits until a key is pressed and drops it.
void wait_for_key();

// Ends this program and starts the named one in its place. `call_offset` is
// where the program calls it from, for the report if the program cannot start.
[[noreturn]] void run_program(std::string_view name, std::uint16_t call_offset);
[[noreturn]] void end_program();
[[noreturn]] void report_error(Error code, std::uint16_t call_offset);
[[noreturn]] void stop_on_break();

}  // namespace console
