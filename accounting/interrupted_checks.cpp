/*
** Finding the checks a run left Printing, asking the user about them and recording each
** answer. Each check's record stays locked from the moment it is listed until its answer is
** written, so two stations never settle one check twice, and a check whose record another
** station holds (it is printing that check right now) is never asked about.
*/
#include "accounting/interrupted_checks.h"

#include "accounting/ledger_entry.h"
#include "accounting/ledger_refusals.h"
#include "accounting/ledger_store.h"
#include "accounting/report_drawing.h"
#include "platform/user/winuser.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"
#include "tableaccess/px_table.h"
#include "tableaccess/px_transaction.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The keys of one account's checks in the Printing state.
constexpr char kPrintingChecksQuery[] =
    "ACCOUNT.DB | FileNum   | Type | Seq       | Bank | Status |\r\n"
    "           | CheckPlus | C    | CheckPlus | %d   | %d     |\r\n";
/* The answer's fields: the checked ones, in the query's order. */
enum PrintingChecksAnswer { kAnswerFileNum = 1, kAnswerSeq };

constexpr char kOneCheckFormat[] =
    "Check %ld to %s for %s was being printed when its check run stopped; its page may not "
    "have been made.\n\nWas it printed? Yes records it Printed. No voids number %ld (it stays "
    "in the book as a void check) and puts the payment back to Ready. Cancel asks again "
    "next time.";
constexpr char kAllChecksHeading[] =
    "These checks were being printed when their check run stopped; their pages may not have "
    "been made:";
constexpr char kAllChecksQuestion[] =
    "\n\nWere all of them printed? Yes records every one Printed. No voids every number (each "
    "stays in the book as a void check) and puts the payments back to Ready. Cancel asks "
    "check by check.";

/* One check left Printing, its record locked through a cursor of its own. */
struct TInterruptedCheck {
  std::unique_ptr<TPXRecord> Record;
  TLedgerEntry Entry;
};

/* The file numbers and keys of the account's Printing checks; none when the query fails
   (the table layer has said why). */
std::vector<TLedgerEntry> FindPrintingChecks(LONG bank) {
  std::vector<TLedgerEntry> keys;
  TPXTable* account = gTables[kAccountTable];
  if (account == nullptr) return keys;
  char query[sizeof kPrintingChecksQuery + 16];
  std::snprintf(query, sizeof query, kPrintingChecksQuery, static_cast<int>(bank),
                static_cast<int>(kStatusPrinting));
  std::unique_ptr<TPXTable> answer(account->QueryQBE(query));
  if (!answer) return keys;
  TPXRecord record(answer.get(), false);
  for (bool more = record.First() && record.Read(0); more; more = record.ReadNext(0)) {
    TLedgerEntry key;
    CopyLedgerText(key.Type, sizeof key.Type, kCheckType);
    if (record.GetString(kAnswerFileNum, key.FileNum, sizeof key.FileNum) &&
        record.GetDouble(kAnswerSeq, key.Seq))
      keys.push_back(key);
  }
  return keys;
}

/* Locks and re-reads each check; keeps those still Printing. A record another station
   holds is being printed there now and is left to it. */
std::vector<TInterruptedCheck> LockInterrupted(TPXTable& ledger,
                                               const std::vector<TLedgerEntry>& keys) {
  std::vector<TInterruptedCheck> checks;
  for (const TLedgerEntry& key : keys) {
    TInterruptedCheck check{std::make_unique<TPXRecord>(&ledger, true), {}};
    TPXRecord& record = *check.Record;
    if (!SeekLedgerEntry(record, key) || !record.TryLock()) continue;
    if (!record.Read(0) || !ReadLedgerEntry(record, check.Entry) ||
        check.Entry.Status != kStatusPrinting) {
      record.Unlock();
      continue;
    }
    checks.push_back(std::move(check));
  }
  return checks;
}

std::string AmountText(double amount) {
  char text[kReportAmountSize];
  FormatReportAmount(text, sizeof text, amount);
  return text;
}

std::string CheckLine(const TLedgerEntry& check) {
  return std::to_string(check.Number) + "  " + check.PayeeDepositor + "  " +
         AmountText(check.Amount);
}

int AskAboutAll(HWND owner, const std::vector<TInterruptedCheck>& checks) {
  std::string text = kAllChecksHeading;
  for (const TInterruptedCheck& check : checks) text += "\n" + CheckLine(check.Entry);
  text += kAllChecksQuestion;
  return ShowLedgerMessage(owner, text.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3);
}

int AskAboutOne(HWND owner, const TLedgerEntry& check) {
  char text[512];
  std::snprintf(text, sizeof text, kOneCheckFormat, static_cast<long>(check.Number),
                check.PayeeDepositor, AmountText(check.Amount).c_str(),
                static_cast<long>(check.Number));
  return ShowLedgerMessage(owner, text, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3);
}

/* Yes: the page was made; number and date stay. */
bool RecordPrinted(TPXRecord& record) {
  return record.SetLong(kAcctStatus, kStatusPrinted) && record.Modify();
}

/* No: the number stays in the book on a void check of its own, never to be given again, and
   the payment is Ready to print under a new number. Both or neither are stored. */
bool VoidNumberAndMakeReady(TPXTable& ledger, TInterruptedCheck& check) {
  TPXTransaction change;
  TLedgerEntry voided = check.Entry;
  voided.Seq = 0.0;  // a key of its own
  voided.Status = kStatusVoid;
  voided.Amount = 0.0;
  TPXRecord insert(&ledger, true);
  if (!InsertLedgerEntry(insert, voided)) return false;
  TPXRecord& record = *check.Record;
  if (!record.SetLong(kAcctStatus, kStatusReady) || !record.SetDouble(kAcctNumber, 0.0) ||
      !record.SetLong(kAcctDate, kBlankDate) || !record.Modify())
    return false;
  return change.Commit();
}

/* Records one answer and lets the record go; answers whether the ledger changed. */
bool Settle(TPXTable& ledger, TInterruptedCheck& check, int answer) {
  bool changed = false;
  if (answer == IDYES) changed = RecordPrinted(*check.Record);
  else if (answer == IDNO) changed = VoidNumberAndMakeReady(ledger, check);
  check.Record->Unlock();
  return changed;
}

}  // namespace

bool SettleInterruptedChecks(HWND owner, TPXTable& ledger, LONG bank) {
  if (!IsBankKey(bank)) return false;
  std::vector<TInterruptedCheck> checks = LockInterrupted(ledger, FindPrintingChecks(bank));
  if (checks.empty()) return false;
  const int forAll = checks.size() == 1 ? IDCANCEL : AskAboutAll(owner, checks);
  bool changed = false;
  for (TInterruptedCheck& check : checks) {
    const int answer = forAll == IDCANCEL ? AskAboutOne(owner, check.Entry) : forAll;
    changed = Settle(ledger, check, answer) || changed;
  }
  return changed;
}
