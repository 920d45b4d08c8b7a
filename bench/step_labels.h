// The names of the measured steps, by which the report and the reference figures know them.
#pragma once

#include <string_view>

namespace bench {

inline constexpr std::string_view kMenuFirst = "main menu, first frame";
inline constexpr std::string_view kMenuTyped = "a typed character at the menu";
inline constexpr std::string_view kHandOver = "hand-over to the D5 list";
inline constexpr std::string_view kD5First = "D5 list, first frame from an unknown screen";
inline constexpr std::string_view kTyped = "one typed character echoed at the end of the line";
inline constexpr std::string_view kCard = "clear + OLD FASHIONED card";
inline constexpr std::string_view kListAgain = "list redrawn after a card";
inline constexpr std::string_view kRefused = "refused line (text area scrolled three rows)";
inline constexpr std::string_view kScroll = "text area scrolled up one row (dense screen)";

}  // namespace bench
