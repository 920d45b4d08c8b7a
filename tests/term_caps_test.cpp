// Leaving optional capabilities out of a capability table: each group takes out what it
// names and nothing else, and what every frame needs stays.
#include "console/core/term_caps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console::core {
namespace {

// A table with every capability there, as a full xterm-like description would give.
TermCaps full_table() {
  // The result has to hold every capability that present() can name. Those not assigned below must
  // therefore come from vt100_caps(), and the ASSERT_EQ in the test checks this.
  TermCaps caps = vt100_caps();
  caps.cursor_underline = "\x1b[3 q";
  caps.cursor_block = "\x1b[1 q";
  caps.cursor_reset = "\x1b[0 q";
  caps.mouse_on = "\x1b[?1006;1000h";
  caps.mouse_off = "\x1b[?1006;1000l";
  caps.indn = CapString("\x1b[%p1%dS");
  caps.hpa = CapString("\x1b[%i%p1%dG");
  caps.vpa = CapString("\x1b[%i%p1%dd");
  // The expander returns a fixed word because the test asks whether rep is empty and never expands
  // it.
  caps.rep = CapString("%p1%c\x1b[%p2%{1}%-%db",
                       [](const std::string&, int, int) { return std::string("rep"); });
  return caps;
}

// Which capabilities a table has, by name.
std::vector<std::string> present(const TermCaps& c) {
  std::vector<std::string> names;
  // Names are appended in the order of the calls below, and the test compares whole vectors, so
  // its lists must keep this same order.
  auto note = [&](bool there, const char* name) {
    if (there) names.emplace_back(name);
  };
  note(!c.clear.empty(), "clear");
  note(!c.el.empty(), "el");
  note(!c.civis.empty(), "civis");
  note(!c.cnorm.empty(), "cnorm");
  note(!c.smkx.empty(), "smkx");
  note(!c.sgr0.empty(), "sgr0");
  note(!c.cup.empty(), "cup");
  note(!c.rep.empty(), "rep");
  note(c.tabs, "tabs");
  note(!c.csr.empty(), "csr");
  note(!c.ind.empty(), "ind");
  note(!c.indn.empty(), "indn");
  // Three strings share one name, which disappears only when all three are empty. A group that
  // cleared just one or two of them would still show "Ss" and fail its case.
  note(!c.cursor_underline.empty() || !c.cursor_block.empty() || !c.cursor_reset.empty(), "Ss");
  note(!c.mouse_on.empty() || !c.mouse_off.empty(), "mouse");
  note(!c.cuf.empty(), "cuf");
  note(!c.cub.empty(), "cub");
  note(!c.cuu.empty(), "cuu");
  note(!c.cud.empty(), "cud");
  note(!c.cuu1.empty(), "cuu1");
  note(c.backspace_left, "cub1");
  note(!c.hpa.empty(), "hpa");
  note(!c.vpa.empty(), "vpa");
  return names;
}

TEST(TermCaps, LeavingGroupsOut) {
  // These seven are noted first in present(), so a wanted list can be built as this list followed
  // by what is left.
  const std::vector<std::string> always = {"clear", "el", "civis", "cnorm", "smkx", "sgr0", "cup"};
  struct Case {
    const char* what;
    unsigned groups;
    std::vector<std::string> left;  // besides the ones always there
  };
  // Kept in the order of present(); the lists in the cases are this one with the group's names
  // taken out.
  const std::vector<std::string> optional = {"rep", "tabs",  "csr",  "ind", "indn",
                                             "Ss",  "mouse", "cuf",  "cub", "cuu",
                                             "cud", "cuu1",  "cub1", "hpa", "vpa"};
  // One group can take out several names: scrolling removes csr, ind and indn, and relative moves
  // removes eight, from cuf to vpa, leaving 7 of the 15.
  const Case cases[] = {
      {"nothing", 0, optional},
      {"repeat",
       kCapRepeat,
       {"tabs", "csr", "ind", "indn", "Ss", "mouse", "cuf", "cub", "cuu", "cud", "cuu1", "cub1",
        "hpa", "vpa"}},
      {"tab moves",
       kCapTabMoves,
       {"rep", "csr", "ind", "indn", "Ss", "mouse", "cuf", "cub", "cuu", "cud", "cuu1", "cub1",
        "hpa", "vpa"}},
      {"scrolling",
       kCapScrolling,
       {"rep", "tabs", "Ss", "mouse", "cuf", "cub", "cuu", "cud", "cuu1", "cub1", "hpa", "vpa"}},
      {"cursor style",
       kCapCursorStyle,
       {"rep", "tabs", "csr", "ind", "indn", "mouse", "cuf", "cub", "cuu", "cud", "cuu1", "cub1",
        "hpa", "vpa"}},
      {"relative moves", kCapRelativeMoves, {"rep", "tabs", "csr", "ind", "indn", "Ss", "mouse"}},
      {"mouse",
       kCapMouse,
       {"rep", "tabs", "csr", "ind", "indn", "Ss", "cuf", "cub", "cuu", "cud", "cuu1", "cub1",
        "hpa", "vpa"}},
      {"all optional", kCapAllOptional, {}},
  };
  // Checked before the groups, since a capability missing from the start would look as if
  // leave_out() had removed it.
  ASSERT_EQ(present(full_table()), [&] {
    std::vector<std::string> all = always;
    all.insert(all.end(), optional.begin(), optional.end());
    return all;
  }());
  for (const Case& c : cases) {
    // leave_out() changes the table in place, so a shared one would carry the losses of one case
    // into the next.
    TermCaps caps = full_table();
    leave_out(caps, c.groups);
    std::vector<std::string> want = always;
    want.insert(want.end(), c.left.begin(), c.left.end());
    EXPECT_EQ(present(caps), want) << c.what;
  }
}

}  // namespace
}  // namespace console::core
