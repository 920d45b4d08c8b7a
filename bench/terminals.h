// The terminals the programs are measured on: the descriptions TERM names, and the size.
#pragma once

namespace bench {

inline constexpr const char* kXterm = "xterm-256color";
inline constexpr const char* kLinux = "linux";
inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

}  // namespace bench
