/*
** The value forms' reading and writing of money, numbers and dates: the one conversion of
** each kind, built on the kernel's locale-free number texts. Money is rounded to the cent
** from the decimal digits as written, not from the nearest double, so 1.005 is 1.01.
*/
#include "tableaccess/value_forms.h"

#include "platform/kernel/number_text.h"
#include "tableaccess/bounded_text.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int kCentPlaces = 2;
/* Amounts from this power of ten up are far past any money a field holds; reading them
   digit by digit would only spell out zeros. */
constexpr long long kLargestMoneyPower = 30;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/* The text without thousands commas and surrounding blanks. */
std::string PlainNumber(LPCSTR text) {
  std::string plain;
  for (const char* p = text; *p != '\0'; ++p)
    if (*p != ',') plain += *p;
  size_t first = 0, last = plain.size();
  while (first < last && IsBlank(plain[first])) ++first;
  while (last > first && IsBlank(plain[last - 1])) --last;
  return plain.substr(first, last - first);
}

/* A number as written: its sign, its digits and the power of ten of the last digit. */
struct WrittenDecimal {
  bool negative = false;
  std::string digits;
  long long lastPower = 0;
};

/* Reads a whole number text (sign, digits, one point, exponent); false for anything else. */
bool ReadWrittenDecimal(const std::string& text, WrittenDecimal* number) {
  const char* p = text.c_str();
  if (*p == '+' || *p == '-') number->negative = *p++ == '-';
  bool point = false;
  for (; IsDigit(*p) || (*p == '.' && !point); ++p) {
    if (*p == '.') {
      point = true;
      continue;
    }
    number->digits += *p;
    if (point) --number->lastPower;
  }
  if (number->digits.empty()) return false;
  if (*p == 'e' || *p == 'E') {
    ++p;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    if (!IsDigit(*p)) return false;
    long long exponent = 0;
    for (; IsDigit(*p); ++p)
      if (exponent < 1000000) exponent = exponent * 10 + (*p - '0');
    number->lastPower += negative ? -exponent : exponent;
  }
  return *p == '\0';
}

/* The magnitude's digits rounded half up to `places` decimals, as "digits.places". */
std::string RoundedMagnitude(WrittenDecimal number, int places) {
  std::string& digits = number.digits;
  if (number.lastPower > -places) {
    digits.append(static_cast<size_t>(number.lastPower + places), '0');
  } else {
    long long drop = -places - number.lastPower;
    if (drop > static_cast<long long>(digits.size())) return "0";  // below half the last place
    char first = digits[digits.size() - static_cast<size_t>(drop)];
    digits.resize(digits.size() - static_cast<size_t>(drop));
    if (first >= '5') {
      size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      if (i == 0) digits.insert(digits.begin(), '1');
      else ++digits[i - 1];
    }
  }
  if (digits.size() <= static_cast<size_t>(places))
    digits.insert(0, static_cast<size_t>(places) + 1 - digits.size(), '0');
  digits.insert(digits.size() - static_cast<size_t>(places), ".");
  return digits;
}

/* The fixed text of a value, its sign dropped when every digit is 0. */
std::string UnsignedZero(std::string text) {
  if (!text.empty() && text[0] == '-' && text.find_first_of("123456789") == std::string::npos)
    text.erase(0, 1);
  return text;
}

void WriteNumber(LPSTR buffer, size_t size, const std::string& text, BOOL commas) {
  if (commas) {
    InsertThousandsCommas(text.c_str(), buffer, size);
    return;
  }
  BoundedText(buffer, size).Append(text.c_str());
}

}  // namespace

BOOL ReadMoneyText(LPCSTR text, double& amount) {
  amount = 0;
  if (text == nullptr) return FALSE;
  WrittenDecimal number;
  if (!ReadWrittenDecimal(PlainNumber(text), &number)) return FALSE;
  size_t significant = number.digits.find_first_not_of('0');
  if (significant == std::string::npos) return TRUE;  // a zero, whatever its sign
  long long leadingPower =
      number.lastPower + static_cast<long long>(number.digits.size() - significant) - 1;
  if (leadingPower >= kLargestMoneyPower) return FALSE;
  number.digits.erase(0, significant);
  double magnitude = 0;
  if (!ReadWholeNumberText(RoundedMagnitude(number, kCentPlaces).c_str(), &magnitude)) return FALSE;
  amount = number.negative && magnitude != 0 ? -magnitude : magnitude;
  return TRUE;
}

void FormatMoneyText(LPSTR buffer, double amount, size_t size, BOOL commas) {
  WriteNumber(buffer, size, UnsignedZero(FixedPointText(amount, kCentPlaces)), commas);
}

void FormatMoneyText(LPSTR buffer, long double amount, size_t size, BOOL commas) {
  WriteNumber(buffer, size, UnsignedZero(FixedPointText(amount, kCentPlaces)), commas);
}

BOOL ReadNumberText(LPCSTR text, double& number) {
  number = 0;
  if (text == nullptr) return FALSE;
  std::string plain = PlainNumber(text);
  WrittenDecimal written;  // the forms a number takes, without inf and nan
  double value = 0;
  if (!ReadWrittenDecimal(plain, &written) || !ReadWholeNumberText(plain.c_str(), &value) ||
      !std::isfinite(value))
    return FALSE;
  number = value == 0 ? 0.0 : value;
  return TRUE;
}

void FormatNumberText(LPSTR buffer, double number, int places, size_t size, BOOL commas) {
  WriteNumber(buffer, size, UnsignedZero(FixedPointText(number, places)), commas);
}

BOOL ReadDateText(LPCSTR text, LONG& date) {
  date = kBlankDate;
  int month, day, year;
  if (!ParseDate(text, month, day, year)) return FALSE;
  EncodeDate(date, month, day, year);
  return date != kBlankDate;
}
