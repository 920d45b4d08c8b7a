// Scripted sessions, step by step: bytes read from the terminal, write calls from /proc. The
// peer's sessions are first run beside the programs' through the emulator, screen by screen.
#include <optional>
#include <stdexcept>

#include "bench/measures.h"
#include "bench/program_session.h"
#include "tests/support/proc_reader.h"

namespace bench {

namespace {

// Keys sent at once, then the program is left until it waits again. Steps without a label
// are taken but not counted; the first step of a session sends nothing.
struct Step {
  std::string_view keys;
  std::string_view label;
  std::string_view program = {};  // the program that must be waiting afterwards
};

struct Script {
  std::vector<std::string> argv;
  std::vector<Step> steps;
};

const std::vector<Step> kListSteps = {{"", kD5First}, {"1", kTyped}, {"6", ""}, {"\r", kCard}};
const std::vector<Step> kScrollSteps = {{"", ""}, {" ", kScroll}};

// The programs' scripts; each peer script takes the first steps of the one beside it.
struct Scripts {
  Script menu, list, scroll, peer_list, peer_scroll;
};

Scripts scripts() {
  std::vector<Step> list = kListSteps;
  list.insert(list.end(), {{" ", kListAgain}, {"a", ""}, {"b", ""}, {"c", ""}, {"\r", kRefused}});
  return {
      {{program_path(kBuildDirs[0], "DAZIDO.EXE")},
       {{"", kMenuFirst}, {"5", ""}, {"\r", kHandOver, "D5.EXE"}}},
      {{program_path(kBuildDirs[0], "D5.EXE")}, list},
      {{kScrollScreen}, kScrollSteps},
      {{kNcursesPeer}, kListSteps},
      {{kNcursesPeer, "scroll"}, kScrollSteps},
  };
}

struct StepFigures {
  std::size_t bytes = 0;
  std::optional<std::size_t> writes;
};

// One session: the figures of every step, in order, and the screens when `screens` is given.
// The write calls come from /proc/<pid>/io, which counts them across exec too; the programs
// write to nothing but the terminal.
std::vector<StepFigures> run_session(const Script& script, const char* term,
                                     std::string* first_frame,
                                     std::vector<std::vector<std::string>>* screens = nullptr) {
  Launch launch = launch_of(script.argv, term);
  launch.feed_emulator = screens != nullptr;
  ProgramSession child(launch);
  std::vector<StepFigures> figures;
  std::optional<long long> before = 0;  // a new process has made no write calls
  for (const Step& step : script.steps) {
    if (!figures.empty()) before = testsupport::write_calls(child.pid());
    std::size_t bytes_before = child.output().size();
    child.send(step.keys);
    std::string what = script.argv[0] + ", " + term + ", keys \"" + std::string(step.keys) + "\"";
    child.wait_idle(kStepMs, what, step.program);
    StepFigures& f = figures.emplace_back();
    f.bytes = child.output().size() - bytes_before;
    std::optional<long long> after = testsupport::write_calls(child.pid());
    if (before && after) f.writes = static_cast<std::size_t>(*after - *before);
    if (figures.size() == 1 && first_frame != nullptr) *first_frame = child.output();
    if (screens != nullptr) screens->push_back(child.rows());
  }
  return figures;
}

// The peer is only a fair comparison while it draws what the program draws.
void check_same_screens(const Script& program, const Script& peer) {
  std::vector<std::vector<std::string>> want, got;
  run_session(program, kXterm, nullptr, &want);
  run_session(peer, kXterm, nullptr, &got);
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i] == want[i]) continue;
    std::string text;
    for (std::size_t row = 0; row < want[i].size(); ++row) {
      text += "\n  " + want[i][row] + "\n  " + got[i][row];
    }
    throw std::runtime_error("the ncurses peer's screen after step " + std::to_string(i + 1) +
                             " is not " + program.argv[0] +
                             "'s (its rows, then the peer's):" + text);
  }
}

// Every session of a script on one terminal, into `steps`; the first session's figures are
// also handed back.
std::vector<StepFigures> record(const Options& options, const Script& script, std::size_t term,
                                Steps& steps, std::string* first_frame = nullptr) {
  std::vector<StepFigures> first;
  for (int session = 0; session < options.sessions; ++session) {
    std::vector<StepFigures> figures =
        run_session(script, kTerms[term], session == 0 ? first_frame : nullptr);
    for (std::size_t i = 0; i < figures.size(); ++i) {
      if (script.steps[i].label.empty()) continue;
      StepSamples& s = steps[script.steps[i].label][term];
      s.bytes.push_back(static_cast<double>(figures[i].bytes));
      if (figures[i].writes) {
        s.writes.push_back(static_cast<double>(*figures[i].writes));
      } else {
        s.writes_unknown = true;
      }
    }
    if (session == 0) first = figures;
  }
  return first;
}

}  // namespace

FirstFrames measure_bytes(const Options& options, Figures& figures) {
  Scripts s = scripts();
  check_same_screens(s.list, s.peer_list);
  check_same_screens(s.scroll, s.peer_scroll);
  FirstFrames in;
  for (std::size_t term = 0; term < std::size(kTerms); ++term) {
    bool xterm = term == 0;
    std::vector<StepFigures> menu = record(options, s.menu, term, figures.program_steps);
    record(options, s.list, term, figures.program_steps, xterm ? &in.d5_frame : nullptr);
    record(options, s.scroll, term, figures.program_steps);
    std::vector<StepFigures> peer = record(options, s.peer_list, term, figures.peer_steps);
    record(options, s.peer_scroll, term, figures.peer_steps);
    if (xterm) {
      in.menu_bytes = menu.front().bytes;
      in.hand_over_bytes = menu.back().bytes;
      in.peer_bytes = peer.front().bytes;
    }
  }
  // frame_writer gets the frame through the environment, which cannot carry a NUL.
  if (in.d5_frame.empty() || in.d5_frame.find('\0') != std::string::npos) {
    throw std::runtime_error("D5's first frame is empty or holds a NUL byte");
  }
  return in;
}

}  // namespace bench
