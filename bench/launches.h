// What the benchmark starts (programs, /bin/true, frame_writer) and with what environment.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "bench/options.h"
#include "bench/terminals.h"
#include "tests/support/pty_session.h"

namespace bench {

using Launch = testsupport::SessionOptions;

std::string program_path(const Options& options, std::string_view name);
// `path` run in the programs' folder, with the environment every measured run gets.
Launch launch_of(const Options& options, std::string path, const char* term = kXterm);
// frame_writer writing `frame` (then waiting for a line).
Launch frame_writer_launch(const Options& options, const std::string& frame);
// What the terminal delivers of a frame frame_writer writes: its output processing is on for
// the stand-in (the programs switch it off), which turns each line feed into CR LF.
std::size_t bytes_through_cooked_terminal(std::string_view frame);

// Throws when a program or stand-in cannot be run.
void check_files(const Options& options);

}  // namespace bench
