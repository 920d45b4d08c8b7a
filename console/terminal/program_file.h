// The program files of the chain: where the process stands, whether a file can be
// started, and replacing the process with it.
#pragma once

#include <string>
#include <vector>

#include "console/core/errors.h"

namespace console::terminal {

// The current directory as the system names it ("/home/u/dazido"); empty when it cannot
// be read.
std::string current_directory();

// The checking phase's look at a program file: opened, its first 28 bytes read and its
// size measured. kNone when it can be started, else kPathFileAccess (access refused),
// kTooManyFiles (no free descriptor) or kFileNotFound (anything else).
core::Error check_program_file(const std::string& host_path);

// How replacing the process failed.
enum class ExecFailure { kOutOfMemory, kTooBig, kBadFormat };

// Replaces the process with the program at `host_path`, started with `args` (its name
// first) and the inherited environment. Returns only when that failed.
ExecFailure exec_program(const std::string& host_path, const std::vector<std::string>& args);

}  // namespace console::terminal
