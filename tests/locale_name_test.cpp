// Which environments name a UTF-8 locale.
#include "console/core/locale_name.h"

#include <gtest/gtest.h>

namespace {

using console::core::character_locale;
using console::core::names_utf8;

// An empty string counts as unset, just like null: ("", "en_GB.utf8", "C") passes over the first
// argument and yields the second. With nothing set, the answer is "C".
TEST(LocaleName, TheFirstSetVariableGoverns) {
  EXPECT_EQ(character_locale("de_DE.UTF-8", "C", "C"), "de_DE.UTF-8");
  EXPECT_EQ(character_locale("", "en_GB.utf8", "C"), "en_GB.utf8");
  EXPECT_EQ(character_locale(nullptr, nullptr, "C.UTF-8"), "C.UTF-8");
  EXPECT_EQ(character_locale(nullptr, "", ""), "C");
  EXPECT_EQ(character_locale(nullptr, nullptr, nullptr), "C");
}

TEST(LocaleName, CodesetUtf8HoweverSpelt) {
  struct Case {
    const char* name;
    bool utf8;
  };
  // Only a codeset after the dot counts, so bare "UTF-8" is refused, and it must match whole:
  // "utf88" fails.
  const Case cases[] = {
      {"C.UTF-8", true},     {"C.utf8", true},
      {"en_US.UTF-8", true}, {"de_DE.utf-8@euro", true},
      {"fr_FR.UTF_8", true}, {"ja_JP.Utf8", true},
      {"C", false},          {"POSIX", false},
      {"en_US", false},      {"en_US.ISO-8859-1", false},
      {"de_DE@euro", false}, {"en_US.UTF-16", false},
      {"en_US.utf", false},  {"en_US.utf88", false},
      {"", false},           {"UTF-8", false},
      {"en_US.", false},
  };
  // Streaming the name tells which row failed, since the rows share this one expectation.
  for (const Case& c : cases) EXPECT_EQ(names_utf8(c.name), c.utf8) << c.name;
}

}  // namespace
