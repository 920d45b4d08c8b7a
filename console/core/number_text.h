// The printed form of a single-precision number: sign place, at most 7 significant
// digits, plain or exponent form, and one trailing blank.
#pragma once

#include <string>

namespace console::core {

std::string number_text(float x);

}  // namespace console::core
