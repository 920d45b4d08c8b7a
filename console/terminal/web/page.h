// The page around the module: the terminal widget that shows the display and sends the
// keys typed into it, and the program sleeping until the page has something for it.
#pragma once

#include <string_view>

namespace console::terminal::web {

// Bytes for the widget to show, as a terminal would.
void show(std::string_view bytes);

// Keys typed into the widget, as the bytes it sends, kept until the program reads them.
bool typed_waiting();
int take_typed();  // 0..255, or -1 when nothing is waiting
void drop_typed();

// Ctrl+Pause, the PC's Ctrl+Break.
bool take_break();
bool break_pending();

enum class Woke { kTyped, kTimeout, kBreak };

// Suspends the program until a key comes, Ctrl+Break is pressed or `ms` milliseconds pass
// (never, for a negative `ms`). Nothing runs while it sleeps.
Woke sleep_until_typed(int ms);
void sleep_for(int ms);

// The chain has ended: the page says so below the screen, and the program sleeps until a
// key or a tap asks for the guide again. What was typed until then is dropped.
void wait_for_restart();

}  // namespace console::terminal::web
