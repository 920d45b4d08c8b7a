// Handing the process over to another program of the chain.
#pragma once

#include <string>

namespace console {

// The checking phase's look at a program file: 0 when it can be started, else
// the error code (53 file not found, 67 too many files, 75 path/file access).
int check_program_file(const std::string& host_path);

}  // namespace console
