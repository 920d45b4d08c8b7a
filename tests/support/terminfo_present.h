// Whether this machine has a terminal description: a test of one terminal type skips,
// visibly, where it has none, instead of passing on the ANSI fallback.
#pragma once

namespace testsupport {

bool terminfo_present(const char* term);

}  // namespace testsupport
