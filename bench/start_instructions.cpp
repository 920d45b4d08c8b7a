// Running the programs under callgrind and reading its dump files back.
#include "bench/start_instructions.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/format.h"
#include "bench/launches.h"
#include "bench/program_session.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> find_on_path(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  std::string_view dirs = path;
  while (!dirs.empty()) {
    std::size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + std::string(name);
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// A private folder for the callgrind files; removed at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "program_bench.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error(std::string("cannot make a temporary folder: ") +
                               std::strerror(errno));
    }
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

std::optional<std::string> read_whole_file(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  std::fclose(f);
  return text;
}

struct CallgrindFile {
  std::string path;
  std::string command;  // the "cmd:" line
  long long instructions = 0;
};

CallgrindFile read_callgrind_file(const std::string& path) {
  std::optional<std::string> text = read_whole_file(path);
  if (!text) throw std::runtime_error("callgrind wrote no file " + path);
  CallgrindFile file{path, {}, -1};
  std::string_view rest = *text;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (line.starts_with("cmd:")) file.command = std::string(line.substr(4));
    for (std::string_view key : {"summary:", "totals:"}) {
      if (line.starts_with(key) && file.instructions < 0) {
        file.instructions = std::strtoll(std::string(line.substr(key.size())).c_str(), nullptr, 10);
      }
    }
  }
  if (file.instructions < 0) {
    throw std::runtime_error(
        format("no summary line in %s (%zu bytes)", path.c_str(), text->size()));
  }
  return file;
}

// The numbered dump files callgrind has written for one process id (the final file,
// "cg.<pid>", is made empty at start and written only at the end).
std::vector<std::string> callgrind_dumps(const std::string& dir, pid_t pid) {
  std::string prefix = format("cg.%d.", pid);
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) found.push_back(entry.path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

class Callgrind {
 public:
  Callgrind(const Options& options, std::string valgrind, std::string dir)
      : options_(options), valgrind_(std::move(valgrind)), dir_(std::move(dir)) {
    fs::create_directories(dir_);
  }

  // From exec to the first frame: dump 1 is written just before the first wait for a key.
  long long first_frame(std::string_view program) {
    clear();
    ProgramSession child(launch(program_path(options_, program), false));
    child.wait_idle(kValgrindMs, std::string(program) + " under callgrind");
    return read_callgrind_file(dump_file(child.pid(), 1)).instructions;
  }

  long long whole_run_true() {
    clear();
    ProgramSession child(launch("/bin/true", false));
    child.wait_exit(kValgrindMs, "/bin/true under callgrind");
    return read_callgrind_file(final_file(child.pid())).instructions;
  }

  long long whole_run_frame_writer(const std::string& frame) {
    clear();
    Launch l = launch(options_.frame_writer, false);
    l.env.emplace_back("DAZIDO_FRAME", frame);
    ProgramSession child(l);
    child.wait_for_output(bytes_through_cooked_terminal(frame), kValgrindMs,
                          "frame_writer under callgrind");
    child.send("\r");  // the terminal is line-buffered for the stand-in
    child.wait_exit(kValgrindMs, "frame_writer under callgrind");
    return read_callgrind_file(final_file(child.pid())).instructions;
  }

  // DAZIDO from Enter to its exec (the dump before execv) plus D5 from exec to the first
  // frame (its dump 1). The exec'd program keeps the pid and numbers its dumps from 1 again,
  // so DAZIDO's earlier dumps are removed first.
  long long hand_over() {
    clear();
    ProgramSession child(launch(program_path(options_, "DAZIDO.EXE"), true));
    child.wait_idle(kValgrindMs, "DAZIDO.EXE under callgrind");
    child.send("5");
    child.wait_idle(kValgrindMs, "DAZIDO.EXE under callgrind, after \"5\"");
    for (const std::string& file : callgrind_dumps(dir_, child.pid())) fs::remove(file);
    child.send("\r");
    child.wait_idle(kValgrindMs, "the hand-over to D5 under callgrind", "D5.EXE");
    long long total = 0;
    bool menu_dump = false;
    bool list_dump = false;
    for (const std::string& path : callgrind_dumps(dir_, child.pid())) {
      CallgrindFile file = read_callgrind_file(path);
      if (file.command.find("DAZIDO.EXE") != std::string::npos) {
        total += file.instructions;
        menu_dump = true;
      } else if (file.command.find("D5.EXE") != std::string::npos &&
                 path == dump_file(child.pid(), 1)) {
        total += file.instructions;
        list_dump = true;
      }
    }
    if (!menu_dump || !list_dump) {
      throw std::runtime_error("callgrind did not write both dumps of the hand-over in " + dir_);
    }
    return total;
  }

 private:
  // Counts are dumped where a frame is complete: before the wait for a key, and before the
  // exec of a hand-over.
  Launch launch(const std::string& program, bool trace_children) const {
    Launch l = launch_of(options_, valgrind_);
    l.argv = {valgrind_,
              "-q",
              "--tool=callgrind",
              "--callgrind-out-file=" + dir_ + "/cg.%p",
              "--dump-before=*wait_input*",
              "--dump-before=execv"};
    if (trace_children) l.argv.emplace_back("--trace-children=yes");
    l.argv.push_back(program);
    return l;
  }

  void clear() const {
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
  }

  std::string dump_file(pid_t pid, int n) const {
    return format("%s/cg.%d.%d", dir_.c_str(), pid, n);
  }
  std::string final_file(pid_t pid) const { return format("%s/cg.%d", dir_.c_str(), pid); }

  const Options& options_;
  std::string valgrind_;
  std::string dir_;
};

}  // namespace

StartInstructions measure_start_instructions(const Options& options, const FirstFrames& in) {
  StartInstructions counts;
  std::optional<std::string> valgrind = find_on_path("valgrind");
  if (!options.callgrind) counts.skipped = "Not measured: --no-callgrind.";
  if (options.callgrind && !valgrind) counts.skipped = "Not measured: valgrind is not on PATH.";
  if (!counts.skipped.empty()) return counts;
  std::fprintf(stderr, "program_bench: instructions under callgrind\n");
  TempDir temp;
  Callgrind callgrind(options, *valgrind, temp.file("callgrind"));
  // One after another, each in its own folder state.
  counts.true_run = callgrind.whole_run_true();
  counts.frame_writer_run = callgrind.whole_run_frame_writer(in.d5_frame);
  counts.d5_first = callgrind.first_frame("D5.EXE");
  counts.menu_first = callgrind.first_frame("DAZIDO.EXE");
  counts.hand_over = callgrind.hand_over();
  return counts;
}

}  // namespace bench
