/*
** One text field of every record, in a cursor's order, read by one statement: what a list
** that shows a whole column needs (the file numbers a dialog offers). Stepping a cursor
** through the records would take and check the file once per record, as a step must to see
** another program's commit; one statement holds the file's shared lock from its first row
** to its last, so no program commits in between and the texts are of one moment.
*/
#include "platform/engine/engine_cursor.h"
#include "platform/engine/engine_record.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zarne::engine {
namespace {

/* Statement ids of the listings: below every other id a cursor keeps, one per field. */
constexpr int kListFieldStatement = -1000;

/* The columns a listing selects after the row id: the field listed, then the fields the
   order is made of (their values are checked as a walk checks them). */
std::vector<int> ListedColumns(EngineCursor cursor, int field) {
  std::vector<int> columns{field};
  for (int number : cursor->order)
    if (number != field) columns.push_back(number);
  return columns;
}

EngineResult CheckListArguments(EngineCursor cursor, WORD field, EngineListTextProc each) {
  if (EngineResult r = CheckCursor(cursor)) return r;
  if (!each) return Fail(ENGINE_ERR_INVALIDPARAM, {TableContext(cursor), "No procedure"});
  if (field < 1 || field > cursor->file->schema().FieldCount())
    return Fail(ENGINE_ERR_FLDOUTOFRANGE, {TableContext(cursor), "Field " + std::to_string(field)});
  const FieldInfo& info = cursor->file->schema().Field(field);
  if (info.type != ENGINE_FLD_STRING)
    return Fail(ENGINE_ERR_INVALIDFLDTYPE,
                {TableContext(cursor),
                 "Field " + std::to_string(field) + " " + info.name + " holds no text"});
  return ENGINE_OK;
}

}  // namespace
}  // namespace zarne::engine

using namespace zarne::engine;

EngineResult EngineListTexts(EngineCursor cursor, WORD field, EngineListTextProc each,
                             void* context) {
  if (EngineResult r = CheckListArguments(cursor, field, each)) return r;
  const TableSchema& schema = cursor->file->schema();
  const std::vector<int> columns = ListedColumns(cursor, field);
  sqlite3_stmt* stmt = CursorStatement(cursor, kListFieldStatement - field, [&] {
    std::string sql = "SELECT rowid";
    for (int number : columns) sql += ", " + SelectExpression(schema.Field(number));
    return sql + " FROM records ORDER BY " + OrderByClause(cursor, false);
  });
  if (!stmt) return FailSqlite(SQLITE_ERROR, cursor->file->db(), {TableContext(cursor)});
  const FieldInfo& listed = schema.Field(field);
  // The text as a record's field holds it: cut at its length or at a NUL within it.
  std::vector<char> text(size_t(listed.units1) + 1);
  // The listed field is checked too when the order is made of it.
  const size_t firstChecked =
      std::find(cursor->order.begin(), cursor->order.end(), int(field)) != cursor->order.end() ? 0
                                                                                               : 1;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    for (size_t i = firstChecked; i < columns.size(); ++i) {
      if (!StoredValueFits(sqlite3_column_value(stmt, int(i) + 1), schema.Field(columns[i]))) {
        long long rowid = sqlite3_column_int64(stmt, 0);
        sqlite3_reset(stmt);
        return Fail(ENGINE_ERR_TABLEDAMAGED,
                    {TableContext(cursor),
                     "Record " + std::to_string(rowid) + " holds a key its fields cannot hold"});
      }
    }
    const char* stored = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    size_t size = stored ? strnlen(stored, std::min<size_t>(size_t(sqlite3_column_bytes(stmt, 1)),
                                                            size_t(listed.units1)))
                         : 0;
    if (size) std::memcpy(text.data(), stored, size);
    text[size] = '\0';
    each(text.data(), context);
  }
  sqlite3_reset(stmt);
  if (rc != SQLITE_DONE) return FailSqlite(rc, cursor->file->db(), {TableContext(cursor)});
  return ENGINE_OK;
}
