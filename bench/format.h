// Text from printf patterns, and numbers written the way the report writes them.
#pragma once

#include <string>

namespace bench {

__attribute__((format(printf, 1, 2))) std::string format(const char* pattern, ...);

// A count as a whole number, or with one decimal when a median fell between two.
std::string count_text(double value);
// "3 bytes", "1 write".
std::string counted_text(double n, const char* what);
// 1234567 as "1,234,567".
std::string with_commas(long long value);

}  // namespace bench
