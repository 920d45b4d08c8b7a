// The terminal description's key strings, read through terminfo, as PC key words.
#include "console/key_strings.h"

#include <string_view>

#include "console/key_decoder.h"
#include "console/term_caps.h"

namespace console {

namespace {

void add_key(std::vector<KeyString>& keys, const char* name, KeyWord key) {
  std::string bytes = terminfo_string(name);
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

struct NamedKey {
  const char* name;
  PcKey key;
};

}  // namespace

std::vector<KeyString> terminfo_key_strings() {
  std::vector<KeyString> keys;

  static constexpr NamedKey kEditingKeys[] = {
      {"kcuu1", PcKey::kUp},    {"kcud1", PcKey::kDown},   {"kcub1", PcKey::kLeft},
      {"kcuf1", PcKey::kRight}, {"khome", PcKey::kHome},   {"kend", PcKey::kEnd},
      {"kich1", PcKey::kIns},   {"kdch1", PcKey::kDel},    {"kpp", PcKey::kPgUp},
      {"knp", PcKey::kPgDn},    {"kcbt", PcKey::kBackTab},
  };
  for (const NamedKey& k : kEditingKeys) add_key(keys, k.name, pc_key_word(k.key, 0));
  add_key(keys, "kbs", character_word(0x08));   // the Backspace key
  add_key(keys, "kent", character_word('\r'));  // the keypad's Enter

  // kf1-kf60 in banks of twelve, as ncurses numbers them for xterm and its followers:
  // plain, Shift, Ctrl, Ctrl+Shift (Ctrl counts), Alt.
  static constexpr unsigned kBanks[] = {0, kModShift, kModCtrl, kModCtrl | kModShift, kModAlt};
  for (int n = 1; n <= 60; ++n) {
    const std::string name = "kf" + std::to_string(n);
    std::string bytes = terminfo_string(name.c_str());
    if (bytes.empty()) continue;
    if (n > 12 && is_vt220_function_key(bytes)) continue;  // the decoder's table knows these
    const auto key = static_cast<PcKey>(static_cast<int>(PcKey::kF1) + (n - 1) % 12);
    keys.push_back({std::move(bytes), pc_key_word(key, kBanks[(n - 1) / 12])});
  }

  // ncurses' extended names for modified editing keys: no suffix and 2 Shift, 3 Alt, 5 Ctrl.
  static constexpr NamedKey kModifiedKeys[] = {
      {"kUP", PcKey::kUp},     {"kDN", PcKey::kDown},  {"kLFT", PcKey::kLeft},
      {"kRIT", PcKey::kRight}, {"kHOM", PcKey::kHome}, {"kEND", PcKey::kEnd},
      {"kNXT", PcKey::kPgDn},  {"kPRV", PcKey::kPgUp}, {"kIC", PcKey::kIns},
      {"kDC", PcKey::kDel},
  };
  struct Suffix {
    const char* text;
    unsigned mods;
  };
  static constexpr Suffix kSuffixes[] = {
      {"", kModShift}, {"2", kModShift}, {"3", kModAlt}, {"5", kModCtrl}};
  for (const NamedKey& k : kModifiedKeys) {
    for (const Suffix& s : kSuffixes) {
      const std::string name = std::string(k.name) + s.text;
      add_key(keys, name.c_str(), pc_key_word(k.key, s.mods));
    }
  }
  return keys;
}

}  // namespace console
