// The figures as Markdown: bytes and writes per step, then what each start costs.
#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "bench/figures.h"
#include "bench/launches.h"

namespace bench {

namespace {

// Text longer than 255 characters is cut without an error, so a longer line has to be joined from
// pieces with +. The attribute lets the compiler check the arguments against the pattern.
__attribute__((format(printf, 1, 2))) std::string format(const char* pattern, ...) {
  char text[256];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(text, sizeof text, pattern, args);
  va_end(args);
  return text;
}

// Sorts its own copy, so the caller's samples keep their order. An even count averages the middle
// two: 1, 2, 3, 10 gives 2.5. No samples give 0, so callers that want a blank cell must test for
// that first.
template <typename T>
double median(std::vector<T> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  std::size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? static_cast<double>(values[mid])
                                : static_cast<double>(values[mid - 1] + values[mid]) / 2;
}

// A count as a whole number, or with one decimal where a median fell between two.
std::string count(double value) {
  // The round trip through long long tests whether the value is whole. A median of whole counts
  // can only end in .0 or .5, so one decimal loses nothing.
  return value == static_cast<double>(static_cast<long long>(value)) ? format("%.0f", value)
                                                                     : format("%.1f", value);
}

// 1234567 as "1,234,567".
std::string with_commas(long long value) {
  std::string digits = std::to_string(value);
  // Works from the right so that an inserted comma never shifts a position still to come: seven
  // digits take commas at 4, then at 1. Stopping above 0 keeps "123" from starting with one.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

// A step that was never recorded, such as the menu for the peer, leaves its cell blank. One
// session without a write count turns the writes into "?", because the median would then cover
// only some sessions.
std::string step_cell(const Steps& steps, std::string_view step, std::size_t term) {
  auto found = steps.find(step);
  if (found == steps.end()) return "";
  const StepSamples& s = found->second[term];
  return count(median(s.bytes)) + ", " + (s.writes_unknown ? "?" : count(median(s.writes)));
}

// One number when both terminals share the floor ("246"), otherwise both in kTerms order ("520 /
// 537"). A step that kFloors does not list gets a blank cell.
std::string floor_cell(std::string_view step) {
  for (const Floor& f : kFloors) {
    if (f.step != step) continue;
    if (f.bytes[0] == f.bytes[1]) return std::to_string(f.bytes[0]);
    return std::to_string(f.bytes[0]) + " / " + std::to_string(f.bytes[1]);
  }
  return "";
}

std::string steps_table(const Figures& f) {
  std::string text = format(
      "| step (bytes, writes) | %s | %s | ncurses peer, %s | ncurses peer, %s | floor |\n"
      "|---|---:|---:|---:|---:|---:|\n",
      kTerms[0], kTerms[1], kTerms[0], kTerms[1]);
  // The rows follow this list, since the map would give the steps in alphabetical order. A new
  // label needs an entry here to be shown.
  for (std::string_view step :
       {kMenuFirst, kHandOver, kD5First, kTyped, kCard, kListAgain, kRefused, kScroll}) {
    text += "| " + std::string(step);
    // Program before peer, and the terminals in kTerms order within each: the cells must match the
    // header above.
    for (const Steps* steps : {&f.program_steps, &f.peer_steps}) {
      for (std::size_t term = 0; term < std::size(kTerms); ++term) {
        text += " | " + step_cell(*steps, step, term);
      }
    }
    text += " | " + floor_cell(step) + " |\n";
  }
  return text;
}

std::string mib(long kib) {
  return format("%.2f", static_cast<double>(kib) / 1024);
}

// "1.09 MiB", or "1.09 to 1.12 MiB" for several values.
template <typename T, typename Number>
std::string range(const std::vector<T>& values, Number number, const char* unit) {
  if (values.empty()) return "";
  auto [low, high] = std::minmax_element(values.begin(), values.end());
  std::string text = number(*low);
  // Compares the formatted texts, not the values: 1116 and 1118 KiB both read "1.09", so they show
  // as a single figure.
  if (number(*high) != text) text += " to " + number(*high);
  return text + " " + unit;
}

// One row of the costs table: a cell from each column that has the figure.
template <typename Cell>
std::string row(const Figures& f, const std::string& what, Cell cell) {
  // Calls the cell function for every column, and one without the figure returns an empty string,
  // which keeps the later cells under their own headings.
  std::string text = "| " + what;
  for (const Column& c : f.columns) text += " | " + cell(c);
  return text + " |\n";
}

std::string costs_table(const Figures& f, int wait_ms) {
  const Column& base = f.columns[kTrueColumn];
  const Column& peer = f.columns[kPeerColumn];
  // The factor is a ratio of two medians: 3 ms against 1.5 ms gives "3.00 ms, 2.00 x". It divides
  // by the `/bin/true` median, so that column needs timings whenever another column has them.
  auto time = [&](const std::vector<double>& ms) {
    if (ms.empty()) return std::string();
    return format("%.2f ms, %.2f x", median(ms), median(ms) / median(base.first_ms));
  };
  // The factor appears only where the row asks for it and the peer has a count; otherwise the
  // plain count stands alone. The menu and hand-over rows do not ask, as the peer has neither.
  auto instructions = [&](const std::optional<long long>& n, bool ratio = false) {
    if (!n) return std::string();
    if (!ratio || !peer.first_instructions) return with_commas(*n);
    return format("%s, %.2f x", with_commas(*n).c_str(),
                  static_cast<double>(*n) / static_cast<double>(*peer.first_instructions));
  };
  std::string text = "| " + std::string(kXterm);
  std::string rule = "|---";
  // Heading and rule grow together, one cell per column, as Markdown needs the same number in
  // both.
  for (const Column& c : f.columns) {
    text += " | " + c.name;
    rule += "|---:";
  }
  text += " |\n" + rule + "|\n";
  text += row(f, "time, `exec` to D5's first frame (x `/bin/true`)",
              [&](const Column& c) { return time(c.first_ms); });
  text += row(f, "instructions, `exec` to D5's first frame (x ncurses peer)",
              [&](const Column& c) { return instructions(c.first_instructions, true); });
  text += row(f, "peak memory at D5's first frame", [](const Column& c) {
    return c.first_peak_kib ? mib(*c.first_peak_kib) + " MiB" : std::string();
  });
  text += row(f, "time, `exec` to the main menu", [&](const Column& c) { return time(c.menu_ms); });
  text += row(f, "instructions, `exec` to the main menu",
              [&](const Column& c) { return instructions(c.menu_instructions); });
  text += row(f, "time, Enter at the menu to the D5 list",
              [&](const Column& c) { return time(c.hand_over_ms); });
  text += row(f, "instructions, Enter at the menu to the D5 list",
              [&](const Column& c) { return instructions(c.hand_over_instructions); });
  text += row(f, format("processor time in %d ms waiting at the list or a card", wait_ms),
              [](const Column& c) {
                return c.idle_cpu_ms ? format("%.3f ms", *c.idle_cpu_ms) : std::string();
              });
  text += row(f, "peak memory, each program",
              [](const Column& c) { return range(c.peak_kib, mib, "MiB"); });
  text += row(f, "file size", [](const Column& c) {
    // File sizes are in units of 1,000,000 bytes, unlike the memory rows, which divide by 1024.
    auto mb = [](long long bytes) { return format("%.2f", static_cast<double>(bytes) / 1e6); };
    return range(c.file_bytes, mb, "MB");
  });
  return text;
}

}  // namespace

std::string figures_table(const Figures& figures, int runs, int sessions, int wait_ms) {
  std::string note =
      format("Medians of %d session(s) per terminal and %d timing round(s)", sessions, runs);
  if (!figures.instructions_note.empty()) note += "; instructions " + figures.instructions_note;
  // Each table ends with a line end, so the added one makes the blank line that separates it from
  // what follows.
  return steps_table(figures) + "\n" + costs_table(figures, wait_ms) + "\n" + note + ".\n";
}

}  // namespace bench
