/*
** Numbers as text in the "C" forms whatever the process locale, through std::from_chars and
** std::to_chars, which never consult it.
*/
#include "platform/kernel/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/* The power of ten of the first significant digit of the number text [p, end): what tells
   a number too large for a double from one too small, which from_chars report alike. */
long long LeadingPower(const char* p, const char* end) {
  long long integerDigits = 0, fractionZeros = 0;
  bool significant = false;
  for (; p < end && IsDigit(*p); ++p) {
    if (*p != '0') significant = true;
    if (significant) ++integerDigits;
  }
  if (p < end && *p == '.') {
    for (++p; p < end && IsDigit(*p); ++p) {
      if (significant) continue;
      if (*p == '0') ++fractionZeros;
      else significant = true;
    }
  }
  long long exponent = 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    // Far past any double's range the exact figure no longer matters.
    for (; p < end && IsDigit(*p); ++p)
      if (exponent < 1000000) exponent = exponent * 10 + (*p - '0');
    if (negative) exponent = -exponent;
  }
  return (integerDigits > 0 ? integerDigits - 1 : -(fractionZeros + 1)) + exponent;
}

template <typename Real>
std::string ToCharsText(Real value, std::chars_format format, int places) {
  if (places < 0) places = 0;
  // The longest double has 309 integer digits, a long double 4933; the rest is the places,
  // sign, point and exponent. Statements print hundreds of amounts: the usual few places of
  // the usual sizes go through the stack.
  char local[400];
  std::string large;
  char* text = local;
  size_t size = static_cast<size_t>(places) + (sizeof(Real) > sizeof(double) ? 4960 : 330);
  if (size > sizeof local) {
    large.resize(size);
    text = large.data();
  } else {
    size = sizeof local;
  }
  auto [end, error] = std::to_chars(text, text + size, value, format, places);
  return error == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace

size_t ReadLeadingNumber(const char* text, double* value) {
  *value = 0;
  if (text == nullptr) return 0;
  const char* p = text;
  while (IsBlank(*p)) ++p;
  bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  if (*p == '+' || *p == '-') return 0;  // from_chars would take a second sign
  const char* end = p + std::strlen(p);
  double magnitude = 0;
  auto [stop, error] = std::from_chars(p, end, magnitude, std::chars_format::general);
  if (stop == p) return 0;
  if (error == std::errc::result_out_of_range)
    magnitude = LeadingPower(p, stop) > 0 ? HUGE_VAL : 0.0;
  else if (error != std::errc()) return 0;
  *value = negative ? -magnitude : magnitude;
  return static_cast<size_t>(stop - text);
}

double LeadingNumberOf(const char* text) {
  double value = 0;
  ReadLeadingNumber(text, &value);
  return value;
}

bool ReadWholeNumberText(const char* text, double* value) {
  *value = 0;
  if (text == nullptr || *text == '\0' || IsBlank(*text)) return false;
  double read = 0;
  if (ReadLeadingNumber(text, &read) != std::strlen(text)) return false;
  *value = read;
  return true;
}

std::string FixedPointText(double value, int places) {
  return ToCharsText(value, std::chars_format::fixed, places);
}

std::string FixedPointText(long double value, int places) {
  return ToCharsText(value, std::chars_format::fixed, places);
}

std::string ExponentText(double value, int places) {
  return ToCharsText(value, std::chars_format::scientific, places);
}
