/*
** The Schedule A dialog's seventeen controls, made in the order of gScheduleAXfer.
*/
#include "closingfile/schedule_a_dialog.h"

#include "closingfile/closing_file_ids.h"
#include "closingfile/closing_file_xfer.h"
#include "platform/framework/edit.h"
#include "tableaccess/typed_edits.h"

namespace {
// Character limits for the typed date, book and page, and money edits, which take fixed limits
// instead of the sizes of transfer fields.
constexpr UINT kDateLimit = 11;
constexpr UINT kBookLimit = 8;
constexpr UINT kAmountLimit = 14;
}  // namespace

TScheduleA::TScheduleA(TWindow* parent, TResId resId, TModule* module)
    : TDialog(parent, resId, module) {
  // The alias is used only for sizeof, so each plain edit's limit follows the size of its text
  // field in the transfer record.
  TScheduleAXfer& x = gScheduleAXfer;
  new TEdit(this, IDC_SCHEDULEA_COMMITNUM, sizeof x.commitNum);
  new TEdit(this, IDC_SCHEDULEA_COMMITTIME, sizeof x.commitTime);
  new TEdit(this, IDC_SCHEDULEA_LOANNUM, sizeof x.loanNum);
  new TEdit(this, IDC_SCHEDULEA_LOANTIME, sizeof x.loanTime);
  new TEdit(this, IDC_SCHEDULEA_OWNERNUM, sizeof x.ownerNum);
  new TEdit(this, IDC_SCHEDULEA_OWNERTIME, sizeof x.ownerTime);
  new TWWDate(this, IDC_SCHEDULEA_COMMITDATE, kDateLimit);
  new TWWDate(this, IDC_SCHEDULEA_OWNERDATE, kDateLimit);
  new TWWDate(this, IDC_SCHEDULEA_DEEDDATE, kDateLimit);
  new TWWDate(this, IDC_SCHEDULEA_LOANDATE, kDateLimit);
  new TWWDate(this, IDC_SCHEDULEA_MTGDATE, kDateLimit);
  new TWWInteger(this, IDC_SCHEDULEA_DEEDBOOK, kBookLimit);
  new TWWInteger(this, IDC_SCHEDULEA_DEEDPAGE, kBookLimit);
  new TWWInteger(this, IDC_SCHEDULEA_MTGBOOK, kBookLimit);
  new TWWInteger(this, IDC_SCHEDULEA_MTGPAGE, kBookLimit);
  new TWWMoney(this, IDC_SCHEDULEA_OWNERAMOUNT, kAmountLimit);
  new TWWMoney(this, IDC_SCHEDULEA_LOANAMOUNT, kAmountLimit);
  // The transfer moves the global record into the controls in the order they were made above, so
  // inserting or reordering a control shifts every later field.
  SetTransferBuffer(&gScheduleAXfer);
}
