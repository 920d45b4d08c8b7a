// Timing starts and the hand-over on fresh pseudo-terminals, everything interleaved.
#include <string>
#include <string_view>

#include "bench/measures.h"
#include "bench/program_session.h"

namespace bench {

namespace {

// To the return of the wait for its end.
double time_true() {
  ProgramSession child(launch_of({kTrue}));
  Exit ended = child.wait_exit(kStepMs, kTrue);
  return ms_between(child.started_at(), ended.at);
}

// To the read that completes the first `bytes` bytes.
double time_first_frame(const Launch& launch, std::size_t bytes) {
  ProgramSession child(launch);
  Clock::time_point done = child.wait_for_output(bytes, kStepMs, launch.argv[0] + " first frame");
  return ms_between(child.started_at(), done);
}

// From just before Enter is written to the read that completes the D5 list.
double time_hand_over(const char* dir, const FirstFrames& in) {
  ProgramSession child(program_launch(dir, "DAZIDO.EXE"));
  child.wait_idle(kStepMs, "DAZIDO.EXE first frame");
  child.send("5");
  child.wait_idle(kStepMs, "DAZIDO.EXE after \"5\"");
  std::size_t base = child.output().size();
  Clock::time_point start = Clock::now();
  child.send("\r");
  Clock::time_point done =
      child.wait_for_output(base + in.hand_over_bytes, kStepMs, "the hand-over to D5");
  return ms_between(start, done);
}

}  // namespace

void measure_start_times(const Options& options, const FirstFrames& in, Figures& figures) {
  std::vector<Column>& c = figures.columns;
  std::size_t frame_writer_bytes = bytes_through_cooked_terminal(in.d5_frame);
  // Interleaved, so a slow spell of the machine touches everything alike.
  for (int round = 0; round < options.runs; ++round) {
    c[kTrueColumn].first_ms.push_back(time_true());
    c[kWriterColumn].first_ms.push_back(
        time_first_frame(frame_writer_launch(in.d5_frame), frame_writer_bytes));
    c[kPeerColumn].first_ms.push_back(time_first_frame(launch_of({kNcursesPeer}), in.peer_bytes));
    for (std::size_t b = 0; b < std::size(kBuildDirs); ++b) {
      const char* dir = kBuildDirs[b];
      c[b].first_ms.push_back(time_first_frame(program_launch(dir, "D5.EXE"), in.d5_frame.size()));
      c[b].menu_ms.push_back(time_first_frame(program_launch(dir, "DAZIDO.EXE"), in.menu_bytes));
      c[b].hand_over_ms.push_back(time_hand_over(dir, in));
    }
  }
}

}  // namespace bench
