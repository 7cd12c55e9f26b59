/*
** The disbursement report: gathering a file's ledger and printing it section by section.
*/
#include "accounting/disbursement_report.h"

#include "accounting/account_item.h"
#include "platform/gdi/gdi.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"
#include "tableaccess/px_table.h"

#include "table_field_names.h"

#include <cstdio>
#include <string>

namespace {

// Builds a printable ledger for one file. The constructor reads the file's deposit ("D") and check
// ("C") entries from the account table and looks up the buyer's name, keeping running totals and
// noting whether the entries use more than one bank. BeginDocument rewinds the print cursors. Each
// PrintPage call then draws the header, the deposits, the checks and the totals in that order, and
// each section stops when the page fills. The Start/Next pairs carry the position between pages:
// Next is written while drawing and copied into Start when a higher page number arrives.
constexpr int kLineFontHeight = -13;
constexpr int kHeadingFontHeight = -16;

// Joins the database directory and a table name with a backslash, so "account" becomes the
// directory followed by \account.
std::string TablePath(const char* name) { return std::string(gDatabaseDir) + "\\" + name; }

}  // namespace

TDisburseReport::TDisburseReport(const char* title, const char* fileNumber) : TPrintout(title) {
  std::snprintf(FileNumber, sizeof FileNumber, "%s", fileNumber ? fileNumber : "");
  FormatPrintStamp(PrintStamp, sizeof PrintStamp);
  {
    TPXTable ledger(TablePath("account").c_str(), 0);
    TPXRecord record(&ledger, false);
    WalkFileEntries(record, FileNumber, "D", [this](TPXRecord& r) {
      TDisbDepositItem item = ReadDepositItem(r);
      Deposits.push_back(item);
      ApplyBankRule(item.Bank);
      // Each total passes through ToWholeCents after every addition, so the rounding is applied
      // entry by entry rather than once at the end.
      DepositTotal = ToWholeCents(DepositTotal + item.Amount);
    });
    WalkFileEntries(record, FileNumber, "C", [this](TPXRecord& r) {
      TDisbCheckItem item = ReadCheckItem(r, false);
      // Void checks still go into the list and the total, but they never set or disturb the bank
      // rule.
      if (item.Status != kStatusVoid) ApplyBankRule(item.Bank);
      Checks.push_back(item);
      CheckTotal = ToWholeCents(CheckTotal + item.Amount);
    });
  }
  DepositCount = static_cast<unsigned>(Deposits.size());
  CheckCount = static_cast<unsigned>(Checks.size());

  TPXTable buyers(TablePath("buyer").c_str(), 0);
  TPXRecord buyer(&buyers, false);
  buyer.Clear();
  buyer.SetString(buyer_field::kFileNum, FileNumber);
  // If the buyer is found and read but the name cannot be taken, the name is blanked; a blank
  // name, however it came about, prints as a line of underscores.
  if (buyer.Seek(0, ENGINE_KEY_EQ) && buyer.Read(0) &&
      !buyer.GetString(buyer_field::kB1NAME, BuyerName, sizeof BuyerName))
    BuyerName[0] = '\0';
  if (BuyerName[0] == '\0') std::snprintf(BuyerName, sizeof BuyerName, "____________________");
}

// A negative FirstBank is taken as no bank seen yet. The first bank is remembered, and any later
// different bank sets MixedBanks, which PrintTotals turns into a warning; for example, banks 1, 1,
// 2 leave FirstBank at 1 and MixedBanks true.
void TDisburseReport::ApplyBankRule(SHORT bank) {
  if (FirstBank < 0) FirstBank = bank;
  else if (bank != FirstBank) MixedBanks = true;
}

void TDisburseReport::BeginPrinting() {
  TPrintout::BeginPrinting();
  PageWidth = static_cast<SHORT>(PrintableWidth(*DC));
  // The bottom limit is the negated printable height plus 50, because y runs downward as negative
  // values under the MM_LOENGLISH mapping that PrintPage sets.
  PageBottom = static_cast<SHORT>(-PrintableHeight(*DC) + 50);
}

void TDisburseReport::BeginDocument(int startPage, int endPage, unsigned flags) {
  TPrintout::BeginDocument(startPage, endPage, flags);
  // Rewinds every cursor so each print run starts at the first deposit and the first check;
  // LastPage stays at 9999 until PrintPage finds that the totals fit.
  DepositStart = DepositNext = CheckStart = CheckNext = 0;
  ChecksHeadingShown = false;
  CurrentPage = 1;
  LastPage = 9999;
}

int TDisburseReport::PrintHeader(TDC& dc, int page) {
  const int width = PageWidth;
  int y = DrawReportTitle(dc, "Helv", width / 2, PrintStamp, GetTitle());
  TReportFont line(dc, "Helv", kHeadingFontHeight, FW_NORMAL);
  const int h = line.LineHeight();
  char text[128];
  std::snprintf(text, sizeof text, "Buyer:  %s", BuyerName);
  DrawTextAt(dc, width / 2, y, TA_CENTER, text);
  return DrawFileNumberLine(dc, y - h, h, width, FileNumber, page);
}

bool TDisburseReport::PrintDeposits(TDC& dc, int& y, int headingHeight) {
  // After page one, the section is skipped once every deposit has been drawn, and it returns true
  // so the checks follow. Page one always shows the heading, even when there are no deposits.
  if (!(CurrentPage == 1 || DepositStart < DepositCount)) return true;
  {
    TReportFont heading(dc, "Arial", kHeadingFontHeight, FW_NORMAL);
    DrawTextAt(dc, 60, y, TA_LEFT, "Deposits:");
    y -= headingHeight;
  }
  TReportFont line(dc, "Arial", kLineFontHeight, FW_NORMAL);
  const int h = line.LineHeight();
  y -= h;
  char text[kReportAmountSize];
  for (unsigned i = DepositStart; i < DepositCount; ++i) {
    const TDisbDepositItem& item = Deposits[i];
    StatusText(text, item.Status, sizeof text);
    DrawTextAt(dc, 135, y, TA_LEFT, text);
    std::snprintf(text, sizeof text, "%d", item.Bank);
    DrawTextAt(dc, 215, y, TA_LEFT, text);
    DrawCellText(dc, 235, PageWidth - 240, y, h, item.Depositor);
    FormatReportAmount(text, sizeof text, item.Amount);
    DrawTextAt(dc, PageWidth - 120, y, TA_RIGHT, text);
    y -= h;
    // After each row, if another row would cross the bottom, the next index is saved and the page
    // ends. With 5 deposits and room for 3, DepositNext becomes 3; if the last deposit exactly
    // fills a page, DepositNext equals DepositCount and the next page goes straight to the checks.
    if (y - h < PageBottom) {
      DepositNext = i + 1;
      return false;
    }
  }
  DepositNext = DepositCount;
  return true;
}

bool TDisburseReport::PrintChecks(TDC& dc, int& y, int headingHeight) {
  // A "Checks:" heading pushed off a full page is printed on the next, even with no checks.
  if (!(CurrentPage == 1 || CheckStart < CheckCount || !ChecksHeadingShown)) return true;
  {
    TReportFont heading(dc, "Arial", kHeadingFontHeight, FW_NORMAL);
    y -= headingHeight;
    // Without room for three heading heights below, the page ends before the heading is drawn.
    // ChecksHeadingShown stays false and CheckNext is unchanged, so the next page begins the
    // checks section.
    if (y - 3 * headingHeight < PageBottom) return false;
    DrawTextAt(dc, 60, y, TA_LEFT, "Checks:");
    ChecksHeadingShown = true;
    y -= headingHeight;
  }
  TReportFont line(dc, "Arial", kLineFontHeight, FW_NORMAL);
  const int h = line.LineHeight();
  y -= h;
  char text[kReportAmountSize];
  for (unsigned i = CheckStart; i < CheckCount; ++i) {
    const TDisbCheckItem& item = Checks[i];
    // A check number of zero leaves the number column empty.
    if (item.Number != 0) {
      std::snprintf(text, sizeof text, "%ld", static_cast<long>(item.Number));
      DrawTextAt(dc, 115, y, TA_RIGHT, text);
    }
    StatusText(text, item.Status, sizeof text);
    DrawTextAt(dc, 135, y, TA_LEFT, text);
    std::snprintf(text, sizeof text, "%d", item.Bank);
    DrawTextAt(dc, 215, y, TA_LEFT, text);
    DrawCellText(dc, 235, PageWidth - 240, y, h, item.Payee);
    FormatReportAmount(text, sizeof text, item.Amount);
    // Check amounts right-align at the page edge and deposit amounts 120 units left of it, giving
    // the two amount columns that PrintTotals reuses.
    DrawTextAt(dc, PageWidth, y, TA_RIGHT, text);
    y -= h;
    if (y - h < PageBottom) {
      CheckNext = i + 1;
      return false;
    }
  }
  CheckNext = CheckCount;
  return true;
}

namespace {
void FormatTotal(char* buffer, size_t size, long double total) {
  FormatMoneyText(buffer, total, size, TRUE);
}
}  // namespace

bool TDisburseReport::PrintTotals(TDC& dc, int& y, int headingHeight) {
  TReportFont heading(dc, "Arial", kHeadingFontHeight, FW_NORMAL);
  y -= headingHeight;
  // Without room for the totals line the page ends; the next page, with deposits and checks
  // already done, goes straight to the totals.
  if (y - headingHeight < PageBottom) return false;
  char deposits[kReportAmountSize], checks[kReportAmountSize];
  FormatTotal(deposits, sizeof deposits, DepositTotal);
  FormatTotal(checks, sizeof checks, CheckTotal);
  // The totals are compared as formatted text, so they balance whenever they print the same.
  // Otherwise the difference, deposits minus checks, is shown; for example, deposits of 500
  // against checks of 450 give 50.
  if (std::string(deposits) != checks) {
    char difference[kReportAmountSize], text[kReportAmountSize + 40];
    FormatTotal(difference, sizeof difference, DepositTotal - CheckTotal);
    std::snprintf(text, sizeof text, "*** FILE OUT OF BALANCE BY %s ***", difference);
    DrawTextAt(dc, 235, y, TA_LEFT, text);
  }
  DrawTextAt(dc, PageWidth - 120, y, TA_RIGHT, deposits);
  DrawTextAt(dc, PageWidth, y, TA_RIGHT, checks);
  if (MixedBanks) {
    // If the warning will not fit, returning false carries the whole totals block to the next page
    // together with the warning.
    if (y - 2 * headingHeight < PageBottom) return false;
    y -= headingHeight;
    DrawTextAt(dc, 235, y, TA_LEFT, "***WARNING: Items on different bank accounts ***");
  }
  return true;
}

void TDisburseReport::PrintPage(int page, TRect&, unsigned) {
  TDC& dc = *DC;
  // The device context state is saved here and restored at the end, so the mapping mode set for
  // this page is undone afterwards.
  int saved = dc.SaveDC();
  dc.SetMapMode(MM_LOENGLISH);
  int y = PrintHeader(dc, page);
  int headingHeight;
  {
    TReportFont heading(dc, "Arial", kHeadingFontHeight, FW_NORMAL);
    headingHeight = heading.LineHeight();
  }
  // Only a higher page number advances the cursors; asking for the same page again redraws it from
  // the same starting entries.
  if (CurrentPage < page) {
    CurrentPage = page;
    DepositStart = DepositNext;
    CheckStart = CheckNext;
  }
  // Each section runs only if the one before it finished on this page; when all three finish, this
  // page becomes LastPage.
  if (PrintDeposits(dc, y, headingHeight) && PrintChecks(dc, y, headingHeight) &&
      PrintTotals(dc, y, headingHeight))
    LastPage = CurrentPage;
  dc.RestoreDC(saved);
}
