/*
** Cents from an amount's two-decimal text, and back.
*/
#include "accounting/ledger_cents.h"

#include "platform/kernel/number_text.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// Far above any escrow amount, far below where int64 sums could overflow.
constexpr double kLargestAmount = 9.0e13;
}  // namespace

// Takes cents from the two-decimal text, so they match the shown amount. Non-finite values or
// values beyond 9e13 give 0. Extra digits are dropped and missing ones padded: "12.5" gives 1250.
int64_t AmountCents(double amount) {
  if (!std::isfinite(amount) || std::fabs(amount) > kLargestAmount) return 0;
  const std::string fixed = FixedPointText(amount, 2);
  const char* at = fixed.c_str();
  bool negative = *at == '-';
  if (negative) ++at;
  int64_t cents = 0;
  for (; *at >= '0' && *at <= '9'; ++at) cents = cents * 10 + (*at - '0');
  int decimals = 0;
  if (*at == '.')
    for (++at; decimals < 2 && *at >= '0' && *at <= '9'; ++at, ++decimals)
      cents = cents * 10 + (*at - '0');
  for (; decimals < 2; ++decimals) cents *= 10;
  return negative ? -cents : cents;
}

void FormatCents(int64_t cents, char* buffer, size_t size) {
  if (size == 0) return;
  // Negating in unsigned arithmetic keeps the lowest int64 value from overflowing.
  uint64_t magnitude = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  std::snprintf(buffer, size, "%s%" PRIu64 ".%02" PRIu64, cents < 0 ? "-" : "", magnitude / 100,
                magnitude % 100);
}

double CentsAmount(int64_t cents) {
  char text[40];
  FormatCents(cents, text, sizeof text);
  // Goes back through text, so the double is the one the shown amount parses to.
  return LeadingNumberOf(text);
}
