// Timing starts and the hand-over on fresh pseudo-terminals, the programs interleaved.
#include "bench/start_time.h"

#include <string>
#include <string_view>

#include "bench/launches.h"
#include "bench/program_session.h"

namespace bench {

namespace {

// To the return of the wait for its end.
double time_true(const Options& options) {
  ProgramSession child(launch_of(options, "/bin/true"));
  Exit ended = child.wait_exit(kStepMs, "/bin/true");
  return ms_between(child.started_at(), ended.at);
}

double time_frame_writer(const Options& options, const FirstFrames& in) {
  ProgramSession child(frame_writer_launch(options, in.d5_frame));
  Clock::time_point done = child.wait_for_output(bytes_through_cooked_terminal(in.d5_frame),
                                                 kStepMs, "frame_writer's frame");
  return ms_between(child.started_at(), done);
}

double time_first_frame(const Options& options, std::string_view program, std::size_t bytes) {
  ProgramSession child(launch_of(options, program_path(options, program)));
  Clock::time_point done =
      child.wait_for_output(bytes, kStepMs, std::string(program) + " first frame");
  return ms_between(child.started_at(), done);
}

// From just before Enter is written to the read that completes the D5 list.
double time_hand_over(const Options& options, const FirstFrames& in) {
  ProgramSession child(launch_of(options, program_path(options, "DAZIDO.EXE")));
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

StartTimes measure_start_times(const Options& options, const FirstFrames& in) {
  StartTimes t;
  // Interleaved, so a slow spell of the machine touches every program alike.
  for (int round = 0; round < options.runs; ++round) {
    t.true_ms.push_back(time_true(options));
    t.frame_writer_ms.push_back(time_frame_writer(options, in));
    t.d5_ms.push_back(time_first_frame(options, "D5.EXE", in.d5_bytes));
    t.menu_ms.push_back(time_first_frame(options, "DAZIDO.EXE", in.menu_bytes));
    t.hand_over_ms.push_back(time_hand_over(options, in));
  }
  return t;
}

}  // namespace bench
