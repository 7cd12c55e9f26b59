/*
** Derives the two field lists: statement fields from the form description's field cells in
** screen order, with names and kinds from the table catalogue; the other fields from what
** the catalogue holds beyond them.
*/
#include "hudform/field_layout.h"

#include "catalogue/table_catalog.h"
#include "hudform/choice_fields.h"
#include "hudform/form_description.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

namespace hudform {

namespace {

// Resolves a 1-based field number to its entry in the table's catalogue description, so field 1 is
// fields[0]. Returns nullptr when the table index is outside 0 to kFileTableCount - 1, when the
// table has no description, or when the number is outside 1 to fieldCount.
const EngineFieldDesc* CatalogueField(int tableIndex, int fieldNumber) {
  if (tableIndex < 0 || tableIndex >= kFileTableCount) return nullptr;
  const EngineTableCreateDesc* desc = kTableCatalog[tableIndex].desc;
  if (!desc || fieldNumber < 1 || fieldNumber > desc->fieldCount) return nullptr;
  return &desc->fields[fieldNumber - 1];
}

/* Rates and per-day amounts keep their decimals; other plain numbers are counts. */
bool IsDecimalNumber(const char* name) {
  // Only the first two characters count, so any name beginning "PC" or "PD" is decimal. The name
  // must point to a string.
  return std::strncmp(name, "PC", 2) == 0 || std::strncmp(name, "PD", 2) == 0;
}

// Insets the cell by one unit on every side so the edit rectangle sits inside the drawn lines. For
// example, a band spanning top 10 to bottom 30 gives a field rectangle from 11 to 29.
FieldRect ScreenRect(const Cell& cell, const Span& span) {
  return FieldRect{
      static_cast<std::int16_t>(ScreenX(cell.x0) + 1), static_cast<std::int16_t>(span.top + 1),
      static_cast<std::int16_t>(ScreenX(cell.x1) - 1), static_cast<std::int16_t>(span.bottom - 1)};
}

// Walks the bands in form order and skips any band without a screen span. Within a band it keeps
// only field cells that appear on screen and orders them left to right. spans is indexed by band
// position, so it needs an entry for every band.
std::vector<StatementField> BuildStatementFields() {
  std::vector<StatementField> fields;
  const FormDescription& form = Form();
  const std::vector<Span>& spans = BandSpans(Geometry::Screen);
  for (size_t i = 0; i < form.bands.size(); ++i) {
    if (!spans[i].present) continue;
    std::vector<const Cell*> cells;
    for (const Cell& cell : form.bands[i].cells) {
      if (cell.kind == CellKind::Field && CellInGeometry(cell, Geometry::Screen))
        cells.push_back(&cell);
    }
    // The sort is stable, so cells that start at the same x keep the order the form description
    // gives them.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell* a, const Cell* b) { return a->x0 < b->x0; });
    for (const Cell* cell : cells) {
      StatementField field{};
      // This is nullptr when the catalogue has no such table or field.
      field.name = CatalogueName(cell->table, cell->fieldNumber);
      field.tableIndex = cell->table;
      field.fieldNumber = cell->fieldNumber;
      field.id = static_cast<std::uint16_t>(cell->id);
      // An unknown field leaves kind kKindNone and limit 0.
      CatalogueKind(cell->table, cell->fieldNumber, &field.kind, &field.textLimit);
      // A choice field overrides whatever the catalogue says. For example, id 184, the loan type,
      // becomes kKindChoice with no text limit, whatever its stored type.
      if (ChoiceListOfField(cell->id) != ChoiceList::kNone) {
        field.kind = kKindChoice;
        field.textLimit = 0;
      }
      // The vertical extent comes from band i's screen span, so every field in a band shares one
      // top and bottom.
      field.rect = ScreenRect(*cell, spans[i]);
      fields.push_back(field);
    }
  }
  return fields;
}

// Calls StatementFields(), so the statement list is built first if it doesn't exist yet. A field
// counts as shown only when both its table and its number match.
std::vector<OtherField> BuildOtherFields() {
  std::set<std::pair<int, int>> shown;
  for (const StatementField& field : StatementFields())
    shown.insert({field.tableIndex, field.fieldNumber});
  std::vector<OtherField> fields;
  for (int table = 0; table < kFileTableCount; ++table) {
    const int count = CatalogueFieldCount(table);
    for (int number = 2; number <= count; ++number) {  // field 1 is the file number
      if (shown.count({table, number})) continue;
      OtherField field{};
      field.name = CatalogueName(table, number);
      field.tableIndex = static_cast<std::uint16_t>(table);
      field.fieldNumber = static_cast<std::uint16_t>(number);
      CatalogueKind(table, number, &field.kind, &field.textLimit);
      fields.push_back(field);
    }
  }
  return fields;
}

}  // namespace

// Both outputs are reset first, so a caller sees kKindNone and 0 when false is returned. Strings
// and memos take units1 as their text limit, cut to 16 bits. Dates get no limit. A float with the
// money subtype is money; any other float is decimal or whole by its name. Any other type is
// whole.
bool CatalogueKind(int tableIndex, int fieldNumber, std::uint16_t* kind, std::uint16_t* limit) {
  *kind = kKindNone;
  *limit = 0;
  const EngineFieldDesc* desc = CatalogueField(tableIndex, fieldNumber);
  if (!desc) return false;
  switch (desc->type) {
    case ENGINE_FLD_STRING:
      *kind = kKindText;
      *limit = static_cast<std::uint16_t>(desc->units1);
      break;
    case ENGINE_FLD_BLOB:  // memos: edited as text of their in-record length
      *kind = kKindText;
      *limit = static_cast<std::uint16_t>(desc->units1);
      break;
    case ENGINE_FLD_DATE: *kind = kKindDate; break;
    // For example, a non-money float named "PD..." becomes kKindDecimal, and one named "QTY"
    // becomes kKindWhole.
    case ENGINE_FLD_FLOAT:
      if (desc->subtype == ENGINE_FLDSUB_MONEY) *kind = kKindMoney;
      else *kind = IsDecimalNumber(desc->name) ? kKindDecimal : kKindWhole;
      break;
    default: *kind = kKindWhole; break;
  }
  return true;
}

// Returns nullptr for an unknown table or field number.
const char* CatalogueName(int tableIndex, int fieldNumber) {
  const EngineFieldDesc* desc = CatalogueField(tableIndex, fieldNumber);
  return desc ? desc->name : nullptr;
}

// Returns 0 for a missing table, so BuildOtherFields' loop, which starts at 2, does nothing for
// it.
int CatalogueFieldCount(int tableIndex) {
  if (tableIndex < 0 || tableIndex >= kFileTableCount || !kTableCatalog[tableIndex].desc) return 0;
  return kTableCatalog[tableIndex].desc->fieldCount;
}

// The function-local static is built on the first call only. Every later call returns the same
// vector, so layout changes after that first call are not seen.
const std::vector<StatementField>& StatementFields() {
  static const std::vector<StatementField> fields = BuildStatementFields();
  return fields;
}

// Built once, on first use. Building it also builds StatementFields(), since it filters against
// that list.
const std::vector<OtherField>& OtherFields() {
  static const std::vector<OtherField> fields = BuildOtherFields();
  return fields;
}

}  // namespace hudform
