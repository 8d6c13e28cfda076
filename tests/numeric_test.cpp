#include "core/numeric.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(NumericText, WritesTheShortestDecimalText) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {95, "95"},       {0, "0"},     {-0.0, "0"},         {-5, "-5"},
      {100 - 100, "0"}, {600, "600"}, {1e9, "1000000000"}, {-123456789012.0, "-123456789012"},
      {2.5, "2.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(core::toText(c.value), c.text) << c.value;
}

TEST(NumericText, ReadsDecimalTextAndNothingElse) {
  EXPECT_EQ(core::toNumber("95"), 95);
  EXPECT_EQ(core::toNumber(" -5 "), -5);
  EXPECT_EQ(core::toNumber("+7"), 7);
  EXPECT_EQ(core::toNumber("0.5"), 0.5);
  for (const char* notANumber : {"", "  ", "abc", "1e5", "--1", "1-", ".", "0x10", "１", "5円"}) {
    const double n = core::toNumber(notANumber);
    EXPECT_TRUE(std::isnan(n)) << notANumber;
    // Text that is not a number equals no number and is neither less nor greater.
    EXPECT_FALSE(n == 0) << notANumber;
    EXPECT_FALSE(n < 1) << notANumber;
    EXPECT_FALSE(n > -1) << notANumber;
    EXPECT_FALSE(core::numberEquals(notANumber, 0)) << notANumber;
  }
}

TEST(NumericText, RoundTripsEveryValueTheGameReaches) {
  for (int v = -1000; v <= 100000; v += 7) {
    EXPECT_EQ(core::toNumber(core::toText(v)), v);
  }
}

// Doubles of every kind the arithmetic can make: whole numbers, halves, thirds, tiny and huge
// magnitudes, and random bit patterns, from a fixed seed so that a failure can be reproduced.
std::vector<double> sampleValues() {
  std::vector<double> values = {
      0.1,  0.2,     0.3,   1.0 / 3, 2.0 / 3, 0.1 + 0.2, 1e-7,
      1e-5, 123.456, 1e15,  1e16,    1e17,    1e21,      1e22,
      1e23, 5e-324,  1e300, 0.5,     0.25,    0.125,     9007199254740993.0,
      4.35, 2.675};
  std::mt19937_64 bits(20261212);
  std::uniform_real_distribution<double> money(-1e6, 1e6);
  for (int i = 0; i < 2000; ++i) {
    std::uint64_t raw = bits();
    double d;
    std::memcpy(&d, &raw, sizeof d);
    if (std::isfinite(d) && std::fabs(d) > 1e-300 && std::fabs(d) < 1e300) values.push_back(d);
    values.push_back(money(bits));
    values.push_back(static_cast<double>(static_cast<std::int64_t>(bits() >> 11)) / 64);
  }
  return values;
}

#if defined(__cpp_lib_to_chars)
// Where the C++ library has the shortest round-trip conversions, our own must write and read the
// same texts, so that the game's numbers look the same on the platforms that lack them.
TEST(NumericText, AgreesWithTheShortestRoundTripOfTheLibrary) {
  for (double v : sampleValues()) {
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    ASSERT_EQ(written.ec, std::errc());
    const std::string expected(buffer, written.ptr);
    ASSERT_EQ(core::toText(v), expected) << "bits of " << expected;
    ASSERT_EQ(core::toNumber(expected), v) << expected;
  }
}
#endif

TEST(NumericText, RoundTripsAnyDouble) {
  for (double v : sampleValues()) {
    const std::string text = core::toText(v);
    ASSERT_EQ(text.find_first_of("eE,"), std::string::npos) << text;
    ASSERT_EQ(core::toNumber(text), v) << text;
    // Shortest: one digit fewer (by cutting the last) no longer reads back as the same number.
    if (text.find('.') != std::string::npos) {
      ASSERT_NE(core::toNumber(text.substr(0, text.size() - 1)), v) << text;
    }
  }
}

TEST(NumericText, ReadsLongAndPaddedTexts) {
  const struct {
    std::string text;
    double value;
  } cases[] = {
      {"000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000042",
       42},
      {"00.50", 0.5},
      {"5.", 5},
      {".5", 0.5},
      {"-0", 0},
      {"0.1000000000000000055511151231257827021181583404541015625", 0.1},
      {"99999999999999999999", 1e20},
  };
  for (const auto& c : cases) EXPECT_EQ(core::toNumber(c.text), c.value) << c.text;
  // Beyond what a double holds: not a number, rather than infinity or a silent zero.
  EXPECT_TRUE(std::isnan(core::toNumber("1" + std::string(400, '0'))));
}

// The windows' toolkit takes the locale from the environment; a decimal comma there must not
// change the game's numbers.
TEST(NumericText, IgnoresTheLocalesDecimalPoint) {
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  bool switched = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      switched = true;
      break;
    }
  }
  if (!switched) GTEST_SKIP() << "no locale with a decimal comma is installed";
  const std::string text = core::toText(2.5);
  const double value = core::toNumber("0.75");
  std::setlocale(LC_NUMERIC, before.c_str());
  EXPECT_EQ(text, "2.5");
  EXPECT_EQ(value, 0.75);
}

TEST(NumericText, FullWidthDigitsBecomeTheDigitsTheyShowAndNothingElseChanges) {
  const struct {
    const char* typed;
    const char* kept;
  } cases[] = {
      {"１", "1"},
      {"０９", "09"},
      {"０１２３４５６７８９", "0123456789"},
      {" １ ", " 1 "},
      {"1０", "10"},
      {"－１．５", "－1．5"},  // full-width sign and point are no digits
      {"１ａ２", "1ａ2"},
      {"／：", "／："},  // the characters just before and after the digits
      {"Ａ０Ｚ", "Ａ0Ｚ"},
      {"ごめん０", "ごめん0"},
      {"abc", "abc"},
      {"", ""},
      {"\xEF\xBC", "\xEF\xBC"},  // cut short: kept as it came
  };
  for (const auto& c : cases) EXPECT_EQ(core::asciiDigits(c.typed), c.kept) << c.typed;
}

}  // namespace
