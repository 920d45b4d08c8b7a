// The Markdown report: medians, figures beside their references, and the targets.
#include "bench/report.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "bench/format.h"
#include "bench/reference_figures.h"
#include "bench/step_labels.h"
#include "bench/terminals.h"

namespace bench {

namespace {

// The targets every figure is checked against.
constexpr double kFloorSlack = 1.10;     // a frame's bytes, times its floor
// A ratio, so it needs no change on a slower machine: /bin/true is timed in the same rounds.
constexpr double kStartOverTrue = 1.2;   // a start's time, times /bin/true's
// Stated for a 2 s watch; report_idle_cpu scales it to the time really watched.
constexpr double kIdleCpuMsPer2s = 1.0;  // processor time while waiting for a key
constexpr long kMemoryTargetKib = 1536;  // 1.5 MiB
// 1,100,000 / 2 = 550,000, and a count must stay below it.
constexpr long long kInstructionTarget = kNcursesInstructions / 2;

// kNotMeasured keeps a figure that could not be taken apart from one that was taken and fell
// short.
enum class Verdict { kMet, kMissed, kNotMeasured };

// The wording for the closing list; the tables use the shorter met_text or yes_no. The switch has
// no default, so a compiler can warn when a new verdict is left out.
std::string_view verdict_text(Verdict v) {
  switch (v) {
    case Verdict::kMet:
      return "met";
    case Verdict::kMissed:
      return "missed";
    case Verdict::kNotMeasured:
      return "not measured";
  }
  return "";
}

Verdict verdict(bool met) {
  return met ? Verdict::kMet : Verdict::kMissed;
}

// Anything neither met nor missed shows as "?", so an undecided row does not read as a failure.
std::string_view met_text(Verdict v) {
  return v == Verdict::kMet ? "yes" : v == Verdict::kMissed ? "no" : "?";
}

const char* yes_no(bool has_target, bool met) {
  return has_target ? (met ? "yes" : "no") : "–";
}

// Goal and figure are finished text, because each section has its own units; only `result` is
// still a value, turned into words by report_targets.
struct Target {
  std::string what;
  std::string goal;
  std::string figure;
  Verdict result;
};

// The report's text, and the targets gathered on the way for the list at its end.
struct Report {
  std::string text;
  std::vector<Target> targets;

  // Called without an argument it adds an empty line, which Markdown wants between a paragraph and
  // the heading or table that follows.
  void line(const std::string& s = {}) { text += s + "\n"; }
  void target(std::string what, std::string goal, std::string figure, Verdict result) {
    targets.push_back({std::move(what), std::move(goal), std::move(figure), result});
  }
};

// Takes a copy, since sorting would otherwise disturb the caller's samples. An odd count gives the
// middle value, {3, 1, 2} -> 2; an even count the mean of the middle two, {1, 2, 3, 10} -> 2.5; no
// samples give 0.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  std::size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// ---- Bytes and writes per step

// Frames: bytes within 10% of the floor and below ncurses, in one write; the typed
// character: one byte. Writes that could not be counted leave a frame undecided.
Verdict step_verdict(bool typed, double bytes, std::optional<double> writes, int floor,
                     int ncurses) {
  // The typed character is judged by bytes alone, so its verdict stands even when writes could not
  // be counted.
  if (typed) return verdict(bytes == 1);
  // Bytes come before writes: a frame that is too long is missed whatever its writes. Both limits
  // matter. For D5's first frame on xterm the floor of 520 allows 572 bytes, well under ncurses'
  // 612; for the card there, 1.10 x 246 = 270.6 would let 260 through, but ncurses' own 260 makes
  // 259 the most that passes.
  if (bytes > kFloorSlack * floor || bytes >= ncurses) return Verdict::kMissed;
  if (!writes) return Verdict::kNotMeasured;
  // The median of an even number of sessions can fall between two counts; 1.5 writes is a miss.
  return verdict(*writes == 1);
}

// One table row; a step with reference figures also goes to the targets.
void report_step(const StepSamples& s, const std::string& term, Report& report) {
  double bytes = median(s.bytes);
  // Stays empty when the writes are unknown, so that the row shows "?" and step_verdict can leave
  // the frame undecided instead of judging a made-up 0.
  std::optional<double> writes;
  if (!s.writes_unknown) writes = median(s.writes);
  std::string writes_text = writes ? count_text(*writes) : "?";
  std::string label(s.label);
  // Looked up by step and terminal together, as the floors differ: 520 bytes on xterm but 537 on
  // linux for the same frame. A step without an entry gets dashes and adds nothing to the targets.
  const ReferenceBytes* ref = reference_bytes(s.label, term);
  if (ref == nullptr) {
    report.line(format("| %s | %s | %s | – | – | – | – |", label.c_str(), count_text(bytes).c_str(),
                       writes_text.c_str()));
    return;
  }
  bool typed = s.label == kTyped;
  Verdict v = step_verdict(typed, bytes, writes, ref->floor, ref->ncurses);
  report.line(format("| %s | %s | %s | %d | %d | %.2f | %s |", label.c_str(),
                     count_text(bytes).c_str(), writes_text.c_str(), ref->floor, ref->ncurses,
                     bytes / ref->floor, std::string(met_text(v)).c_str()));
  // This text only describes the rule; step_verdict decides it. A change to one needs the same
  // change in the other.
  std::string goal =
      typed ? "exactly 1 byte"
            : format("<= %.2f x %d bytes, < %d, 1 write", kFloorSlack, ref->floor, ref->ncurses);
  std::string figure = counted_text(bytes, "byte") + " in " +
                       (writes ? counted_text(*writes, "write") : "uncounted writes");
  report.target(label + ", " + term, goal, figure, v);
}

void report_bytes(const Options& options, const std::vector<ByteResults>& all, Report& report) {
  report.line("## Bytes and writes per step");
  report.line();
  report.line(
      format("Median over %d session(s) per TERM; writes are the write calls counted in "
             "/proc/<pid>/io. Floor "
             "and ncurses are reference figures, measured when the targets were set. "
             "Target per frame: bytes <= %.2f x floor, fewer than ncurses, and exactly "
             "1 write; for the typed character: exactly 1 byte.",
             options.sessions, kFloorSlack));
  report.line();
  // One table per terminal, but all of them add to the same list of targets, which is why
  // report_step puts the terminal into each target's name.
  for (const ByteResults& results : all) {
    report.line("### TERM=" + results.term);
    report.line();
    report.line("| step | bytes | writes | floor | ncurses | bytes / floor | target met |");
    report.line("|---|---:|---:|---:|---:|---:|---|");
    for (const StepSamples& s : results.steps) report_step(s, results.term, report);
    report.line();
  }
}

// ---- Time to the first frame

void report_times(const Options& options, const StartTimes& t, Report& report) {
  // The divisor for every row below, including /bin/true's own, which therefore shows 1.00 when
  // its median is above zero.
  double base = median(t.true_ms);
  report.line("## Time to the first frame");
  report.line();
  report.line(
      format("TERM=%s, median of %d round(s), programs interleaved in "
             "each round, each on a fresh pseudo-terminal. From just before fork to the "
             "read that completes the first frame (/bin/true: to waitpid's return; "
             "hand-over: from just before Enter is written to the read that completes "
             "the D5 list). Target: <= %.1f x /bin/true.",
             kXterm, options.runs, kStartOverTrue));
  report.line();
  report.line("| program | ms | x /bin/true | target met |");
  report.line("|---|---:|---:|---|");
  // `samples` refers to the vectors inside `t`, so the rows copy nothing and must not outlive it.
  struct Row {
    const char* name;
    const std::vector<double>& samples;
    bool has_target;
  };
  const Row rows[] = {{"/bin/true", t.true_ms, false},
                      {"frame_writer (D5's first frame)", t.frame_writer_ms, false},
                      {"D5.EXE, first frame", t.d5_ms, true},
                      {"DAZIDO.EXE, first frame", t.menu_ms, true},
                      {"hand-over DAZIDO -> D5 list", t.hand_over_ms, true}};
  std::string goal = format("<= %.1f x /bin/true", kStartOverTrue);
  for (const Row& row : rows) {
    double ms = median(row.samples);
    double ratio = base > 0 ? ms / base : 0;
    // Compares the unrounded ratio: 1.204 is printed as 1.20 and still misses.
    bool met = ratio <= kStartOverTrue;
    report.line(
        format("| %s | %.3f | %.2f | %s |", row.name, ms, ratio, yes_no(row.has_target, met)));
    if (row.has_target) {
      report.target(row.name, goal, format("%.3f ms, %.2f x", ms, ratio), verdict(met));
    }
  }
  report.line();
}

// ---- Instructions (callgrind)

void report_instructions(const StartInstructions& counts, Report& report) {
  report.line("## Instructions (callgrind)");
  report.line();
  std::string goal = "< " + with_commas(kInstructionTarget) + " instructions";
  // A skip note takes the place of the table, yet the three targets are still listed as not
  // measured, so the closing list does not silently shrink.
  if (!counts.skipped.empty()) {
    report.line(counts.skipped);
    report.line();
    for (const char* what : {"D5.EXE", "DAZIDO.EXE", "hand-over DAZIDO -> D5 list"}) {
      report.target(what, goal, "–", Verdict::kNotMeasured);
    }
    return;
  }
  struct Row {
    const char* name;
    long long instructions;
    bool has_target;
  };
  const Row rows[] = {
      {"/bin/true, whole run", counts.true_run, false},
      {"frame_writer, whole run", counts.frame_writer_run, false},
      {"D5.EXE, exec to first frame", counts.d5_first, true},
      {"DAZIDO.EXE, exec to first frame", counts.menu_first, true},
      {"hand-over DAZIDO -> D5 list", counts.hand_over, true},
  };
  report.line(format(
      "TERM=%s. Ratio to the ncurses reference of %s instructions; target: "
      "below half of it (< %s).",
      kXterm, with_commas(kNcursesInstructions).c_str(), with_commas(kInstructionTarget).c_str()));
  report.line();
  report.line("| program | instructions | x ncurses reference | target met |");
  report.line("|---|---:|---:|---|");
  for (const Row& row : rows) {
    // The cast keeps the fraction; integer division would turn every count below the reference
    // into 0.
    double ratio = static_cast<double>(row.instructions) / kNcursesInstructions;
    // Strictly below: 549,999 meets the target and 550,000 does not, though both print as 0.50.
    bool met = row.instructions < kInstructionTarget;
    report.line(format("| %s | %s | %.2f | %s |", row.name, with_commas(row.instructions).c_str(),
                       ratio, yes_no(row.has_target, met)));
    if (row.has_target) {
      report.target(row.name, goal,
                    format("%s (%.2f x ncurses)", with_commas(row.instructions).c_str(), ratio),
                    verdict(met));
    }
  }
  report.line();
}

// ---- Processor time while waiting for a key

void report_idle_cpu(const Options& options, const IdleCpu& idle, Report& report) {
  // Scales the limit to the watch: 2000 ms allows 1 ms of processor time, and the 100 ms of
  // --quick allows 0.05 ms.
  double limit = kIdleCpuMsPer2s * options.wait_ms / 2000.0;
  report.line("## Processor time while waiting for a key");
  report.line();
  report.line(format("D5.EXE, idle, watched for %d ms. Target: <= %g ms per 2 s (<= %.3f ms here).",
                     options.wait_ms, kIdleCpuMsPer2s, limit));
  report.line();
  report.line("| where | CPU ms | source | target met |");
  report.line("|---|---:|---|---|");
  struct Row {
    const char* where;
    testsupport::CpuTime reading;
  };
  for (const Row& row :
       {Row{"D5 list prompt", idle.at_list}, Row{"OLD FASHIONED card", idle.at_card}}) {
    bool met = row.reading.ms <= limit;
    // The source is shown because the two differ in resolution: schedstat counts nanoseconds, stat
    // whole clock ticks.
    const char* source =
        row.reading.from_schedstat ? "/proc/<pid>/schedstat" : "/proc/<pid>/stat (ticks)";
    report.line(
        format("| %s | %.3f | %s | %s |", row.where, row.reading.ms, source, met ? "yes" : "no"));
    // The goal keeps its 2 s wording while the verdict used the scaled limit; the figure names the
    // time watched, so the two can be related.
    report.target(format("CPU while waiting, %s", row.where),
                  format("<= %g ms per 2 s", kIdleCpuMsPer2s),
                  format("%.3f ms in %d ms", row.reading.ms, options.wait_ms), verdict(met));
  }
  report.line();
}

// ---- Peak memory

void report_memory(const std::vector<PeakMemory>& rows, Report& report) {
  report.line("## Peak memory");
  report.line();
  // Dividing by 1024.0 rather than 1024 keeps the half: 1536 KiB prints as 1.5 MiB, not 1.
  report.line(
      format("Target for the programs: < %g MiB (%s KiB). ru_maxrss also counts the "
             "benchmark's own forked copy before exec, so those rows are an upper bound: /bin/true "
             "shows that floor.",
             kMemoryTargetKib / 1024.0, with_commas(kMemoryTargetKib).c_str()));
  report.line();
  report.line("| program | peak KiB | source | target met |");
  report.line("|---|---:|---|---|");
  std::string goal = format("< %g MiB", kMemoryTargetKib / 1024.0);
  for (const PeakMemory& row : rows) {
    // Strict, as the heading's "<" says: 1535 KiB passes and 1536 does not.
    bool met = row.kib < kMemoryTargetKib;
    report.line(format("| %s | %ld | %s | %s |", row.name.c_str(), row.kib, row.source,
                       yes_no(row.is_program, met)));
    if (row.is_program) report.target(row.name, goal, format("%ld KiB", row.kib), verdict(met));
  }
  report.line();
}

// ---- File sizes

void report_file_sizes(const std::vector<FileSize>& files, Report& report) {
  // Sizes are given for information: no target is added here.
  report.line("## File sizes");
  report.line();
  report.line("| file | bytes |");
  report.line("|---|---:|");
  for (const FileSize& file : files) {
    report.line(format("| %s | %s |", file.name.c_str(), with_commas(file.bytes).c_str()));
  }
  report.line();
}

// Has to run after every section that adds targets, since it prints what has been gathered by
// then, in the order it was added.
void report_targets(Report& report) {
  report.line("## Targets");
  report.line();
  for (const Target& t : report.targets) {
    report.line("- " + t.what + " (" + t.goal + "): " + t.figure + " — " +
                std::string(verdict_text(t.result)));
  }
}

}  // namespace

// Only formats what `m` holds; it measures nothing and writes no file. The order of the calls sets
// the order of the sections and also that of the closing list, so a new section belongs before
// report_targets.
std::string write_report(const Options& options, const Measurements& m) {
  Report report;
  report.line("# Whole-program benchmark");
  report.line();
  report.line(format("Programs from %s; %d timing round(s), %d byte session(s) per TERM.",
                     options.bin_dir.c_str(), options.runs, options.sessions));
  report.line();
  report_bytes(options, m.bytes, report);
  report_times(options, m.times, report);
  report_instructions(m.instructions, report);
  report_idle_cpu(options, m.idle, report);
  report_memory(m.memory, report);
  report_file_sizes(m.files, report);
  report_targets(report);
  return report.text;
}

}  // namespace bench
