// The checks every catalogue passes before its program is built.
#include "category/catalogue.h"

#include <gtest/gtest.h>

namespace {

using category::Catalogue;
using category::Drink;
using category::GlassLine;

// Runs well_formed on sound catalogues and on ones that each break a single rule. The arrays
// supply the faulty cards, with() wraps them in otherwise valid settings, and the table names each
// fault for the failure message. The empty line inside kGood's card is allowed; one at either end
// is not.
constexpr Drink kGood[] = {{"MARTINI", "2 oz.Gin\n\nStir"}};
constexpr Drink kLeadingEmpty[] = {{"MARTINI", "\n2 oz.Gin"}};
constexpr Drink kTrailingEmpty[] = {{"MARTINI", "2 oz.Gin\n"}};
constexpr Drink kNoBody[] = {{"MARTINI", ""}};
constexpr Drink kNoName[] = {{"", "2 oz.Gin"}};
constexpr Drink kTab[] = {{"MARTINI", "2 oz.\tGin"}};
constexpr GlassLine kGlass{10, "(Cocktail Glass)", 1};
constexpr GlassLine kThreeEmpty{10, "(Cocktail Glass)", 3};

// The defaults pass the check, so a case that changes one argument fails for that reason alone.
constexpr Catalogue with(std::span<const Drink> drinks, int after_dots = 1, int after_return = 1,
                         const GlassLine* glass = &kGlass) {
  return {{"D9      ", 0x0F5A}, "TITLE", 30, after_dots, glass, drinks, after_return, 0, 0};
}

TEST(Catalogue, WellFormed) {
  // Being static assertions, these stop the build if a sound catalogue is refused. The second
  // covers two empty lines and no glass line.
  static_assert(category::well_formed(with(kGood)));
  static_assert(category::well_formed(with(kGood, 2, 2, nullptr)));
  struct Case {
    const char* what;
    Catalogue c;
  };
  const Case broken[] = {
      {"card begins with an empty line", with(kLeadingEmpty)},
      {"card ends with an empty line", with(kTrailingEmpty)},
      {"card without lines", with(kNoBody)},
      {"drink without a name", with(kNoName)},
      {"control character", with(kTab)},
      {"no drinks", with({})},
      {"no empty line after the dots", with(kGood, 0)},
      {"three empty lines after the return entry", with(kGood, 1, 3)},
      {"three empty lines after the glass", with(kGood, 1, 1, &kThreeEmpty)},
  };
  for (const Case& k : broken) EXPECT_FALSE(category::well_formed(k.c)) << k.what;
}

}  // namespace
