// Peak memory: VmHWM of a program waiting for a key, ru_maxrss of one that ends by itself.
#include "bench/peak_memory.h"

#include <optional>
#include <stdexcept>
#include <string_view>

#include "bench/format.h"
#include "bench/launches.h"
#include "bench/program_session.h"
#include "tests/support/proc_reader.h"

namespace bench {

namespace {

constexpr const char* kHwm = "VmHWM, idle";
constexpr const char* kMaxRss = "ru_maxrss of wait4";

long vm_hwm_kib(pid_t pid) {
  std::optional<long> kib = testsupport::peak_resident_kib(pid);
  if (!kib) throw std::runtime_error(format("no VmHWM for pid %d", pid));
  return *kib;
}

long peak_at_first_frame(const Options& options, std::string_view program) {
  ProgramSession child(launch_of(options, program_path(options, program)));
  child.wait_idle(kStepMs, std::string(program) + " first frame");
  return vm_hwm_kib(child.pid());
}

long peak_after_card(const Options& options) {
  ProgramSession child(launch_of(options, program_path(options, "D5.EXE")));
  child.wait_idle(kStepMs, "D5.EXE list");
  child.send("16\r");
  child.wait_idle(kStepMs, "D5.EXE card");
  child.send(" ");
  child.wait_idle(kStepMs, "D5.EXE list after the card");
  return vm_hwm_kib(child.pid());
}

// ru_maxrss also counts the benchmark's own forked copy before exec.
long peak_of_whole_run(const Launch& launch, std::string_view key, std::size_t output_first) {
  ProgramSession child(launch);
  if (output_first > 0) child.wait_for_output(output_first, kStepMs, launch.argv[0]);
  if (!key.empty()) child.send(key);
  Exit ended = child.wait_exit(kStepMs, launch.argv[0]);
  if (ended.code != 0) {
    throw std::runtime_error(format("%s ended with code %d", launch.argv[0].c_str(), ended.code));
  }
  return ended.usage.ru_maxrss;
}

}  // namespace

std::vector<PeakMemory> measure_peak_memory(const Options& options, const FirstFrames& in) {
  std::vector<PeakMemory> rows;
  for (std::string_view program : {"DAZIDO.EXE", "D5.EXE", "D6.EXE", "D7.EXE"}) {
    rows.push_back({std::string(program) + ", first frame", peak_at_first_frame(options, program),
                    kHwm, true});
  }
  rows.push_back({"D5.EXE, after a card and the list again", peak_after_card(options), kHwm, true});
  rows.push_back({"D8.EXE, whole run",
                  peak_of_whole_run(launch_of(options, program_path(options, "D8.EXE")), "", 0),
                  kMaxRss, true});
  rows.push_back({"/bin/true, whole run", peak_of_whole_run(launch_of(options, "/bin/true"), "", 0),
                  kMaxRss, false});
  rows.push_back({"frame_writer, whole run",
                  peak_of_whole_run(frame_writer_launch(options, in.d5_frame), "\r",
                                    bytes_through_cooked_terminal(in.d5_frame)),
                  kMaxRss, false});
  return rows;
}

}  // namespace bench
