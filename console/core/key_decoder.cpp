// Terminal input bytes decoded into PC key words: sequences, Esc as Alt, UTF-8.
#include "console/core/key_decoder.h"

#include <optional>
#include <string_view>
#include <utility>

#include "console/core/cp437.h"

namespace console::core {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr KeyWord kEscWord = character_word(kEsc);
// A sequence still unfinished at this length is dropped; the rest of it is skipped.
constexpr std::size_t kMaxPending = 32;

// The PC's scan codes for each key: plain, with Shift, with Ctrl, with Alt.
struct ScanRow {
  PcKey key;
  std::uint8_t plain, shift, ctrl, alt;
};

constexpr ScanRow kScanRows[] = {
    {PcKey::kF1, 0x3B, 0x54, 0x5E, 0x68},      {PcKey::kF2, 0x3C, 0x55, 0x5F, 0x69},
    {PcKey::kF3, 0x3D, 0x56, 0x60, 0x6A},      {PcKey::kF4, 0x3E, 0x57, 0x61, 0x6B},
    {PcKey::kF5, 0x3F, 0x58, 0x62, 0x6C},      {PcKey::kF6, 0x40, 0x59, 0x63, 0x6D},
    {PcKey::kF7, 0x41, 0x5A, 0x64, 0x6E},      {PcKey::kF8, 0x42, 0x5B, 0x65, 0x6F},
    {PcKey::kF9, 0x43, 0x5C, 0x66, 0x70},      {PcKey::kF10, 0x44, 0x5D, 0x67, 0x71},
    {PcKey::kF11, 0x85, 0x87, 0x89, 0x8B},     {PcKey::kF12, 0x86, 0x88, 0x8A, 0x8C},
    {PcKey::kHome, 0x47, 0x47, 0x77, 0x97},    {PcKey::kUp, 0x48, 0x48, 0x8D, 0x98},
    {PcKey::kPgUp, 0x49, 0x49, 0x84, 0x99},    {PcKey::kLeft, 0x4B, 0x4B, 0x73, 0x9B},
    {PcKey::kRight, 0x4D, 0x4D, 0x74, 0x9D},   {PcKey::kEnd, 0x4F, 0x4F, 0x75, 0x9F},
    {PcKey::kDown, 0x50, 0x50, 0x91, 0xA0},    {PcKey::kPgDn, 0x51, 0x51, 0x76, 0xA1},
    {PcKey::kIns, 0x52, 0x52, 0x92, 0xA2},     {PcKey::kDel, 0x53, 0x53, 0x93, 0xA3},
    {PcKey::kBackTab, 0x0F, 0x0F, 0x94, 0xA5},
};

const ScanRow& scan_row(PcKey key) {
  for (const ScanRow& row : kScanRows) {
    if (row.key == key) return row;
  }
  return kScanRows[0];  // every PcKey has a row
}

// Where a sequence begins.
enum class Intro : std::uint8_t {
  kCsi,     // ESC [
  kSs3,     // ESC O
  kLinuxF,  // ESC [ [
};

// Selects a row by the number before the final byte; letter finals take none.
constexpr int kNoNumber = 0;

// One sequence variant: the key it names, or the character when `ch` is not 0, and the
// modifiers it implies. xterm's modifier parameter and rxvt's final bytes add to them.
struct SeqRow {
  Intro intro;
  int number;
  char final_byte;
  PcKey key;
  unsigned mods;
  std::uint8_t ch;
};

constexpr SeqRow key_row(Intro intro, int number, char final_byte, PcKey key, unsigned mods = 0) {
  return {intro, number, final_byte, key, mods, 0};
}
constexpr SeqRow keypad_row(char final_byte, char ch) {
  return {Intro::kSs3, kNoNumber, final_byte, PcKey::kF1, 0, static_cast<std::uint8_t>(ch)};
}

using enum Intro;
using enum PcKey;

// clang-format off
constexpr SeqRow kSequences[] = {
    // VT100, xterm and most others: cursor keys in normal (CSI) and application (SS3) mode.
    // xterm adds its modifier parameter: ESC [ 1 ; 5 D is Ctrl+Left.
    key_row(kCsi, kNoNumber, 'A', kUp),    key_row(kSs3, kNoNumber, 'A', kUp),
    key_row(kCsi, kNoNumber, 'B', kDown),  key_row(kSs3, kNoNumber, 'B', kDown),
    key_row(kCsi, kNoNumber, 'C', kRight), key_row(kSs3, kNoNumber, 'C', kRight),
    key_row(kCsi, kNoNumber, 'D', kLeft),  key_row(kSs3, kNoNumber, 'D', kLeft),
    // xterm: Home and End in both modes.
    key_row(kCsi, kNoNumber, 'H', kHome),  key_row(kSs3, kNoNumber, 'H', kHome),
    key_row(kCsi, kNoNumber, 'F', kEnd),   key_row(kSs3, kNoNumber, 'F', kEnd),
    // VT100 PF1-PF4 and xterm F1-F4; modified, xterm sends ESC [ 1 ; m P (older ones ESC O m P).
    key_row(kSs3, kNoNumber, 'P', kF1),    key_row(kCsi, kNoNumber, 'P', kF1),
    key_row(kSs3, kNoNumber, 'Q', kF2),    key_row(kCsi, kNoNumber, 'Q', kF2),
    key_row(kSs3, kNoNumber, 'R', kF3),    key_row(kCsi, kNoNumber, 'R', kF3),
    key_row(kSs3, kNoNumber, 'S', kF4),    key_row(kCsi, kNoNumber, 'S', kF4),
    // xterm, rxvt, screen/tmux: Shift+Tab (back tab).
    key_row(kCsi, kNoNumber, 'Z', kBackTab, kModShift),
    // VT220, Linux console, xterm, screen/tmux: the editing keypad as ESC [ n ~.
    key_row(kCsi, 1, '~', kHome), key_row(kCsi, 2, '~', kIns),  key_row(kCsi, 3, '~', kDel),
    key_row(kCsi, 4, '~', kEnd),  key_row(kCsi, 5, '~', kPgUp), key_row(kCsi, 6, '~', kPgDn),
    // rxvt: Home and End.
    key_row(kCsi, 7, '~', kHome), key_row(kCsi, 8, '~', kEnd),
    // VT220, rxvt, xterm-r6: F1-F4 as ESC [ 11 ~ to ESC [ 14 ~.
    key_row(kCsi, 11, '~', kF1),  key_row(kCsi, 12, '~', kF2),
    key_row(kCsi, 13, '~', kF3),  key_row(kCsi, 14, '~', kF4),
    // VT220 and all that followed it: F5-F12.
    key_row(kCsi, 15, '~', kF5),  key_row(kCsi, 17, '~', kF6),  key_row(kCsi, 18, '~', kF7),
    key_row(kCsi, 19, '~', kF8),  key_row(kCsi, 20, '~', kF9),  key_row(kCsi, 21, '~', kF10),
    key_row(kCsi, 23, '~', kF11), key_row(kCsi, 24, '~', kF12),
    // Linux console and rxvt: VT220 F13-F20, which they send for Shift+F3 to Shift+F10.
    // Their Shift+F1 and Shift+F2 send F11 and F12 and are taken as those.
    key_row(kCsi, 25, '~', kF3, kModShift), key_row(kCsi, 26, '~', kF4, kModShift),
    key_row(kCsi, 28, '~', kF5, kModShift), key_row(kCsi, 29, '~', kF6, kModShift),
    key_row(kCsi, 31, '~', kF7, kModShift), key_row(kCsi, 32, '~', kF8, kModShift),
    key_row(kCsi, 33, '~', kF9, kModShift), key_row(kCsi, 34, '~', kF10, kModShift),
    // Linux console: F1-F5 as ESC [ [ A to ESC [ [ E.
    key_row(kLinuxF, kNoNumber, 'A', kF1), key_row(kLinuxF, kNoNumber, 'B', kF2),
    key_row(kLinuxF, kNoNumber, 'C', kF3), key_row(kLinuxF, kNoNumber, 'D', kF4),
    key_row(kLinuxF, kNoNumber, 'E', kF5),
    // rxvt: Shift+arrows as ESC [ a-d, Ctrl+arrows as ESC O a-d.
    key_row(kCsi, kNoNumber, 'a', kUp, kModShift),
    key_row(kCsi, kNoNumber, 'b', kDown, kModShift),
    key_row(kCsi, kNoNumber, 'c', kRight, kModShift),
    key_row(kCsi, kNoNumber, 'd', kLeft, kModShift),
    key_row(kSs3, kNoNumber, 'a', kUp, kModCtrl),
    key_row(kSs3, kNoNumber, 'b', kDown, kModCtrl),
    key_row(kSs3, kNoNumber, 'c', kRight, kModCtrl),
    key_row(kSs3, kNoNumber, 'd', kLeft, kModCtrl),
    // Keypad in application mode (VT100, xterm, rxvt): digits, operators and Enter type
    // their characters. Keypad 5 with NumLock off (ESC O E, ESC [ E, the Linux console's
    // ESC [ G) is no PC key and is left out.
    keypad_row('p', '0'), keypad_row('q', '1'), keypad_row('r', '2'), keypad_row('s', '3'),
    keypad_row('t', '4'), keypad_row('u', '5'), keypad_row('v', '6'), keypad_row('w', '7'),
    keypad_row('x', '8'), keypad_row('y', '9'), keypad_row('j', '*'), keypad_row('k', '+'),
    keypad_row('l', ','), keypad_row('m', '-'), keypad_row('n', '.'), keypad_row('o', '/'),
    keypad_row('X', '='), keypad_row('M', '\r'),
};
// clang-format on

// The finals after a key number: ~ everywhere; rxvt's ^, $ and @ add Ctrl, Shift and
// Ctrl+Shift.
struct FinalMods {
  char final_byte;
  unsigned mods;
};
constexpr FinalMods kNumberedFinals[] = {
    {'~', 0},
    {'^', kModCtrl},
    {'$', kModShift},
    {'@', kModCtrl | kModShift},
};

const SeqRow* find_sequence(Intro intro, int number, std::uint8_t final_byte) {
  for (const SeqRow& row : kSequences) {
    if (row.intro == intro && row.number == number &&
        static_cast<std::uint8_t>(row.final_byte) == final_byte) {
      return &row;
    }
  }
  return nullptr;
}

const FinalMods* find_numbered_final(std::uint8_t final_byte) {
  for (const FinalMods& f : kNumberedFinals) {
    if (static_cast<std::uint8_t>(f.final_byte) == final_byte) return &f;
  }
  return nullptr;
}

// The scan code of Alt with the key that types `c` on the US layout (shifted or not, as
// the PC's Alt ignores Shift); 0 where there is none.
std::uint8_t alt_scan(std::uint8_t c) {
  static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr std::uint8_t kRowStarts[] = {0x10, 0x1E, 0x2C};
  struct Symbol {
    char plain, shifted;
    std::uint8_t scan;
  };
  static constexpr Symbol kSymbols[] = {
      {'1', '!', 0x78},  {'2', '@', 0x79}, {'3', '#', 0x7A},  {'4', '$', 0x7B}, {'5', '%', 0x7C},
      {'6', '^', 0x7D},  {'7', '&', 0x7E}, {'8', '*', 0x7F},  {'9', '(', 0x80}, {'0', ')', 0x81},
      {'-', '_', 0x82},  {'=', '+', 0x83}, {'[', '{', 0x1A},  {']', '}', 0x1B}, {';', ':', 0x27},
      {'\'', '"', 0x28}, {'`', '~', 0x29}, {'\\', '|', 0x2B}, {',', '<', 0x33}, {'.', '>', 0x34},
      {'/', '?', 0x35},
  };
  if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c - 'A' + 'a');
  for (std::size_t r = 0; r < 3; ++r) {
    std::size_t at = kRows[r].find(static_cast<char>(c));
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(kRowStarts[r] + at);
  }
  for (const Symbol& s : kSymbols) {
    if (c == static_cast<std::uint8_t>(s.plain) || c == static_cast<std::uint8_t>(s.shifted)) {
      return s.scan;
    }
  }
  switch (c) {
    case 0x08:
    case 0x7F:
      return 0x0E;  // Alt+Backspace
    case '\r':
      return 0x1C;  // Alt+Enter
    case '\t':
      return 0xA5;  // Alt+Tab
    default:
      return 0;
  }
}

// What Esc followed at once by byte `c` is: Alt with it, or nothing (Esc stands alone).
std::optional<KeyWord> alt_of_byte(std::uint8_t c) {
  if (c == ' ') return character_word(' ');  // the PC's Alt+Space is a plain blank
  std::uint8_t scan = alt_scan(c);
  if (scan == 0) return std::nullopt;
  return extended_word(scan);
}

// Alt with a key that a sequence already named (Esc before a sequence, as rxvt sends Alt).
KeyWord alt_word(KeyWord w) {
  if (w.ch != 0) return alt_of_byte(w.ch).value_or(w);
  for (const ScanRow& row : kScanRows) {
    if (w.scan == row.plain || w.scan == row.shift || w.scan == row.ctrl || w.scan == row.alt) {
      return extended_word(row.alt);
    }
  }
  return w;
}

// A byte with no sequence around it.
KeyWord plain_byte_word(std::uint8_t b) {
  if (b == 0) return extended_word(0x03);                   // Ctrl+Space, Ctrl+2
  if (b == 0x7F || b == 0x08) return character_word(0x08);  // Backspace
  return character_word(b);
}

bool is_digit(std::uint8_t b) {
  return b >= '0' && b <= '9';
}
bool is_parameter(std::uint8_t b) {
  return b >= 0x30 && b <= 0x3F;
}
bool is_intermediate(std::uint8_t b) {
  return b >= 0x20 && b <= 0x2F;
}
bool is_final(std::uint8_t b) {
  return b >= 0x40 && b <= 0x7E;
}

std::uint8_t byte_at(std::string_view s, std::size_t i) {
  return static_cast<std::uint8_t>(s[i]);
}

// A decimal field; a huge one is kept huge (it names no key) without overflowing.
int field_number(std::string_view field) {
  int n = 0;
  for (char c : field) {
    n = n * 10 + (c - '0');
    if (n > 99999) return 99999;
  }
  return n;
}

// xterm's modifier parameter m: the bits of m - 1 (Meta as Alt; lock bits ignored).
unsigned modifier_bits(std::string_view field) {
  int m = field_number(field);
  if (m <= 1) return 0;
  unsigned bits = static_cast<unsigned>(m - 1) & 0x0F;
  if ((bits & kModMeta) != 0) bits = (bits & ~kModMeta) | kModAlt;
  return bits;
}

// The parameter fields between ';'; nullopt when the parameters are not plain numbers
// (private markers of mouse reports and terminal replies, sub-parameters) or too many.
struct Fields {
  std::size_t count = 0;
  std::string_view field[2];
};
std::optional<Fields> split_fields(std::string_view params) {
  Fields f;
  if (params.empty()) return f;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= params.size(); ++i) {
    if (i < params.size() && is_digit(static_cast<std::uint8_t>(params[i]))) continue;
    if (i < params.size() && params[i] != ';') return std::nullopt;
    if (f.count == 2) return std::nullopt;
    f.field[f.count++] = params.substr(start, i - start);
    start = i + 1;
  }
  return f;
}

// The modifiers of a letter-final sequence: none, "1 ; m", or the older lone "m".
std::optional<unsigned> letter_modifiers(const Fields& f) {
  if (f.count == 0) return 0u;
  if (f.count == 1) return modifier_bits(f.field[0]);
  if (!f.field[0].empty() && field_number(f.field[0]) != 1) return std::nullopt;
  return modifier_bits(f.field[1]);
}

KeyWord row_word(const SeqRow& row, unsigned mods) {
  if (row.ch != 0) return character_word(row.ch);
  return pc_key_word(row.key, row.mods | mods);
}

// What a run of pending bytes is, so far.
enum class Status : std::uint8_t {
  kUnfinished,  // more bytes could complete it
  kKey,         // `used` bytes make the key word `key`
  kNotKey,      // `used` bytes name no key
  kPointer,     // `used` bytes are a mouse report of `pointer`
  kNone,        // not a sequence of that kind at all
};

struct Match {
  Status status;
  KeyWord key;
  std::size_t used;
  PointerEvent pointer{};
};

constexpr Match kUnfinished{Status::kUnfinished, {}, 0};
constexpr Match kNone{Status::kNone, {}, 0};
Match key_match(KeyWord w, std::size_t used) {
  return {Status::kKey, w, used};
}
Match not_key(std::size_t used) {
  return {Status::kNotKey, {}, used};
}
// A mouse report of `used` bytes; one whose fields make no event is dropped whole.
Match pointer_match(std::optional<PointerEvent> e, std::size_t used) {
  if (!e) return not_key(used);
  return {Status::kPointer, {}, used, *e};
}

// Esc and then byte `c` at once: Alt with it, else Esc alone and `c` decoded next.
Match esc_pair(std::uint8_t c) {
  std::optional<KeyWord> alt = alt_of_byte(c);
  if (alt) return key_match(*alt, 2);
  return key_match(kEscWord, 1);
}

// The terminal's own key strings, longest first; unfinished while one may still come.
Match match_terminal(const std::vector<KeyString>& keys, std::string_view s, bool at_timeout) {
  const KeyString* best = nullptr;
  bool longer = false;
  for (const KeyString& k : keys) {
    if (s.starts_with(k.bytes)) {
      if (best == nullptr || k.bytes.size() > best->bytes.size()) best = &k;
    } else if (k.bytes.size() > s.size() && std::string_view(k.bytes).starts_with(s)) {
      longer = true;
    }
  }
  if (longer && !at_timeout) return kUnfinished;
  if (best != nullptr) return key_match(best->key, best->bytes.size());
  return kNone;
}

// ESC [ < button ; column ; row, then M for a press or m for a release (xterm's SGR
// mouse report). Anything else after ESC [ < is dropped whole, up to its final byte.
Match parse_sgr_mouse(std::string_view s) {
  std::size_t i = 3;
  while (i < s.size() && is_parameter(byte_at(s, i))) ++i;
  while (i < s.size() && is_intermediate(byte_at(s, i))) ++i;
  if (i == s.size()) return kUnfinished;
  const std::uint8_t f = byte_at(s, i);
  if (!is_final(f)) return not_key(i);  // a stray byte: decoded next
  const std::size_t used = i + 1;
  if (f != 'M' && f != 'm') return not_key(used);
  int field[3];
  std::size_t count = 0;
  std::size_t start = 3;
  for (std::size_t k = 3; k <= i; ++k) {
    if (k < i && is_digit(byte_at(s, k))) continue;
    if (k < i && byte_at(s, k) != ';') return not_key(used);
    if (count == 3 || k == start) return not_key(used);  // too many fields, or an empty one
    field[count++] = field_number(s.substr(start, k - start));
    start = k + 1;
  }
  if (count != 3) return not_key(used);
  return pointer_match(sgr_report(field[0], field[1], field[2], f == 'm'), used);
}

// ESC [ ... : parameters, a final byte, the key from the table.
Match parse_csi(std::string_view s) {
  if (s.size() < 3) return kUnfinished;
  std::uint8_t b = byte_at(s, 2);
  if (b == '[') {
    // Linux console F1-F5: exactly one byte follows.
    if (s.size() < 4) return kUnfinished;
    std::uint8_t f = byte_at(s, 3);
    if (!is_final(f)) return not_key(3);
    const SeqRow* row = find_sequence(Intro::kLinuxF, kNoNumber, f);
    return row != nullptr ? key_match(row_word(*row, 0), 4) : not_key(4);
  }
  if (b == 'M') {
    // X10 mouse report: three raw bytes (button, column, row) follow.
    if (s.size() < 6) return kUnfinished;
    return pointer_match(x10_report(byte_at(s, 3), byte_at(s, 4), byte_at(s, 5)), 6);
  }
  if (b == '<') return parse_sgr_mouse(s);
  std::size_t i = 2;
  while (i < s.size() && is_parameter(byte_at(s, i))) ++i;
  const std::size_t params_end = i;
  // rxvt ends a sequence with '$', which is otherwise an intermediate byte.
  while (i < s.size() && is_intermediate(byte_at(s, i)) && byte_at(s, i) != '$') ++i;
  if (i == s.size()) return kUnfinished;
  const std::uint8_t f = byte_at(s, i);
  if (f != '$' && !is_final(f)) {
    // A stray byte inside: what came before is dropped and the byte decoded next.
    // Right after ESC [ it was Alt+[ typed before that byte.
    return i == 2 ? esc_pair('[') : not_key(i);
  }
  const std::size_t used = i + 1;
  if (params_end != i) return not_key(used);  // intermediate bytes: no key sends them
  std::optional<Fields> fields = split_fields(s.substr(2, params_end - 2));
  if (!fields) return not_key(used);

  const SeqRow* row = nullptr;
  unsigned mods = 0;
  if (const FinalMods* numbered = find_numbered_final(f)) {
    // ESC [ n ~ with xterm's "; m", or rxvt's ESC [ n ^ / $ / @.
    if (fields->count == 0 || fields->field[0].empty()) return not_key(used);
    if (fields->count == 2) {
      if (f != '~') return not_key(used);
      mods = modifier_bits(fields->field[1]);
    }
    mods |= numbered->mods;
    row = find_sequence(Intro::kCsi, field_number(fields->field[0]), '~');
  } else {
    std::optional<unsigned> m = letter_modifiers(*fields);
    if (!m) return not_key(used);
    mods = *m;
    row = find_sequence(Intro::kCsi, kNoNumber, f);
  }
  if (row == nullptr) return not_key(used);
  return key_match(row_word(*row, mods), used);
}

// ESC O [digits [; digits]] final.
Match parse_ss3(std::string_view s) {
  std::size_t i = 2;
  while (i < s.size() && (is_digit(byte_at(s, i)) || byte_at(s, i) == ';')) ++i;
  if (i == s.size()) return kUnfinished;
  const std::uint8_t f = byte_at(s, i);
  if (!is_final(f)) return i == 2 ? esc_pair('O') : not_key(i);
  const std::size_t used = i + 1;
  std::optional<Fields> fields = split_fields(s.substr(2, i - 2));
  if (!fields) return not_key(used);
  std::optional<unsigned> mods = letter_modifiers(*fields);
  const SeqRow* row = find_sequence(Intro::kSs3, kNoNumber, f);
  if (!mods || row == nullptr) return not_key(used);
  return key_match(row_word(*row, *mods), used);
}

// A sequence starting with ESC: a terminal key string, CSI or SS3; kNone for anything else.
Match decode_sequence(const std::vector<KeyString>& keys, std::string_view s, bool at_timeout) {
  Match t = match_terminal(keys, s, at_timeout);
  if (t.status != Status::kNone) return t;
  if (s.size() < 2) return kUnfinished;
  if (s[1] == '[') return parse_csi(s);
  if (s[1] == 'O') return parse_ss3(s);
  return kNone;
}

// Bytes starting with ESC: a sequence, Esc with a byte (Alt), Esc with a sequence (rxvt's
// Alt), or a lone Esc.
Match decode_escape(const std::vector<KeyString>& keys, std::string_view s, bool at_timeout) {
  Match m = decode_sequence(keys, s, at_timeout);
  if (m.status != Status::kNone) return m;
  const std::uint8_t b1 = byte_at(s, 1);
  if (b1 != kEsc) return esc_pair(b1);
  if (s.size() == 2) return kUnfinished;
  Match inner = decode_sequence(keys, s.substr(1), at_timeout);
  switch (inner.status) {
    case Status::kKey:
      return key_match(alt_word(inner.key), inner.used + 1);
    case Status::kNotKey:
      return not_key(inner.used + 1);
    case Status::kUnfinished:
      return kUnfinished;
    case Status::kPointer:  // no key sends Alt with a click: Esc, then the report
    case Status::kNone:
      break;
  }
  return key_match(kEscWord, 1);  // Esc, then Esc with what follows
}

// One UTF-8 character, as its code page 437 code; dropped when invalid or not on the page.
Match decode_utf8(std::string_view s, bool at_timeout) {
  const std::uint8_t lead = byte_at(s, 0);
  std::size_t length = 0;
  char32_t u = 0;
  // The range of the second byte: it rules out overlong forms, surrogates, past U+10FFFF.
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    u = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    u = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    u = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return not_key(1);
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i == s.size()) return at_timeout ? not_key(i) : kUnfinished;
    const std::uint8_t b = byte_at(s, i);
    if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return not_key(i);
    u = (u << 6) | (b & 0x3Fu);
  }
  const int code = unicode_to_cp437(u);
  if (code <= 0) return not_key(length);
  return key_match(character_word(static_cast<std::uint8_t>(code)), length);
}

// At the time-out, a sequence still unfinished: ESC alone is Esc; ESC and one byte are
// Esc with that byte (ESC [ is Alt+[, ESC O Alt+O); ESC ESC and one byte give Esc and
// leave the rest; anything longer is dropped whole.
Match settle_unfinished(std::string_view s) {
  if (s.size() == 1) return key_match(kEscWord, 1);
  if (s.size() == 2) return esc_pair(byte_at(s, 1));
  if (s.size() == 3 && byte_at(s, 1) == kEsc) return key_match(kEscWord, 1);
  return not_key(s.size());
}

Match decode_bytes(const std::vector<KeyString>& keys, bool utf8, std::string_view s,
                   bool at_timeout) {
  const std::uint8_t b0 = byte_at(s, 0);
  if (b0 == kEsc) return decode_escape(keys, s, at_timeout);
  Match t = match_terminal(keys, s, at_timeout);
  if (t.status != Status::kNone) return t;
  if (b0 >= 0x80 && utf8) return decode_utf8(s, at_timeout);
  return key_match(plain_byte_word(b0), 1);
}

}  // namespace

KeyWord pc_key_word(PcKey key, unsigned modifiers) {
  const ScanRow& row = scan_row(key);
  if ((modifiers & (kModAlt | kModMeta)) != 0) return extended_word(row.alt);
  if ((modifiers & kModCtrl) != 0) return extended_word(row.ctrl);
  if ((modifiers & kModShift) != 0) return extended_word(row.shift);
  return extended_word(row.plain);
}

KeyDecoder::KeyDecoder(std::vector<KeyString> terminal_keys, bool utf8) : utf8_(utf8) {
  // A string that could never fit the pending bytes would only hold input back.
  for (KeyString& k : terminal_keys) {
    if (!k.bytes.empty() && k.bytes.size() < kMaxPending) terminal_keys_.push_back(std::move(k));
  }
}

KeyDecoder::Result KeyDecoder::feed(std::uint8_t byte) {
  if (skipping_) {
    // The tail of a sequence too long to keep: dropped up to its final byte.
    if (is_parameter(byte) || is_intermediate(byte)) return {Answer::kNotKey, {}, 1};
    skipping_ = false;
    if (is_final(byte)) return {Answer::kNotKey, {}, 1};
  }
  pending_.push_back(static_cast<char>(byte));
  return settle(false);
}

KeyDecoder::Result KeyDecoder::timeout() {
  skipping_ = false;
  return settle(true);
}

KeyDecoder::Result KeyDecoder::decode() {
  return settle(false);
}

bool KeyDecoder::pending() const {
  return !pending_.empty() || skipping_;
}

void KeyDecoder::clear() {
  pending_.clear();
  skipping_ = false;
}

KeyDecoder::Result KeyDecoder::settle(bool at_timeout) {
  if (pending_.empty()) return {Answer::kNeedMore, {}, 0};
  Match m = decode_bytes(terminal_keys_, utf8_, pending_, at_timeout);
  if (m.status == Status::kUnfinished) {
    if (at_timeout) {
      m = settle_unfinished(pending_);
    } else if (pending_.size() >= kMaxPending) {
      m = not_key(pending_.size());
      skipping_ = true;
    } else {
      return {Answer::kNeedMore, {}, 0};
    }
  }
  pending_.erase(0, m.used);
  if (m.status == Status::kKey) return {Answer::kKey, m.key, m.used};
  if (m.status == Status::kPointer) return {Answer::kPointer, {}, m.used, m.pointer};
  return {Answer::kNotKey, {}, m.used};
}

}  // namespace console::core
