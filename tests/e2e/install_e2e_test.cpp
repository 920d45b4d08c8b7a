// Installed like any terminal program: the launcher starts the chain from whatever folder
// it is run in, answers --help and --version by itself, switches the mouse off when asked,
// and the Debian package holds the same layout under /usr.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/program_screens.h"

namespace {

namespace fs = std::filesystem;
using testsupport::PtySession;
using testsupport::SessionOptions;

// Runs a command with no terminal; its standard output lands in `out`. The exit code.
int run(const std::vector<std::string>& args, const e2e::ScratchDir& dir, const std::string& cwd,
        std::string& out) {
  int fd = ::open(dir.file("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return -1;
  int status = e2e::run_detached(args, fd, cwd);
  ::close(fd);
  out = dir.read("out.txt");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Installs the build into a fresh prefix and returns the launcher's path.
std::string install_into(const e2e::ScratchDir& prefix) {
  std::string out;
  int code = run({CMAKE_COMMAND, "--install", DAZIDO_BUILD_DIR, "--prefix", prefix.str()}, prefix,
                 prefix.str(), out);
  EXPECT_EQ(code, 0) << out;
  return prefix.file("bin/dazido");
}

TEST(Install, LauncherStartsTheChainFromAnyFolder) {
  e2e::ScratchDir prefix;
  std::string launcher = install_into(prefix);
  e2e::ScratchDir elsewhere;  // holds none of the programs
  SessionOptions o;
  o.argv = {launcher};
  o.cwd = elsewhere.str();
  o.unset_env = {"DAZIDO_PLAIN_TERMINAL"};  // the mouse is asked for
  PtySession s(o);
  ASSERT_TRUE(e2e::shows_menu(s)) << s.screen().text();
  EXPECT_EQ(s.screen().mouse_reporting(), testsupport::MouseReports::kPresses);
  s.send("5\r");
  ASSERT_TRUE(e2e::shows_list(s, e2e::kMartinis)) << s.screen().text();
  s.send("99\r");
  ASSERT_TRUE(e2e::shows_menu(s)) << s.screen().text();
  s.send("8\r");
  ASSERT_EQ(s.wait_exit(), 0);
  e2e::expect_terminal_put_back(s);
}

// --no-mouse: the programs leave mouse reports off, and the line works as ever.
TEST(Install, NoMouseLeavesMouseReportsOff) {
  e2e::ScratchDir prefix;
  std::string launcher = install_into(prefix);
  SessionOptions o;
  o.argv = {launcher, "--no-mouse"};
  o.cwd = prefix.str();
  PtySession s(o);
  ASSERT_TRUE(e2e::shows_menu(s)) << s.screen().text();
  EXPECT_EQ(s.screen().mouse_reporting(), testsupport::MouseReports::kNone);
  s.send("5\r");
  ASSERT_TRUE(e2e::shows_list(s, e2e::kMartinis)) << s.screen().text();
  s.send("99\r8\r");
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(e2e::mouse_switches(s.output()), "");
  e2e::expect_terminal_put_back(s);
}

// Answered by the launcher alone: plain text, exit code 0, the terminal not touched. The
// short options answer as the long ones do.
TEST(Install, HelpAndVersionLeaveTheTerminalAlone) {
  e2e::ScratchDir prefix;
  std::string launcher = install_into(prefix);
  struct Case {
    const char* option;
    std::string starts;
  };
  const std::string version = std::string("dazido ") + DAZIDO_VERSION;
  const Case cases[] = {{"--version", version + "\r\n"},
                        {"-V", version + "\r\n"},
                        {"--help", "Usage: dazido [--no-mouse] [--] [ARGUMENT...]\r\n"},
                        {"-h", "Usage: dazido [--no-mouse] [--] [ARGUMENT...]\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    SessionOptions o;
    o.argv = {launcher, c.option};
    o.cwd = prefix.str();
    PtySession s(o);
    ASSERT_EQ(s.wait_exit(), 0);
    EXPECT_TRUE(s.output().starts_with(c.starts)) << s.output();
    EXPECT_EQ(s.output().find('\x1b'), std::string::npos) << s.output();
    EXPECT_TRUE(testsupport::same_modes(s.modes(), s.initial_modes()));
  }
  // Without a terminal too; -h and --help print the same usage.
  std::string out;
  EXPECT_EQ(run({launcher, "--version"}, prefix, prefix.str(), out), 0);
  EXPECT_EQ(out, version + "\n");
  std::string help;
  EXPECT_EQ(run({launcher, "--help"}, prefix, prefix.str(), help), 0);
  EXPECT_EQ(run({launcher, "-h"}, prefix, prefix.str(), out), 0);
  EXPECT_EQ(out, help);
}

// A first argument that begins with a dash and is no option: a one-line complaint and the
// usage on standard error, exit code 2, nothing on standard output, the terminal untouched.
TEST(Install, UnknownOptionIsRefused) {
  e2e::ScratchDir prefix;
  std::string launcher = install_into(prefix);
  std::string usage;
  ASSERT_EQ(run({launcher, "--help"}, prefix, prefix.str(), usage), 0);
  for (const char* option : {"-x", "--verbose", "-", "-help"}) {
    SCOPED_TRACE(option);
    SessionOptions o;
    o.argv = {launcher, option, "more"};
    o.cwd = prefix.str();
    o.stdout_file = prefix.file("stdout.txt");
    PtySession s(o);  // standard error is the terminal
    ASSERT_EQ(s.wait_exit(), 2);
    std::string want =
        std::string("dazido: unknown option '") + option + "' (try --help)\n" + usage;
    std::string shown;  // the terminal's output processing turns each line feed into CR LF
    for (char ch : want) {
      if (ch == '\n') shown += '\r';
      shown += ch;
    }
    EXPECT_EQ(s.output(), shown);
    EXPECT_EQ(prefix.read("stdout.txt"), "");
    EXPECT_TRUE(testsupport::same_modes(s.modes(), s.initial_modes()));
  }
}

// What is not an option goes on to the programs as their command line; after --, what
// begins with a dash too. --no-mouse among the options switches the mouse off for them,
// and is passed on as any argument after them. A stand-in main menu notes what it was
// given, and DAZIDO_MOUSE as it finds it ("-" for none).
TEST(Install, ArgumentsGoOnToThePrograms) {
  e2e::ScratchDir prefix;
  std::string launcher = install_into(prefix);
  const std::string menu = prefix.file("lib/dazido/DAZIDO.EXE");
  fs::remove(menu);
  {
    std::ofstream f(menu);
    f << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$ARGS_FILE\"\n"
      << "printf '%s' \"${DAZIDO_MOUSE--}\" > \"$MOUSE_FILE\"\n";
  }
  fs::permissions(menu, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  struct Case {
    std::vector<std::string> args;
    std::string passed;
    std::string mouse;
  };
  const Case cases[] = {
      {{}, "", "-"},
      {{"one", "-x"}, "[one][-x]", "-"},
      {{"--", "-x", "two words"}, "[-x][two words]", "-"},
      {{"--", "--"}, "[--]", "-"},
      {{"--no-mouse"}, "", "off"},
      {{"--no-mouse", "one", "--no-mouse"}, "[one][--no-mouse]", "off"},
      {{"--no-mouse", "--", "-x"}, "[-x]", "off"},
      {{"--", "--no-mouse"}, "[--no-mouse]", "-"},
      {{"one", "--no-mouse"}, "[one][--no-mouse]", "-"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {"/usr/bin/env",
                                     "-u",
                                     "DAZIDO_MOUSE",
                                     "ARGS_FILE=" + prefix.file("args.txt"),
                                     "MOUSE_FILE=" + prefix.file("mouse.txt"),
                                     launcher};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string out;
    EXPECT_EQ(run(argv, prefix, prefix.str(), out), 0) << out;
    EXPECT_EQ(prefix.read("args.txt"), c.passed);
    EXPECT_EQ(prefix.read("mouse.txt"), c.mouse) << c.passed;
  }
}

// The package built from the build folder: its files, its fields, and what the programs
// are linked against.
std::string build_package(const e2e::ScratchDir& dir) {
  std::string out;
  EXPECT_EQ(run({CPACK_COMMAND, "-G", "DEB", "-B", dir.str()}, dir, DAZIDO_BUILD_DIR, out), 0)
      << out;
  for (const auto& entry : fs::directory_iterator(dir.str())) {
    if (entry.path().extension() == ".deb") return entry.path().string();
  }
  ADD_FAILURE() << "no package: " << out;
  return {};
}

TEST(Install, DebianPackageHoldsTheLayout) {
  e2e::ScratchDir dir;
  std::string deb = build_package(dir);
  ASSERT_FALSE(deb.empty());
  std::string out;
  ASSERT_EQ(run({"/usr/bin/dpkg-deb", "-c", deb}, dir, dir.str(), out), 0) << out;
  std::set<std::string> files;
  std::istringstream listing(out);
  for (std::string line; std::getline(listing, line);) {
    if (line.starts_with("-")) files.insert(line.substr(line.rfind(' ') + 1));
  }
  const std::set<std::string> want = {
      "./usr/bin/dazido",
      "./usr/lib/dazido/DAZIDO.EXE",
      "./usr/lib/dazido/D5.EXE",
      "./usr/lib/dazido/D6.EXE",
      "./usr/lib/dazido/D7.EXE",
      "./usr/lib/dazido/D8.EXE",
      "./usr/share/man/man1/dazido.1.gz",
      "./usr/share/doc/dazido/changelog.gz",
      "./usr/share/doc/dazido/copyright",
  };
  EXPECT_EQ(files, want) << out;
  ASSERT_EQ(run({"/usr/bin/dpkg-deb", "-f", deb, "Package", "Section"}, dir, dir.str(), out), 0);
  EXPECT_EQ(out, "Package: dazido\nSection: misc\n");
  // The programs use the system's terminfo library rather than carrying a copy.
  ASSERT_EQ(run({"/usr/bin/dpkg-deb", "-f", deb, "Depends"}, dir, dir.str(), out), 0);
  EXPECT_NE(out.find("libtinfo6"), std::string::npos) << out;
}

// lintian, Debian's checker of packages, finds nothing wrong with it: no error and no
// warning (its informational notes aside).
TEST(Install, DebianPackagePassesLintian) {
  e2e::ScratchDir dir;
  std::string deb = build_package(dir);
  ASSERT_FALSE(deb.empty());
  std::string out;
  int code = run({"/usr/bin/lintian", "--no-tag-display-limit", deb}, dir, dir.str(), out);
  std::istringstream report(out);
  std::vector<std::string> findings;
  for (std::string line; std::getline(report, line);) {
    if (line.starts_with("E: ") || line.starts_with("W: ")) findings.push_back(line);
  }
  EXPECT_TRUE(findings.empty()) << out;
  EXPECT_EQ(code, 0) << out;
}

}  // namespace
