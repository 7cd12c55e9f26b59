/*
** Numbers as text the same on every desktop: the C library's strtod, atof and printf's
** %f and %e follow the locale the toolkit takes from the environment, so under a German
** desktop 1234.50 reads as 1234 and prints as 1234,50. These read and write the "C" forms
** whatever the locale: the lowest floor's primitives, on which the value forms build.
*/
#ifndef ZARNE_PLATFORM_KERNEL_NUMBER_TEXT_H
#define ZARNE_PLATFORM_KERNEL_NUMBER_TEXT_H

#include <cstddef>
#include <string>

/* The leading number of a text as strtod reads it in the "C" locale: blanks, an optional
   sign, decimal digits with at most one point and an optional exponent, or inf or nan.
   Answers the characters read, 0 when the text holds no number (the value is then 0). A
   magnitude beyond the double's range reads as an infinity, one below its least as 0.
   Hexadecimal forms are not numbers here: "0x10" reads as 0. */
size_t ReadLeadingNumber(const char* text, double* value);

/* The leading number of a text, 0 when none: what atof answered. */
double LeadingNumberOf(const char* text);

/* True when the whole text, and nothing else, is one number as above (no blanks). */
bool ReadWholeNumberText(const char* text, double* value);

/* printf's "%.*f" (and "%.*Lf") of the value in the "C" locale ("-0.00" for a small
   negative). */
std::string FixedPointText(double value, int places);
std::string FixedPointText(long double value, int places);

/* printf's "%.*e" of the value in the "C" locale. */
std::string ExponentText(double value, int places);

#endif
