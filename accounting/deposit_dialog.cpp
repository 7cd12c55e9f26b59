/*
** The deposit entry dialog.
*/
#include "accounting/deposit_dialog.h"

#include "accounting/accounting_ids.h"
#include "accounting/ledger_transfers.h"
#include "platform/framework/edit.h"
#include "tableaccess/typed_edits.h"

// The three edit controls are created in the order of the fields in gDepositXfer, and each edit's
// text limit is taken from the size of the field it fills.
TDeposit::TDeposit(TWindow* parent, TResId resId, TModule* module)
    : TDialog(parent, resId, module) {
  Depositor = new TEdit(this, IDC_DEPOSIT_DEPOSITOR, sizeof gDepositXfer.Depositor);
  Description = new TEdit(this, IDC_DEPOSIT_DESCRIPTION, sizeof gDepositXfer.Description);
  Amount = new TWWMoney(this, IDC_DEPOSIT_AMOUNT, 14);
  // Binding gDepositXfer makes the dialog load its controls from that buffer as it opens and copy
  // the edits back into it on OK, which is where the callers read the result.
  SetTransferBuffer(&gDepositXfer);
}

TDeposit::~TDeposit() = default;

void TDeposit::SetupWindow() {
  TDialog::SetupWindow();
  // DeleteMode is set by the caller before Execute, so in delete mode the entry is shown read-only
  // for the user to confirm.
  if (DeleteMode) {
    Depositor->EnableWindow(false);
    Description->EnableWindow(false);
    Amount->EnableWindow(false);
  }
}
