/*
** Statement field values as text, for printing, DDE and templates, and the joined names of
** the buyers and sellers.
*/
#include "statement/field_engine.h"

#include "statement/respa_window.h"
#include "tableaccess/field_list.h"
#include "tableaccess/px_record.h"
#include "tableaccess/value_forms.h"

#include "table_field_names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The size given to GetString for one party name, suffix or vesting text.
constexpr int kPartyFieldSize = 81;
/* The grantee or grantor text of the party record, at one place in both. */
static_assert(buyer_field::kBESTATE == seller_field::kSESTATE);
// Buffer size for a formatted number or date, including text written out in words.
constexpr unsigned kFormattedSize = 128;

// Copies at most size - 1 characters and always terminates the result; a size of 0 writes nothing.
// Copying "Smith" with size 4 gives "Smi".
void CopyCut(const char* text, char* out, unsigned size) {
  if (size == 0) return;
  std::size_t length = std::min<std::size_t>(std::strlen(text), size - 1);
  std::memcpy(out, text, length);
  out[length] = '\0';
}

/* The formatted value of a number or date field; false when it cannot be read. */
bool FormatNumberOrDate(TPXRecord* record, const TFieldNode* field, char mode,
                        const char* blankDate, char* text) {
  int number = field->fieldNumber;
  text[0] = '\0';
  // Modes: '!' gives money in words and ordinal dates, '*' gives long dates, and '>' blanks zero
  // amounts and zero whole numbers. Any other mode, such as '\0', prints zeros as "0.00".
  switch (field->displayKind) {
    case kFieldKindMoney: {
      double value = 0;
      if (!record->GetDouble(number, value)) return false;
      // Amounts in words ignore '>', so a zero is still written out.
      if (mode == '!') {
        AmountInWords(text, value, kFormattedSize);
        return true;
      }
      FormatMoneyText(text, value, kFormattedSize);
      if (mode == '>' && std::strcmp(text, "0.00") == 0) text[0] = '\0';
      return true;
    }
    case kFieldKindWhole: {
      // Read as LONG here, although painting reads whole numbers as SHORT.
      LONG value = 0;
      if (!record->GetLong(number, value)) return false;
      if (!(mode == '>' && value == 0))
        std::snprintf(text, kFormattedSize, "%ld", static_cast<long>(value));
      return true;
    }
    case kFieldKindDecimal:
    case kFieldKindDecimal2: {
      double value = 0;
      if (!record->GetDouble(number, value)) return false;
      FormatNumberText(text, value, 5, kFormattedSize, FALSE);
      if (mode == '>' && std::strcmp(text, "0.00000") == 0) text[0] = '\0';
      return true;
    }
    case kFieldKindDate: {
      LONG date = kBlankDate;
      if (!record->GetLong(number, date)) return false;
      // Long and ordinal formats receive even a blank date. Only the short form swaps in the
      // caller's blankDate text.
      if (mode == '*') FormatLongDate(text, date, kFormattedSize);
      else if (mode == '!') FormatOrdinalDate(text, date, kFormattedSize);
      else if (date == kBlankDate) std::strcpy(text, blankDate);
      else FormatShortDate(text, date, kFormattedSize);
      return true;
    }
    // Kinds not handled here return false, which leaves the caller's buffer untouched.
    default: return false;
  }
}

// Every early return leaves out unchanged, so callers clear it first, as FieldText and the
// printout's probe do.
void FormatWithBlankDate(RespaWindow* view, const TFieldNode* field, char* out, unsigned size,
                         char mode, const char* blankDate) {
  if (!field || field->displayKind == kFieldKindNone || field->tableIndex >= kRespaRecordCount)
    return;
  TPXRecord* record = view->records[field->tableIndex];
  if (!record) return;
  int kind = field->displayKind;
  if (kind == kFieldKindText || kind == kFieldKindChoice || kind == kFieldKindShownText) {
    // Read whole, then cut to the caller's buffer: a short buffer gets the text's start.
    // Most fields fit the buffer on the stack; every painted field comes through here.
    std::size_t need = static_cast<std::size_t>(record->FieldSize(field->fieldNumber)) + 1;
    char local[256];
    std::vector<char> large;
    char* text = local;
    // A field of size 300 needs 301 bytes and so reads into the heap vector; fields up to 255
    // characters use the stack buffer.
    if (need > sizeof local) {
      large.resize(need);
      text = large.data();
    }
    // When the read fails, out keeps whatever the caller put there.
    if (record->GetString(field->fieldNumber, text, static_cast<DWORD>(need)))
      CopyCut(text, out, size);
    return;
  }
  char text[kFormattedSize];
  if (FormatNumberOrDate(record, field, mode, blankDate, text)) CopyCut(text, out, size);
}

// A missing record or a failed read gives an empty string, so a missing party table joins to
// nothing.
std::string PartyField(TPXRecord* record, int field) {
  char text[kPartyFieldSize] = "";
  if (!record || !record->GetString(field, text, sizeof text)) text[0] = '\0';
  return text;
}

/* Names 1 to 4 (fields 2, 12, 22, 32) joined with ", " and " and "; with suffixes, each
   follows its name after ", ". A name after an empty one is not used. */
std::string JoinParty(TPXRecord* record, bool withSuffixes) {
  // Without suffixes those strings stay empty, so no ", suffix" is ever added.
  std::string names[4], suffixes[4];
  for (int i = 0; i < 4; ++i) {
    names[i] = PartyField(record, 2 + 10 * i);
    if (withSuffixes) suffixes[i] = PartyField(record, 3 + 10 * i);
  }
  std::string joined;
  // Stops at the first empty name, so a name after a gap is dropped.
  for (int i = 0; i < 4 && !names[i].empty(); ++i) {
    // Puts " and " before the last name used. "A, B, C" with the fourth empty becomes "A, B and
    // C", and two names give "A and B". The i == 3 test also keeps names[4] from being read.
    if (i > 0) joined += (i == 3 || names[i + 1].empty()) ? " and " : ", ";
    joined += names[i];
    // A suffix directly follows its own name: "A, Jr. and B".
    if (!suffixes[i].empty()) joined += ", " + suffixes[i];
  }
  return joined;
}

std::string VestedParty(TPXRecord* record) {
  std::string joined = JoinParty(record, true);
  // The static_assert above lets the buyer field number read the vesting text from a seller record
  // too.
  std::string vesting = PartyField(record, buyer_field::kBESTATE);
  if (!vesting.empty()) joined += ", " + vesting;
  return joined;
}

}  // namespace

// Blank dates show as a "  /  /  " placeholder instead of empty.
void FormatFieldText(RespaWindow* view, const TFieldNode* field, char* out, unsigned size,
                     char mode) {
  FormatWithBlankDate(view, field, out, size, mode, "  /  /  ");
}

void FormatFieldTextById(RespaWindow* view, int id, char* out, unsigned size, char mode,
                         const char* blankDate) {
  // Ids below 1, including the negative print codes, are never looked up, and out stays as it was.
  if (id < 1) return;
  FormatWithBlankDate(view, FindFieldByNumber(&gRespaFieldList, id), out, size, mode, blankDate);
}

void JoinBuyerNames(RespaWindow* view, char* out, unsigned size) {
  // Joins with suffixes; the Get variants below join without them. Each of these wrappers writes
  // out even when the record is missing, leaving it empty.
  CopyCut(JoinParty(view->records[kBuyerTable], true).c_str(), out, size);
}

void JoinSellerNames(RespaWindow* view, char* out, unsigned size) {
  CopyCut(JoinParty(view->records[kSellerTable], true).c_str(), out, size);
}

void GetGranteeText(RespaWindow* view, char* out, unsigned size) {
  // The grantee and grantor texts add the vesting text after the names.
  CopyCut(VestedParty(view->records[kBuyerTable]).c_str(), out, size);
}

void GetGrantorText(RespaWindow* view, char* out, unsigned size) {
  CopyCut(VestedParty(view->records[kSellerTable]).c_str(), out, size);
}

void GetBuyerNames(RespaWindow* view, char* out, unsigned size) {
  CopyCut(JoinParty(view->records[kBuyerTable], false).c_str(), out, size);
}

void GetSellerNames(RespaWindow* view, char* out, unsigned size) {
  CopyCut(JoinParty(view->records[kSellerTable], false).c_str(), out, size);
}
