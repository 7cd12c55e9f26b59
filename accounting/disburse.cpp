/*
** The disbursing dialog: set-up, the fills of both grids, the bank account, the balance and
** its colours, the file number and the two printouts. The changes to entries are in
** disburse_entries.cpp, the bundles in disburse_bundles.cpp.
*/
#include "accounting/disburse.h"

#include "accounting/account_transfers.h"
#include "accounting/accounting_ids.h"
#include "accounting/bank_select.h"
#include "accounting/interrupted_checks.h"
#include "accounting/ledger_cents.h"
#include "accounting/ledger_grid.h"
#include "accounting/ledger_transfers.h"
#include "accounting/report_commands.h"
#include "filenumber/file_dlg.h"
#include "filenumber/file_number_ids.h"
#include "grid/tessel_codes.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resources.h"
#include "platform/user/winuser.h"
#include "statement/respa_window.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"
#include "tableaccess/px_table.h"
#include "tableaccess/value_forms.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
constexpr COLORREF kDarkRed = RGB(128, 0, 0);
constexpr COLORREF kDarkGreen = RGB(0, 128, 0);
constexpr COLORREF kLightGrey = RGB(192, 192, 192);
// EvCtlColor compares the control type it is given with this value so that only static controls
// can be recoloured.
constexpr UINT kCtlColorStatic = 6;
// UpdateBalance sums this column of the deposit grid and the next one of the check grid.
constexpr int kDepositAmountColumn = 1;
constexpr int kCheckAmountColumn = 2;

/* The grid paints once after a fill, not after every row. */
class TDeferredGridPaint {
 public:
  // Redraw is switched off for the grid's whole fill. The destructor turns it back on and repaints
  // once, on every exit from the fill loop, including the early breaks.
  explicit TDeferredGridPaint(HWND grid) : grid_(grid) {
    ::SendMessage(grid_, WM_SETREDRAW, FALSE, 0);
  }
  ~TDeferredGridPaint() {
    ::SendMessage(grid_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(grid_, nullptr, TRUE);
  }
  TDeferredGridPaint(const TDeferredGridPaint&) = delete;
  TDeferredGridPaint& operator=(const TDeferredGridPaint&) = delete;

 private:
  HWND grid_;
};

/* The sum in cents of a grid's amount column, as its rows show the amounts. */
int64_t ColumnCents(HWND grid, int column) {
  // An empty or failing grid counts as zero, so the balance is still computed when one side has no
  // rows.
  const LRESULT rows = ::SendMessage(grid, TSM_GETROWCOUNT, 0, 0);
  if (rows <= 0) return 0;
  std::vector<double> amounts(static_cast<size_t>(rows));
  ::SendMessage(grid, TSM_SETCURSOR, column, 0);
  // A nonzero reply means the column could not be read. The whole column then counts as zero
  // rather than a partial sum.
  if (::SendMessage(grid, TSM_GETCOLDATA, TSREF_CURSOR, reinterpret_cast<LPARAM>(amounts.data())) !=
      0)
    return 0;
  // Each amount is converted with AmountCents before it is added, so the total is an integer sum.
  // For example, 10.10 and 0.20 add up to 1030 cents, not a floating-point sum.
  int64_t cents = 0;
  for (double amount : amounts) cents += AmountCents(amount);
  return cents;
}
}  // namespace

DEFINE_RESPONSE_TABLE1(TDisburse, TDialog)
EV_BN_CLICKED(IDC_DISBURSE_ADDDEPOSIT, CmAddDeposit),
    EV_BN_CLICKED(IDC_DISBURSE_MODIFYDEPOSIT, CmModifyDeposit),
    EV_BN_CLICKED(IDC_DISBURSE_DELETEDEPOSIT, CmDeleteDeposit),
    EV_BN_CLICKED(IDC_DISBURSE_ADDCHECK, CmAddCheck),
    EV_BN_CLICKED(IDC_DISBURSE_MODIFYCHECK, CmModifyCheck),
    EV_BN_CLICKED(IDC_DISBURSE_DELETECHECK, CmDeleteCheck),
    EV_BN_CLICKED(IDC_DISBURSE_CHOOSEFILE, CmFileNumber),
    EV_BN_CLICKED(IDC_DISBURSE_AUTOCREATE, CmAutoCreate),
    EV_BN_CLICKED(IDC_DISBURSE_PRINTCHECKS, CmPrintChecks),
    EV_BN_CLICKED(IDC_DISBURSE_PRINTREPORT, CmPrintReport),
    EV_BN_CLICKED(IDC_DISBURSE_CHECKREQUEST, CmCheckRequest), EV_WM_CTLCOLOR, END_RESPONSE_TABLE;

TDisburse::TDisburse(TWindow* parent, TResId resId, TModule* module)
    : TDialog(parent, resId, module) {
  // Entries are read from the table behind the current account record. The name "ACCOUNT" is used
  // only when no such record or name exists.
  const char* accountName = gAccountRecord != nullptr ? gAccountRecord->Table()->Name() : nullptr;
  Table = new TPXTable(accountName != nullptr ? accountName : "ACCOUNT", 0);
  Record = new TPXRecord(Table, false);
  // The brushes live as long as the dialog, because EvCtlColor hands them back on every paint of
  // the balance. The destructor frees them.
  RedBrush = CreateSolidBrush(kDarkRed);
  GreenBrush = CreateSolidBrush(kDarkGreen);
  LoadString(nullptr, kRefusalFormat, RefusalFormat, sizeof RefusalFormat);
  LoadString(nullptr, kSelectFirstFormat, SelectFirstFormat, sizeof SelectFirstFormat);
  LoadString(nullptr, kZarneMessageCaption, MessageCaption, sizeof MessageCaption);
}

TDisburse::~TDisburse() {
  delete Record;
  delete Table;
  DeleteObject(RedBrush);
  DeleteObject(GreenBrush);
}

void TDisburse::CloseWindow(int retVal) {
  TDialog::CloseWindow(retVal);
  // The grids are emptied only while the window still exists; after a close that destroyed it
  // there is nothing to clear.
  if (HWindow == nullptr) return;
  ::SendMessage(Grid(IDC_DISBURSE_DEPOSITS), TSM_DELETEALLROWS, 0, 0);
  ::SendMessage(Grid(IDC_DISBURSE_CHECKS), TSM_DELETEALLROWS, 0, 0);
}

void TDisburse::SetupWindow() {
  TDialog::SetupWindow();
  // The statement is saved before its file number is copied, so the dialog opens on the file the
  // statement has stored.
  if (StatementWindow != nullptr) {
    StatementWindow->CmFileSave();
    CopyLedgerText(FileNumber, sizeof FileNumber, StatementWindow->FileNumber());
  }
  // EnableAutoCreate depends on FileNumber, so it must come after the copy above.
  EnableAutoCreate();
  SetDlgItemText(HWindow, IDC_DISBURSE_FILENUMBER, FileNumber);
  // The column layouts must be defined before RefillFile appends rows to the grids.
  DefineLedgerGrid(Grid(IDC_DISBURSE_DEPOSITS), kDisburseDepositColumns,
                   kDisburseDepositColumnCount);
  DefineLedgerGrid(Grid(IDC_DISBURSE_CHECKS), kDisburseCheckColumns, kDisburseCheckColumnCount);
  RefillFile();
  // Checks a run left being printed on this account are asked about as the dialog opens.
  if (SettleInterruptedChecks(HWindow, *Table, BankKey)) RefillFile();
}

void TDisburse::RefillFile() {
  // Order matters: FindBankAccount reads the first filled row and UpdateBalance sums the filled
  // columns, so both grids must be filled first.
  FillDeposits();
  FillChecks();
  FindBankAccount();
  UpdateBalance();
}

bool TDisburse::ForStatementFile() const {
  // True only when a statement window exists, a file number is chosen and both numbers match. An
  // empty number never matches.
  return StatementWindow != nullptr && FileNumber[0] != '\0' &&
         std::strcmp(FileNumber, StatementWindow->FileNumber()) == 0;
}

void TDisburse::EnableAutoCreate() {
  ::EnableWindow(GetDlgItem(IDC_DISBURSE_AUTOCREATE), ForStatementFile() ? TRUE : FALSE);
}

void TDisburse::FillDeposits() {
  HWND grid = Grid(IDC_DISBURSE_DEPOSITS);
  // An empty number lists nothing: the rows of the file shown before must go too.
  ::SendMessage(grid, TSM_DELETEALLROWS, 0, 0);
  if (FileNumber[0] == '\0') return;
  TDeferredGridPaint deferred(grid);
  ::SendMessage(grid, TSM_SETCURSOR, 0, -2);
  // The key fields are set to this file and type, and Seek on key 2 finds the first match. The
  // loop ends as soon as a record read belongs to another file or type, which marks the end of
  // that key range.
  SetLedgerFileAndType(*Record, FileNumber, kDepositType);
  // One engine call per entry: each record is read as the cursor steps onto it.
  for (bool found = Record->Seek(2, ENGINE_KEY_EQ) && Record->Read(0); found;
       found = Record->ReadNext(0)) {
    TLedgerEntry entry;
    // A read failure ends the list early; the rows already appended stay.
    if (!ReadLedgerEntry(*Record, entry)) break;
    if (std::strcmp(entry.FileNum, FileNumber) != 0 || std::strcmp(entry.Type, kDepositType) != 0)
      break;
    TDisburseDepositRow row;
    RowFromEntry(entry, row);
    // A row that cannot be appended stops the fill, so later entries are not listed either.
    if (!AppendLedgerRow(HWindow, grid, &row)) break;
  }
}

void TDisburse::FillChecks() {
  HWND grid = Grid(IDC_DISBURSE_CHECKS);
  // An empty number lists nothing: the rows of the file shown before must go too.
  ::SendMessage(grid, TSM_DELETEALLROWS, 0, 0);
  if (FileNumber[0] == '\0') return;
  TDeferredGridPaint deferred(grid);
  ::SendMessage(grid, TSM_SETCURSOR, 0, -2);
  SetLedgerFileAndType(*Record, FileNumber, kCheckType);
  // One engine call per entry: each record is read as the cursor steps onto it.
  for (bool found = Record->Seek(2, ENGINE_KEY_EQ) && Record->Read(0); found;
       found = Record->ReadNext(0)) {
    TLedgerEntry entry;
    if (!ReadLedgerEntry(*Record, entry)) break;
    if (std::strcmp(entry.FileNum, FileNumber) != 0 || std::strcmp(entry.Type, kCheckType) != 0)
      break;
    // Void checks are read but never listed, so they add nothing to the balance.
    if (entry.Status == kStatusVoid) continue;
    TDisburseCheckRow row;
    RowFromEntry(entry, row);
    if (!AppendLedgerRow(HWindow, grid, &row)) break;
  }
}

void TDisburse::ShowBankName(const char* name) {
  SetDlgItemText(HWindow, IDC_DISBURSE_ACCOUNT, name);
}

void TDisburse::FindBankAccount() {
  LONG bank = kNoBankAccount;
  // The first non-empty grid decides the bank, with deposits looked at before checks. Only row 0
  // of that grid is read.
  for (int gridId : {IDC_DISBURSE_DEPOSITS, IDC_DISBURSE_CHECKS}) {
    if (::SendMessage(Grid(gridId), TSM_GETROWCOUNT, 0, 0) <= 0) continue;
    // Both row records keep Bank at the same place relative to their own layout.
    ::SendMessage(Grid(gridId), TSM_SETCURSOR, 0, 0);
    if (gridId == IDC_DISBURSE_DEPOSITS) {
      TDisburseDepositRow row{};
      ::SendMessage(Grid(gridId), TSM_GETROW, TSREF_CURSOR, reinterpret_cast<LPARAM>(&row));
      bank = row.Bank;
    } else {
      TDisburseCheckRow row{};
      ::SendMessage(Grid(gridId), TSM_GETROW, TSREF_CURSOR, reinterpret_cast<LPARAM>(&row));
      bank = row.Bank;
    }
    break;
  }
  // An account outside the twenty counts as none: the next Add asks for one.
  BankKey = IsBankKey(bank) ? bank : kNoBankAccount;
  if (BankKey == kNoBankAccount) {
    ShowBankName("");
    return;
  }
  // The account names are indexed by the bank key. A key past the end of the list shows a blank
  // name while BankKey is kept.
  const TStringArray& names = gEditAccountRecordXfer.Accounts.GetStrings();
  ShowBankName(static_cast<size_t>(BankKey) < names.size() ? names[BankKey].c_str() : "");
}

void TDisburse::ResetBankWhenEmpty() {
  // The bank is forgotten only when both grids are empty, so the next Add asks for an account
  // again.
  if (::SendMessage(Grid(IDC_DISBURSE_DEPOSITS), TSM_GETROWCOUNT, 0, 0) > 0 ||
      ::SendMessage(Grid(IDC_DISBURSE_CHECKS), TSM_GETROWCOUNT, 0, 0) > 0)
    return;
  BankKey = kNoBankAccount;
  ShowBankName("");
}

void TDisburse::UpdateBalance() {
  HWND deposits = Grid(IDC_DISBURSE_DEPOSITS);
  HWND checks = Grid(IDC_DISBURSE_CHECKS);
  // The row colours are set again on every update, because rows may just have been added, replaced
  // or removed.
  SetLedgerGridColors(deposits, kDepositColors);
  SetLedgerGridColors(checks, kCheckColors);
  // Each grid's amounts in one message: the column's values packed in row order.
  const int64_t cents =
      ColumnCents(deposits, kDepositAmountColumn) - ColumnCents(checks, kCheckAmountColumn);
  // The sign is kept for EvCtlColor. For example, deposits of 1500.00 and checks of 1750.25 give
  // -25025 cents, a negative sign and a red balance.
  BalanceCents = cents;
  BalanceSign = CentsSign(cents);
  char text[40];
  FormatCents(cents, text, sizeof text);
  // The commas are inserted into the same buffer the cents were formatted into.
  InsertThousandsCommas(text, text, sizeof text);
  SetDlgItemText(HWindow, IDC_DISBURSE_BALANCE, text);
  ::InvalidateRect(GetDlgItem(IDC_DISBURSE_BALANCE), nullptr, TRUE);
}

HBRUSH TDisburse::EvCtlColor(HDC dc, HWND child, UINT ctlType) {
  // Only the balance static is coloured here; every other control keeps the dialog's default
  // colours.
  if (ctlType != kCtlColorStatic || child != GetDlgItem(IDC_DISBURSE_BALANCE))
    return TDialog::EvCtlColor(dc, child, ctlType);
  if (BalanceSign < 0) {
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, kDarkRed);
    return RedBrush;
  }
  if (BalanceSign > 0) {
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, kDarkGreen);
    return GreenBrush;
  }
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, kLightGrey);
  // A zero balance uses a stock brush, which is not among those freed in the destructor.
  return static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
}

void TDisburse::SelectBankAccount() {
  TBankSelect select(this);
  // BankKey changes only when the user confirms an account. On cancel or no choice, a message is
  // shown and BankKey is left as it was, so callers test it again afterwards.
  if (select.Execute() == IDOK && TBankSelect::ChosenAccount() >= 0) {
    BankKey = TBankSelect::ChosenAccount();
    char name[128] = "";
    gBankSelectXfer.Accounts.GetSelString(name, sizeof name);
    ShowBankName(name);
    return;
  }
  ShowLedgerString(HWindow, kSelectAccountText, MB_OK | MB_ICONEXCLAMATION);
}

void TDisburse::CmFileNumber() {
  // gFileNumber is cleared first, so a number left from an earlier use of the file dialog is never
  // taken as this choice.
  gFileNumber[0] = '\0';
  TFileDlg dialog(this, IDD_FILEDLG);
  dialog.mode = kFileDlgDisburse;
  // A cancel leaves the file number, the grids and the balance unchanged.
  if (dialog.Execute() != IDOK) return;
  CopyLedgerText(FileNumber, sizeof FileNumber, gFileNumber);
  SetDlgItemText(HWindow, IDC_DISBURSE_FILENUMBER, FileNumber);
  // A new number may no longer be the statement's file, so auto-create is checked again before
  // refilling.
  EnableAutoCreate();
  RefillFile();
}

// The current FileNumber is passed as it stands, even when it is empty.
void TDisburse::CmPrintReport() { PrintDisbursementReport(this, FileNumber); }

void TDisburse::CmCheckRequest() { PrintCheckRequest(this, FileNumber); }
