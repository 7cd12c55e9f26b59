/*
** The numbers PDF page content is written with: whole numbers as digits, others with at most
** three decimals and no trailing zeros, at the edges of the ranges each path takes. Expected
** texts worked out by hand.
*/
#include "platform/gdi/gdi_pdf_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace {

std::string Int(long long value) {
  std::string out = "x";  // appended to what is there
  zarne::gdi::AppendInt(out, value);
  return out;
}

std::string Number(double value) {
  std::string out;
  zarne::gdi::AppendNumber(out, value);
  return out;
}

TEST(PdfNumbers, WholeNumbersAreWrittenAsTheirDigits) {
  EXPECT_EQ(Int(0), "x0");
  EXPECT_EQ(Int(7), "x7");
  EXPECT_EQ(Int(-15), "x-15");
  EXPECT_EQ(Int(10), "x10");  // the edges of each length, written two digits at a time
  EXPECT_EQ(Int(99), "x99");
  EXPECT_EQ(Int(100), "x100");
  EXPECT_EQ(Int(-1000), "x-1000");
  EXPECT_EQ(Int(10203), "x10203");
  EXPECT_EQ(Int(LLONG_MAX), "x9223372036854775807");
  EXPECT_EQ(Int(LLONG_MIN), "x-9223372036854775808");
  EXPECT_EQ(Number(223.0), "223");
  EXPECT_EQ(Number(-0.0), "0");
  EXPECT_EQ(Number(-5213.0), "-5213");
  EXPECT_EQ(Number(999999999999.0), "999999999999");    // the largest whole number sent straight
  EXPECT_EQ(Number(1000000000000.0), "1000000000000");  // the first one worked out in thousandths
}

TEST(PdfNumbers, FractionsKeepThreeDecimalsWithoutTrailingZeros) {
  EXPECT_EQ(Number(0.12), "0.12");
  EXPECT_EQ(Number(-0.12), "-0.12");
  EXPECT_EQ(Number(18.5), "18.5");
  EXPECT_EQ(Number(2.0004), "2");      // 2000.4 thousandths round to 2000
  EXPECT_EQ(Number(2.0625), "2.063");  // 2062.5 thousandths, exactly: away from zero
  EXPECT_EQ(Number(-2.0625), "-2.063");
  EXPECT_EQ(Number(-1.25), "-1.25");
  EXPECT_EQ(Number(0.0004), "0");
  EXPECT_EQ(Number(std::nan("")), "0");
  EXPECT_EQ(Number(INFINITY), "0");
}

}  // namespace
