// The figures of one run, filled in measure by measure and written as one table file.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// The steps whose bytes and writes the table shows, in its order.
inline constexpr std::string_view kMenuFirst = "main menu, first frame";
inline constexpr std::string_view kHandOver = "hand-over: Enter at the menu to the D5 list";
inline constexpr std::string_view kD5First = "D5 list, first frame";
inline constexpr std::string_view kTyped = "a typed character";
inline constexpr std::string_view kCard = "clear + OLD FASHIONED card";
inline constexpr std::string_view kListAgain = "list drawn again after a card";
inline constexpr std::string_view kRefused = "a refused line (three rows scrolled)";
inline constexpr std::string_view kScroll = "a dense screen scrolled one row";

// The fewest bytes that make each terminal (kTerms' order) show the step's frame, found once
// from the terminals' descriptions; the other steps have none.
struct Floor {
  std::string_view step;
  std::array<int, 2> bytes;
};
inline constexpr Floor kFloors[] = {
    {kD5First, {520, 537}}, {kTyped, {1, 1}}, {kCard, {246, 246}}, {kScroll, {4, 5}}};

// One step on one terminal, a sample per session.
struct StepSamples {
  std::vector<double> bytes, writes;
  bool writes_unknown = false;  // some session could not count them
};
// By step, then by terminal.
using Steps = std::map<std::string_view, std::array<StepSamples, 2>>;

// What one thing that was started costs: a column of the table. Each measure fills what
// applies; the stand-ins have no menu, hand-over or chain of programs.
struct Column {
  Column(const char* heading) : name(heading) {}

  std::string name;
  // From exec to D5's first frame; for the stand-ins, to their frame, and for /bin/true to
  // its end.
  std::vector<double> first_ms;
  std::optional<long long> first_instructions;
  std::optional<long> first_peak_kib;
  std::vector<double> menu_ms, hand_over_ms;
  std::optional<long long> menu_instructions, hand_over_instructions;
  std::optional<double> idle_cpu_ms;  // the most, at the list or at a card
  std::vector<long> peak_kib;         // each program of the chain
  std::vector<long long> file_bytes;
};

// The columns, in the table's order: the two builds first, as in kBuildDirs.
enum ColumnIndex : std::size_t {
  kInPlaceColumn,
  kInstalledColumn,
  kPeerColumn,
  kWriterColumn,
  kTrueColumn
};

struct Figures {
  Steps program_steps;
  Steps peer_steps;
  std::vector<Column> columns = {
      {"in place"}, {"installed"}, {"ncurses peer"}, {"one-write stand-in"}, {"`/bin/true`"}};
  std::string instructions_note;  // why there are no instruction counts
};

// What the later measures wait for, from the first sessions on xterm: D5's first frame (which
// frame_writer writes too) and the bytes of the menu's first frame, the hand-over and the
// peer's first frame.
struct FirstFrames {
  std::string d5_frame;
  std::size_t menu_bytes = 0;
  std::size_t hand_over_bytes = 0;
  std::size_t peer_bytes = 0;
};

// The Markdown tables of the whole run.
std::string figures_table(const Figures& figures, int runs, int sessions, int wait_ms);

}  // namespace bench
