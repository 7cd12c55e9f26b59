/*
** The item dialog TTINewMod, the policy letters and the grid row of a title item.
*/
#include "closingfile/title_item.h"

#include "platform/framework/controls.h"
#include "platform/framework/edit.h"

#include <cstring>

void PolicyToRadios(const char* letter, TTINewModXfer& xfer) {
  xfer.Both = xfer.Owner = xfer.Loan = 0;
  // Only a one-letter string sets a button. Null, empty or longer input leaves all three cleared,
  // so "BO" sets none.
  if (letter == nullptr || letter[0] == '\0' || letter[1] != '\0') return;
  if (letter[0] == 'B') xfer.Both = 1;
  if (letter[0] == 'O') xfer.Owner = 1;
  if (letter[0] == 'L') xfer.Loan = 1;
}

// Owner is checked before Loan, and a record with no button set reads as B.
char PolicyFromRadios(const TTINewModXfer& xfer) {
  if (xfer.Owner) return 'O';
  if (xfer.Loan) return 'L';
  return 'B';
}

void BuildTitleRow(TTitleItemRow& row, const char* packedText, double seq, const char* policy) {
  // Zeroing first leaves the fill bytes and Policy[1] as terminators. strncpy copies at most 80
  // characters, so Text[80] stays zero even for a longer packed text.
  std::memset(&row, 0, sizeof row);
  std::strncpy(row.Text, packedText ? packedText : "", kTitleRowTextSize - 1);
  row.Seq = seq;
  row.Policy[0] = policy ? policy[0] : '\0';
}

TTINewMod::TTINewMod(TWindow* parent, TResId resId, TModule* module)
    : TDialog(parent, resId, module) {
  // The radio buttons move 32 bits each, as the transfer record holds them.
  Both = new TRadioButton(this, IDC_TITLEITEM_BOTH, tw32Bit);
  Owner = new TRadioButton(this, IDC_TITLEITEM_OWNER, tw32Bit);
  Loan = new TRadioButton(this, IDC_TITLEITEM_LOAN, tw32Bit);
  Text = new TEdit(this, IDC_TITLEITEM_TEXT, kTitleTextLimit);
}

void TTINewMod::SetupWindow() {
  TDialog::SetupWindow();
  // In delete mode the dialog only shows the item, so every control is disabled after the base
  // setup has run.
  if (!DeleteMode) return;
  Both->EnableWindow(false);
  Owner->EnableWindow(false);
  Loan->EnableWindow(false);
  Text->EnableWindow(false);
}
