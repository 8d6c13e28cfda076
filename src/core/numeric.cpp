#include "core/numeric.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace core {

// The texts must be the same on every platform the game is built for, including those whose C++
// library lacks floating-point std::from_chars/std::to_chars. So both directions go through the C
// library's correctly rounded strtod and printf, in a way that never meets the locale's decimal
// point (Qt sets the locale from the environment, and a comma there must not change a number).

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// Correctly rounded scientific digits: "d.ddd…e±XX" with `digits` significant digits. The point
// character (whatever the locale makes it) is skipped.
struct Scientific {
  std::string digits;
  int exponent = 0;  // of the first digit
};

Scientific scientific(double magnitude, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, magnitude);
  Scientific s;
  const char* p = buffer;
  for (; *p != 'e' && *p != '\0'; ++p) {
    if (*p >= '0' && *p <= '9') s.digits += *p;
  }
  if (*p == 'e') s.exponent = static_cast<int>(std::strtol(p + 1, nullptr, 10));
  return s;
}

// Reads digits and a decimal exponent without any point: "12345e-2" means 123.45.
double readScaled(const std::string& digits, long exponent) {
  const std::string text = digits + "e" + std::to_string(exponent);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // Beyond the range of a double, or so small that nothing is left of it (`digits` is never all
  // zeros): not a number the game can hold.
  if (end != text.c_str() + text.size() || std::isinf(value) || value == 0) return kNotANumber;
  return value;
}

}  // namespace

double toNumber(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return kNotANumber;

  bool negative = false;
  if (text.front() == '-' || text.front() == '+') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Only plain decimal notation: digits with at most one point, at least one digit.
  std::string digits;
  long fractionDigits = 0;
  bool point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits += c;
      if (point) ++fractionDigits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return kNotANumber;
    }
  }
  if (digits.empty()) return kNotANumber;
  // Leading zeros carry nothing, and a long run of them must not look like an underflow.
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return negative ? -0.0 : 0.0;
  const double value = readScaled(digits.substr(first), -fractionDigits);
  return negative ? -value : value;
}

bool numberEquals(std::string_view text, double value) { return toNumber(text) == value; }

std::string toText(double value) {
  if (std::isnan(value)) return {};
  if (value == 0) return "0";  // also turns -0 into "0"
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

  const double magnitude = std::fabs(value);
  // From 2^53 on every double is a whole number, and its exact digits are as short as any text
  // that reads back the same (rounded digits padded with zeros can even be one longer: 1e23).
  if (magnitude >= 9007199254740992.0) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
  }
  // The fewest significant digits that read back as the same number; 17 always do.
  Scientific s;
  for (int digits = 1; digits <= std::numeric_limits<double>::max_digits10; ++digits) {
    s = scientific(magnitude, digits);
    if (readScaled(s.digits, s.exponent - static_cast<long>(s.digits.size()) + 1) == magnitude) {
      break;
    }
  }
  while (s.digits.size() > 1 && s.digits.back() == '0') s.digits.pop_back();

  // Plain decimal notation, never an exponent.
  std::string text = value < 0 ? "-" : "";
  const int count = static_cast<int>(s.digits.size());
  if (s.exponent < 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-s.exponent - 1), '0');
    text += s.digits;
  } else if (s.exponent + 1 >= count) {
    text += s.digits;
    text.append(static_cast<std::size_t>(s.exponent + 1 - count), '0');
  } else {
    text += s.digits.substr(0, static_cast<std::size_t>(s.exponent + 1));
    text += '.';
    text += s.digits.substr(static_cast<std::size_t>(s.exponent + 1));
  }
  return text;
}

std::string asciiDigits(std::string_view typed) {
  // U+FF10 to U+FF19 are EF BC 90 to EF BC 99 in UTF-8; EF only ever begins a character.
  std::string text;
  text.reserve(typed.size());
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(typed[k]); };
    if (byte(i) == 0xEF && i + 2 < typed.size() && byte(i + 1) == 0xBC && byte(i + 2) >= 0x90 &&
        byte(i + 2) <= 0x99) {
      text += static_cast<char>('0' + (byte(i + 2) - 0x90));
      i += 2;
    } else {
      text += typed[i];
    }
  }
  return text;
}

}  // namespace core
