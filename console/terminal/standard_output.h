// The process's standard output: whether it is a terminal, and bytes written to it when
// it is not the console (redirected prints, reports, loader messages).
#pragma once

#include <string_view>

namespace console::terminal::standard_output {

bool is_terminal();

// All of `bytes`; a failed write is dropped, as output to a closed pipe or a full disk
// must not stop the program.
void write(std::string_view bytes);

}  // namespace console::terminal::standard_output
