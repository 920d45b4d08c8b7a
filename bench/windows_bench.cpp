// The programs built for a Windows console, measured under wine in a pseudo-terminal beside
// a floor: a console program that writes the same finished menu with one call. Start to
// the menu's first frame (the median of --runs), the console's cell calls per frame (read
// from wine's record of the calls a program makes into the system), processor time while
// the menu waits, and the peak working set at the menu. Under wine every figure includes
// wine's own share, the floor's too.
//
// Usage: windows_bench [--runs N] [--quick] [--table FILE]
#include <dirent.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/e2e/screen_layouts.h"
#include "tests/support/proc_reader.h"
#include "tests/support/pty_session.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testsupport::PtySession;
using testsupport::SessionOptions;

constexpr int kStepMs = 30000;

struct Folder {
  fs::path path;
  Folder() {
    char pattern[] = "/tmp/dazido-wine-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("no scratch folder");
    path = pattern;
    for (const char* exe : {"DAZIDO.EXE", "D5.EXE", "D6.EXE", "D7.EXE", "D8.EXE"}) {
      fs::create_symlink(fs::path(DAZIDO_WINDOWS_BIN_DIR) / exe, path / exe);
    }
    fs::create_symlink(DAZIDO_WINDOWS_FLOOR, path / "FLOOR.EXE");
    std::ofstream menu(path / "menu.txt");
    for (const std::string& row : e2e::menu_screen()) menu << row << "\n";
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

SessionOptions under_wine(const Folder& f, const std::vector<std::string>& args,
                          const std::string& log = {}) {
  SessionOptions o;
  if (log.empty()) {
    o.argv = {WINE_RUN};
  } else {
    // wine's record of calls goes to its standard error, kept apart from the screen.
    o.argv = {"/bin/sh", "-c", "log=$1; shift; exec \"$@\" 2>\"$log\"", "sh", log, WINE_RUN};
    o.env = {{"WINEDEBUG", "+relay"}};
  }
  for (const std::string& a : args) o.argv.push_back((f.path / a).string());
  o.cwd = f.path.string();
  return o;
}

bool shows_menu(PtySession& s) {
  const std::vector<std::string> want = e2e::menu_screen();
  return s.wait_for([&](const testsupport::VtermScreen& v) { return v.rows() == want; }, kStepMs);
}

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double time_to_menu(const Folder& f, const std::vector<std::string>& args) {
  Clock::time_point start = Clock::now();
  PtySession s(under_wine(f, args));
  if (!shows_menu(s)) throw std::runtime_error(args[0] + ": no menu");
  double ms = ms_since(start);
  s.send("\r");  // the floor ends on a key; the guide draws the menu again
  return ms;
}

// The running process of `exe` started from the folder.
pid_t program_pid(const Folder& f, const std::string& exe) {
  const std::string want = (f.path / exe).string();
  for (int tries = 0; tries < 200; ++tries) {
    DIR* proc = ::opendir("/proc");
    while (dirent* e = ::readdir(proc)) {
      if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
      std::ifstream cmd(std::string("/proc/") + e->d_name + "/cmdline", std::ios::binary);
      std::string first;
      std::getline(cmd, first, '\0');
      if (first == want) {
        pid_t pid = static_cast<pid_t>(std::stol(e->d_name));
        ::closedir(proc);
        return pid;
      }
    }
    ::closedir(proc);
    timespec pause{0, 10'000'000};
    nanosleep(&pause, nullptr);
  }
  throw std::runtime_error("no process for " + want);
}

long calls_in(const std::string& log, const std::string& call) {
  std::ifstream in(log);
  long n = 0;
  const std::string needle = "." + call + "(";
  for (std::string line; std::getline(in, line);) {
    if (line.find(":Call ") != std::string::npos && line.find(needle) != std::string::npos) ++n;
  }
  return n;
}

struct Calls {
  long write = 0, cursor = 0, shape = 0;
};
Calls calls(const std::string& log) {
  return {calls_in(log, "WriteConsoleOutputW"), calls_in(log, "SetConsoleCursorPosition"),
          calls_in(log, "SetConsoleCursorInfo")};
}
std::string describe(const Calls& now, const Calls& before) {
  std::ostringstream o;
  o << now.write - before.write << " cell write(s), " << now.cursor - before.cursor
    << " cursor move(s), " << now.shape - before.shape << " cursor shape(s)";
  return o.str();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 15;
  std::string table;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc)
      runs = std::stoi(argv[++i]);
    else if (a == "--quick")
      runs = 3;
    else if (a == "--table" && i + 1 < argc)
      table = argv[++i];
  }
  try {
    Folder f;
    // Start to the menu's first frame, interleaved with the floor.
    std::vector<double> guide, floor;
    time_to_menu(f, {"DAZIDO.EXE"});  // wine's own files read once, for both alike
    for (int r = 0; r < runs; ++r) {
      guide.push_back(time_to_menu(f, {"DAZIDO.EXE"}));
      floor.push_back(time_to_menu(f, {"FLOOR.EXE", "menu.txt"}));
    }

    // Cell calls per frame, from wine's record of calls.
    const std::string log = (f.path / "relay.log").string();
    std::string first_frame, digit, hand_over;
    {
      PtySession s(under_wine(f, {"DAZIDO.EXE"}, log));
      if (!shows_menu(s)) throw std::runtime_error("no menu, with calls recorded");
      Calls at_menu = calls(log);
      first_frame = describe(at_menu, {});
      s.send("5");
      s.wait_for(
          [](const testsupport::VtermScreen& v) {
            return v.rows()[e2e::kMenuPromptRow - 1].find("? 5") != std::string::npos;
          },
          kStepMs);
      s.wait_for(
          [&](const testsupport::VtermScreen&) { return calls(log).cursor > at_menu.cursor; },
          kStepMs);
      Calls after_digit = calls(log);
      digit = describe(after_digit, at_menu);
    }

    // Processor time while the menu waits, and the peak working set there.
    double idle_ms = 0;
    long guide_kib = 0, floor_kib = 0;
    {
      PtySession s(under_wine(f, {"DAZIDO.EXE"}));
      if (!shows_menu(s)) throw std::runtime_error("no menu");
      pid_t pid = program_pid(f, "DAZIDO.EXE");
      timespec settle{0, 300'000'000};
      nanosleep(&settle, nullptr);
      auto before = testsupport::cpu_time(pid);
      timespec pause{3, 0};
      nanosleep(&pause, nullptr);
      auto after = testsupport::cpu_time(pid);
      if (before && after) idle_ms = after->ms - before->ms;
      guide_kib = testsupport::peak_resident_kib(pid).value_or(0);
    }
    {
      PtySession s(under_wine(f, {"FLOOR.EXE", "menu.txt"}));
      if (!shows_menu(s)) throw std::runtime_error("no floor menu");
      floor_kib = testsupport::peak_resident_kib(program_pid(f, "FLOOR.EXE")).value_or(0);
    }

    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(1);
    const double g = median(guide), fl = median(floor);
    out << "| measure (under wine 8, in a pseudo-terminal) | the programs | floor | target |\n";
    out << "|---|---:|---:|---|\n";
    out << "| start to the menu's first frame (median of " << runs << ") | " << g << " ms, "
        << g / fl << " x | " << fl << " ms | at most 1.5 x the floor |\n";
    out << "| console calls for the first frame | " << first_frame
        << " | 1 cell write(s) | one cell write per run of changed rows |\n";
    out << "| console calls for a digit typed at the prompt | " << digit
        << " |  | one cell write: the one row |\n";
    out << "| processor time over 3 s waiting at the menu | " << idle_ms << " ms |  | 0 |\n";
    out << "| peak working set at the menu (wine's own share included) | " << static_cast<double>(guide_kib) / 1024.0
        << " MiB | " << static_cast<double>(floor_kib) / 1024.0 << " MiB |  |\n";
    std::cout << out.str();
    if (!table.empty()) std::ofstream(table) << out.str();
  } catch (const std::exception& e) {
    std::cerr << "windows_bench: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
