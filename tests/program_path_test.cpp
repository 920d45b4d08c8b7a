// Forming program paths from program names: accepted names, refusals, limits.
#include "console/core/program_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console::core {
namespace {

// The codes are plain numbers, so a changed value behind the enum makes these tests fail. 64
// stands for a refused character, a second point in a name, a climb above the root and a path that
// is too long.
constexpr int kBadFileName = 64;
// Expected for a drive letter other than C, and for a name that depends on the current directory
// when that directory is empty.
constexpr int kDeviceUnavailable = 68;

// One call of make_program_path and its outcome. The dos and host fields count only when error is
// 0.
struct Case {
  std::string name;
  std::string cwd;
  int error;
  // Separate from error: a name with a wildcard still reports 0 and gets both paths, and it is
  // left to the caller to turn it down.
  bool wildcard;
  std::string dos;
  std::string host;
};

// The directory comes last here so that it can default to /PROG, although it is the second field
// of Case.
Case ok(std::string name, std::string dos, std::string host, std::string cwd = "/PROG") {
  return {std::move(name), std::move(cwd), 0, false, std::move(dos), std::move(host)};
}

Case wild(std::string name, std::string dos, std::string host) {
  return {std::move(name), "/PROG", 0, true, std::move(dos), std::move(host)};
}

// The empty paths are fillers that check_all never compares.
Case bad(std::string name, int error, std::string cwd = "/PROG") {
  return {std::move(name), std::move(cwd), error, false, "", ""};
}

void check_all(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE("name \"" + c.name + "\" in \"" + c.cwd + "\"");
    const ProgramPath p = make_program_path(c.name, c.cwd);
    EXPECT_EQ(static_cast<int>(p.error), c.error);
    // A refused name is judged by its code alone, so nothing is required of the paths that come
    // with it.
    if (c.error != 0) continue;
    EXPECT_EQ(p.wildcard, c.wildcard);
    EXPECT_EQ(p.dos_path, c.dos);
    EXPECT_EQ(p.host_path, c.host);
  }
}

TEST(ProgramPathTest, NamesInTheCurrentDirectory) {
  check_all({
      ok("D5", "C:\\PROG\\D5.EXE", "/PROG/D5.EXE"),
      ok("d5", "C:\\PROG\\D5.EXE", "/PROG/D5.EXE"),
      ok("D5.EXE", "C:\\PROG\\D5.EXE", "/PROG/D5.EXE"),
      ok("d5.exe", "C:\\PROG\\D5.EXE", "/PROG/D5.EXE"),
      ok("DAZIDO", "C:\\PROG\\DAZIDO.EXE", "/PROG/DAZIDO.EXE"),
      ok("D5.5", "C:\\PROG\\D5.5", "/PROG/D5.5"),
      ok("D5.", "C:\\PROG\\D5.", "/PROG/D5."),
      ok("D 5", "C:\\PROG\\D 5.EXE", "/PROG/D 5.EXE"),
      ok("", "C:\\PROG\\.EXE", "/PROG/.EXE"),
  });
}

// "C:" without a separator after it still means the current directory, so "C:D5" lands in PROG
// while "C:\D5" lands in the root. A written "/" stays as it is in the DOS path and counts as a
// root just like "\".
TEST(ProgramPathTest, DrivesAndRoots) {
  check_all({
      ok("C:D5", "C:\\PROG\\D5.EXE", "/PROG/D5.EXE"),
      ok("c:d5", "C:\\PROG\\D5.EXE", "/PROG/D5.EXE"),
      ok("C:", "C:\\PROG\\.EXE", "/PROG/.EXE"),
      ok("C:\\D5", "C:\\D5.EXE", "/D5.EXE"),
      ok("\\DAZIDO", "C:\\DAZIDO.EXE", "/DAZIDO.EXE"),
      ok("/D5", "C:/D5.EXE", "/D5.EXE"),
      ok("c:/prog/d5", "C:/PROG/D5.EXE", "/PROG/D5.EXE"),
      bad("D:D5", kDeviceUnavailable),
      bad("d:\\D5", kDeviceUnavailable),
      bad("A:", kDeviceUnavailable),
      bad("D:", kDeviceUnavailable),
      // The current directory is needed only when the name does not start at the root.
      bad("D5", kDeviceUnavailable, ""),
      bad("", kDeviceUnavailable, ""),
      bad("C:D5", kDeviceUnavailable, ""),
      ok("\\D5", "C:\\D5.EXE", "/D5.EXE", ""),
  });
}

// Each ".." removes the component before it, and going above the root is an error, not a stop at
// the root. In "/", the name "D5\..\.." first drops D5 and then has nothing left to drop. When
// dots end the name, the last component is empty and becomes ".EXE".
TEST(ProgramPathTest, DirectoriesAndDots) {
  check_all({
      ok("..\\D5", "C:\\D5.EXE", "/D5.EXE"),
      ok("../D5", "C:\\D5.EXE", "/D5.EXE"),
      ok(".\\D5", "C:\\PROG\\D5.EXE", "/PROG/D5.EXE"),
      ok("SUB\\..\\D5", "C:\\PROG\\D5.EXE", "/PROG/D5.EXE"),
      ok("sub\\d5", "C:\\PROG\\SUB\\D5.EXE", "/PROG/SUB/D5.EXE"),
      ok("SUB/D5", "C:\\PROG\\SUB/D5.EXE", "/PROG/SUB/D5.EXE"),
      ok("\\A\\.\\B\\..\\D5", "C:\\A\\D5.EXE", "/A/D5.EXE"),
      ok("..\\", "C:\\.EXE", "/.EXE"),
      // A last component of dots is resolved as any other.
      ok(".", "C:\\PROG\\.EXE", "/PROG/.EXE"),
      ok("..", "C:\\.EXE", "/.EXE"),
      ok("SUB\\..", "C:\\PROG\\.EXE", "/PROG/.EXE"),
      ok("SUB\\.", "C:\\PROG\\SUB\\.EXE", "/PROG/SUB/.EXE"),
      ok("\\A\\B\\..", "C:\\A\\.EXE", "/A/.EXE"),
      bad("\\..", kBadFileName),
      bad("..\\..", kBadFileName),
      bad("D5\\..\\..", kBadFileName, "/"),
      bad("..\\..\\D5", kBadFileName),
      bad("\\..\\D5", kBadFileName),
      bad("..\\D5", kBadFileName, "/"),
      bad("...", kBadFileName),
      bad("...\\D5", kBadFileName),
      bad("..X", kBadFileName),
      bad("..X\\D5", kBadFileName),
      bad("D5.5.5", kBadFileName),
      bad("D5..", kBadFileName),
      bad("A.B\\C.D.E\\D5", kBadFileName),
  });
}

// A component with more than eight characters before any point gets a point after the eighth:
// "ABCDEFGHIJ" becomes "ABCDEFGH.IJ", and having a point it gets no ".EXE". Directories are split
// the same way. What follows the point is not cut to three characters.
TEST(ProgramPathTest, EightPlusThreeNames) {
  check_all({
      ok("ABCDEFGH", "C:\\PROG\\ABCDEFGH.EXE", "/PROG/ABCDEFGH.EXE"),
      ok("ABCDEFGHIJ", "C:\\PROG\\ABCDEFGH.IJ", "/PROG/ABCDEFGH.IJ"),
      ok("abcdefghi", "C:\\PROG\\ABCDEFGH.I", "/PROG/ABCDEFGH.I"),
      ok("ABCDEFGH.IJKLMNOPQR", "C:\\PROG\\ABCDEFGH.IJKLMNOPQR", "/PROG/ABCDEFGH.IJKLMNOPQR"),
      ok("ABCDEFGHIJKL\\D5", "C:\\PROG\\ABCDEFGH.IJKL\\D5.EXE", "/PROG/ABCDEFGH.IJKL/D5.EXE"),
      // The inserted "." counts: a written one after it is the second.
      bad("ABCDEFGHIJ.K", kBadFileName),
  });
}

TEST(ProgramPathTest, Wildcards) {
  check_all({
      wild("D5*", "C:\\PROG\\D5*.EXE", "/PROG/D5*.EXE"),
      wild("D?", "C:\\PROG\\D?.EXE", "/PROG/D?.EXE"),
      wild("d*.exe", "C:\\PROG\\D*.EXE", "/PROG/D*.EXE"),
      wild("*", "C:\\PROG\\*.EXE", "/PROG/*.EXE"),
  });
}

// A space is missing from these lists because "D 5" is an accepted name.
TEST(ProgramPathTest, RefusedCharacters) {
  std::vector<Case> cases;
  for (const char c : std::string("\"+,:;<=>[]|")) {
    cases.push_back(bad(std::string("D5") + c, kBadFileName));
    // The same character in a directory component, to show that the check is not limited to the
    // last one.
    cases.push_back(bad(std::string("SUB") + c + "\\D5", kBadFileName));
  }
  for (const int code : {0, 1, 9, 10, 13, 27, 31, 127, 128, 200, 255}) {
    // Building the string from a count and a character keeps code 0 as a real character; a C
    // string would end there.
    cases.push_back(bad("D5" + std::string(1, static_cast<char>(code)), kBadFileName));
  }
  // ":" is a drive's only as the second character.
  cases.push_back(bad(":", kBadFileName));
  cases.push_back(bad(":D5", kBadFileName));
  // The first colon is taken as the drive's, the second is refused.
  cases.push_back(bad("C:D5:", kBadFileName));
  check_all(cases);
}

// The longest path is 129 characters when nothing is to be added, but only 124 before ".EXE",
// which makes 128 in all.
TEST(ProgramPathTest, LengthLimits) {
  // With "C:\PROG\" (8 characters) first: "A." + x + "\D5" makes 13 + x before ".EXE".
  const std::string dir_124 = "A." + std::string(111, 'X');
  const std::string dir_125 = "A." + std::string(112, 'X');
  // "D5." + x makes 11 + x, with no ".EXE" to come.
  const std::string full_129 = "D5." + std::string(118, 'X');
  const std::string full_130 = "D5." + std::string(119, 'X');
  // A long component later dropped by "..": 10 + x, then "\", ".", ".".
  const std::string climb_128 = "A." + std::string(115, 'X') + "\\..\\D5";
  // 10 + 117 + 3 = 130 characters before the climb is resolved. The result would be short, yet the
  // name is refused, so the length is checked while the dropped component still counts.
  const std::string climb_130 = "A." + std::string(117, 'X') + "\\..\\D5";
  check_all({
      ok(dir_124 + "\\D5", "C:\\PROG\\" + dir_124 + "\\D5.EXE", "/PROG/" + dir_124 + "/D5.EXE"),
      bad(dir_125 + "\\D5", kBadFileName),
      ok(full_129, "C:\\PROG\\" + full_129, "/PROG/" + full_129),
      bad(full_130, kBadFileName),
      ok(climb_128, "C:\\PROG\\D5.EXE", "/PROG/D5.EXE"),
      bad(climb_130, kBadFileName),
      bad(std::string(300, 'A'), kBadFileName),
      // The host directory counts towards the whole path too.
      bad("D5", kBadFileName, "/" + std::string(130, 'p')),
  });
}

TEST(ProgramPathTest, HostDirectoryIsUsedAsItIs) {
  // Five directories deep, so five ".." reach the root and a sixth is refused. Its lower case, its
  // points and its 13-letter last name would all be changed or split if the rules for names were
  // applied to it.
  const std::string cwd = "/home/user/my.project/Build.Dir/averylongname";
  check_all({
      ok("d5", "C:\\home\\user\\my.project\\Build.Dir\\averylongname\\D5.EXE",
         "/home/user/my.project/Build.Dir/averylongname/D5.EXE", cwd),
      ok("..\\..\\DAZIDO", "C:\\home\\user\\my.project\\DAZIDO.EXE",
         "/home/user/my.project/DAZIDO.EXE", cwd),
      ok("..\\..\\..\\..\\..\\D5", "C:\\D5.EXE", "/D5.EXE", cwd),
      bad("..\\..\\..\\..\\..\\..\\D5", kBadFileName, cwd),
      ok("D5", "C:\\D5.EXE", "/D5.EXE", "/"),
      ok("", "C:\\.EXE", "/.EXE", "/"),
      ok("D5", "C:\\PROG\\D5.EXE", "/PROG/D5.EXE", "/PROG/"),
      // Characters refused in a name are no concern of the host's directory names.
      ok("D5", "C:\\a b+c;d\\D5.EXE", "/a b+c;d/D5.EXE", "/a b+c;d"),
      // A "\\" in a host directory's name is part of that name, not a separator: the host
      // path keeps it, and ".." climbs out of the whole name.
      ok("D5", "C:\\a\\b\\D5.EXE", "/a\\b/D5.EXE", "/a\\b"),
      ok("SUB\\D5", "C:\\x\\y\\z\\SUB\\D5.EXE", "/x\\y/z/SUB/D5.EXE", "/x\\y/z"),
      ok("..\\D5", "C:\\x\\y\\D5.EXE", "/x\\y/D5.EXE", "/x\\y/z"),
      ok("..\\D5", "C:\\D5.EXE", "/D5.EXE", "/a\\b"),
  });
}

// Checks properties instead of exact results, so it holds for names whose outcome no other test
// spells out.
TEST(ProgramPathTest, AnyInputGivesAnAnswer) {
  std::vector<std::string> names = {"",
                                    ".",
                                    "..",
                                    "....",
                                    "/",
                                    "//",
                                    "\\\\",
                                    "\\/\\/",
                                    ":",
                                    "::",
                                    "C:",
                                    "C:.",
                                    "C:..",
                                    std::string(300, '.'),
                                    std::string(300, '\\'),
                                    std::string(300, '/')};
  for (int code = 0; code < 256; ++code) {
    names.push_back(std::string(1, static_cast<char>(code)));
    names.push_back("C:" + std::string(1, static_cast<char>(code)));
    // Tries every byte as a drive letter.
    names.push_back(std::string(1, static_cast<char>(code)) + ":D5");
  }
  for (const char* cwd : {"/PROG", "/", "", "/a\\b"}) {
    for (const std::string& name : names) {
      const ProgramPath p = make_program_path(name, cwd);
      const int error = static_cast<int>(p.error);
      EXPECT_TRUE(error == 0 || error == kBadFileName || error == kDeviceUnavailable);
      if (error != 0) continue;
      EXPECT_LE(p.dos_path.size(), 129u);
      // An assertion that ends the test, since the checks below take the start of both strings.
      ASSERT_GE(p.dos_path.size(), 3u);
      EXPECT_EQ(p.dos_path.substr(0, 2), "C:");
      // The host path is the DOS path without "C:", with separators swapped one for one, so the
      // lengths differ by exactly two.
      EXPECT_EQ(p.host_path.size(), p.dos_path.size() - 2);
      EXPECT_EQ(p.host_path.front(), '/');
    }
  }
}

// With real drives (Windows) each letter is its own drive: the name's drive, or the current
// one, with that drive's own directory, kept in the host path; a drive that is not there or
// not ready is "Device unavailable".
TEST(ProgramPathTest, RealDrives) {
  struct DriveCase {
    std::string name;
    std::string cwd;  // of the drive the name names
    char current;
    int error;
    std::string dos;
    std::string host;
  };
  const DriveCase cases[] = {
      {"D5", "/PROG", 'C', 0, "C:\\PROG\\D5.EXE", "C:/PROG/D5.EXE"},
      {"D5", "/", 'E', 0, "E:\\D5.EXE", "E:/D5.EXE"},
      {"d:d5", "/GAMES", 'C', 0, "D:\\GAMES\\D5.EXE", "D:/GAMES/D5.EXE"},
      {"a:\\D5", "/", 'C', 0, "A:\\D5.EXE", "A:/D5.EXE"},
      {"D:..\\D5", "/GAMES/OLD", 'C', 0, "D:\\GAMES\\D5.EXE", "D:/GAMES/D5.EXE"},
      {"\\BIN\\D5", "/PROG", 'F', 0, "F:\\BIN\\D5.EXE", "F:/BIN/D5.EXE"},
      // Not there, or not ready: the directory could not be read.
      {"q:D5", "", 'C', kDeviceUnavailable, "", ""},
      {"q:\\D5", "", 'C', kDeviceUnavailable, "", ""},
      {"D5", "", 'C', kDeviceUnavailable, "", ""},
      // The rules of the name itself hold as on drive C.
      {"d:D5*", "/", 'C', 0, "D:\\D5*.EXE", "D:/D5*.EXE"},
      {"d:D;5", "/", 'C', kBadFileName, "", ""},
      {"d:..\\..\\D5", "/GAMES", 'C', kBadFileName, "", ""},
  };
  for (const DriveCase& c : cases) {
    SCOPED_TRACE("name \"" + c.name + "\" in \"" + c.cwd + "\" on " + c.current);
    const ProgramPath p = make_program_path(c.name, c.cwd, Drives::kReal, c.current);
    EXPECT_EQ(static_cast<int>(p.error), c.error);
    if (c.error != 0) continue;
    EXPECT_EQ(p.dos_path, c.dos);
    EXPECT_EQ(p.host_path, c.host);
  }
  EXPECT_EQ(named_drive("d:D5", 'C'), 'D');
  EXPECT_EQ(named_drive("D5", 'E'), 'E');
  EXPECT_EQ(named_drive(":", 'C'), 'C');
}

}  // namespace
}  // namespace console::core
