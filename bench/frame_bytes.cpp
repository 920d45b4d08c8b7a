// Scripted sessions, step by step: bytes read from the terminal, write calls from /proc.
#include "bench/frame_bytes.h"

#include <optional>
#include <stdexcept>

#include "bench/launches.h"
#include "bench/program_session.h"
#include "bench/step_labels.h"
#include "tests/support/proc_reader.h"

namespace bench {

namespace {

// Keys sent at once, then the program is left to become idle. Steps without a label are
// taken but not reported; the first step of a session sends nothing.
struct Step {
  std::string_view keys;
  std::string_view label;
  std::string_view program = {};  // the program that must be waiting afterwards
};

struct Script {
  std::string path;
  std::vector<Step> steps;
};

std::vector<Script> scripts(const Options& options) {
  return {
      {program_path(options, "DAZIDO.EXE"),
       {{"", kMenuFirst}, {"5", kMenuTyped}, {"\r", kHandOver, "D5.EXE"}}},
      {program_path(options, "D5.EXE"),
       {{"", kD5First},
        {"1", kTyped},
        {"6", ""},
        {"\r", kCard},
        {" ", kListAgain},
        {"a", ""},
        {"b", ""},
        {"c", ""},
        {"\r", kRefused}}},
      {options.scroll_screen, {{"", ""}, {" ", kScroll}}},
  };
}

struct StepFigures {
  std::size_t bytes = 0;
  std::optional<std::size_t> writes;
};

StepSamples& samples_of(ByteResults& results, std::string_view label) {
  for (StepSamples& s : results.steps) {
    if (s.label == label) return s;
  }
  return results.steps.emplace_back(StepSamples{label, {}, {}});
}

// One session: the figures of every step, in order. The write calls come from
// /proc/<pid>/io, which counts them across exec too; the programs write to nothing but the
// terminal.
std::vector<StepFigures> run_session(const Options& options, const std::string& term,
                                     const Script& script, std::string* first_frame) {
  ProgramSession child(launch_of(options, script.path, term.c_str()));
  std::vector<StepFigures> figures;
  std::optional<long long> before = 0;  // a new process has made no write calls
  for (const Step& step : script.steps) {
    if (!figures.empty()) before = testsupport::write_calls(child.pid());
    std::size_t bytes_before = child.output().size();
    child.send(step.keys);
    std::string what =
        script.path + ", " + term + ", " +
        (step.label.empty() ? "keys \"" + std::string(step.keys) + "\"" : std::string(step.label));
    child.wait_idle(kStepMs, what, step.program);
    StepFigures& f = figures.emplace_back();
    f.bytes = child.output().size() - bytes_before;
    std::optional<long long> after = testsupport::write_calls(child.pid());
    if (before && after) f.writes = static_cast<std::size_t>(*after - *before);
    if (figures.size() == 1 && first_frame != nullptr) *first_frame = child.output();
  }
  return figures;
}

}  // namespace

ByteResults measure_bytes(const Options& options, const std::string& term) {
  ByteResults results;
  results.term = term;
  for (int session = 0; session < options.sessions; ++session) {
    for (const Script& script : scripts(options)) {
      bool keep = session == 0;
      std::string first_frame;
      std::vector<StepFigures> figures =
          run_session(options, term, script, keep ? &first_frame : nullptr);
      for (std::size_t i = 0; i < figures.size(); ++i) {
        std::string_view label = script.steps[i].label;
        if (keep && label == kD5First) results.d5_first_frame = first_frame;
        if (keep && label == kMenuFirst) results.menu_first_bytes = figures[i].bytes;
        if (keep && label == kHandOver) results.hand_over_bytes = figures[i].bytes;
        if (label.empty()) continue;
        StepSamples& samples = samples_of(results, label);
        samples.bytes.push_back(static_cast<double>(figures[i].bytes));
        if (figures[i].writes) {
          samples.writes.push_back(static_cast<double>(*figures[i].writes));
        } else {
          samples.writes_unknown = true;
        }
      }
    }
  }
  return results;
}

FirstFrames first_frames(const ByteResults& results) {
  FirstFrames in;
  in.d5_frame = results.d5_first_frame;
  in.d5_bytes = results.d5_first_frame.size();
  in.menu_bytes = results.menu_first_bytes;
  in.hand_over_bytes = results.hand_over_bytes;
  // frame_writer gets the frame through the environment, which cannot carry a NUL.
  if (in.d5_frame.empty() || in.d5_frame.find('\0') != std::string::npos) {
    throw std::runtime_error("D5's first frame is empty or holds a NUL byte");
  }
  return in;
}

}  // namespace bench
