// The checking phase of a hand-over, against real files in a scratch folder.
#include "console/terminal/program_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/core/program_path.h"
#include "tests/support/unprivileged.h"

namespace {

namespace fs = std::filesystem;

class HandOverCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/dazido-check-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_ / "LOCKED.EXE", fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }
  void make_file(const std::string& name, std::size_t bytes) {
    std::ofstream f(dir_ / name, std::ios::binary);
    f << std::string(bytes, 'M');
  }
  // The code the checking phase gives for a program name, from inside the folder.
  int check(const std::string& name) {
    console::core::ProgramPath path = console::core::make_program_path(name, dir_.string());
    if (path.error != console::core::Error::kNone) return static_cast<int>(path.error);
    if (path.wildcard) return 64;
    return static_cast<int>(console::terminal::check_program_file(path.host_path));
  }

  fs::path dir_;
};

TEST_F(HandOverCheck, OutcomesByFile) {
  make_file("D5.EXE", 28);
  make_file("SHORT.EXE", 27);
  make_file("EMPTY.EXE", 0);
  fs::create_directory(dir_ / "FOLDER.EXE");
  fs::create_symlink(dir_ / "NOWHERE.EXE", dir_ / "DANGLING.EXE");
  fs::create_symlink(dir_ / "LOOP2.EXE", dir_ / "LOOP1.EXE");
  fs::create_symlink(dir_ / "LOOP1.EXE", dir_ / "LOOP2.EXE");
  struct Case {
    const char* name;
    int code;
  };
  const Case cases[] = {
      {"D5", 0},                         // the whole header is there
      {"d5", 0},                         // names are upper-cased
      {"D5.EXE", 0},    {"D1", 53},      // no such file
      {"D5.5", 53},                      // a full stop: no .EXE added, and no such file
      {"SHORT", 53},                     // 27 bytes: fewer than a header
      {"EMPTY", 53},    {"FOLDER", 53},  // a directory cannot be read as a file
      {"DANGLING", 53}, {"LOOP1", 53},  {"NODIR\\D5", 53},  // no such directory
      {"D5*", 64},      {"D?", 64},
  };
  for (const Case& c : cases) EXPECT_EQ(check(c.name), c.code) << c.name;
}

// Checked in a child that is not root, since root may open any file.
TEST_F(HandOverCheck, UnreadableFileIsAnAccessError) {
  make_file("LOCKED.EXE", 100);
  fs::permissions(dir_ / "LOCKED.EXE", fs::perms::none);
  // The folder itself may be searched: it is the file that is refused.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  console::core::ProgramPath path = console::core::make_program_path("LOCKED", dir_.string());
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!testsupport::drop_root()) ::_exit(100);
    ::_exit(static_cast<int>(console::terminal::check_program_file(path.host_path)));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 100) << "could not give up root";
  EXPECT_EQ(WEXITSTATUS(status), 75);
}

TEST_F(HandOverCheck, NoFreeDescriptorIsTooManyFiles) {
  make_file("D5.EXE", 28);
  console::core::ProgramPath path = console::core::make_program_path("D5", dir_.string());
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Use up every descriptor in a child so the test process keeps its own.
    while (::dup(0) >= 0) {
    }
    ::_exit(static_cast<int>(console::terminal::check_program_file(path.host_path)));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 67);
}

}  // namespace
