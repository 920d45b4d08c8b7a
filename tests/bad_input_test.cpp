// Whatever arrives from the terminal: arbitrary bytes through the decoder and the line
// editor, and arbitrary typed lines through the item rules, never break the model.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "console/core/key_decoder.h"
#include "console/core/key_event.h"
#include "console/core/line_editor.h"
#include "console/core/line_items.h"
#include "console/core/number_rules.h"
#include "console/core/screen.h"

namespace console::core {
namespace {

// The cells from the entry start show exactly the text, and the screen cursor stands
// on the cell of the cursor index.
void expect_entry_shown(const Screen& screen, const LineEditor& editor) {
  int offset = editor.start_col() - 1;
  const std::string& text = editor.text();
  for (std::size_t i = 0; i < text.size(); ++i, ++offset) {
    int row = editor.start_row() + offset / kWidth;
    ASSERT_LE(row, kTextRows);
    ASSERT_EQ(screen.cell(row, offset % kWidth + 1).ch, static_cast<std::uint8_t>(text[i]))
        << "character " << i;
  }
  int at = editor.start_col() - 1 + static_cast<int>(editor.index());
  EXPECT_EQ(screen.row(), editor.start_row() + at / kWidth);
  EXPECT_EQ(screen.col(), at % kWidth + 1);
}

// Random bytes, biased towards the ones that start sequences, fed the way the
// keyboard feeds them: entry after entry, with every answer acted on.
TEST(BadInput, RandomTerminalBytesThroughTheEditor) {
  for (bool utf8 : {false, true}) {
    std::mt19937 random(utf8 ? 7 : 11);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> pick(0, 9);
    const std::string starts = "\x1b[O;1~\x7f\r";
    KeyDecoder decoder({}, utf8);
    Screen screen;
    screen.set_cursor(24, 70);  // entries wrap and scroll from the first key on
    auto editor = std::make_unique<LineEditor>(screen);
    int entries = 0;
    auto act = [&](KeyDecoder::Result r) {
      while (r.answer != KeyDecoder::Answer::kNeedMore) {
        if (r.answer == KeyDecoder::Answer::kKey) {
          LineEditor::Status status = editor->feed(key_event(r.key), false);
          ASSERT_LE(editor->text().size(), LineEditor::kLongest);
          ASSERT_LE(editor->index(), editor->text().size());
          expect_entry_shown(screen, *editor);
          if (status != LineEditor::Status::kEditing) {
            std::string item;
            float value = 0;
            take_text_item(editor->text(), item);
            take_number_item(editor->text(), value);
            screen.end_line();
            editor = std::make_unique<LineEditor>(screen);
            ++entries;
          }
        }
        r = decoder.decode();
      }
    };
    for (int n = 0; n < 200'000; ++n) {
      int b = pick(random) < 3 ? starts[static_cast<std::size_t>(byte(random)) % starts.size()]
                               : byte(random);
      act(decoder.feed(static_cast<std::uint8_t>(b)));
      if (pick(random) == 0) act(decoder.timeout());
      if (testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(entries, 100);
  }
}

// Lines of up to 255 arbitrary characters, and very long numbers, through the item rules.
TEST(BadInput, ArbitraryLinesThroughTheItemRules) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> length(0, 255);
  const std::string alphabet = "0123456789+-.eEdD&HhOo%!#, \t\"x\xff";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int n = 0; n < 20'000; ++n) {
    std::string line(static_cast<std::size_t>(length(random)), ' ');
    for (char& ch : line) ch = alphabet[pick(random)];
    std::string item;
    float value = 0;
    Refusal text = take_text_item(line, item);
    EXPECT_TRUE(text == Refusal::kNone || text == Refusal::kRedo);
    if (text == Refusal::kNone) {
      EXPECT_LE(item.size(), line.size());
    }
    take_number_item(line, value);
    NumberScan scan = scan_number(line);
    EXPECT_LE(scan.end, line.size());
  }
  // Ten thousand digits are one number: only the first 18 count, all move the point.
  std::string digits = "1" + std::string(9'999, '0');
  NumberScan big = scan_number(digits + "E-9999");
  EXPECT_EQ(big.error, NumberError::kNone);
  EXPECT_EQ(big.value, 1.0);
  EXPECT_EQ(big.end, digits.size() + 6);
  EXPECT_EQ(scan_number(digits).error, NumberError::kOverflow);
}

}  // namespace
}  // namespace console::core
