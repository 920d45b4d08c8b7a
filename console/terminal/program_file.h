// The program files of the chain: where the process stands, whether a file can be
// started, and replacing the process with it.
#pragma once

#include <string>
#include <vector>

#include "console/core/errors.h"
#include "console/core/program_path.h"

namespace console::terminal {

// The current directory as the system names it ("/home/u/dazido"); empty when it cannot
// be read.
std::string current_directory();

// What drive letters stand for here, the current drive, and the current directory of a
// drive as the path formation takes it ("/home/u/dazido", without the drive): empty when
// it cannot be read, or the drive is not there or not ready.
core::Drives drives();
char current_drive();
std::string drive_directory(char drive);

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
