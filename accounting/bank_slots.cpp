/*
** Reading the BANK names into their key's slot.
*/
#include "accounting/bank_slots.h"

#include "accounting/bank_lists.h"
#include "tableaccess/px_record.h"

#include "table_field_names.h"

namespace {}  // namespace

// Walks every BANK record in table order; a slot keeps kUndefinedAccountName unless a record with
// a valid key holds a non-empty name (cut to maxChars), a later one of the same key wins, and a
// failed read ends the walk.
TBankSlots ReadBankSlots(TPXRecord& bank, size_t maxChars) {
  TBankSlots names;
  names.fill(kUndefinedAccountName);
  for (bool more = bank.First(); more; more = bank.Next()) {
    if (!bank.Read(0)) break;
    SHORT key = -1;
    if (!bank.GetShort(bank_field::kKeyNumber, key) || !IsBankKey(key)) continue;
    char name[128] = "";
    if (!bank.GetString(bank_field::kAccountName, name, sizeof name)) name[0] = '\0';
    std::string text(name);
    if (text.size() > maxChars) text.resize(maxChars);
    if (!text.empty()) names[key] = text;
  }
  return names;
}
