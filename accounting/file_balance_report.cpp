/*
** The file balance report's group walk over ACCOUNT, its names and its total.
*/
#include "accounting/file_balance_report.h"

#include "accounting/account_item.h"
#include "accounting/account_transfers.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/string_calls.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"
#include "tableaccess/value_forms.h"

#include <cstdio>
#include <cstring>

namespace {

// Picks the range from the shared range dialog: the file range wins when both flags are 1, and any
// other combination reports every file.
TRangeKind FileBalanceRangeKind() {
  if (gReportRangeXfer.RangeFile == 1) return rkFile;
  if (gReportRangeXfer.RangeDate == 1) return rkDate;
  return rkAll;
}

}  // namespace

// Items compare by file-number text only, so two items with one file number are equal whatever
// their balances or names.
bool TFileBalanceItem::operator==(const TFileBalanceItem& other) const {
  return lstrcmpA(FileNumber, other.FileNumber) == 0;
}

bool TFileBalanceItem::operator<(const TFileBalanceItem& other) const {
  return lstrcmpA(FileNumber, other.FileNumber) < 0;
}

// Keeps the Accounts combo's selection because FillNames moves it with Select; the destructor puts
// it back.
TFileBalanceReport::TFileBalanceReport(const char* title, bool suppressZero)
    : TRangeReport(title),
      Buyers(gTables[kBuyerTable]),
      Sellers(gTables[kSellerTable]),
      RangeKind(FileBalanceRangeKind()),
      SuppressZero(suppressZero),
      SavedSelection(gReportRangeXfer.Accounts.GetSelIndex()) {
  // With UseAccount at 1 the filter is the selected bank index; -1 lets every bank count.
  AccountFilter = gReportRangeXfer.UseAccount == 1 ? SavedSelection : -1;
}

TFileBalanceReport::~TFileBalanceReport() { gReportRangeXfer.Accounts.Select(SavedSelection); }

void TFileBalanceReport::Rewind() {
  ReportTotal = 0;
  GroupFile[0] = '\0';
  Items.Clear();
}

// A date range bounds only the end: entries dated after DateTo are left out, but nothing is too
// early.
bool TFileBalanceReport::Counts(SHORT status, LONG date, SHORT bank) const {
  if (!CountsInBalance(status)) return false;
  if (RangeKind == rkDate && date > gReportRangeXfer.DateTo) return false;
  return AccountFilter < 0 || bank == AccountFilter;
}

// Needs the record buffer to hold the group's first entry and GroupFile its file number, which
// LoadItems sets up. It sums entries until the file number changes, then leaves GroupFile naming
// the next group, whose first record is the current one for the next call.
void TFileBalanceReport::ReadGroup(TFileBalanceItem& item, bool& counted) {
  std::snprintf(item.FileNumber, sizeof item.FileNumber, "%s", GroupFile);
  double balance = 0;
  int bank = -1;
  bool multipleBanks = false;
  counted = false;
  char file[16] = "";
  do {
    double amount = 0;
    char type[2] = "";
    SHORT status = 0, entryBank = 0;
    LONG date = 0;
    TPXRecord& record = *gAccountRecord;
    // An entry whose fields cannot be read, or that fails Counts, adds nothing but the walk still
    // moves past it.
    if (record.GetDouble(kAcctAmount, amount) && record.GetString(kAcctType, type, sizeof type) &&
        record.GetShort(kAcctStatus, status) && record.GetLong(kAcctDate, date) &&
        record.GetShort(kAcctBank, entryBank) && Counts(status, date, entryBank)) {
      balance = ApplyToBalance(balance, type, amount);
      counted = true;
      // The first counted entry fixes the bank; a later, different one marks the group mixed.
      // Banks 2, 2, 5 give bank 2 with multipleBanks true.
      if (bank < 0) bank = entryBank;
      else if (bank != entryBank) multipleBanks = true;
    }
    if (!record.ReadNext(0) || !record.GetString(kAcctFileNum, file, sizeof file)) {
      Done = true;
      break;
    }
  } while (lstrcmpA(file, GroupFile) == 0);
  std::snprintf(GroupFile, sizeof GroupFile, "%s", file);
  item.Balance = balance + 0.0;  // never a negative zero
  // Groups with no counted entry get no names; LoadItems drops them.
  if (counted) FillNames(item, bank, multipleBanks);
}

void TFileBalanceReport::FillNames(TFileBalanceItem& item, int bank, bool multipleBanks) {
  // The files come in key order, so one walk of each party table answers them all.
  if (!Buyers.NameOf(item.FileNumber, item.Buyer, sizeof item.Buyer))
    std::snprintf(item.Buyer, sizeof item.Buyer, "--- no open file ---");
  Sellers.NameOf(item.FileNumber, item.Seller, sizeof item.Seller);
  if (multipleBanks) {
    std::snprintf(item.BankAccount, sizeof item.BankAccount, "***MULTI-ACCOUNT***");
  } else {
    TComboBoxData& accounts = gReportRangeXfer.Accounts;
    // A bank index outside the combo's strings leaves BankAccount as it was.
    if (bank >= 0 && bank < static_cast<int>(accounts.GetStrings().size())) {
      accounts.Select(bank);
      std::snprintf(item.BankAccount, sizeof item.BankAccount, "%.40s", accounts.GetSelection());
    }
  }
  // File "0" is always labelled this way, whatever the buyer lookup found.
  if (std::strcmp(item.FileNumber, "0") == 0)
    std::snprintf(item.Buyer, sizeof item.Buyer, "Bank Adjustments");
}

// On page 1 the walk starts at the first key at or above FileFrom in a file range, else at the
// table's first record. Later pages drop the items the previous page used and carry on from where
// the walk stopped.
void TFileBalanceReport::LoadItems() {
  TPXRecord* record = gAccountRecord;
  if (CurrentPage == 1) {
    Items.Clear();
    bool positioned = false;
    if (record != nullptr) {
      record->Clear();
      if (RangeKind == rkFile) {
        record->SetString(kAcctFileNum, gReportRangeXfer.FileFrom);
        positioned = record->Seek(1, ENGINE_KEY_GEQ);
      } else {
        positioned = record->First();
      }
    }
    if (!positioned) Done = true;
  } else {
    Items.DropFront(Consumed);
    Consumed = 0;
  }
  // Reads the current record and its file number into GroupFile, which is what ReadGroup needs; on
  // later pages this is the record the last ReadGroup stopped on.
  if (!Done && !(record->Read(0) && record->GetString(kAcctFileNum, GroupFile, sizeof GroupFile)))
    Done = true;
  while (!Done && !Items.Full()) {
    // Ends the walk at the first group past FileTo, using CompareFileNumbers rather than plain
    // text order.
    if (RangeKind == rkFile && CompareFileNumbers(GroupFile, gReportRangeXfer.FileTo) > 0) {
      Done = true;
      break;
    }
    TFileBalanceItem item;
    bool counted = false;
    ReadGroup(item, counted);
    // A group with nothing counted takes no slot, so it does not help fill Items.
    if (!counted) continue;
    char balance[kReportAmountSize];
    FormatMoneyText(balance, item.Balance, sizeof balance, FALSE);
    // Zero is judged on the formatted text, so 0.004 counts as zero: it stays out of the total
    // and, with SuppressZero, out of the list.
    const bool zero = std::strcmp(balance, "0.00") == 0;
    // Rounding after each addition keeps the total at whole cents.
    if (!zero) ReportTotal = RoundToCents(ReportTotal + item.Balance);
    if (!(zero && SuppressZero)) Items.Add(item);
  }
  ItemCount = Items.Count();
}

// With a filter, every counted entry has the filter's bank, so FillNames only ever selects that
// bank and the selection still names it.
void TFileBalanceReport::AccountLine(char* buffer, size_t size) {
  if (AccountFilter < 0) std::snprintf(buffer, size, "All Accounts");
  else std::snprintf(buffer, size, "%.49s", gReportRangeXfer.Accounts.GetSelection());
}

void TFileBalanceReport::RangeLine(char* buffer, size_t size) {
  if (RangeKind == rkFile) {
    std::snprintf(buffer, size, "Files: %s - %s", gReportRangeXfer.FileFrom,
                  gReportRangeXfer.FileTo);
  } else if (RangeKind == rkDate) {
    int month = 0, day = 0, year = 0;
    DecodeDate(gReportRangeXfer.DateTo, month, day, year);
    std::snprintf(buffer, size, "Activity Through: %d/%d/%d", month, day, year);
  } else {
    std::snprintf(buffer, size, "All Items");
  }
}

// The x positions match where DrawRow starts each column; the balance is right-aligned at
// PageWidth.
void TFileBalanceReport::DrawColumnHeadings(TDC& dc, int y) {
  DrawTextAt(dc, 60, y, TA_LEFT, "File");
  DrawTextAt(dc, 180, y, TA_LEFT, "Buyer");
  DrawTextAt(dc, 340, y, TA_LEFT, "Seller");
  DrawTextAt(dc, 500, y, TA_LEFT, "Bank Account");
  DrawTextAt(dc, PageWidth, y, TA_RIGHT, "Balance");
}

void TFileBalanceReport::DrawRow(TDC& dc, unsigned index, int y, int lineHeight) {
  const TFileBalanceItem& item = Items[index];
  DrawTextAt(dc, 60, y, TA_LEFT, item.FileNumber);
  DrawCellText(dc, 180, 330, y, lineHeight, item.Buyer);
  DrawCellText(dc, 340, 490, y, lineHeight, item.Seller);
  DrawCellText(dc, 500, 675, y, lineHeight, item.BankAccount);
  char text[kReportAmountSize];
  FormatReportAmount(text, sizeof text, item.Balance);
  DrawTextAt(dc, PageWidth, y, TA_RIGHT, text);
}

// The total goes two lines below depth, at a negative y. With depth 500 and lineHeight 20,
// totalDepth is 540 and drawing needs 560 ≤ BottomDepth; otherwise it returns false and draws
// nothing.
bool TFileBalanceReport::DrawClosing(TDC& dc, int depth, int lineHeight) {
  const int totalDepth = depth + 2 * lineHeight;
  if (totalDepth + lineHeight > BottomDepth) return false;
  DrawTextAt(dc, PageWidth - 250, -totalDepth, TA_RIGHT, "REPORT TOTAL");
  char text[kReportAmountSize];
  FormatReportAmount(text, sizeof text, ReportTotal);
  DrawTextAt(dc, PageWidth, -totalDepth, TA_RIGHT, text);
  return true;
}
