// Running the programs under callgrind, which writes its counts where a frame is complete:
// before the programs' first wait for a key (before the peer's first wgetch), before the exec
// of a hand-over, and at the end.
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "bench/measures.h"
#include "bench/program_session.h"
#include "tests/support/callgrind.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

const fs::path kDir = CALLGRIND_DIR;

long long instructions_in(const fs::path& file) {
  std::optional<long long> count = testsupport::callgrind_instructions(file.string());
  if (!count) throw std::runtime_error("no count from callgrind in " + file.string());
  return *count;
}

// The numbered dump files the process has written (not the final "cg.<pid>").
std::vector<fs::path> dumps_of(pid_t pid) {
  std::string prefix = "cg." + std::to_string(pid) + ".";
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(kDir)) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  return found;
}

// `launch` under callgrind, into an emptied folder.
ProgramSession start(Launch launch, bool trace_children = false) {
  fs::remove_all(kDir);
  fs::create_directories(kDir);
  std::vector<std::string> argv = {VALGRIND,
                                   "-q",
                                   "--tool=callgrind",
                                   "--callgrind-out-file=" + (kDir / "cg.%p").string(),
                                   "--dump-before=*wait_input*",
                                   "--dump-before=wgetch",
                                   "--dump-before=execv"};
  if (trace_children) argv.emplace_back("--trace-children=yes");
  launch.argv.insert(launch.argv.begin(), argv.begin(), argv.end());
  return ProgramSession(launch);
}

long long first_frame(const Launch& launch) {
  ProgramSession child = start(launch);
  child.wait_idle(kValgrindMs, launch.argv[0] + " under callgrind");
  return instructions_in(kDir / ("cg." + std::to_string(child.pid()) + ".1"));
}

long long whole_run(const Launch& launch, std::size_t output, std::string_view keys) {
  ProgramSession child = start(launch);
  if (output > 0) child.wait_for_output(output, kValgrindMs, launch.argv[0] + " under callgrind");
  child.send(keys);
  child.wait_exit(kValgrindMs, launch.argv[0] + " under callgrind");
  return instructions_in(kDir / ("cg." + std::to_string(child.pid())));
}

// From Enter at the menu to D5's first wait: DAZIDO's dumps from Enter to its exec, and D5's
// first. The exec'd program keeps the pid and numbers its dumps from 1 again, so the menu's
// dumps until then are removed first.
long long hand_over(const char* dir) {
  ProgramSession child = start(program_launch(dir, "DAZIDO.EXE"), true);
  child.wait_idle(kValgrindMs, "DAZIDO.EXE under callgrind");
  child.send("5");
  child.wait_idle(kValgrindMs, "DAZIDO.EXE under callgrind, after \"5\"");
  for (const fs::path& file : dumps_of(child.pid())) fs::remove(file);
  child.send("\r");
  child.wait_idle(kValgrindMs, "the hand-over to D5 under callgrind", "D5.EXE");
  std::vector<fs::path> dumps = dumps_of(child.pid());
  if (dumps.size() < 2)
    throw std::runtime_error("callgrind wrote no dump on one side of the hand-over");
  long long total = 0;
  for (const fs::path& file : dumps) total += instructions_in(file);
  return total;
}

}  // namespace

void measure_start_instructions(const Options& options, const FirstFrames& in, Figures& figures) {
  if (!options.callgrind) figures.instructions_note = "not counted: --no-callgrind";
  if (std::string_view(VALGRIND).empty()) figures.instructions_note = "not counted: no valgrind";
  if (!figures.instructions_note.empty()) return;
  std::vector<Column>& c = figures.columns;
  c[kTrueColumn].first_instructions = whole_run(launch_of({kTrue}), 0, "");
  // The terminal is line-buffered for the stand-in, so a line ends it.
  c[kWriterColumn].first_instructions =
      whole_run(frame_writer_launch(in.d5_frame), bytes_through_cooked_terminal(in.d5_frame), "\r");
  c[kPeerColumn].first_instructions = first_frame(launch_of({kNcursesPeer}));
  for (std::size_t b = 0; b < std::size(kBuildDirs); ++b) {
    c[b].first_instructions = first_frame(program_launch(kBuildDirs[b], "D5.EXE"));
    c[b].menu_instructions = first_frame(program_launch(kBuildDirs[b], "DAZIDO.EXE"));
    c[b].hand_over_instructions = hand_over(kBuildDirs[b]);
  }
}

}  // namespace bench
