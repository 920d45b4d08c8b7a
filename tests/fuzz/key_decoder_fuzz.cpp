// Fuzz target: the KeyDecoder fed arbitrary terminal bytes, with time-outs and discards.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/core/key_decoder.h"
#include "console/core/key_event.h"
#include "console/terminal/posix/terminfo_keys.h"

namespace {

using console::core::KeyDecoder;
using console::core::PcKey;
using Answer = KeyDecoder::Answer;

void require(bool ok) {
  if (!ok) __builtin_trap();
}

// Key strings as an xterm description holds them, written by hand so that no terminfo
// is read; a few odd ones (empty, too long, 8-bit CSI) test how the decoder takes them.
std::vector<console::core::KeyString> xterm_keys() {
  using console::core::character_word;
  using console::core::kModAlt;
  using console::core::kModCtrl;
  using console::core::kModShift;
  using console::core::pc_key_word;
  return {
      {"\x1b[A", pc_key_word(PcKey::kUp, 0)},
      {"\x1bOA", pc_key_word(PcKey::kUp, 0)},
      {"\x1b[B", pc_key_word(PcKey::kDown, 0)},
      {"\x1bOB", pc_key_word(PcKey::kDown, 0)},
      {"\x1b[C", pc_key_word(PcKey::kRight, 0)},
      {"\x1bOC", pc_key_word(PcKey::kRight, 0)},
      {"\x1b[D", pc_key_word(PcKey::kLeft, 0)},
      {"\x1bOD", pc_key_word(PcKey::kLeft, 0)},
      {"\x1b[1;5D", pc_key_word(PcKey::kLeft, kModCtrl)},
      {"\x1b[1;5C", pc_key_word(PcKey::kRight, kModCtrl)},
      {"\x1b[1;3A", pc_key_word(PcKey::kUp, kModAlt)},
      {"\x1b[H", pc_key_word(PcKey::kHome, 0)},
      {"\x1bOH", pc_key_word(PcKey::kHome, 0)},
      {"\x1b[F", pc_key_word(PcKey::kEnd, 0)},
      {"\x1bOF", pc_key_word(PcKey::kEnd, 0)},
      {"\x1b[2~", pc_key_word(PcKey::kIns, 0)},
      {"\x1b[3~", pc_key_word(PcKey::kDel, 0)},
      {"\x1b[5~", pc_key_word(PcKey::kPgUp, 0)},
      {"\x1b[6~", pc_key_word(PcKey::kPgDn, 0)},
      {"\x1b[Z", pc_key_word(PcKey::kBackTab, kModShift)},
      {"\x1bOP", pc_key_word(PcKey::kF1, 0)},
      {"\x1bOQ", pc_key_word(PcKey::kF2, 0)},
      {"\x1bOR", pc_key_word(PcKey::kF3, 0)},
      {"\x1bOS", pc_key_word(PcKey::kF4, 0)},
      {"\x1b[15~", pc_key_word(PcKey::kF5, 0)},
      {"\x1b[17~", pc_key_word(PcKey::kF6, 0)},
      {"\x1b[18~", pc_key_word(PcKey::kF7, 0)},
      {"\x1b[19~", pc_key_word(PcKey::kF8, 0)},
      {"\x1b[20~", pc_key_word(PcKey::kF9, 0)},
      {"\x1b[21~", pc_key_word(PcKey::kF10, 0)},
      {"\x1b[23~", pc_key_word(PcKey::kF11, 0)},
      {"\x1b[24~", pc_key_word(PcKey::kF12, 0)},
      {"\x1b[1;2P", pc_key_word(PcKey::kF1, kModShift)},
      {"\x1b[15;5~", pc_key_word(PcKey::kF5, kModCtrl)},
      {"\x1bOM", character_word('\r')},
      {"\x7f", character_word(0x08)},
      {"\233A", pc_key_word(PcKey::kUp, 0)},
      {"", pc_key_word(PcKey::kF12, 0)},
      {"\x1b[" + std::string(40, '9') + "~", pc_key_word(PcKey::kF9, 0)},
  };
}

// The decoder with the count of bytes fed and of bytes its answers have accounted for.
class Driver {
 public:
  explicit Driver(bool utf8) : decoder_(xterm_keys(), utf8) {}

  void feed(std::uint8_t byte) {
    ++fed_;
    waiting_.push_back(static_cast<char>(byte));
    const KeyDecoder::Result r = decoder_.feed(byte);
    take(r);
    if (r.answer == Answer::kNeedMore) {
      // Nothing new came, so decoding again without input cannot change the answer.
      take(decoder_.decode());
      require(last_ == Answer::kNeedMore);
    } else {
      drain();
    }
  }

  void timeout() {
    take(decoder_.timeout());
    drain();
  }

  void clear() {
    decoder_.clear();
    require(!decoder_.pending());
    // What was pending is gone and no answer will account for it.
    accounted_ = fed_;
    waiting_.clear();
  }

  // The input has ended: time-outs settle whatever is still pending.
  void finish() {
    drain();
    for (std::size_t rounds = 0; decoder_.pending(); ++rounds) {
      // Each time-out settles at least one byte or the skipping of a long sequence.
      require(rounds <= fed_ + 1);
      timeout();
    }
    require(decoder_.decode().answer == Answer::kNeedMore);
    require(decoder_.timeout().answer == Answer::kNeedMore);
    // Every byte has been taken into a key or dropped, each exactly once.
    require(accounted_ == fed_);
  }

 private:
  // The keys left over after a key stay pending and decode() takes them next.
  void drain() {
    for (std::size_t rounds = 0; last_ != Answer::kNeedMore; ++rounds) {
      require(rounds <= fed_ + 1);
      take(decoder_.decode());
    }
  }

  void take(const KeyDecoder::Result& r) {
    last_ = r.answer;
    if (r.answer == Answer::kNeedMore) {
      require(r.used == 0);
      return;
    }
    // A key or a drop uses at least one byte and never more than are waiting.
    require(r.used >= 1);
    require(r.used <= fed_ - accounted_);
    accounted_ += r.used;
    const std::string used = waiting_.substr(0, r.used);
    waiting_.erase(0, r.used);
    // The start of a mouse report is never typed as keys; a report is read as written.
    if (r.answer == Answer::kKey)
      require(!used.starts_with("\x1b[<") && !used.starts_with("\x1b[M"));
    if (r.answer == Answer::kPointer) check_report(used, r.pointer);
  }

  // A decimal field as the decoder keeps it: a huge one stays huge, never wrapping.
  static int field(const std::string& digits) {
    int n = 0;
    for (char c : digits) n = n * 10 + (c - '0') > 99999 ? 99999 : n * 10 + (c - '0');
    return n;
  }

  // The bytes of a report, read again here: ESC [ M and three bytes, or ESC [ < and three
  // decimal fields between semicolons, then M or m.
  static void check_report(const std::string& bytes, const console::core::PointerEvent& e) {
    require(e.row >= 1 && e.col >= 1);
    if (bytes.starts_with("\x1b[M")) {
      require(bytes.size() == 6);
      require(e.col == static_cast<std::uint8_t>(bytes[4]) - 32);
      require(e.row == static_cast<std::uint8_t>(bytes[5]) - 32);
      return;
    }
    require(bytes.starts_with("\x1b[<") && bytes.size() >= 9);
    const char final_byte = bytes.back();
    require(final_byte == 'M' || final_byte == 'm');
    require(e.press == (final_byte == 'M'));
    std::string fields[3];
    std::size_t n = 0;
    for (std::size_t i = 3; i + 1 < bytes.size(); ++i) {
      if (bytes[i] == ';') {
        require(++n < 3);
      } else {
        require(bytes[i] >= '0' && bytes[i] <= '9');
        fields[n] += bytes[i];
      }
    }
    require(n == 2 && !fields[0].empty() && !fields[1].empty() && !fields[2].empty());
    require(e.col == field(fields[1]) && e.row == field(fields[2]));
  }

  KeyDecoder decoder_;
  std::size_t fed_ = 0;
  std::size_t accounted_ = 0;
  std::string waiting_;  // the bytes fed and not yet accounted for
  Answer last_ = Answer::kNeedMore;
};

}  // namespace

// The first byte: bit 0 turns UTF-8 on; bit 1 makes FFh a time-out and bit 2 makes FEh a
// discard of typed-ahead keys instead of bytes to feed. Every later byte is fed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  const bool timeouts = (mode & 2) != 0;
  const bool clears = (mode & 4) != 0;
  Driver driver((mode & 1) != 0);
  for (std::size_t i = 1; i < size; ++i) {
    if (timeouts && data[i] == 0xFF) {
      driver.timeout();
    } else if (clears && data[i] == 0xFE) {
      driver.clear();
    } else {
      driver.feed(data[i]);
    }
  }
  driver.finish();
  return 0;
}
