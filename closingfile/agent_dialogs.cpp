/*
** The lender and settlement agent dialogs: each control made in the order of its transfer
** record, with the record's array size as its text limit.
*/
#include "closingfile/agent_dialogs.h"

#include "closingfile/closing_file_xfer.h"
#include "platform/framework/edit.h"
#include "platform/framework/list_controls.h"

TLender::TLender(TWindow* parent, TResId resId, TModule* module) : TDialog(parent, resId, module) {
  TLenderXfer& x = gLenderXfer;
  // The Assigns box takes any length; the command cuts what it stores.
  new TComboBox(this, IDC_LENDER_ASSIGNS, 0);
  new TEdit(this, IDC_LENDER_CITY, sizeof x.city);
  new TEdit(this, IDC_LENDER_ESTATE, sizeof x.estate);
  new TEdit(this, IDC_LENDER_NAME, sizeof x.name);
  new TEdit(this, IDC_LENDER_SIG1, sizeof x.sig1);
  new TEdit(this, IDC_LENDER_SIG1TITLE, sizeof x.sig1Title);
  new TEdit(this, IDC_LENDER_SIG2, sizeof x.sig2);
  new TEdit(this, IDC_LENDER_SIG2TITLE, sizeof x.sig2Title);
  new TEdit(this, IDC_LENDER_STATE, sizeof x.state);
  new TEdit(this, IDC_LENDER_STREET, sizeof x.street);
  new TEdit(this, IDC_LENDER_SUFFIX, sizeof x.suffix);
  new TEdit(this, IDC_LENDER_ZIP, sizeof x.zip);
  SetTransferBuffer(&gLenderXfer);
}

TSagent::TSagent(TWindow* parent, TResId resId, TModule* module) : TDialog(parent, resId, module) {
  TSagentXfer& x = gSagentXfer;
  new TEdit(this, IDC_AGENT_NAME, sizeof x.name);
  new TEdit(this, IDC_AGENT_FIRM, sizeof x.firm);
  new TEdit(this, IDC_AGENT_STREET, sizeof x.street);
  new TEdit(this, IDC_AGENT_CITY, sizeof x.city);
  new TEdit(this, IDC_AGENT_STATE, sizeof x.state);
  new TEdit(this, IDC_AGENT_ZIP, sizeof x.zip);
  new TEdit(this, IDC_AGENT_TAXID, sizeof x.taxId);
  SetTransferBuffer(&gSagentXfer);
}
