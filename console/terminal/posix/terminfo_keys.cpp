// The terminal description's key strings, read through terminfo, as PC key words.
#include "console/terminal/posix/terminfo_keys.h"

#include <string_view>

#include "console/terminal/posix/terminfo_value.h"

// Last: curses.h defines macros (timeout, for one) that would clash with names above.
#include <curses.h>
#include <term.h>

namespace console::terminal {

using core::character_word;
using core::KeyString;
using core::KeyWord;
using core::kModAlt;
using core::kModCtrl;
using core::kModShift;
using core::pc_key_word;
using core::PcKey;

namespace {

void add_key(std::vector<KeyString>& keys, const char* value, KeyWord key) {
  std::string bytes = terminfo_text(value);
  if (!bytes.empty()) keys.push_back({std::move(bytes), key});
}

// ESC [ digits ~ : how the VT220 and its followers send F13 and up, with no modifier.
bool is_vt220_function_key(std::string_view s) {
  if (s.size() < 4 || !s.starts_with("\x1b[") || !s.ends_with('~')) return false;
  for (char c : s.substr(2, s.size() - 3)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// ncurses' extended names for modified editing keys: no suffix and 2 Shift, 3 Alt, 5 Ctrl.
constexpr std::string_view kModifiedNames[] = {"kUP",  "kDN",  "kLFT", "kRIT", "kHOM",
                                               "kEND", "kNXT", "kPRV", "kIC",  "kDC"};
constexpr PcKey kModifiedKeys[] = {PcKey::kUp,   PcKey::kDown, PcKey::kLeft, PcKey::kRight,
                                   PcKey::kHome, PcKey::kEnd,  PcKey::kPgDn, PcKey::kPgUp,
                                   PcKey::kIns,  PcKey::kDel};
struct Suffix {
  std::string_view text;
  unsigned mods;
};
constexpr Suffix kSuffixes[] = {{"", kModShift}, {"2", kModShift}, {"3", kModAlt}, {"5", kModCtrl}};
constexpr int kModifiedCount = std::size(kModifiedNames);
constexpr int kSuffixCount = std::size(kSuffixes);

}  // namespace

std::vector<KeyString> terminfo_key_strings() {
  std::vector<KeyString> keys;
  if (cur_term == nullptr) return keys;

  const std::pair<const char*, PcKey> editing[] = {
      {key_up, PcKey::kUp},       {key_down, PcKey::kDown},    {key_left, PcKey::kLeft},
      {key_right, PcKey::kRight}, {key_home, PcKey::kHome},    {key_end, PcKey::kEnd},
      {key_ic, PcKey::kIns},      {key_dc, PcKey::kDel},       {key_ppage, PcKey::kPgUp},
      {key_npage, PcKey::kPgDn},  {key_btab, PcKey::kBackTab},
  };
  for (const auto& [bytes, key] : editing) add_key(keys, bytes, pc_key_word(key, 0));
  add_key(keys, key_backspace, character_word(0x08));  // the Backspace key
  add_key(keys, key_enter, character_word('\r'));      // the keypad's Enter

  // kf1-kf60 in banks of twelve, as ncurses numbers them for xterm and its followers:
  // plain, Shift, Ctrl, Ctrl+Shift (Ctrl counts), Alt.
  const char* const function_keys[] = {
      key_f1,  key_f2,  key_f3,  key_f4,  key_f5,  key_f6,  key_f7,  key_f8,  key_f9,  key_f10,
      key_f11, key_f12, key_f13, key_f14, key_f15, key_f16, key_f17, key_f18, key_f19, key_f20,
      key_f21, key_f22, key_f23, key_f24, key_f25, key_f26, key_f27, key_f28, key_f29, key_f30,
      key_f31, key_f32, key_f33, key_f34, key_f35, key_f36, key_f37, key_f38, key_f39, key_f40,
      key_f41, key_f42, key_f43, key_f44, key_f45, key_f46, key_f47, key_f48, key_f49, key_f50,
      key_f51, key_f52, key_f53, key_f54, key_f55, key_f56, key_f57, key_f58, key_f59, key_f60,
  };
  static constexpr unsigned kBanks[] = {0, kModShift, kModCtrl, kModCtrl | kModShift, kModAlt};
  for (int n = 1; n <= 60; ++n) {
    std::string bytes = terminfo_text(function_keys[n - 1]);
    if (bytes.empty()) continue;
    if (n > 12 && is_vt220_function_key(bytes)) continue;  // the decoder's table knows these
    const auto key = static_cast<PcKey>(static_cast<int>(PcKey::kF1) + (n - 1) % 12);
    keys.push_back({std::move(bytes), pc_key_word(key, kBanks[(n - 1) / 12])});
  }

  // The modified editing keys have extended names, but for the shifted ones that have
  // standard names; all kept in the order of the table above.
  std::string modified[kModifiedCount][kSuffixCount];
  const char* const standard_shifted[kModifiedCount] = {
      nullptr,  nullptr,   key_sleft,     key_sright, key_shome,
      key_send, key_snext, key_sprevious, key_sic,    key_sdc};
  for (int k = 0; k < kModifiedCount; ++k) {
    for (int i = 0; i < kSuffixCount; ++i) {
      if (i == 0 && standard_shifted[k] != nullptr) {
        modified[k][i] = terminfo_text(standard_shifted[k]);
        continue;
      }
      std::string name(kModifiedNames[k]);
      name += kSuffixes[i].text;
      modified[k][i] = terminfo_string(name.c_str());
    }
  }
  for (int k = 0; k < kModifiedCount; ++k) {
    for (int i = 0; i < kSuffixCount; ++i) {
      if (modified[k][i].empty()) continue;
      keys.push_back({std::move(modified[k][i]), pc_key_word(kModifiedKeys[k], kSuffixes[i].mods)});
    }
  }
  return keys;
}

}  // namespace console::terminal
