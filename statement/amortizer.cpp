/*
** The amortizer dialog: the payment follows the principal, rate and term as they are
** typed; "&Print" asks for the parties and prints the schedule on the report printer.
*/
#include "statement/amortizer.h"

#include "platform/user/message_box.h"
#include "platform/user/winuser.h"
#include "statement/amortization_report.h"
#include "statement/recalc_rules.h"
#include "tableaccess/printer_settings.h"
#include "tableaccess/system_boxes.h"
#include "tableaccess/typed_edits.h"
#include "tableaccess/value_forms.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

/* A box's text without its thousands commas. */
std::string PlainText(const TEdit& box) {
  std::string text = box.GetText();
  // The buffer is zero-filled and one byte longer than the text; removing commas never makes the
  // text longer, so it always fits.
  std::string plain(text.size() + 1, '\0');
  StripCommas(text.c_str(), plain.data(), plain.size());
  // Cuts the string back to the stripped text's own length.
  plain.resize(std::strlen(plain.c_str()));
  return plain;
}

/* What the box's number reads as; a text that is none counts as 0, as no loan. */
double NumberOf(const TEdit& box) {
  double number = 0;
  ReadNumberText(PlainText(box).c_str(), number);
  return number;
}
// strtol reads only the leading digits: "360x" gives 360 and an empty box gives 0.
long WholeOf(const TEdit& box) { return std::strtol(PlainText(box).c_str(), nullptr, 10); }

}  // namespace

/* ---- The questions before printing ---- */

TAmortReportInfo::TAmortReportInfo(TWindow* parent, TResId resId, TModule* module)
    : TDialog(parent, resId, module) {
  // The dialog owns these boxes; borrower and lender take up to 255 characters each.
  new TEdit(this, IDC_AMORT_BORROWER, 255);
  new TEdit(this, IDC_AMORT_LENDER, 255);
  origination_ = new TWWDate(this, IDC_AMORT_ORIGINATION, 11);
}

void TAmortReportInfo::CmOk() {
  // Closing with OK is refused while the origination date is blank; the focus goes back to the
  // date box.
  LONG date = kBlankDate;
  origination_->Transfer(&date, tdGetData);
  if (date == kBlankDate) {
    MessageBox(GetHandle(), ResourceString(kOriginationDateMissingText).text,
               ResourceString(kZarneMessageCaption).text, MB_ICONEXCLAMATION | MB_OK);
    origination_->SetFocus();
    return;
  }
  TDialog::CmOk();
}

/* ---- The amortizer ---- */

TAmortizer::TAmortizer(TWindow* parent, TResId resId, TModule* module)
    : TDialog(parent, resId, module) {
  principal_ = new TWWMoney(this, IDC_AMORT_PRINCIPAL, 14);
  rate_ = new TWWFloat(this, IDC_AMORT_RATE, 8);
  term_ = new TWWInteger(this, IDC_AMORT_TERM, 4);
  maturity_ = new TWWInteger(this, IDC_AMORT_MATURITY, 4);
  payment_ = new TWWMoney(this, IDC_AMORT_PAYMENT, 14);
}

void TAmortizer::SetupWindow() {
  // Print stays disabled until the payment box holds text.
  TDialog::SetupWindow();
  ::EnableWindow(GetDlgItem(IDC_AMORT_PRINT), FALSE);
}

void TAmortizer::EvLoanChange() {
  double principal = NumberOf(*principal_);
  double rate = NumberOf(*rate_);
  long term = WholeOf(*term_);
  // A box tidying its text (commas added or taken off as the focus moves) changes no value
  // and must not overwrite a payment the user typed.
  if (hasLoan_ && principal == loanPrincipal_ && rate == loanRate_ && term == loanTerm_) return;
  hasLoan_ = true;
  loanPrincipal_ = principal;
  loanRate_ = rate;
  loanTerm_ = term;
  // A zero or negative principal or rate, or a term below 1, blanks the payment; that empty box
  // then disables Print.
  if (principal <= 0 || rate <= 0 || term < 1) {
    payment_->SetText("");
    return;
  }
  char text[64];
  FormatMoneyText(text, LoanPayment(principal, rate, 12, static_cast<int>(term)), sizeof text,
                  FALSE);
  payment_->SetText(text);
}

void TAmortizer::EvPaymentChange() {
  ::EnableWindow(GetDlgItem(IDC_AMORT_PRINT), !payment_->GetText().empty());
}

void TAmortizer::CmPrint() {
  TAmortReportInfoXfer info{};
  info.originationDate = kBlankDate;
  TAmortReportInfo ask(this);
  ask.SetTransferBuffer(&info);
  // If the questions are cancelled, nothing is printed and the amortizer stays open.
  if (ask.Execute() != IDOK) return;

  AmortizationLoan loan;
  // strnlen stops at the buffer's end if the text has no terminator; both names are then cut to 80
  // characters.
  loan.borrower.assign(info.borrower, strnlen(info.borrower, sizeof info.borrower));
  loan.lender.assign(info.lender, strnlen(info.lender, sizeof info.lender));
  if (loan.borrower.size() > 80) loan.borrower.resize(80);
  if (loan.lender.size() > 80) loan.lender.resize(80);
  loan.principal = NumberOf(*principal_);
  loan.yearlyRatePercent = NumberOf(*rate_);
  long maturity = WholeOf(*maturity_);
  // A maturity box that is empty or reads as 0 falls back to the term: an empty maturity with term
  // 360 gives 360.
  loan.maturity = static_cast<int32_t>(maturity != 0 ? maturity : WholeOf(*term_));
  DecimalStatus status;
  // The payment is parsed to 2 decimal places; text that cannot be parsed leaves a default
  // decimal.
  if (!ScriptDecimal::ParseText(PlainText(*payment_).c_str(), 2, &loan.payment, &status))
    loan.payment = ScriptDecimal{};
  DecodeDate(info.originationDate, loan.originMonth, loan.originDay, loan.originYear);

  TPrinter printer;
  // The printer takes the report printer's settings before the report is printed.
  printer.GetSetup() = gReportPrintData;
  TAmortReport report("Amortization Schedule", loan);
  printer.Print(this, report, false);
  // The amortizer closes with IDOK once Print returns; the print result is not checked.
  CloseWindow(IDOK);
}

DEFINE_RESPONSE_TABLE1(TAmortizer, TDialog)
EV_EN_CHANGE(IDC_AMORT_PRINCIPAL, EvLoanChange), EV_EN_CHANGE(IDC_AMORT_RATE, EvLoanChange),
    EV_EN_CHANGE(IDC_AMORT_TERM, EvLoanChange), EV_EN_CHANGE(IDC_AMORT_PAYMENT, EvPaymentChange),
    EV_COMMAND(IDC_AMORT_PRINT, CmPrint), END_RESPONSE_TABLE;

void RunAmortizer(TWindow* parent) {
  TAmortizer amortizer(parent);
  amortizer.Execute();
}
