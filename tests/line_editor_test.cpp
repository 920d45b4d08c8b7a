// The line editor: key tables, editing actions, the 255-character limit, typed groups,
// and what the entry leaves in the cells, on row 25 and at the screen cursor.
#include "console/core/line_editor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/screen_text.h"

namespace console::core {
namespace {

using test::blank_rows;
using test::expect_screen;
using test::label_row_text;
using test::place;
using test::place_flowing;
using test::Rows;
using Status = LineEditor::Status;

constexpr KeyEvent character(std::uint8_t c) {
  return {KeyKind::kCharacter, c};
}
constexpr KeyEvent extended(std::uint8_t scan) {
  return {KeyKind::kExtended, scan};
}
constexpr KeyEvent kBreakKey{KeyKind::kBreak, 0};
constexpr KeyEvent kNoKey{KeyKind::kNone, 0};

struct NamedKey {
  std::string_view name;
  KeyEvent key;
};

// Scan codes and character codes as the keyboard tables list them.
// clang-format off
constexpr NamedKey kNamedKeys[] = {
    {"Enter", character(0x0D)},     {"Esc", character(0x1B)},
    {"Bs", character(0x08)},        {"Tab", character(0x09)},
    {"CtrlEnter", character(0x0A)}, {"CtrlB", character(0x02)},
    {"CtrlC", character(0x03)},     {"CtrlE", character(0x05)},
    {"CtrlF", character(0x06)},     {"CtrlK", character(0x0B)},
    {"CtrlL", character(0x0C)},     {"CtrlN", character(0x0E)},
    {"CtrlR", character(0x12)},     {"CtrlT", character(0x14)},
    {"CtrlU", character(0x15)},     {"CtrlBackslash", character(0x1C)},
    {"CtrlBracket", character(0x1D)},
    {"Home", extended(0x47)},       {"End", extended(0x4F)},
    {"Left", extended(0x4B)},       {"Right", extended(0x4D)},
    {"CtrlLeft", extended(0x73)},   {"CtrlRight", extended(0x74)},
    {"CtrlEnd", extended(0x75)},    {"Ins", extended(0x52)},
    {"Del", extended(0x53)},        {"Up", extended(0x48)},
    {"Down", extended(0x50)},       {"PgUp", extended(0x49)},
    {"CtrlHome", extended(0x77)},   {"CtrlPgDn", extended(0x76)},
    {"F1", extended(0x3B)},         {"F12", extended(0x86)},
    {"AltX", extended(0x2D)},       {"Break", kBreakKey},
    {"None", kNoKey},
};
// clang-format on

// A key script: every character is typed as itself, and <Name> is a named key.
std::vector<KeyEvent> keys(std::string_view script) {
  std::vector<KeyEvent> out;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '<') {
      out.push_back(character(static_cast<std::uint8_t>(script[i])));
      continue;
    }
    const std::size_t close = script.find('>', i);
    const std::string_view name = script.substr(i + 1, close - i - 1);
    bool found = false;
    for (const NamedKey& named : kNamedKeys) {
      if (named.name == name) {
        out.push_back(named.key);
        found = true;
      }
    }
    if (!found) ADD_FAILURE() << "no key named " << name;
    i = close;
  }
  return out;
}

Status feed(LineEditor& editor, std::string_view script, bool more_waiting = false) {
  Status status = Status::kEditing;
  for (KeyEvent key : keys(script)) status = editor.feed(key, more_waiting);
  return status;
}

// Characters typed one at a time, each with no further key waiting.
void type_text(LineEditor& editor, const std::string& text) {
  for (char ch : text) editor.feed(character(static_cast<std::uint8_t>(ch)), false);
}

std::string repeat(std::string_view keys_once, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += keys_once;
  return out;
}

// n characters running through `span` codes from `first`: a text whose every
// position can be told apart in the cells.
std::string pattern(std::size_t n, char first, int span) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i)
    out.push_back(static_cast<char>(first + static_cast<int>(i % static_cast<std::size_t>(span))));
  return out;
}

void expect_cursor(const Screen& screen, int row, int col) {
  EXPECT_EQ(screen.row(), row) << "screen cursor row";
  EXPECT_EQ(screen.col(), col) << "screen cursor column";
}

// ---------------------------------------------------------------------------------------
// The key tables.

struct ActionCase {
  KeyEvent key;
  EditAction action;
};

TEST(EditActionTest, ControlCharacters) {
  // clang-format off
  const std::vector<ActionCase> cases = {
      {character(0x01), EditAction::kType},           {character(0x02), EditAction::kWordLeft},
      {character(0x03), EditAction::kBreak},          {character(0x04), EditAction::kType},
      {character(0x05), EditAction::kEraseToEnd},     {character(0x06), EditAction::kWordRight},
      {character(0x07), EditAction::kBell},           {character(0x08), EditAction::kBackspace},
      {character(0x09), EditAction::kTab},            {character(0x0A), EditAction::kNothingInsertOff},
      {character(0x0B), EditAction::kStartOfText},    {character(0x0C), EditAction::kBell},
      {character(0x0D), EditAction::kAccept},         {character(0x0E), EditAction::kEndOfText},
      {character(0x0F), EditAction::kType},           {character(0x10), EditAction::kType},
      {character(0x11), EditAction::kType},           {character(0x12), EditAction::kInsertToggle},
      {character(0x13), EditAction::kType},           {character(0x14), EditAction::kLabelRowToggle},
      {character(0x15), EditAction::kEraseText},      {character(0x16), EditAction::kType},
      {character(0x17), EditAction::kType},           {character(0x18), EditAction::kType},
      {character(0x19), EditAction::kType},           {character(0x1A), EditAction::kType},
      {character(0x1B), EditAction::kEraseText},      {character(0x1C), EditAction::kCursorRight},
      {character(0x1D), EditAction::kCursorLeft},     {character(0x1E), EditAction::kBell},
      {character(0x1F), EditAction::kBell},
      // From 20h on every character is plain, 7Fh included.
      {character(0x20), EditAction::kType},           {character('a'), EditAction::kType},
      {character(0x7F), EditAction::kType},           {character(0x80), EditAction::kType},
      {character(0xFF), EditAction::kType},
  };
  // clang-format on
  for (const ActionCase& c : cases) {
    EXPECT_EQ(edit_action(c.key), c.action) << "character " << static_cast<int>(c.key.code);
  }
}

TEST(EditActionTest, ExtendedKeysBreakAndNoKey) {
  // clang-format off
  const std::vector<ActionCase> cases = {
      // F1 to F12: nothing, no bell.
      {extended(0x3B), EditAction::kNothing}, {extended(0x44), EditAction::kNothing},
      {extended(0x85), EditAction::kNothing}, {extended(0x86), EditAction::kNothing},
      // Modified F11/F12 and Alt+letter: bell.
      {extended(0x87), EditAction::kBell},    {extended(0x8C), EditAction::kBell},
      {extended(0x10), EditAction::kBell},    {extended(0x19), EditAction::kBell},
      {extended(0x1E), EditAction::kBell},    {extended(0x26), EditAction::kBell},
      {extended(0x2C), EditAction::kBell},    {extended(0x32), EditAction::kBell},
      // Editing keys.
      {extended(0x47), EditAction::kStartOfText}, {extended(0x4F), EditAction::kEndOfText},
      {extended(0x4B), EditAction::kCursorLeft},  {extended(0x4D), EditAction::kCursorRight},
      {extended(0x73), EditAction::kWordLeft},    {extended(0x74), EditAction::kWordRight},
      {extended(0x75), EditAction::kEraseToEnd},  {extended(0x52), EditAction::kInsertToggle},
      {extended(0x53), EditAction::kDelete},
      {extended(0x48), EditAction::kBell},    {extended(0x50), EditAction::kBell},
      {extended(0x77), EditAction::kBell},    {extended(0x76), EditAction::kBell},
      // The other listed keys: bell.
      {extended(0x03), EditAction::kBell},    {extended(0x0F), EditAction::kBell},
      {extended(0x49), EditAction::kBell},    {extended(0x51), EditAction::kBell},
      {extended(0x54), EditAction::kBell},    {extended(0x71), EditAction::kBell},
      {extended(0x72), EditAction::kBell},    {extended(0x78), EditAction::kBell},
      {extended(0x84), EditAction::kBell},
      {kBreakKey, EditAction::kBreak},
      {kNoKey, EditAction::kNothing},
  };
  // clang-format on
  for (const ActionCase& c : cases) {
    EXPECT_EQ(edit_action(c.key), c.action)
        << "kind " << static_cast<int>(c.key.kind) << " scan " << static_cast<int>(c.key.code);
  }
}

// ---------------------------------------------------------------------------------------
// Short entries on one row: the prompt "Name? " on row 5, so the entry starts at (5, 7).

constexpr int kRow = 5;
constexpr int kStartCol = 7;
constexpr std::string_view kPrompt = "Name? ";

class LineEditorTest : public ::testing::Test {
 protected:
  // Writes the prompt from column 1 of `row` as glyphs, then begins an entry after it.
  LineEditor& begin(int row, std::string_view prompt) {
    screen_.set_cursor(row, 1);
    for (char ch : prompt) screen_.put_glyph(static_cast<std::uint8_t>(ch));
    editor_.emplace(screen_);
    return *editor_;
  }

  // The screen of a one-row entry: the prompt and the text after it.
  static Rows entry_rows(const std::string& text) {
    Rows rows = blank_rows();
    place(rows, kRow, 1, kPrompt);
    place_flowing(rows, kRow, kStartCol, text);
    return rows;
  }

  Screen screen_;
  std::optional<LineEditor> editor_;
};

struct Step {
  const char* keys;
  std::string text;
  std::size_t index;
  bool insert;
  int bells;  // asked for by this step
  Status status = Status::kEditing;
};

struct Scenario {
  const char* what;
  std::vector<Step> steps;
};

TEST_F(LineEditorTest, EditingSteps) {
  const std::string tab8(8, ' ');
  // clang-format off
  const std::vector<Scenario> scenarios = {
      {"overwrite from Home", {
          {"abc", "abc", 3, false, 0},
          {"<Home>", "abc", 0, false, 0},
          {"x", "xbc", 1, false, 0},
          {"yz", "xyz", 3, false, 0},
          {"<Left><Left>pqr", "xpqr", 4, false, 0}}},
      {"insert mode puts characters in", {
          {"abc<Home><Ins>", "abc", 0, true, 0},
          {"x", "xabc", 1, true, 0},
          {"<CtrlR>", "xabc", 1, false, 0},
          {"y", "xybc", 2, false, 0}}},
      {"cursor left ends insert", {
          {"ab<Ins>", "ab", 2, true, 0},
          {"<Left>", "ab", 1, false, 0},
          {"<Left><Left>", "ab", 0, false, 0},
          {"<CtrlBracket>", "ab", 0, false, 0}}},
      {"backspace", {
          {"abcd<Home><Bs>", "bcd", 0, false, 0},
          {"<End><Bs>", "bc", 2, false, 0},
          {"<Left><Bs>", "c", 0, false, 0},
          {"<Bs>", "", 0, false, 0},
          {"<Bs>", "", 0, false, 0},
          {"x<Ins><Bs>", "", 0, true, 0}}},
      {"cursor right, and at the end a blank", {
          {"ab<Right>", "ab ", 3, false, 0},
          {"<Home><Right>", "ab ", 1, false, 0},
          {"<Ins><Right>", "ab ", 2, false, 0},
          {"<CtrlBackslash><CtrlBackslash>", "ab  ", 4, false, 0}}},
      {"tab from index 0", {
          {"<Tab>", tab8, 8, false, 0},
          {"<Tab>", tab8 + tab8, 16, false, 0}}},
      {"tab from index 3, over text, and inserted", {
          {"abc<Tab>", "abc     ", 8, false, 0},
          {"<Home><Right><Tab>", "a       ", 8, false, 0},
          {"<Home><Ins><Tab>", tab8 + "a       ", 8, true, 0}}},
      {"enter in the middle accepts the whole text", {
          {"123<Left><Left>", "123", 1, false, 0},
          {"<Ins><Enter>", "123", 1, false, 0, Status::kAccepted},
          {"x<Bs>", "123", 1, false, 0, Status::kAccepted}}},
      {"bell keys change nothing, F1 does nothing at all", {
          {"ab<Left><Ins>", "ab", 1, true, 0},
          {"<Up>", "ab", 1, true, 1},
          {"<Down>", "ab", 1, true, 1},
          {"<PgUp>", "ab", 1, true, 1},
          {"<CtrlL>", "ab", 1, true, 1},
          {"<AltX>", "ab", 1, true, 1},
          {"<CtrlHome><CtrlPgDn>", "ab", 1, true, 2},
          {"<F1><F12>", "ab", 1, true, 0},
          {"<None>", "ab", 1, true, 0},
          {"<CtrlEnter>", "ab", 1, false, 0}}},
      {"delete", {
          {"abc<Del>", "abc", 3, false, 0},
          {"<Home><Ins><Del>", "bc", 0, true, 0},
          {"<Del><Del><Del>", "", 0, true, 0}}},
      {"erase to end", {
          {"abcdef<Left><Left><Left><Ins><CtrlEnd>", "abc", 3, false, 0},
          {"<CtrlEnd>", "abc", 3, false, 0},
          {"<Home><Right><CtrlE>", "a", 1, false, 0}}},
      {"erase text", {
          {"abc<Left><Ins><Esc>", "", 0, false, 0},
          {"xy<CtrlU>", "", 0, false, 0}}},
      {"start and end of text", {
          {"abc<CtrlK>", "abc", 0, false, 0},
          {"<Ins><CtrlN>", "abc", 3, false, 0},
          {"<Ins><Home>", "abc", 0, false, 0},
          {"<Ins><End>", "abc", 3, false, 0}}},
      {"control characters are typed and shown as glyphs", {
          {"a\x01\x7f\x1a", "a\x01\x7f\x1a", 4, false, 0}}},
  };
  // clang-format on
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.what);
    screen_ = Screen();
    LineEditor& editor = begin(kRow, kPrompt);
    for (const Step& step : scenario.steps) {
      SCOPED_TRACE(step.keys);
      EXPECT_EQ(feed(editor, step.keys), step.status);
      EXPECT_EQ(editor.text(), step.text);
      EXPECT_EQ(editor.index(), step.index);
      EXPECT_EQ(editor.insert(), step.insert);
      EXPECT_EQ(editor.take_bells(), step.bells);
      expect_screen(screen_, entry_rows(step.text));
      expect_cursor(screen_, kRow, kStartCol + static_cast<int>(step.index));
    }
  }
}

// Words are runs of A-Z, a-z and 0-9. The text, by index:
//   0-1 blanks, 2-5 "ab12", 6 blank, 7 ",", 8 "x", 9 code 82h, 10-11 "Yz",
//   12-13 blanks, 14 "9", 15 "_"; words begin at 2, 8, 10 and 14.
TEST_F(LineEditorTest, WordLeftAndRight) {
  const std::string text = "  ab12 ,x\x82Yz  9_";
  ASSERT_EQ(text.size(), 16u);
  struct WordCase {
    std::size_t from;
    std::size_t left;
    std::size_t right;
  };
  // clang-format off
  const std::vector<WordCase> cases = {
      {0, 0, 2},   {1, 0, 2},   {2, 0, 8},   {3, 2, 8},   {5, 2, 8},   {6, 2, 8},
      {7, 2, 8},   {8, 2, 10},  {9, 8, 10},  {10, 8, 14}, {11, 10, 14}, {12, 10, 14},
      {13, 10, 14}, {14, 10, 16}, {15, 14, 16}, {16, 14, 16},
  };
  // clang-format on
  const struct {
    const char* key;
    bool left;
  } word_keys[] = {
      {"<CtrlLeft>", true}, {"<CtrlB>", true}, {"<CtrlRight>", false}, {"<CtrlF>", false}};
  for (const WordCase& c : cases) {
    for (const auto& word_key : word_keys) {
      SCOPED_TRACE(std::string(word_key.key) + " from " + std::to_string(c.from));
      screen_ = Screen();
      LineEditor& editor = begin(kRow, kPrompt);
      type_text(editor, text);
      feed(editor, "<Home>" + repeat("<Right>", c.from) + "<Ins>");
      ASSERT_EQ(editor.index(), c.from);
      feed(editor, word_key.key);
      const std::size_t want = word_key.left ? c.left : c.right;
      EXPECT_EQ(editor.index(), want);
      EXPECT_FALSE(editor.insert());
      EXPECT_EQ(editor.text(), text);
      expect_cursor(screen_, kRow, kStartCol + static_cast<int>(want));
    }
  }
}

// Only the text from the first changed character on is drawn again: cells before it
// keep whatever they show, here a mark put there behind the editor's back.
TEST_F(LineEditorTest, DrawsOnlyFromTheFirstChange) {
  struct DrawCase {
    const char* keys;   // after "abcdef"
    std::string cells;  // columns 7 to 13 afterwards
  };
  const std::vector<DrawCase> cases = {
      {"g", "######g"},
      {"<Left><Bs>", "####f  "},
      {"<Home><Right><Right><Del>", "##def  "},
      {"<Home><Right>y", "#ycdef "},
      {"<Home><Ins>x", "xabcdef"},
      {"<Left><Left><CtrlEnd>", "####   "},
      {"<Left><Home><End>", "###### "},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.keys);
    screen_ = Screen();
    LineEditor& editor = begin(kRow, kPrompt);
    type_text(editor, "abcdef");
    screen_.set_cursor(kRow, kStartCol);
    for (int i = 0; i < 6; ++i) screen_.put_glyph('#');
    feed(editor, c.keys);
    Rows rows = entry_rows("");
    place(rows, kRow, kStartCol, c.cells);
    expect_screen(screen_, rows);
  }
}

// ---------------------------------------------------------------------------------------
// The 255-character limit and typed groups.

// From (5, 7), index 240 is at (8, 7), 245 at (8, 12), 255 at (8, 22) and 16 at (5, 23).
TEST_F(LineEditorTest, LongestEntry) {
  LineEditor& editor = begin(kRow, kPrompt);
  std::string want = pattern(255, 'a', 26);
  type_text(editor, want);
  EXPECT_EQ(editor.text(), want);
  EXPECT_EQ(editor.index(), 255u);
  EXPECT_EQ(editor.take_bells(), 0);
  expect_screen(screen_, entry_rows(want));
  expect_cursor(screen_, 8, 22);

  // Nothing that would make a 256th character is taken: a character, a blank by Right,
  // a blank by Tab, a character in insert mode.
  for (const char* script : {"Z", "<Right>", "<Tab>", "<Ins>Z"}) {
    SCOPED_TRACE(script);
    feed(editor, script);
    EXPECT_EQ(editor.text(), want);
    EXPECT_EQ(editor.index(), 255u);
    EXPECT_EQ(editor.take_bells(), 1);
    expect_screen(screen_, entry_rows(want));
    expect_cursor(screen_, 8, 22);
  }
  EXPECT_TRUE(editor.insert());

  // Overwrite inside the full text still types, a tab included.
  feed(editor, "<Home>Z");
  want[0] = 'Z';
  EXPECT_EQ(editor.text(), want);
  EXPECT_EQ(editor.index(), 1u);
  EXPECT_FALSE(editor.insert());
  feed(editor, "<Tab>");
  want.replace(1, 7, "       ");
  EXPECT_EQ(editor.text(), want);
  EXPECT_EQ(editor.index(), 8u);
  EXPECT_EQ(editor.take_bells(), 0);
  expect_screen(screen_, entry_rows(want));
  expect_cursor(screen_, 5, 15);

  // Inserting a tab needs room for all its blanks.
  feed(editor, "<Ins><Tab>");
  EXPECT_EQ(editor.text(), want);
  EXPECT_EQ(editor.take_bells(), 1);
}

// A text of 248 to 255 characters ends its tab stop at 256, so a tab at its end rings.
TEST_F(LineEditorTest, TabIsTakenWholeOrNotAtAll) {
  struct TabCase {
    std::size_t length;
    std::size_t want_length;  // equal to length when refused
    int bells;
  };
  const std::vector<TabCase> cases = {
      {240, 248, 0}, {247, 248, 0}, {248, 248, 1}, {250, 250, 1}, {254, 254, 1}};
  for (const TabCase& c : cases) {
    SCOPED_TRACE(c.length);
    screen_ = Screen();
    LineEditor& editor = begin(kRow, kPrompt);
    const std::string base = pattern(c.length, 'a', 26);
    type_text(editor, base);
    feed(editor, "<Tab>");
    EXPECT_EQ(editor.text(), base + std::string(c.want_length - c.length, ' '));
    EXPECT_EQ(editor.index(), c.want_length);
    EXPECT_EQ(editor.take_bells(), c.bells);
  }
}

// A group of typed characters is put in whole or refused whole with one bell. The base
// text is letters, the group digits; the expected text is the base's first `head`
// characters, the group, and the base from `tail_from` on.
TEST_F(LineEditorTest, GroupsAgainstTheLimit) {
  struct GroupCase {
    const char* what;
    std::size_t length;
    const char* before;
    std::size_t group;
    bool taken;
    std::size_t head;
    std::size_t tail_from;
    std::size_t index;
    int row;
    int col;
  };
  const std::string left5 = repeat("<Left>", 5);
  // clang-format off
  const std::vector<GroupCase> cases = {
      {"appended past 255", 240, "", 16, false, 0, 0, 240, 8, 7},
      {"appended up to 255", 240, "", 15, true, 240, 240, 255, 8, 22},
      {"over the end past 255", 250, left5.c_str(), 11, false, 0, 0, 245, 8, 12},
      {"over the end up to 255", 250, left5.c_str(), 10, true, 245, 250, 255, 8, 22},
      {"over a full text", 255, "<Home>", 16, true, 0, 16, 16, 5, 23},
      {"inserted past 255", 250, "<Home><Ins>", 6, false, 0, 0, 0, 5, 7},
      {"inserted up to 255", 250, "<Home><Ins>", 5, true, 0, 0, 5, 5, 12},
  };
  // clang-format on
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.what);
    screen_ = Screen();
    LineEditor& editor = begin(kRow, kPrompt);
    const std::string base = pattern(c.length, 'a', 26);
    type_text(editor, base);
    feed(editor, c.before);
    const std::string group = pattern(c.group, '0', 10);
    // All but the last wait for more keys: nothing shows yet.
    feed(editor, group.substr(0, c.group - 1), true);
    EXPECT_EQ(editor.text(), base);
    expect_screen(screen_, entry_rows(base));
    feed(editor, group.substr(c.group - 1), false);
    const std::string want =
        c.taken ? base.substr(0, c.head) + group + base.substr(c.tail_from) : base;
    EXPECT_EQ(editor.text(), want);
    EXPECT_EQ(editor.index(), c.index);
    EXPECT_EQ(editor.take_bells(), c.taken ? 0 : 1);
    expect_screen(screen_, entry_rows(want));
    expect_cursor(screen_, c.row, c.col);
  }
}

// When a held group goes in: at 16 characters, with no key waiting, or before another key.
TEST_F(LineEditorTest, HeldCharactersGoInTogether) {
  LineEditor& editor = begin(kRow, kPrompt);
  const auto expect_entry = [&](const std::string& text, std::size_t index) {
    EXPECT_EQ(editor.text(), text);
    EXPECT_EQ(editor.index(), index);
    expect_screen(screen_, entry_rows(text));
    expect_cursor(screen_, kRow, kStartCol + static_cast<int>(index));
  };

  feed(editor, "0123456789abcde", true);
  expect_entry("", 0);
  feed(editor, "f", true);  // the sixteenth
  expect_entry("0123456789abcdef", 16);

  feed(editor, "ghi", true);
  expect_entry("0123456789abcdef", 16);
  feed(editor, "j", false);
  expect_entry("0123456789abcdefghij", 20);

  feed(editor, "kl", true);
  feed(editor, "<Left>", false);  // the group goes in first, then the cursor moves
  expect_entry("0123456789abcdefghijkl", 21);

  // A dropped key word keeps the group held while keys wait, and puts it in otherwise.
  feed(editor, "mn", true);
  feed(editor, "<None>", true);
  expect_entry("0123456789abcdefghijkl", 21);
  feed(editor, "<None>", false);
  expect_entry("0123456789abcdefghijkmn", 23);

  feed(editor, "op", true);
  EXPECT_EQ(feed(editor, "<Enter>", false), Status::kAccepted);
  expect_entry("0123456789abcdefghijkmnop", 25);
  EXPECT_EQ(editor.take_bells(), 0);
}

// ---------------------------------------------------------------------------------------
// Entries over more than one row.

// From (3, 7): columns 7-80 of row 3 take characters 0-73, row 4 the rest; index 70 is
// at (3, 77) and index 100 at (4, 27).
TEST_F(LineEditorTest, WrappedEntryIsErasedWhole) {
  LineEditor& editor = begin(3, kPrompt);
  const std::string text = pattern(100, 'a', 26);
  type_text(editor, text);
  Rows rows = blank_rows();
  place(rows, 3, 1, kPrompt);
  place_flowing(rows, 3, 7, text);
  expect_screen(screen_, rows);
  expect_cursor(screen_, 4, 27);

  feed(editor, repeat("<Left>", 30));
  EXPECT_EQ(editor.index(), 70u);
  expect_cursor(screen_, 3, 77);

  feed(editor, "<Esc>");
  EXPECT_EQ(editor.text(), "");
  EXPECT_EQ(editor.index(), 0u);
  rows = blank_rows();
  place(rows, 3, 1, kPrompt);
  expect_screen(screen_, rows);
  expect_cursor(screen_, 3, 7);
  EXPECT_EQ(editor.start_row(), 3);
  EXPECT_EQ(editor.start_col(), 7);
}

// The prompt "Number? " on row 24 under 23 lines of earlier output, so the entry starts at
// (24, 9). Each scroll moves the earlier lines, the prompt and the entry start up a row.
TEST_F(LineEditorTest, LongEntryAtTheBottomScrollsTheTextArea) {
  for (int r = 1; r <= 23; ++r) {
    screen_.set_cursor(r, 1);
    for (char ch : "line " + std::to_string(r)) screen_.put_glyph(static_cast<std::uint8_t>(ch));
  }
  LineEditor& editor = begin(24, "Number? ");
  const auto expect_entry = [&](const std::string& text, std::size_t index, int start_row,
                                int cursor_row, int cursor_col) {
    const int scrolls = 24 - start_row;
    EXPECT_EQ(editor.text(), text);
    EXPECT_EQ(editor.index(), index);
    EXPECT_EQ(editor.start_row(), start_row);
    EXPECT_EQ(editor.start_col(), 9);
    EXPECT_EQ(screen_.scroll_count(), static_cast<std::uint32_t>(scrolls));
    Rows rows = blank_rows();
    for (int r = 1 + scrolls; r <= 23; ++r)
      place(rows, r - scrolls, 1, "line " + std::to_string(r));
    place(rows, start_row, 1, "Number? ");
    place_flowing(rows, start_row, 9, text);
    expect_screen(screen_, rows);
    expect_cursor(screen_, cursor_row, cursor_col);
  };

  // 71 characters end in column 79; the 72nd fills column 80, and the cursor's cell,
  // column 1 of the row below, is below the text area: one scroll.
  const std::string text = pattern(151, 'A', 26);
  type_text(editor, text.substr(0, 71));
  expect_entry(text.substr(0, 71), 71, 24, 24, 80);
  type_text(editor, text.substr(71, 1));
  expect_entry(text.substr(0, 72), 72, 23, 24, 1);

  // Up to 151 characters the last one is in column 79 of row 24.
  type_text(editor, text.substr(72));
  expect_entry(text, 151, 23, 24, 80);

  // Inserting at the start pushes the last character into column 80, no scroll yet.
  feed(editor, "<Home><Ins>X");
  EXPECT_TRUE(editor.insert());
  expect_entry("X" + text, 1, 23, 23, 10);

  // The end of 152 characters is column 1 below row 24: a second scroll.
  feed(editor, "<End>");
  EXPECT_FALSE(editor.insert());
  expect_entry("X" + text, 152, 22, 24, 1);

  // The text area never scrolls back; the gone character's cell is blanked.
  feed(editor, "<Bs>");
  expect_entry("X" + text.substr(0, 150), 151, 22, 23, 80);
  feed(editor, "<Home><Del>");
  expect_entry(text.substr(0, 150), 0, 22, 22, 9);

  feed(editor, "<Esc>");
  expect_entry("", 0, 22, 22, 9);
  feed(editor, "5");
  expect_entry("5", 1, 22, 22, 10);
  EXPECT_EQ(editor.take_bells(), 0);
}

// A prompt that ends in column 80 leaves the cursor past the right edge; the entry then
// starts in column 1 of the next row, scrolling when that is below row 24.
TEST_F(LineEditorTest, EntryStartAfterAPromptToTheRightEdge) {
  struct StartCase {
    int row;
    std::size_t prompt_length;
    int start_row;  // at the beginning
    int start_col;
    const char* typed;
    int prompt_row;  // after typing
    int start_row_after;
    int cursor_row;
    int cursor_col;
    std::uint32_t scrolls;
  };
  // clang-format off
  const std::vector<StartCase> cases = {
      {10, 80, 11, 1, "ab", 10, 11, 11, 3, 0},
      {24, 80, 24, 1, "ab", 23, 24, 24, 3, 1},
      {10, 79, 10, 80, "ab", 10, 10, 11, 2, 0},
      {24, 79, 24, 80, "ab", 23, 23, 24, 2, 1},
  };
  // clang-format on
  for (const StartCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + " " + std::to_string(c.prompt_length));
    screen_ = Screen();
    const std::string prompt = std::string(c.prompt_length - 2, 'P') + "? ";
    LineEditor& editor = begin(c.row, prompt);
    EXPECT_EQ(editor.start_row(), c.start_row);
    EXPECT_EQ(editor.start_col(), c.start_col);
    expect_cursor(screen_, c.start_row, c.start_col);

    feed(editor, c.typed);
    EXPECT_EQ(editor.text(), c.typed);
    EXPECT_EQ(editor.start_row(), c.start_row_after);
    EXPECT_EQ(screen_.scroll_count(), c.scrolls);
    Rows rows = blank_rows();
    place(rows, c.prompt_row, 1, prompt);
    place_flowing(rows, c.start_row_after, c.start_col, c.typed);
    expect_screen(screen_, rows);
    expect_cursor(screen_, c.cursor_row, c.cursor_col);
  }
}

// ---------------------------------------------------------------------------------------
// Row 25 and break.

TEST_F(LineEditorTest, CtrlTTogglesTheKeyLabelRow) {
  LineEditor& editor = begin(kRow, kPrompt);
  feed(editor, "ab<Left><Ins>");
  Rows rows = entry_rows("ab");

  feed(editor, "<CtrlT>");
  rows[24] = label_row_text();
  EXPECT_TRUE(screen_.label_row());
  expect_screen(screen_, rows);
  expect_cursor(screen_, kRow, kStartCol + 1);
  EXPECT_EQ(editor.text(), "ab");
  EXPECT_EQ(editor.index(), 1u);
  EXPECT_TRUE(editor.insert());
  EXPECT_EQ(editor.take_bells(), 0);

  feed(editor, "<CtrlT>");
  rows[24] = std::string(kWidth, ' ');
  EXPECT_FALSE(screen_.label_row());
  expect_screen(screen_, rows);
  expect_cursor(screen_, kRow, kStartCol + 1);
  EXPECT_TRUE(editor.insert());
}

// Break leaves the screen cursor on the cursor index, where "*Break*" is to be written.
TEST_F(LineEditorTest, BreakEndsTheEntryAtTheCursor) {
  for (const char* key : {"<CtrlC>", "<Break>"}) {
    SCOPED_TRACE(key);
    screen_ = Screen();
    LineEditor& editor = begin(kRow, kPrompt);
    feed(editor, "abc<Left><Left><Ins>");
    EXPECT_EQ(feed(editor, key), Status::kBreak);
    EXPECT_EQ(editor.text(), "abc");
    EXPECT_EQ(editor.index(), 1u);
    EXPECT_FALSE(editor.insert());
    expect_cursor(screen_, kRow, kStartCol + 1);
    // Keys after the end change nothing.
    EXPECT_EQ(feed(editor, "x<Enter>"), Status::kBreak);
    EXPECT_EQ(editor.text(), "abc");
    expect_screen(screen_, entry_rows("abc"));
  }
}

}  // namespace
}  // namespace console::core
