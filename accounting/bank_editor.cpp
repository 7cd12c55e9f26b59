/*
** The bank editor: reading the twenty BANK records by key, stepping through them, and
** writing back only the fields the user changed, each record re-read under its lock.
*/
#include "accounting/bank_editor.h"

#include "platform/framework/controls.h"
#include "platform/framework/edit.h"
#include "platform/user/winuser.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"
#include "tableaccess/typed_edits.h"
#include "tableaccess/value_forms.h"

#include "table_field_names.h"

#include <cstdio>
#include <cstring>

namespace {

// Control ids in the dialog's resource; the constructor binds each edit to its id, and the two
// button ids reach CmPrevious and CmNext through the response table.
enum {
  kKeyNumberStatic = 101,
  kAccountNameEdit = 264,
  kBankNameEdit = 432,
  kAccountNumberEdit = 103,
  kLastCloseDateEdit = 106,
  kLastBalanceDateEdit = 104,
  kLastBeginBalanceEdit = 102,
  kLastEndBalanceEdit = 105,
  kPreviousButton = 148,
  kNextButton = 149
};
// String resources for the box CmNext shows at the last key and CmPrevious shows at key 0.
enum { kNoNextRecordString = 1033, kNoPreviousRecordString = 1034 };

// A zeroed entry with both dates blank: the start of every key before its record is read, and what
// a key with no record keeps.
TBankEntry EmptyEntry() {
  TBankEntry entry{};
  entry.LastCloseDate = entry.LastBalanceDate = kBlankDate;
  return entry;
}

// The editor shows balances to the cent, so a change below a cent is no change.
bool SameMoney(double a, double b) { return RoundToCents(a) == RoundToCents(b); }

// Starts from an empty entry so nothing of an earlier key remains; each field is read on its own,
// so one unreadable field falls back to empty text, a blank date or 0 while the others are still
// taken.
void ReadEntry(TPXRecord& record, TBankEntry& entry) {
  entry = EmptyEntry();
  if (!record.GetString(bank_field::kAccountName, entry.AccountName, sizeof entry.AccountName))
    entry.AccountName[0] = '\0';
  if (!record.GetString(bank_field::kBankName, entry.BankName, sizeof entry.BankName))
    entry.BankName[0] = '\0';
  if (!record.GetString(bank_field::kAccountNumber, entry.AccountNumber,
                        sizeof entry.AccountNumber))
    entry.AccountNumber[0] = '\0';
  if (!record.GetLong(bank_field::kLastCloseDate, entry.LastCloseDate))
    entry.LastCloseDate = kBlankDate;
  if (!record.GetLong(bank_field::kLastBalanceDate, entry.LastBalanceDate))
    entry.LastBalanceDate = kBlankDate;
  if (!record.GetDouble(bank_field::kLastBeginBalance, entry.LastBeginBalance))
    entry.LastBeginBalance = 0;
  if (!record.GetDouble(bank_field::kLastEndBalance, entry.LastEndBalance))
    entry.LastEndBalance = 0;
}

/* Sets in the record each field in which `entry` differs from `before` (all of them when
   `before` is null); answers false when a field could not be set. */
bool SetChangedFields(TPXRecord& record, const TBankEntry& entry, const TBankEntry* before) {
  // Each setter runs before `&& ok` is tested, so a failed field does not skip the fields after
  // it; the answer is false if any one failed.
  bool ok = true;
  auto text = [&](int field, const char* now, const char* was) {
    if (!was || std::strcmp(now, was) != 0) ok = record.SetString(field, now) && ok;
  };
  auto date = [&](int field, LONG now, const LONG* was) {
    if (!was || now != *was) ok = record.SetLong(field, now) && ok;
  };
  // Money counts as changed only when the two differ at the cent, as SameMoney compares them.
  auto money = [&](int field, double now, const double* was) {
    if (!was || !SameMoney(now, *was)) ok = record.SetDouble(field, now) && ok;
  };
  text(bank_field::kAccountName, entry.AccountName, before ? before->AccountName : nullptr);
  text(bank_field::kBankName, entry.BankName, before ? before->BankName : nullptr);
  text(bank_field::kAccountNumber, entry.AccountNumber, before ? before->AccountNumber : nullptr);
  date(bank_field::kLastCloseDate, entry.LastCloseDate, before ? &before->LastCloseDate : nullptr);
  date(bank_field::kLastBalanceDate, entry.LastBalanceDate,
       before ? &before->LastBalanceDate : nullptr);
  money(bank_field::kLastBeginBalance, entry.LastBeginBalance,
        before ? &before->LastBeginBalance : nullptr);
  money(bank_field::kLastEndBalance, entry.LastEndBalance,
        before ? &before->LastEndBalance : nullptr);
  return ok;
}

// CmOk uses this to skip keys whose edited entry still matches what was read, with money compared
// at the cent.
bool SameEntry(const TBankEntry& a, const TBankEntry& b) {
  return std::strcmp(a.AccountName, b.AccountName) == 0 &&
         std::strcmp(a.BankName, b.BankName) == 0 &&
         std::strcmp(a.AccountNumber, b.AccountNumber) == 0 && a.LastCloseDate == b.LastCloseDate &&
         a.LastBalanceDate == b.LastBalanceDate &&
         SameMoney(a.LastBeginBalance, b.LastBeginBalance) &&
         SameMoney(a.LastEndBalance, b.LastEndBalance);
}

}  // namespace

DEFINE_RESPONSE_TABLE1(TBankEditor, TDialog)
EV_COMMAND(IDOK, CmOk), EV_COMMAND(kNextButton, CmNext),
    EV_COMMAND(kPreviousButton, CmPrevious), END_RESPONSE_TABLE;

// Text limits come from the sizes of the entry's arrays, so typed text fits the buffers Transfer
// copies into; the records are read here, before the window exists, so SetupWindow has them to
// show.
TBankEditor::TBankEditor(TWindow* parent, TResId resId, TModule* module)
    : TDialog(parent, resId, module) {
  KeyNumber = new TStatic(this, kKeyNumberStatic, 3);
  AccountName = new TEdit(this, kAccountNameEdit, sizeof Banks[0].AccountName);
  BankName = new TEdit(this, kBankNameEdit, sizeof Banks[0].BankName);
  AccountNumber = new TEdit(this, kAccountNumberEdit, sizeof Banks[0].AccountNumber);
  LastCloseDate = new TWWDate(this, kLastCloseDateEdit, 14);
  LastBalanceDate = new TWWDate(this, kLastBalanceDateEdit, 14);
  LastBeginBalance = new TWWMoney(this, kLastBeginBalanceEdit, 16);
  LastEndBalance = new TWWMoney(this, kLastEndBalanceEdit, 16);
  ReadBanks();
}

TBankEditor::~TBankEditor() = default;

// For each key, Stored holds what the table held, Present whether a record exists, and Banks the
// copy the user edits; with no BANK record object every key is empty and absent.
void TBankEditor::ReadBanks() {
  for (int key = 0; key < kBankKeyCount; ++key) {
    Stored[key] = EmptyEntry();
    Present[key] = false;
    if (gBankRecord == nullptr) continue;
    // Cleared so no field left from the previous key's read is in the buffer used for the equality
    // seek on index 0.
    gBankRecord->Clear();
    gBankRecord->SetShort(bank_field::kKeyNumber, static_cast<SHORT>(key));
    if (gBankRecord->Seek(0, ENGINE_KEY_EQ) && gBankRecord->Read(0)) {
      ReadEntry(*gBankRecord, Stored[key]);
      Present[key] = true;
    }
    Banks[key] = Stored[key];
  }
}

void TBankEditor::SetupWindow() {
  TDialog::SetupWindow();
  ShowEntry();
}

void TBankEditor::ShowEntry() {
  char key[8];
  std::snprintf(key, sizeof key, "%d", CurrentKey);
  KeyNumber->SetText(key);
  TransferEntry(tdSetData);
}

void TBankEditor::StoreEntry() { TransferEntry(tdGetData); }

void TBankEditor::TransferEntry(TTransferDirection direction) {
  TBankEntry& entry = Banks[CurrentKey];
  AccountName->Transfer(entry.AccountName, direction);
  BankName->Transfer(entry.BankName, direction);
  AccountNumber->Transfer(entry.AccountNumber, direction);
  LastCloseDate->Transfer(&entry.LastCloseDate, direction);
  LastBalanceDate->Transfer(&entry.LastBalanceDate, direction);
  LastBeginBalance->Transfer(&entry.LastBeginBalance, direction);
  LastEndBalance->Transfer(&entry.LastEndBalance, direction);
}

// Stores the shown key's fields into Banks before moving, so edits survive paging; at the last key
// it only shows the box.
void TBankEditor::CmNext() {
  if (CurrentKey < kBankKeyCount - 1) {
    StoreEntry();
    ++CurrentKey;
    ShowEntry();
    return;
  }
  MessageBox(GetModule()->LoadString(kNoNextRecordString).c_str(), "", MB_OK | MB_ICONINFORMATION);
}

void TBankEditor::CmPrevious() {
  if (CurrentKey < 1) {
    MessageBox(GetModule()->LoadString(kNoPreviousRecordString).c_str(), "",
               MB_OK | MB_ICONINFORMATION);
    return;
  }
  StoreEntry();
  --CurrentKey;
  ShowEntry();
}

// Saves each key that changed and each key that had no record even if unchanged, so OK on a table
// missing keys tries to insert a record for each.
void TBankEditor::CmOk() {
  if (!CanClose()) return;  // a date or amount that does not parse keeps the dialog open
  StoreEntry();
  bool failed[kBankKeyCount] = {};
  bool anyFailed = false;
  for (int key = 0; key < kBankKeyCount; ++key) {
    if (Present[key] && SameEntry(Banks[key], Stored[key])) continue;
    failed[key] = !SaveKey(key);
    anyFailed = anyFailed || failed[key];
  }
  // The dialog stays open naming the failed keys, e.g. keys 3 and 12 give "These bank accounts
  // were not saved: 3, 12".
  if (anyFailed) {
    // The keys written stay written; the rest can be tried again or given up by Cancel.
    std::string text = "These bank accounts were not saved: " + KeyList(failed);
    MessageBox(text.c_str(), "", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CloseWindow(IDOK);
}

// Re-reads the record under its lock and writes only the fields that differ from Stored, so a
// field another station changed after ReadBanks, and the user left alone, keeps that station's
// value.
bool TBankEditor::SaveKey(int key) {
  if (gBankRecord == nullptr) return false;
  TPXRecord& record = *gBankRecord;
  const TBankEntry& entry = Banks[key];
  record.Clear();
  record.SetShort(bank_field::kKeyNumber, static_cast<SHORT>(key));
  bool saved;
  if (record.Seek(0, ENGINE_KEY_EQ)) {
    // A record that cannot be locked is not saved; CmOk lists its key.
    if (!record.Lock()) return false;
    saved = record.Read(0) &&
            SetChangedFields(record, entry, Present[key] ? &Stored[key] : nullptr) &&
            record.Modify();
    record.Unlock();
  } else {
    // Missing (never made, or removed since it was read): insert it with its entry.
    record.Clear();
    // The key is set again after Clear, and every field is written since there is no stored entry
    // to compare with.
    saved = record.SetShort(bank_field::kKeyNumber, static_cast<SHORT>(key)) &&
            SetChangedFields(record, entry, nullptr) && record.Insert();
  }
  // Only a saved key takes the entry as its new Stored value, so a second OK after a partial
  // failure retries just the keys still different or absent.
  if (saved) {
    Stored[key] = entry;
    Present[key] = true;
  }
  return saved;
}

// The key numbers flagged in `failed`, in key order, separated by ", "; empty when none are.
std::string TBankEditor::KeyList(const bool* failed) {
  std::string list;
  for (int key = 0; key < kBankKeyCount; ++key) {
    if (!failed[key]) continue;
    if (!list.empty()) list += ", ";
    list += std::to_string(key);
  }
  return list;
}
