/*
** The lender and settlement agent dialogs: each control made in the order of its transfer
** record, with the record's array size as its text limit.
*/
#include "closingfile/agent_dialogs.h"

#include "closingfile/closing_file_xfer.h"
#include "platform/framework/edit.h"
#include "platform/framework/list_controls.h"

namespace {
/* The lender dialog's edits (its Assigns box is kAssignsComboId). */
enum {
  kLenderName = IDC_LENDER_NAME,
  kLenderSuffix = IDC_LENDER_SUFFIX,
  kLenderSignature1 = IDC_LENDER_SIG1,
  kLenderSignature1Title = IDC_LENDER_SIG1TITLE,
  kLenderSignature2 = IDC_LENDER_SIG2,
  kLenderSignature2Title = IDC_LENDER_SIG2TITLE,
  kLenderStreet = IDC_LENDER_STREET,
  kLenderCity = IDC_LENDER_CITY,
  kLenderState = IDC_LENDER_STATE,
  kLenderZip = IDC_LENDER_ZIP,
  kLenderEstate = IDC_LENDER_ESTATE
};
/* The settlement agent dialog's edits. */
enum {
  kAgentName = IDC_AGENT_NAME,
  kAgentStreet = IDC_AGENT_STREET,
  kAgentCity = IDC_AGENT_CITY,
  kAgentState = IDC_AGENT_STATE,
  kAgentZip = IDC_AGENT_ZIP,
  kAgentTaxId = IDC_AGENT_TAXID,
  kAgentFirm = IDC_AGENT_FIRM
};
}  // namespace

TLender::TLender(TWindow* parent, TResId resId, TModule* module) : TDialog(parent, resId, module) {
  TLenderXfer& x = gLenderXfer;
  // The Assigns box takes any length; the command cuts what it stores.
  new TComboBox(this, kAssignsComboId, 0);
  new TEdit(this, kLenderCity, sizeof x.city);
  new TEdit(this, kLenderEstate, sizeof x.estate);
  new TEdit(this, kLenderName, sizeof x.name);
  new TEdit(this, kLenderSignature1, sizeof x.sig1);
  new TEdit(this, kLenderSignature1Title, sizeof x.sig1Title);
  new TEdit(this, kLenderSignature2, sizeof x.sig2);
  new TEdit(this, kLenderSignature2Title, sizeof x.sig2Title);
  new TEdit(this, kLenderState, sizeof x.state);
  new TEdit(this, kLenderStreet, sizeof x.street);
  new TEdit(this, kLenderSuffix, sizeof x.suffix);
  new TEdit(this, kLenderZip, sizeof x.zip);
  SetTransferBuffer(&gLenderXfer);
}

TSagent::TSagent(TWindow* parent, TResId resId, TModule* module) : TDialog(parent, resId, module) {
  TSagentXfer& x = gSagentXfer;
  new TEdit(this, kAgentName, sizeof x.name);
  new TEdit(this, kAgentFirm, sizeof x.firm);
  new TEdit(this, kAgentStreet, sizeof x.street);
  new TEdit(this, kAgentCity, sizeof x.city);
  new TEdit(this, kAgentState, sizeof x.state);
  new TEdit(this, kAgentZip, sizeof x.zip);
  new TEdit(this, kAgentTaxId, sizeof x.taxId);
  SetTransferBuffer(&gSagentXfer);
}
