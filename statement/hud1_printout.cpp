/*
** Printing the statement: the page mapping, the backgrounds of stmtbg32, and the rows of the
** generated position tables with their special codes, privacy copies and fonts.
*/
#include "statement/hud1_printout.h"

#include "hudform/hudform_exports.h"
#include "hudform/print_codes.h"
#include "hudform/print_layout.h"
#include "hud_print_tables.inc"
#include "platform/gdi/gdi.h"
#include "script/field_text.h"
#include "statement/field_engine.h"
#include "statement/respa_window.h"
#include "tableaccess/field_list.h"
#include "tableaccess/px_record.h"
#include "tableaccess/value_forms.h"

#include "hud_field_names.h"
#include "table_field_names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

namespace {

using hudform::PrintRow;
using Rows = std::span<const PrintRow>;
namespace id = field_id;
namespace code = print_code;

// The largest text formatted for one printed field.
constexpr unsigned kRowTextSize = 300;
// Size limit for the pieces of a composite line: address parts, period parts and tax ids.
constexpr unsigned kPartTextSize = 82;
constexpr unsigned kExtendedProbeSize = 256;
/* The fields only the extended form has: from line 812's description to line 1310's seller
   amount. */
constexpr int kFirstExtendedId = id::kS812;
// The constructor tries every id from kFirstExtendedId through this one.
constexpr int kLastExtendedId = id::kA1310S;
// Logical height for pages 1 and 3, and for the standard page 2 when signatures print on it.
constexpr int kFullPageHeight = 13250;
constexpr const char* kFace = "Times New Roman";
constexpr const char* kNoTaxId = "_____________";
// Logical units that put a signature date above the name row, because y grows upward in the page
// mapping.
constexpr int kDateAboveName = 160;
/* The tax ids are kept in the SAGENT record: the first seller's and the agent's. */

/* A blank date prints as nothing, as the screen shows it. */
std::string FieldText(RespaWindow* view, int id, char mode, unsigned size = kRowTextSize) {
  // Formatted on the stack: a page formats hundreds of fields, and a cleared string of the
  // row's full size for each was a cost of its own.
  char text[kRowTextSize];
  // Cleared because FormatFieldTextById leaves the buffer untouched when it cannot format the
  // field.
  text[0] = '\0';
  // The caller's size is clamped to the buffer. The "" placeholder makes blank short dates print
  // nothing.
  FormatFieldTextById(view, id, text, std::min(size, kRowTextSize), mode, "");
  return text;
}

/* A font made for one stretch of a page and released at its end, the previous one back. */
class PageFont {
 public:
  // The height is in the page's logical units. The previous font is kept so it can be restored
  // before this one is deleted.
  PageFont(HDC dc, int height, int weight = FW_NORMAL) : dc_(dc) {
    font_ = CreateFont(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kFace);
    previous_ = SelectObject(dc_, font_);
  }
  ~PageFont() {
    SelectObject(dc_, previous_);
    DeleteObject(font_);
  }
  // Copying is disabled, so one font is never deleted twice.
  PageFont(const PageFont&) = delete;
  PageFont& operator=(const PageFont&) = delete;

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ previous_;
};

void OutText(HDC dc, int x, int y, UINT align, const std::string& text) {
  if (text.empty()) return;
  // The alignment is set on every call because each row carries its own.
  SetTextAlign(dc, align);
  TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

/* Names may hold "&": drawn without prefix handling so it is not taken for a mnemonic. */
void WrapText(HDC dc, int x, int y, int right, int height, const std::string& text) {
  if (text.empty()) return;
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  // Because y grows upward, the bottom of the box is height units below y: y -2000 with height 400
  // gives bottom -2400.
  RECT box{x, y, right, y - height};
  DrawText(dc, text.c_str(), -1, &box, DT_WORDBREAK | DT_NOPREFIX);
}

struct AddressCode {
  int code, first, second, third;
};
/* An address line prints "city, state  zip" of the party its code stands for. */
constexpr AddressCode kAddressCodes[] = {
    {code::kBuyerAddress, id::kB1CITY, id::kB1STATE, id::kB1ZIP},
    {code::kSellerAddress, id::kS1CITY, id::kS1STATE, id::kS1ZIP},
    {code::kLenderAddress, id::kLCITY, id::kLSTATE, id::kLZIP},
    {code::kPropertyAddress, id::kPCITY, id::kPSTATE, id::kPZIP},
    {code::kAgentAddress, id::kSACITY, id::kSASTATE, id::kSAZIP}};

struct PeriodCode {
  int code, first, second;
};
/* A proration line prints the borrower side's period: its dates, or its amount and days. */
constexpr PeriodCode kPeriodDates[] = {{code::kDates106, id::kDB106_Line106, id::kDE106_Line106},
                                       {code::kDates107, id::kDB107_Line107, id::kDE107_Line107},
                                       {code::kDates108, id::kDB108_Line108, id::kDE108_Line108},
                                       {code::kDates210, id::kDB210_Line210, id::kDE210_Line210},
                                       {code::kDates211, id::kDB211_Line211, id::kDE211_Line211},
                                       {code::kDates212, id::kDB212_Line212, id::kDE212_Line212}};
// The first id is the amount and the second is its number of days.
constexpr PeriodCode kPeriodAmounts[] = {
    {code::kAmount106, id::kPA106_Line106, id::kPA106DAYS_Line106},
    {code::kAmount107, id::kPA107_Line107, id::kPA107DAYS_Line107},
    {code::kAmount108, id::kPA108_Line108, id::kPA108DAYS_Line108},
    {code::kAmount210, id::kPA210_Line210, id::kPA210DAYS_Line210},
    {code::kAmount211, id::kPA211_Line211, id::kPA211DAYS_Line211},
    {code::kAmount212, id::kPA212_Line212, id::kPA212DAYS_Line212}};

/* The field a paid-outside-closing code of page 2 prints, or 0. */
int PocFieldId(int pocCode) {
  // A linear search of the generated table; a code with no entry gives 0 and its row prints
  // nothing.
  for (const HudPocField& poc : kHudPocFields)
    if (poc.code == pocCode) return poc.id;
  return 0;
}

bool IsExtendedPoc(int pocCode) { return pocCode <= code::kPoc812 && pocCode >= code::kPoc820; }

class PagePrinter {
 public:
  PagePrinter(RespaWindow* view, const THUDPrintout& printout, HDC dc)
      : view_(view), out_(printout), dc_(dc) {}

  // Side 1 prints only on a borrower copy and side 2 only on a seller copy. Any other side prints
  // when either copy is printed, and every side prints when privacy is off.
  bool SidePrints(unsigned side) const {
    if (!out_.privacyOn) return true;
    return (out_.printBorrower && side != 2) || (out_.printSeller && side != 1);
  }

  // The default '>' mode leaves zero amounts and blank dates off the page.
  void PlainRow(const PrintRow& row, char mode = '>') {
    if (!SidePrints(row.side)) return;
    OutText(dc_, row.x, row.y, row.align, FieldText(view_, row.code, mode));
  }

  void Page1Row(const PrintRow& row) {
    // Positive codes are field ids. Other codes are special lines built by Page1Special.
    if (row.code > 0) {
      if (row.code == id::kS504 || row.code == id::kS505) return PartyVesting(row);
      if (row.code == id::kCDATE || row.code == id::kDDATE) return DateRow(row);
      return PlainRow(row);
    }
    Page1Special(row);
  }

  /* Line 1008's amounts show zero when S1008 is set; the captions of line 1008 go with it. */
  void LayoutRow(const PrintRow& row, bool line1008Set) {
    if (row.code < 0) return PocRow(row);
    // The '\0' mode prints a zero as "0.00" instead of leaving it blank.
    if ((row.code == id::kA1008B || row.code == id::kA1008S) && line1008Set) {
      PlainRow(row, '\0');
      return;
    }
    PlainRow(row);
    if (!line1008Set) return;
    // The captions go at fixed x positions on the row, even when the row's value is empty or its
    // side is left off the copy.
    if (row.code == id::kM1008) OutText(dc_, 3000, row.y, TA_LEFT, "months  @");
    if (row.code == id::kPA1008) OutText(dc_, 4500, row.y, TA_LEFT, "per month");
  }

  void PocRow(const PrintRow& row) {
    if (IsExtendedPoc(row.code) && !SidePrints(row.side)) return;
    int id = PocFieldId(row.code);
    if (!id) return;
    // The '>' mode makes a zero amount empty, so it gets no "p.o.c." tag.
    std::string text = FieldText(view_, id, '>');
    if (text.empty()) return;
    OutText(dc_, row.x, row.y, row.align, text + "  p.o.c.");
  }

  void SignatureBlock(Rows rows) {
    for (const PrintRow& row : rows) {
      // The closing-date row prints only the shared date text, and only when signatures are dated.
      if (row.code == id::kCDATE) {
        if (out_.dateSignatures) OutText(dc_, row.x, row.y, row.align, out_.dateText);
        continue;
      }
      if (!SidePrints(row.side)) continue;
      std::string name = FieldText(view_, row.code, '>');
      if (name.empty()) continue;
      OutText(dc_, row.x, row.y, row.align, name);
      if (out_.dateSignatures) {
        // Seller-side names get their date at x 7300; all others get it at 3200.
        int dateX = row.side == 2 ? 7300 : 3200;
        OutText(dc_, dateX, row.y + kDateAboveName, TA_LEFT, out_.dateText);
      }
    }
  }

 private:
  void DateRow(const PrintRow& row) {
    if (!SidePrints(row.side)) return;
    std::string text = FieldText(view_, row.code, '*');
    // An empty disbursement date falls back to the closing date, also in long form.
    if (row.code == id::kDDATE && text.empty()) text = FieldText(view_, id::kCDATE, '*');
    OutText(dc_, row.x, row.y, row.align, text);
  }

  /* S504 and S505 are seller-side texts: left off a borrower's copy whatever their class. */
  void PartyVesting(const PrintRow& row) {
    // The check ignores the row's side and tests only whether the seller copy is printed.
    if (out_.privacyOn && !out_.printSeller) return;
    // Wrapped into a box that ends at x 6890 and is 145 units tall.
    WrapText(dc_, row.x, row.y, 6890, 145, FieldText(view_, row.code, '>'));
  }

  void Page1Special(const PrintRow& row) {
    char names[kPartyTextSize] = "";
    switch (row.code) {
      case code::kBuyerNames:
        GetBuyerNames(view_, names, sizeof names);
        // The names wrap in a 400-unit box that ends at x 3950; the sellers' box below ends at
        // 7900.
        return WrapText(dc_, row.x, row.y, 3950, 400, names);
      case code::kSellerNames:
        GetSellerNames(view_, names, sizeof names);
        return WrapText(dc_, row.x, row.y, 7900, 400, names);
      case code::kPropertyId: return PropertyId(row);
      default: break;
    }
    // A code found in none of these tables prints nothing.
    for (const AddressCode& address : kAddressCodes)
      if (address.code == row.code) return AddressLine(row, address);
    for (const PeriodCode& period : kPeriodDates)
      if (period.code == row.code)
        return OutText(dc_, row.x, row.y, row.align,
                       Part(period.first) + "  to  " + Part(period.second));
    for (const PeriodCode& period : kPeriodAmounts)
      if (period.code == row.code) return PeriodAmount(row, period);
  }

  // Mode '\0' keeps zero amounts as "0.00", and blank dates print empty.
  std::string Part(int id) { return FieldText(view_, id, '\0', kPartTextSize); }

  void AddressLine(const PrintRow& row, const AddressCode& address) {
    std::string first = Part(address.first);
    // "Springfield", "IL", "62701" gives "Springfield, IL  62701". An empty city drops the comma,
    // leaving "IL  62701".
    std::string line =
        first + (first.empty() ? "" : ", ") + Part(address.second) + "  " + Part(address.third);
    OutText(dc_, row.x, row.y, row.align, line);
    // The tax id is right aligned on the same row as the address.
    if (row.code == code::kSellerAddress) TaxId(sagent_field::kS1TAXID, 7800, row.y);
    if (row.code == code::kAgentAddress) TaxId(sagent_field::kSATAXID, 3850, row.y);
  }

  void TaxId(int field, int x, int y) {
    char id[kPartTextSize] = "";
    // A missing SAGENT record or an empty id prints the underscore placeholder.
    if (TPXRecord* record = view_->records[kSagentTable]) record->GetString(field, id, sizeof id);
    OutText(dc_, x, y, TA_RIGHT, std::string("TIN: ") + (id[0] ? id : kNoTaxId));
  }

  void PeriodAmount(const PrintRow& row, const PeriodCode& period) {
    std::string amount = Part(period.first);
    // Mode '\0' turns a zero amount into "0.00", so it is skipped here. Otherwise a line prints
    // like "125.50 / 15 days".
    if (amount == "0.00") return;
    OutText(dc_, row.x, row.y, row.align, amount + " / " + Part(period.second) + " days");
  }

  void PropertyId(const PrintRow& row) {
    char id[kPartTextSize] = "";
    // A failed lookup or an empty PID prints nothing.
    if (!GetFieldText(view_, "PID", id, sizeof id) || !id[0]) return;
    OutText(dc_, row.x, row.y, row.align, std::string("Prop Id: ") + id);
  }

  RespaWindow* view_;
  // A reference to the printout, so a PagePrinter must not outlive the printout it was made for.
  const THUDPrintout& out_;
  HDC dc_;
};

}  // namespace

void SignatureDateText(RespaWindow* view, char* out, unsigned size) {
  if (size == 0) return;
  out[0] = '\0';
  TFieldNode* field = FindFieldByNumber(&gRespaFieldList, id::kCDATE);
  TPXRecord* record =
      field && field->tableIndex < kRespaRecordCount ? view->records[field->tableIndex] : nullptr;
  LONG date = kBlankDate;
  // The raw date is checked first, so a blank closing date leaves out empty whatever placeholder
  // the formatter would use.
  if (!record || !record->GetLong(field->fieldNumber, date) || date == kBlankDate) return;
  FormatFieldTextById(view, id::kCDATE, out, size, '>');
}

THUDPrintout::THUDPrintout(const char* title, RespaWindow* view) : TPrintout(title), view_(view) {
  // The signature date is computed once and reused on every page.
  SignatureDateText(view_, dateText, sizeof dateText);
  // An id the field list does not know leaves the buffer as it was: cleared for each id.
  char probe[kExtendedProbeSize];
  // Stops at the first extended field that formats as non-empty. Zero amounts and zero whole
  // numbers are blanked by '>' and so do not make the form extended.
  for (int id = kFirstExtendedId; id <= kLastExtendedId && !extended_; ++id) {
    probe[0] = '\0';
    FormatFieldTextById(view_, id, probe, sizeof probe, '>');
    extended_ = probe[0] != '\0';
  }
}

void THUDPrintout::GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) {
  minPage = 1;
  // A separate signature page adds a third page.
  maxPage = separateSignaturePage ? 3 : 2;
  selFromPage = 0;
  selToPage = 0;
}

bool THUDPrintout::HasPage(int pageNumber) {
  return pageNumber == 1 || pageNumber == 2 || (pageNumber == 3 && separateSignaturePage);
}

// The whole logical height is mapped onto the printed page, so a taller page 2 prints smaller.
// Extended uses 15700 with signatures and 13630 without; standard uses 13250 and 11580.
int THUDPrintout::PageHeight(int page) const {
  if (page != 2) return kFullPageHeight;
  if (extended_) return separateSignaturePage ? 13630 : 15700;
  return separateSignaturePage ? 11580 : kFullPageHeight;
}

void THUDPrintout::PrintPage(int page, TRect&, unsigned) {
  HDC dc = DC ? DC->GetHDC() : nullptr;
  if (!dc) return;
  // Maps kHudPageWidth by the page's height onto the device page. The negative y extent makes y
  // grow upward, so rows below the top use negative y, such as -13000.
  int previousMode = SetMapMode(dc, MM_ANISOTROPIC);
  SIZE previousViewport{}, previousWindow{};
  SetViewportExtEx(dc, PageSize.cx, PageSize.cy, &previousViewport);
  SetWindowExtEx(dc, kHudPageWidth, -PageHeight(page), &previousWindow);
  UINT previousAlign = GetTextAlign(dc);
  if (page == 1) PrintPage1(dc);
  else if (page == 2) PrintPage2(dc);
  else if (page == 3) PrintPage3(dc);
  // Each setting is restored so the DC returns to the printout as it was.
  SetTextAlign(dc, previousAlign);
  SetWindowExtEx(dc, previousWindow.cx, previousWindow.cy, nullptr);
  SetViewportExtEx(dc, previousViewport.cx, previousViewport.cy, nullptr);
  SetMapMode(dc, previousMode);
}

void THUDPrintout::PrintPage1(HDC dc) {
  // The background is drawn first, and the text is printed over it.
  PrintHUD1ABkg(dc, gdiLines);
  PageFont font(dc, 128);
  PagePrinter printer(view_, *this, dc);
  for (const PrintRow& row : kHudPage1) printer.Page1Row(row);
}

void THUDPrintout::PrintPage2(HDC dc) {
  if (extended_) PrintHUD1BExtraBkg(dc, gdiLines);
  else PrintHUD1BStdBkg(dc, gdiLines);
  // Signatures go on page 2 only when there is no separate signature page.
  bool signatures = !separateSignaturePage;
  if (signatures) {
    if (extended_) PrintHUD1BExtraSigBkg(dc);
    else PrintHUD1BStdSigBkg(dc);
  }
  PagePrinter printer(view_, *this, dc);
  PageFont font(dc, 128);
  for (const PrintRow& row : kHudPage2Top) {
    if (row.code < 0) printer.PocRow(row);
    else printer.PlainRow(row);
  }
  bool line1008Set = !FieldText(view_, id::kS1008, '>').empty();
  Rows layout = extended_ ? Rows(kHudPage2Extended) : Rows(kHudPage2Standard);
  for (const PrintRow& row : layout) printer.LayoutRow(row, line1008Set);
  {
    // The totals print bold. Closing this block puts the 128-unit font back.
    PageFont bold(dc, 135, FW_BOLD);
    Rows totals = extended_ ? Rows(kHudPage2TotalsExtended) : Rows(kHudPage2TotalsStandard);
    for (const PrintRow& row : totals) printer.PlainRow(row);
  }
  // The small font also serves the standard signature block; the extended block selects its own
  // 125-unit font.
  PageFont small(dc, 111);
  Rows loans = extended_ ? Rows(kHudLoanLinesExtended) : Rows(kHudLoanLinesStandard);
  for (const PrintRow& row : loans) printer.PlainRow(row);
  if (!extended_ && signatures) printer.SignatureBlock(kHudSignatureStandard);
  // The revision mark's y depends on both the form and whether page 2 carries signatures.
  int revisionY = extended_ ? (signatures ? -15500 : -13380) : (signatures ? -13000 : -11330);
  OutText(dc, 7880, revisionY, TA_RIGHT, "HUD-1 (Rev 3/86)");
  if (extended_ && signatures) {
    PageFont signatureFont(dc, 125);
    printer.SignatureBlock(kHudSignatureExtended);
  }
}

void THUDPrintout::PrintPage3(HDC dc) {
  PrintHUD1CSigBkg(dc);
  PageFont font(dc, 111);
  // The file number heads the signature page at the top-left origin.
  OutText(dc, 0, 0, TA_LEFT, "File Number: " + FieldText(view_, id::kFileNum, '>'));
  PagePrinter printer(view_, *this, dc);
  printer.SignatureBlock(kHudSignaturePage3);
}
