/*
** The printout's special codes. A print row whose code is negative prints something other
** than one field's text: joined names, an address line, a proration period, a paid-outside-
** closing amount. The form description places the codes; the statement's printout draws them.
*/
#ifndef ZARNE_HUDFORM_PRINT_CODES_H
#define ZARNE_HUDFORM_PRINT_CODES_H

namespace print_code {

/* Page 1: the parties, and the address lines of sections E to H. */
inline constexpr int kBuyerNames = -101;
inline constexpr int kSellerNames = -102;
inline constexpr int kBuyerAddress = -103;
inline constexpr int kSellerAddress = -104;
inline constexpr int kLenderAddress = -105;
inline constexpr int kPropertyAddress = -106;
inline constexpr int kAgentAddress = -107;
/* Page 1's property id; on page 2 the same code is line 902's paid-outside-closing amount. */
inline constexpr int kPropertyId = -143;

/* Page 1's proration lines: the period's dates, and its amount and days on the next row. */
inline constexpr int kAmount106 = -108;
inline constexpr int kDates106 = -109;
inline constexpr int kAmount107 = -110;
inline constexpr int kDates107 = -111;
inline constexpr int kAmount108 = -112;
inline constexpr int kDates108 = -113;
inline constexpr int kAmount210 = -114;
inline constexpr int kDates210 = -115;
inline constexpr int kAmount211 = -116;
inline constexpr int kDates211 = -117;
inline constexpr int kAmount212 = -118;
inline constexpr int kDates212 = -119;

/* Page 2's amounts paid outside closing, each printed with its line's field. */
inline constexpr int kPoc700 = -122;
inline constexpr int kPoc801 = -123;
inline constexpr int kPoc802 = -124;
inline constexpr int kPoc803 = -125;
inline constexpr int kPoc804 = -126;
inline constexpr int kPoc805 = -127;
inline constexpr int kPoc806 = -128;
inline constexpr int kPoc807 = -129;
inline constexpr int kPoc808 = -130;
inline constexpr int kPoc809 = -131;
inline constexpr int kPoc810 = -132;
inline constexpr int kPoc811 = -133;
/* Lines 812 to 820, printed on the extended form only: kPoc812 - 0 to kPoc812 - 8. */
inline constexpr int kPoc812 = -134;
inline constexpr int kPoc820 = -142;
inline constexpr int kPoc902 = -143;
inline constexpr int kPoc903 = -144;
inline constexpr int kPoc904 = -145;

}  // namespace print_code

#endif
