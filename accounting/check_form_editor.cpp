/*
** The check-form layout editor and its two position dialogs.
*/
#include "accounting/check_form_editor.h"

#include "accounting/accounting_ids.h"
#include "accounting/check_printer.h"
#include "accounting/check_printout.h"
#include "accounting/ledger_refusals.h"
#include "accounting/ledger_rows.h"
#include "tableaccess/printer_settings.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/typed_edits.h"
#include "tableaccess/value_forms.h"

#include <cstring>
#include <iterator>

// Transfer buffers shared by every position dialog of their kind; EditPositions loads one before
// Execute and reads it back after OK.
TPosXYXfer gPosXYXfer;
TPosXYWHXfer gPosXYWHXfer;

namespace {
// Five characters and the terminator: digits, a minus sign only in the first place.
constexpr UINT kPositionLimit = 6;

// One item button: firstValue is the index in the layout where the item's values start, and box
// picks the eight-value TPosXYWH dialog over the four-value TPosXY.
struct TItemButton {
  UINT id;
  int firstValue;  // in the layout
  bool box;
};
// Point items take four layout values and box items eight, e.g. Description at 16 uses values 16
// to 23 and Date at 40 uses 40 to 43.
constexpr TItemButton kItemButtons[] = {
    {IDC_CHECKFORM_FILENUMBER, 0, false},  {IDC_CHECKFORM_SHORTDATE, 4, false},
    {IDC_CHECKFORM_NUMBER, 8, false},      {IDC_CHECKFORM_AMOUNT, 12, false},
    {IDC_CHECKFORM_DESCRIPTION, 16, true}, {IDC_CHECKFORM_BUYERS, 24, true},
    {IDC_CHECKFORM_SELLERS, 32, true},     {IDC_CHECKFORM_DATE, 40, false},
    {IDC_CHECKFORM_WORDS, 44, true},       {IDC_CHECKFORM_LOWERAMOUNT, 52, false},
    {IDC_CHECKFORM_PAYEE, 56, true},
};

// Null for an id not in the table, on which CmItem does nothing.
const TItemButton* FindItemButton(UINT id) {
  for (const TItemButton& button : kItemButtons)
    if (button.id == id) return &button;
  return nullptr;
}

/* Runs the item's position dialog on `count` values of the layout; they change only on OK. */
template <class Dialog, class Xfer>
void EditPositions(TWindow* parent, Xfer& xfer, short* values) {
  // The layout's shorts are widened to 32-bit values for the transfer buffer, whose size in
  // int32_t units gives how many are copied.
  constexpr int count = sizeof(Xfer) / sizeof(int32_t);
  int32_t widened[count];
  for (int i = 0; i < count; ++i) widened[i] = values[i];
  std::memcpy(&xfer, widened, sizeof xfer);
  Dialog dialog(parent);
  if (dialog.Execute() != IDOK) return;
  std::memcpy(widened, &xfer, sizeof xfer);
  // The dialog's OK let only values a layout holds through.
  for (int i = 0; i < count; ++i) values[i] = static_cast<short>(widened[i]);
}
}  // namespace

/* ---- Position dialogs ---- */

TPositionDialog::TPositionDialog(TWindow* parent, TResId resId, TModule* module)
    : TDialog(parent, resId, module) {}

// Fields past kMaxFields are not added. kPositionLimit allows five characters, so 99999 or -9999
// can be typed; CmOk checks the range a short holds.
void TPositionDialog::AddField(int id) {
  if (FieldCount < kMaxFields) Fields[FieldCount++] = new TWWInteger(this, id, kPositionLimit);
}

// Refuses when any value falls outside a short, e.g. 40000 fits the edit but not the layout: the
// box is shown, focus goes to that field and the dialog stays open.
void TPositionDialog::CmOk() {
  if (!CanClose()) return;
  for (int i = 0; i < FieldCount; ++i) {
    int32_t value = 0;
    Fields[i]->Transfer(&value, tdGetData);
    if (value < -32768 || value > 32767) {
      ShowLedgerMessage(HWindow, kPositionOutOfRange, MB_OK | MB_ICONEXCLAMATION);
      Fields[i]->SetFocus();
      return;
    }
  }
  TDialog::CmOk();
}

// Four fields, one per value of a point item.
TPosXY::TPosXY(TWindow* parent, TResId resId, TModule* module)
    : TPositionDialog(parent, resId, module) {
  for (int id : {101, 102, 201, 202}) AddField(id);
  SetTransferBuffer(&gPosXYXfer);
}

TPosXY::~TPosXY() = default;

// Eight fields, one per value of a box item.
TPosXYWH::TPosXYWH(TWindow* parent, TResId resId, TModule* module)
    : TPositionDialog(parent, resId, module) {
  for (int id : {101, 102, 103, 104, 201, 202, 105, 106}) AddField(id);
  SetTransferBuffer(&gPosXYWHXfer);
}

TPosXYWH::~TPosXYWH() = default;

/* ---- Check form ---- */

DEFINE_RESPONSE_TABLE1(TCheckForm, TDialog)
EV_COMMAND_AND_ID(IDC_CHECKFORM_FILENUMBER, CmItem),
    EV_COMMAND_AND_ID(IDC_CHECKFORM_SHORTDATE, CmItem),
    EV_COMMAND_AND_ID(IDC_CHECKFORM_NUMBER, CmItem),
    EV_COMMAND_AND_ID(IDC_CHECKFORM_AMOUNT, CmItem),
    EV_COMMAND_AND_ID(IDC_CHECKFORM_DESCRIPTION, CmItem),
    EV_COMMAND_AND_ID(IDC_CHECKFORM_BUYERS, CmItem),
    EV_COMMAND_AND_ID(IDC_CHECKFORM_SELLERS, CmItem), EV_COMMAND_AND_ID(IDC_CHECKFORM_DATE, CmItem),
    EV_COMMAND_AND_ID(IDC_CHECKFORM_WORDS, CmItem),
    EV_COMMAND_AND_ID(IDC_CHECKFORM_LOWERAMOUNT, CmItem),
    EV_COMMAND_AND_ID(IDC_CHECKFORM_PAYEE, CmItem),
    EV_COMMAND(IDC_CHECKFORM_TEST, CmTest), END_RESPONSE_TABLE;

// Works on a copy of the saved layout, so the program's positions change only on OK.
TCheckForm::TCheckForm(TWindow* parent, TResId resId, TModule* module)
    : TDialog(parent, resId, module) {
  std::memcpy(Layout, gCheckFormLayout, sizeof Layout);
}

TCheckForm::~TCheckForm() = default;

void TCheckForm::CmItem(UINT id) {
  const TItemButton* button = FindItemButton(id);
  if (button == nullptr) return;
  if (button->box) EditPositions<TPosXYWH>(this, gPosXYWHXfer, Layout + button->firstValue);
  else EditPositions<TPosXY>(this, gPosXYXfer, Layout + button->firstValue);
}

// Prints one page of fixed sample data with the layout being edited, so positions not yet saved
// can be tried; a layout with no placed item is refused first.
void TCheckForm::CmTest() {
  if (!CheckFormHasPlacedItem(Layout)) {
    ShowLedgerMessage(HWindow, kCheckFormNotSetUp, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  gCheckPrintData.Flags = kCheckPrintDialogFlags;
  gCheckPrintData.FromPage = 1;
  gCheckPrintData.ToPage = 1;
  TCheckPrinter printer;

  TLedgerEntry sample;
  CopyLedgerText(sample.FileNum, sizeof sample.FileNum, "TestFileNum");
  CopyLedgerText(sample.Type, sizeof sample.Type, kCheckType);
  sample.Number = 9999;
  sample.Bank = 0;
  sample.Seq = 0.0;
  sample.Status = kStatusReady;
  EncodeDate(sample.Date, 12, 31, 1999);
  CopyLedgerText(sample.PayeeDepositor, sizeof sample.PayeeDepositor, "Paul Payee");
  CopyLedgerText(sample.Description, sizeof sample.Description, "Test Description");
  sample.Amount = 9999.99;
  // The sample is built as a ledger entry and turned into the grid row form that TCheckPrintout
  // takes.
  TDisburseCheckRow row;
  RowFromEntry(sample, row);

  TCheckPrintout printout("Check", &row, "Bob Buyer", "Sally Seller", Layout);
  // The result is not looked at: the printer has reported a failure, the dialog stays open.
  printer.Print(this, printout, true);
}

// The global layout is replaced before the file write, so later check printing in this session
// uses the new positions; the file is chkform.dat in gCheckCtlDir.
void TCheckForm::CmOk() {
  char path[MAX_PATH];
  BuildPath(path, gCheckCtlDir, "chkform.dat", nullptr, sizeof path);
  std::memcpy(gCheckFormLayout, Layout, sizeof Layout);
  WriteCheckFormSettings(gCheckFormLayout, path);
  TDialog::CmOk();
}

// The result is not needed: OK has already saved the layout.
void RunCheckForm(TWindow* parent) {
  TCheckForm dialog(parent);
  dialog.Execute();
}
