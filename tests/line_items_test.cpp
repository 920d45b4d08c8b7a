// Taking text items and number items from typed lines, and the lines that are refused.
#include "console/core/line_items.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace console::core {
namespace {

struct NumberCase {
  std::string line;
  Refusal refusal;
  float value;  // looked at only when the line is accepted
};

NumberCase number(std::string line, float value) {
  return {std::move(line), Refusal::kNone, value};
}

NumberCase refused(std::string line, Refusal refusal) {
  return {std::move(line), refusal, 0};
}

void check_numbers(const std::vector<NumberCase>& cases) {
  for (const NumberCase& c : cases) {
    SCOPED_TRACE("line \"" + c.line + "\"");
    constexpr float kUntouched = 777.0f;
    float value = kUntouched;
    EXPECT_EQ(take_number_item(c.line, value), c.refusal);
    if (c.refusal == Refusal::kNone) {
      EXPECT_EQ(value, c.value);
      EXPECT_FALSE(std::signbit(value) && value == 0.0f) << "negative zero";
    } else {
      EXPECT_EQ(value, kUntouched);
    }
  }
}

constexpr Refusal kRedo = Refusal::kRedo;
constexpr Refusal kOverflow = Refusal::kOverflow;
constexpr Refusal kMismatch = Refusal::kTypeMismatch;

TEST(NumberItemTest, DocumentedLines) {
  check_numbers({
      number("", 0),
      number("    ", 0),
      number("5", 5),
      number("  5", 5),
      number("5  ", 5),
      number(" 5 ", 5),
      number("+5", 5),
      number("5.", 5),
      number("5.0", 5),
      number("5!", 5),
      number("5#", 5),
      number("5%", 5),
      number("5&", 5),
      number("-5", -5),
      number("- 5", -5),
      number(".5", 0.5f),
      number("1e1", 10),
      number("1E1", 10),
      number("1D1", 10),
      number("10E0", 10),
      number("99", 99),
      number("  99  ", 99),
      number("9 9", 99),
      number("9.9E1", 99),
      number("&H63", 99),
      number("&O143", 99),
      number("&143", 99),
      number("E5", 0),
      number(".", 0),
      number("-", 0),
      number("+", 0),
      number("1e", 1),
      number("1e+", 1),
      refused("5,6", kRedo),
      refused("1,000", kRedo),
      refused("abc", kRedo),
      refused("5x", kRedo),
      refused("$5", kRedo),
      refused("1.2.3", kRedo),
      refused("&H 10", kRedo),
      refused("\"5\"", kRedo),
      refused("1E39", kOverflow),
      refused("1E400", kOverflow),
      refused("1E39x", kOverflow),
      refused("5.5%", kMismatch),
      refused("40000%", kMismatch),
      refused("1E1%", kMismatch),
      refused("5.5&", kMismatch),
  });
}

// FLT_MAX is 3.40282346...E+38 and half its last place is 2^103, about 1.01E+31: anything
// that reaches 3.40282357E+38 rounds past it. Exactly halfway, 2^128 - 2^103, rounds to
// the even side, which is beyond FLT_MAX; the nearest double below it still rounds down.
TEST(NumberItemTest, SinglePrecisionRange) {
  check_numbers({
      number("3.4028235E+38", FLT_MAX),
      number("-3.4028235E+38", -FLT_MAX),
      number("3.402823567797336E+38", FLT_MAX),
      number("-3.402823567797336E+38", -FLT_MAX),
      refused("3.40282356779733662E+38", kOverflow),
      refused("-3.40282356779733662E+38", kOverflow),
      refused("3.4028236E+38", kOverflow),
      refused("3.5E+38", kOverflow),
      refused("-3.5E+38", kOverflow),
      refused("3.5E+38x", kOverflow),
      refused("3.5E+38,1", kOverflow),
      refused("&H100000000", kOverflow),
      // 1E-40 is 71362.38 times the smallest subnormal 2^-149 (1.4013E-45).
      number("1E-40", std::ldexp(71362.0f, -149)),
      number("-1E-40", -std::ldexp(71362.0f, -149)),
      number("1.4E-45", std::ldexp(1.0f, -149)),
      number("7E-46", 0),
      number("1E-50", 0),
      number("-1E-50", 0),
  });
}

// Space, tab and line feed may follow a number. A carriage return is passed over inside a
// decimal number like any blank there, but after a based number or a suffix it is text.
TEST(NumberItemTest, WhatMayFollowTheNumber) {
  check_numbers({
      number("5\t", 5),
      number("5\n", 5),
      number("\t5 \n ", 5),
      number("5\r", 5),
      number("5% ", 5),
      number("&H1F ", 31),
      number("&HFFFF&", 65535),
      refused("5 x", kRedo),
      refused("5%%", kRedo),
      refused("&H1F %", kRedo),
      refused("&H1F\r", kRedo),
      refused("5%\r", kRedo),
      refused("5 \"", kRedo),
      refused("\xB0", kRedo),
  });
}

struct TextCase {
  std::string line;
  Refusal refusal;
  std::string item;  // looked at only when the line is accepted
};

TextCase text(std::string line, std::string item) {
  return {std::move(line), Refusal::kNone, std::move(item)};
}

TextCase redo(std::string line) {
  return {std::move(line), Refusal::kRedo, ""};
}

void check_texts(const std::vector<TextCase>& cases) {
  for (const TextCase& c : cases) {
    SCOPED_TRACE("line \"" + c.line + "\"");
    const std::string untouched = "untouched";
    std::string item = untouched;
    EXPECT_EQ(take_text_item(c.line, item), c.refusal);
    EXPECT_EQ(item, c.refusal == Refusal::kNone ? c.item : untouched);
  }
}

TEST(TextItemTest, DocumentedLines) {
  check_texts({
      text("", ""),
      text("     ", ""),
      text("  5  ", "5"),
      text("\"5\"", "5"),
      text("\"5,6\"", "5,6"),
      text("\" 5 \"", " 5 "),
      text("\"5", "5"),
      text("a\"b", "a\"b"),
      redo("5,6"),
      redo("5,"),
      redo("\"5\"x"),
  });
}

TEST(TextItemTest, QuotedItems) {
  check_texts({
      text("  \"5\"  ", "5"),
      text("\"\"", ""),
      text("\"", ""),
      text("\"5 ", "5 "),
      text("\"a,b", "a,b"),
      redo("\"5\" ,"),
      redo("\"5\"\""),
      redo("\"5\" x"),
  });
}

TEST(TextItemTest, PlainItems) {
  check_texts({
      text("Ab cD", "Ab cD"),
      text("  two  words  ", "two  words"),
      text("x\"", "x\""),
      text("\xB0\xFF\x01", "\xB0\xFF\x01"),
      text("5\t", "5\t"),
      redo(","),
      redo("  ,5"),
      redo("a \"b,\""),
  });
}

}  // namespace
}  // namespace console::core
