/*
** The data moves of the transfer dialogs: one pairing table per transfer record, naming for
** each member its table and field, and one fill and one store over any such table. Numbers
** sit unaligned in the packed records, so they pass through locals.
*/
#include "closingfile/closing_file_moves.h"

#include "catalogue/shared_tables.h"
#include "closingfile/closing_file_view.h"
#include "tableaccess/px_record.h"
#include "tableaccess/value_forms.h"

#include "table_field_names.h"

#include <cstddef>
#include <cstring>

// Moves closing-file data between the view's table records and the packed transfer records the
// dialogs edit. Each transfer record has a table of parts giving offset, size, kind, table and
// field. A fill clears and reads every part, marks each failed read as a bit, and snapshots the
// record's bytes. The matching store writes every part back except a failed one the user left
// unchanged. The lender's assigns list and the tracking closing date are handled outside the
// tables, and a store must get the TXferFill from the fill of the same record, since its bits are
// part indexes.
const char* const kAssignsPhrases[2] = {"and/or assigns", "its successors and/or assigns"};

namespace {

// Text and Memo are char arrays, and a Memo also refuses a stored value that fills its array; Date
// and Whole are LONGs blanked to kBlankDate and 0; Money is a double blanked to 0.
enum class PartKind { Text, Memo, Date, Whole, Money };

/* One member of a transfer record and the field it carries. */
struct XferPart {
  size_t offset;
  // For number parts this is the value's width, which PartChanged compares byte for byte.
  size_t size;  // the text array's size
  PartKind kind;
  int table;
  int field;
};

// Both macros take offset and size from the member itself, so an entry follows the struct if
// members move; LONG_PART fixes the size at sizeof(LONG), so it suits LONG members only.
#define TEXT_PART(type, member, table, field) \
  XferPart { offsetof(type, member), sizeof(type::member), PartKind::Text, table, field }
#define LONG_PART(type, member, kind, table, field) \
  XferPart { offsetof(type, member), sizeof(LONG), kind, table, field }

// A part's place in its table sets the bit its failed read takes in TXferFill::failed (part i sets
// 1u << i), so i must stay below the width of unsigned; reordering a table is harmless while fill
// and store use the same one.
const XferPart kLenderParts[] = {
    TEXT_PART(TLenderXfer, city, kLenderTable, lender_field::kLCITY),
    TEXT_PART(TLenderXfer, estate, kLenderTable, lender_field::kLESTATE),
    TEXT_PART(TLenderXfer, name, kLenderTable, lender_field::kLNAME),
    TEXT_PART(TLenderXfer, sig1, kLenderTable, lender_field::kLSIG1),
    TEXT_PART(TLenderXfer, sig1Title, kLenderTable, lender_field::kLSIG1TITLE),
    TEXT_PART(TLenderXfer, sig2, kLenderTable, lender_field::kLSIG2),
    TEXT_PART(TLenderXfer, sig2Title, kLenderTable, lender_field::kLSIG2TITLE),
    TEXT_PART(TLenderXfer, state, kLenderTable, lender_field::kLSTATE),
    TEXT_PART(TLenderXfer, street, kLenderTable, lender_field::kLSTREET),
    TEXT_PART(TLenderXfer, suffix, kLenderTable, lender_field::kLSUFFIX),
    TEXT_PART(TLenderXfer, zip, kLenderTable, lender_field::kLZIP),
};

const XferPart kSagentParts[] = {
    TEXT_PART(TSagentXfer, name, kSagentTable, sagent_field::kSANAME),
    TEXT_PART(TSagentXfer, firm, kSagentTable, sagent_field::kSACOMPANY),
    TEXT_PART(TSagentXfer, street, kSagentTable, sagent_field::kSASTREET),
    TEXT_PART(TSagentXfer, city, kSagentTable, sagent_field::kSACITY),
    TEXT_PART(TSagentXfer, state, kSagentTable, sagent_field::kSASTATE),
    TEXT_PART(TSagentXfer, zip, kSagentTable, sagent_field::kSAZIP),
    TEXT_PART(TSagentXfer, taxId, kSagentTable, sagent_field::kSATAXID),
};

// The legal description is the only Memo part, so a stored legal text too long for its array is
// dropped rather than cut.
const XferPart kPropertyParts[] = {
    TEXT_PART(TPropertyXfer, city, kPropertyTable, property_field::kPCITY),
    TEXT_PART(TPropertyXfer, county, kPropertyTable, property_field::kPCOUNTY),
    XferPart{offsetof(TPropertyXfer, legal), sizeof(TPropertyXfer::legal), PartKind::Memo,
             kPropertyTable, 6},
    TEXT_PART(TPropertyXfer, state, kPropertyTable, property_field::kPSTATE),
    TEXT_PART(TPropertyXfer, street, kPropertyTable, property_field::kPSTREET),
    LONG_PART(TPropertyXfer, taxYear, PartKind::Whole, kPropertyTable, property_field::kPTAXYEAR),
    TEXT_PART(TPropertyXfer, zip, kPropertyTable, property_field::kPZIP),
    TEXT_PART(TPropertyXfer, propertyId, kPropertyTable, property_field::kPID),
};

// The two amounts are read from kExpense3Table; every other part here reads the kTitleATable
// record.
const XferPart kScheduleAParts[] = {
    TEXT_PART(TScheduleAXfer, commitNum, kTitleATable, titlea_field::kTICommitNum),
    TEXT_PART(TScheduleAXfer, commitTime, kTitleATable, titlea_field::kTICommitTime),
    TEXT_PART(TScheduleAXfer, loanNum, kTitleATable, titlea_field::kTILoanNum),
    TEXT_PART(TScheduleAXfer, loanTime, kTitleATable, titlea_field::kTILoanTime),
    TEXT_PART(TScheduleAXfer, ownerNum, kTitleATable, titlea_field::kTIOwnerNum),
    TEXT_PART(TScheduleAXfer, ownerTime, kTitleATable, titlea_field::kTIOwnerTime),
    LONG_PART(TScheduleAXfer, commitDate, PartKind::Date, kTitleATable,
              titlea_field::kTICommitDate),
    LONG_PART(TScheduleAXfer, ownerDate, PartKind::Date, kTitleATable, titlea_field::kTIOwnerDate),
    LONG_PART(TScheduleAXfer, ownerRecDate, PartKind::Date, kTitleATable,
              titlea_field::kTIOwnerRecDate),
    LONG_PART(TScheduleAXfer, loanDate, PartKind::Date, kTitleATable, titlea_field::kTILoanDate),
    LONG_PART(TScheduleAXfer, loanRecDate, PartKind::Date, kTitleATable,
              titlea_field::kTILoanRecDate),
    LONG_PART(TScheduleAXfer, ownerBook, PartKind::Whole, kTitleATable,
              titlea_field::kTIOwnerORBook),
    LONG_PART(TScheduleAXfer, ownerPage, PartKind::Whole, kTitleATable,
              titlea_field::kTIOwnerORPage),
    LONG_PART(TScheduleAXfer, loanBook, PartKind::Whole, kTitleATable, titlea_field::kTILoanORBook),
    LONG_PART(TScheduleAXfer, loanPage, PartKind::Whole, kTitleATable, titlea_field::kTILoanORPage),
    XferPart{offsetof(TScheduleAXfer, ownerAmount), sizeof(double), PartKind::Money, kExpense3Table,
             30},
    XferPart{offsetof(TScheduleAXfer, loanAmount), sizeof(double), PartKind::Money, kExpense3Table,
             28},
};

// Every tracking part lives in the kSagentTable record; the closing date shown with them is filled
// apart by FillTrackingXfer and is never stored.
const XferPart kTrackingParts[] = {
    LONG_PART(TTrackingXfer, fileOpenDate, PartKind::Date, kSagentTable, sagent_field::kTRACKDATE1),
    LONG_PART(TTrackingXfer, date2, PartKind::Date, kSagentTable, sagent_field::kTRACKDATE2),
    LONG_PART(TTrackingXfer, date3, PartKind::Date, kSagentTable, sagent_field::kTRACKDATE3),
    LONG_PART(TTrackingXfer, date4, PartKind::Date, kSagentTable, sagent_field::kTRACKDATE4),
    LONG_PART(TTrackingXfer, date6, PartKind::Date, kSagentTable, sagent_field::kTRACKDATE6),
    LONG_PART(TTrackingXfer, date7, PartKind::Date, kSagentTable, sagent_field::kTRACKDATE7),
    TEXT_PART(TTrackingXfer, reference, kSagentTable, sagent_field::kTRACKREF1),
};

#undef TEXT_PART
#undef LONG_PART

// Numbers go in through memcpy because the packed record may leave them unaligned.
void ClearPart(unsigned char* base, const XferPart& part) {
  unsigned char* at = base + part.offset;
  LONG blank = kBlankDate, zero = 0;
  double none = 0;
  switch (part.kind) {
    case PartKind::Text:
    case PartKind::Memo: std::memset(at, 0, part.size); break;
    case PartKind::Date: std::memcpy(at, &blank, sizeof blank); break;
    case PartKind::Whole: std::memcpy(at, &zero, sizeof zero); break;
    case PartKind::Money: std::memcpy(at, &none, sizeof none); break;
  }
}

// Returns false when the part's table has no record or the getter fails; FillParts has already
// cleared the part, so a failed number read leaves it blank.
bool ReadPart(TClosingFileView* view, unsigned char* base, const XferPart& part) {
  TPXRecord* record = view->FileRecord(part.table);
  if (!record) return false;
  unsigned char* at = base + part.offset;
  if (part.kind == PartKind::Text || part.kind == PartKind::Memo) {
    char* text = reinterpret_cast<char*>(at);
    // A memo that only just fits comes back cut by its last character: not read either.
    if (record->GetString(part.field, text, static_cast<DWORD>(part.size)) &&
        (part.kind != PartKind::Memo || record->FieldSize(part.field) < part.size)) {
      // Forcing the last byte keeps the array terminated whatever the getter wrote, e.g. a 30-byte
      // array always ends at index 29.
      text[part.size - 1] = '\0';
      return true;
    }
    ClearPart(base, part);  // the getter may leave the buffer as it found it
    return false;
  }
  // Money and other numbers are read into a local and copied in, never through a pointer to the
  // packed member.
  if (part.kind == PartKind::Money) {
    double value = 0;
    if (!record->GetDouble(part.field, value)) return false;
    std::memcpy(at, &value, sizeof value);
    return true;
  }
  LONG value = 0;
  if (!record->GetLong(part.field, value)) return false;
  std::memcpy(at, &value, sizeof value);
  return true;
}

// A part whose table has no record is skipped without notice. Text is copied to a terminated local
// first, so an array with no terminator sends at most size - 1 characters; any text part's size
// must not exceed the 16384-byte local.
void WritePart(TClosingFileView* view, const unsigned char* base, const XferPart& part) {
  TPXRecord* record = view->FileRecord(part.table);
  if (!record) return;
  const unsigned char* at = base + part.offset;
  if (part.kind == PartKind::Text || part.kind == PartKind::Memo) {
    char text[16384];
    size_t length = strnlen(reinterpret_cast<const char*>(at), part.size - 1);
    std::memcpy(text, at, length);
    text[length] = '\0';
    record->SetString(part.field, text);
  } else if (part.kind == PartKind::Money) {
    double value;
    std::memcpy(&value, at, sizeof value);
    record->SetDouble(part.field, value);
  } else {
    LONG value;
    std::memcpy(&value, at, sizeof value);
    record->SetLong(part.field, value);
  }
}

// Texts compare only up to their terminator, so bytes after it count as no change; numbers compare
// raw bytes, which is why their size must be the value's width.
bool PartChanged(const unsigned char* now, const unsigned char* before, const XferPart& part) {
  if (part.kind == PartKind::Text || part.kind == PartKind::Memo)
    return std::strncmp(reinterpret_cast<const char*>(now + part.offset),
                        reinterpret_cast<const char*>(before + part.offset), part.size) != 0;
  return std::memcmp(now + part.offset, before + part.offset, part.size) != 0;
}

// Clears and reads every part in table order, then copies the whole record, size bytes, as the
// snapshot StoreParts compares against.
template <size_t N>
TXferFill FillParts(TClosingFileView* view, void* record, size_t size, const XferPart (&parts)[N]) {
  auto* base = static_cast<unsigned char*>(record);
  TXferFill fill;
  for (size_t i = 0; i < N; ++i) {
    ClearPart(base, parts[i]);
    if (!ReadPart(view, base, parts[i])) fill.failed |= 1u << i;
  }
  fill.filled.assign(base, base + size);
  return fill;
}

// A part whose read failed is written only if the user changed it from the filled value, so an
// unreadable field is not overwritten by the blank put in its place; with no snapshot, failed
// parts are never written. E.g. a failed Date holds kBlankDate: left as is it is skipped, set to a
// date it is written.
template <size_t N>
void StoreParts(TClosingFileView* view, const void* record, const TXferFill& fill,
                const XferPart (&parts)[N]) {
  auto* base = static_cast<const unsigned char*>(record);
  for (size_t i = 0; i < N; ++i) {
    if (fill.Failed(static_cast<int>(i)) &&
        (fill.filled.empty() || !PartChanged(base, fill.filled.data(), parts[i])))
      continue;
    WritePart(view, base, parts[i]);
  }
}

/* The list offers each standard phrase once and the stored text last, selected. */
void FillAssigns(TComboBoxData& assigns, const char* stored) {
  assigns.Clear();
  assigns.Select(-1);
  // E.g. stored "and/or assigns" gives "its successors and/or assigns", then "and/or assigns"
  // selected; a stored text matching neither phrase gives both phrases and then that text.
  for (const char* phrase : kAssignsPhrases)
    if (std::strcmp(stored, phrase) != 0) assigns.AddString(phrase);
  assigns.AddString(stored, true);
}

}  // namespace

// Reads the table parts as FillParts does, then the assigns text, kept in fill.assigns for the
// store; it must run before the lender dialog opens, since it fills the assigns list.
TXferFill FillLenderXfer(TClosingFileView* view) {
  // The list part is no plain bytes: the snapshot covers the texts after it.
  constexpr size_t kTexts = offsetof(TLenderXfer, city);
  TXferFill fill;
  auto* base = reinterpret_cast<unsigned char*>(&gLenderXfer);
  for (size_t i = 0; i < std::size(kLenderParts); ++i) {
    ClearPart(base, kLenderParts[i]);
    if (!ReadPart(view, base, kLenderParts[i])) fill.failed |= 1u << i;
  }
  fill.filled.assign(base, base + sizeof(TLenderXfer));
  // Zeroing the leading bytes keeps the list's state out of the snapshot; no table part lies
  // there, so PartChanged never reads them.
  std::memset(fill.filled.data(), 0, kTexts);
  // The buffer holds kAssignsStoredLength characters and a terminator; a missing record or failed
  // read leaves it empty, and the terminator is forced either way.
  char stored[kAssignsStoredLength + 1] = "";
  TPXRecord* record = view->FileRecord(kLenderTable);
  fill.assignsFailed =
      !record || !record->GetString(lender_field::kLASSIGNS, stored, sizeof stored);
  if (fill.assignsFailed) stored[0] = '\0';
  stored[kAssignsStoredLength] = '\0';
  fill.assigns = stored;
  FillAssigns(gLenderXfer.assigns, stored);
  return fill;
}

void StoreLenderXfer(TClosingFileView* view, const TXferFill& fill) {
  StoreParts(view, &gLenderXfer, fill, kLenderParts);
  // The selection is cut to the stored length, as the filled text was, so the two compare alike.
  std::string chosen = gLenderXfer.assigns.GetSelection();
  if (chosen.size() > static_cast<size_t>(kAssignsStoredLength))
    chosen.resize(kAssignsStoredLength);
  // After a failed assigns read, a selection still equal to the empty text the fill put in is not
  // written over the stored value.
  if (fill.assignsFailed && chosen == fill.assigns) return;
  if (TPXRecord* record = view->FileRecord(kLenderTable))
    record->SetString(lender_field::kLASSIGNS, chosen.c_str());
}

TXferFill FillSagentXfer(TClosingFileView* view) {
  return FillParts(view, &gSagentXfer, sizeof gSagentXfer, kSagentParts);
}

void StoreSagentXfer(TClosingFileView* view, const TXferFill& fill) {
  StoreParts(view, &gSagentXfer, fill, kSagentParts);
}

// The property and tracking fills work on a block the caller owns, and the caller passes that same
// block and fill to the matching store.
TXferFill FillPropertyXfer(TClosingFileView* view, TPropertyXfer* block) {
  return FillParts(view, block, sizeof *block, kPropertyParts);
}

void StorePropertyXfer(TClosingFileView* view, const TPropertyXfer* block, const TXferFill& fill) {
  StoreParts(view, block, fill, kPropertyParts);
}

TXferFill FillScheduleAXfer(TClosingFileView* view) {
  return FillParts(view, &gScheduleAXfer, sizeof gScheduleAXfer, kScheduleAParts);
}

void StoreScheduleAXfer(TClosingFileView* view, const TXferFill& fill) {
  StoreParts(view, &gScheduleAXfer, fill, kScheduleAParts);
}

TXferFill FillTrackingXfer(TClosingFileView* view, TTrackingXfer* block) {
  // The closing text is cleared, then formatted only when the summary record yields a date; it is
  // set before FillParts so the snapshot includes it, and no part writes it back.
  std::memset(block->closing, 0, sizeof block->closing);
  LONG closing = kBlankDate;
  TPXRecord* summary = view->FileRecord(kSummary1Table);
  if (summary && summary->GetLong(summary1_field::kCDATE, closing))
    FormatShortDate(block->closing, closing, sizeof block->closing);
  return FillParts(view, block, sizeof *block, kTrackingParts);
}

void StoreTrackingXfer(TClosingFileView* view, const TTrackingXfer* block, const TXferFill& fill) {
  StoreParts(view, block, fill, kTrackingParts);
}
