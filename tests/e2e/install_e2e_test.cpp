// Installed like any terminal program: the launcher starts the chain from whatever folder
// it is run in, answers --help and --version by itself, and the Debian package holds
// the same layout under /usr.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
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
  PtySession s(o);
  ASSERT_TRUE(e2e::shows_menu(s)) << s.screen().text();
  s.send("5\r");
  ASSERT_TRUE(e2e::shows_list(s, e2e::kMartinis)) << s.screen().text();
  s.send("99\r");
  ASSERT_TRUE(e2e::shows_menu(s)) << s.screen().text();
  s.send("8\r");
  ASSERT_EQ(s.wait_exit(), 0);
  e2e::expect_terminal_put_back(s);
}

// Answered by the launcher alone: plain text, exit code 0, the terminal not touched.
TEST(Install, HelpAndVersionLeaveTheTerminalAlone) {
  e2e::ScratchDir prefix;
  std::string launcher = install_into(prefix);
  struct Case {
    const char* option;
    std::string starts;
  };
  const Case cases[] = {{"--version", std::string("dazido ") + DAZIDO_VERSION + "\r\n"},
                        {"--help", "Usage: dazido [ARGUMENT...]\r\n"}};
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
  // The version alone when not in a terminal either.
  std::string out;
  EXPECT_EQ(run({launcher, "--version"}, prefix, prefix.str(), out), 0);
  EXPECT_EQ(out, std::string("dazido ") + DAZIDO_VERSION + "\n");
}

TEST(Install, DebianPackageHoldsTheLayout) {
  e2e::ScratchDir dir;
  std::string out;
  ASSERT_EQ(run({CPACK_COMMAND, "-G", "DEB", "-B", dir.str()}, dir, DAZIDO_BUILD_DIR, out), 0)
      << out;
  std::string deb;
  for (const auto& entry : fs::directory_iterator(dir.str())) {
    if (entry.path().extension() == ".deb") deb = entry.path().string();
  }
  ASSERT_FALSE(deb.empty()) << out;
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
      "./usr/share/man/man6/dazido.6.gz",
  };
  EXPECT_EQ(files, want) << out;
  ASSERT_EQ(run({"/usr/bin/dpkg-deb", "-f", deb, "Package", "Section"}, dir, dir.str(), out), 0);
  EXPECT_EQ(out, "Package: dazido\nSection: games\n");
}

}  // namespace
