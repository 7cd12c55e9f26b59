/*
** Table shapes: checking a creation descriptor, laying out the record buffer, and storing
** the field and index descriptors inside the table file beside the records.
*/
#include "platform/engine/engine_schema.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <strings.h>

namespace zarne::engine {
namespace {

// ReadSchema refuses any table whose engine_format row holds a value other than this one, and
// WriteSchema stores this value in that row.
constexpr int kFormatVersion = 1;
// Upper bound on the field count, enforced both when a creation descriptor is checked and when
// descriptors are read back from a file.
constexpr int kMaxFields = 1024;

// Takes a fixed-size character array that may lack a terminator: strnlen stops at size, so a
// buffer with no NUL yields all size bytes, which CheckField then refuses if that exceeds 31.
std::string FixedText(const char* text, size_t size) {
  return std::string(text, strnlen(text, size));
}

// Bytes a field's value takes in the record buffer. A string takes one more than its declared
// length, so units1 20 gives 21. Types CheckField refuses get 0, but they never reach layout.
int DataLength(const FieldInfo& field) {
  switch (field.type) {
    case ENGINE_FLD_STRING: return field.units1 + 1;
    case ENGINE_FLD_DATE: return 4;
    case ENGINE_FLD_BLOB: return 8;
    case ENGINE_FLD_INT16: return 2;
    case ENGINE_FLD_INT32: return 4;
    case ENGINE_FLD_FLOAT: return 8;
    default: return 0;
  }
}

// Returns false with problem filled in at the first rule broken; a valid field leaves problem
// untouched.
bool CheckField(const FieldInfo& field, std::string* problem) {
  // Named only when refused: every open of a table checks each of its fields.
  auto where = [&field] {
    return "field " + std::to_string(field.number) + " (" + field.name + ")";
  };
  if (field.name.empty() || field.name.size() > 31) {
    *problem = where() + ": name must have 1 to 31 characters";
    return false;
  }
  switch (field.type) {
    case ENGINE_FLD_STRING:
      // Strings therefore take 2 to 256 bytes in the record buffer.
      if (field.units1 < 1 || field.units1 > 255) {
        *problem = where() + ": string length must be 1 to 255";
        return false;
      }
      return true;
    case ENGINE_FLD_DATE:
    case ENGINE_FLD_BLOB:
    case ENGINE_FLD_INT16:
    case ENGINE_FLD_INT32:
    // Fixed-size types carry their size in DataLength, so units1 and units2 are not checked for
    // them.
    case ENGINE_FLD_FLOAT: return true;
    default: *problem = where() + ": unsupported type " + std::to_string(field.type); return false;
  }
}

// Checks each index in turn and stops at the first refusal. Key numbers are 1-based field numbers,
// so fields must already be in the schema. The count of primaries is judged only after all indexes
// pass their own checks.
bool CheckIndexes(const TableSchema& schema, std::string* problem) {
  int primaries = 0;
  for (const IndexInfo& index : schema.indexes) {
    auto where = [&index] {
      return index.primary ? std::string("primary index") : "index \"" + index.name + "\"";
    };
    if (index.keyFields.empty() || index.keyFields.size() > 16) {
      *problem = where() + ": it must have 1 to 16 key fields";
      return false;
    }
    for (int number : index.keyFields) {
      // Field numbers run from 1 to FieldCount, so 0 or a number past the last field is refused.
      if (number < 1 || number > schema.FieldCount()) {
        *problem = where() + ": key field " + std::to_string(number) + " does not exist";
        return false;
      }
      if (schema.Field(number).type == ENGINE_FLD_BLOB) {
        *problem = where() + ": a blob field cannot be a key";
        return false;
      }
    }
    if (index.primary) {
      ++primaries;
      if (!index.unique) {
        *problem = "the primary index must be unique";
        return false;
      }
    }
  }
  // Checked after the loop, so an error in any single index is reported before a second primary
  // is.
  if (primaries > 1) {
    *problem = "a table has at most one primary index";
    return false;
  }
  return true;
}

// Runs every statement in sql without a row callback. Callers read the message through
// sqlite3_errmsg when they need it.
int Exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// Builds the key_fields text stored in engine_indexes: {3,1,7} gives "3,1,7", and an empty list
// gives "".
std::string JoinNumbers(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) {
    if (!text.empty()) text += ',';
    text += std::to_string(n);
  }
  return text;
}

// Reverses JoinNumbers: "3,1,7" gives {3,1,7}. An empty item (as in ",3" or "3,,7") or a non-digit
// refuses the whole text, and an empty text yields false through the final check.
bool ParseNumbers(const std::string& text, std::vector<int>* numbers) {
  numbers->clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(start, end - start);
    if (item.empty() || item.find_first_not_of("0123456789") != std::string::npos ||
        item.size() > 6) {
      return false;
    }
    numbers->push_back(std::stoi(item));
    // Moves past the comma; at the last item this passes text.size() and ends the loop.
    start = end + 1;
  }
  return !numbers->empty();
}

}  // namespace

// Returns the first index flagged primary, or nullptr for a table without one. CheckIndexes admits
// at most one.
const IndexInfo* TableSchema::Primary() const {
  for (const IndexInfo& index : indexes) {
    if (index.primary) return &index;
  }
  return nullptr;
}

// Primary indexes have id 0 and secondaries 1 upward, as set by SchemaFromDesc and checked by
// ReadIndexes.
const IndexInfo* TableSchema::IndexById(int id) const {
  for (const IndexInfo& index : indexes) {
    if (index.id == id) return &index;
  }
  return nullptr;
}

// Lays out the record: one byte per field at nullOffset i, then each field's data in field order.
// For STRING(10), INT32, DATE the offsets are 3, 14 and 18, and recordSize is 22. Even 1024
// strings of 256 bytes (263168 bytes) fit in int, so the sum cannot overflow before the limit
// test.
bool TableSchema::ComputeLayout() {
  int offset = FieldCount();  // blank indicators come first
  for (int i = 0; i < FieldCount(); ++i) {
    fields[i].nullOffset = i;
    fields[i].offset = offset;
    fields[i].length = DataLength(fields[i]);
    offset += fields[i].length;
  }
  recordSize = offset;
  return recordSize <= 0xFFFF;
}

// Records columns are named by field number (field 1 becomes "f1"), so no field name ever appears
// in SQL text.
std::string ColumnName(int fieldNumber) { return "f" + std::to_string(fieldNumber); }

// Only a string key of a case-insensitive index gets COLLATE NOCASE; every other column compares
// exactly as stored.
std::string KeyColumn(const TableSchema& schema, const IndexInfo& index, int fieldNumber) {
  std::string column = ColumnName(fieldNumber);
  if (index.caseInsensitive && schema.Field(fieldNumber).type == ENGINE_FLD_STRING) {
    column += " COLLATE NOCASE";
  }
  return column;
}

// Clears schema first, so a refused descriptor leaves it holding whatever was built before the
// refusal. Fields are numbered 1..n in descriptor order. Index checks run only once every field is
// in place, and layout runs last.
EngineResult SchemaFromDesc(const EngineTableCreateDesc& desc, TableSchema* schema,
                            std::string* problem) {
  *schema = TableSchema{};
  if (desc.fieldCount < 1 || desc.fieldCount > kMaxFields || !desc.fields) {
    *problem = "the table must have 1 to " + std::to_string(kMaxFields) + " fields";
    return ENGINE_ERR_INVALIDDESC;
  }
  // A negative or zero count with a null pointer passes here, and the index loop below then runs
  // zero times.
  if (desc.indexCount > 0 && !desc.indexes) {
    *problem = "index count given without indexes";
    return ENGINE_ERR_INVALIDDESC;
  }
  for (int i = 0; i < desc.fieldCount; ++i) {
    const EngineFieldDesc& source = desc.fields[i];
    FieldInfo field;
    field.number = i + 1;
    field.name = FixedText(source.name, sizeof source.name);
    field.type = source.type;
    field.subtype = source.subtype;
    field.units1 = source.units1;
    field.units2 = source.units2;
    if (!CheckField(field, problem)) return ENGINE_ERR_INVALIDDESC;
    for (const FieldInfo& earlier : schema->fields) {
      // Compared ignoring case, so "Name" after "NAME" is refused.
      if (strcasecmp(earlier.name.c_str(), field.name.c_str()) == 0) {
        *problem = "field name " + field.name + " appears twice";
        return ENGINE_ERR_INVALIDDESC;
      }
    }
    schema->fields.push_back(field);
  }
  int nextSecondaryId = 1;
  for (int i = 0; i < desc.indexCount; ++i) {
    const EngineIndexDesc& source = desc.indexes[i];
    IndexInfo index;
    index.primary = source.primary != 0;
    // Ids follow descriptor order among secondaries: secondary, primary, secondary gives ids 1, 0,
    // 2.
    index.id = index.primary ? 0 : nextSecondaryId++;
    index.name = FixedText(source.name, sizeof source.name);
    // An unnamed secondary with id 2 becomes "Index2". An unnamed primary keeps its empty name,
    // because messages call it "primary index".
    if (!index.primary && index.name.empty()) index.name = "Index" + std::to_string(index.id);
    // A primary is always made unique here, so CheckIndexes's uniqueness rule only refuses
    // primaries read back from a file.
    index.unique = source.unique != 0 || index.primary;
    index.caseInsensitive = source.caseInsensitive != 0;
    index.keyLength = source.keyLength;
    index.blockSize = source.blockSize;
    // A count of zero leaves keyFields empty, which CheckIndexes refuses later with its own
    // message.
    if (source.keyFieldCount > 16) {
      *problem = "index " + index.name + " has more than 16 key fields";
      return ENGINE_ERR_INVALIDDESC;
    }
    // The packed record puts its words at odd offsets: copy them out byte-wise.
    for (int k = 0; k < source.keyFieldCount; ++k) {
      WORD number;
      // Key k's two bytes sit at byte offset 2*k of keyFields: k = 3 reads bytes 6 and 7, in the
      // machine's byte order.
      std::memcpy(&number, reinterpret_cast<const char*>(source.keyFields) + 2 * k, 2);
      index.keyFields.push_back(number);
    }
    // Tested after the keys are copied. These flags give ENGINE_ERR_NOTSUPPORTED rather than
    // INVALIDDESC, so callers can tell an unsupported request from a malformed one.
    if (source.descending || source.subset || source.expressionIndex) {
      *problem = "descending, subset and expression indexes are not supported";
      return ENGINE_ERR_NOTSUPPORTED;
    }
    schema->indexes.push_back(index);
  }
  if (!CheckIndexes(*schema, problem)) return ENGINE_ERR_INVALIDDESC;
  if (!schema->ComputeLayout()) {
    *problem = "the record is larger than 65535 bytes";
    return ENGINE_ERR_INVALIDDESC;
  }
  return ENGINE_OK;
}

namespace {

/* engine_fields: one row per field descriptor. */
int WriteFieldRows(sqlite3* db, const TableSchema& schema) {
  // Prepared once and reset after each row. If preparing fails the loop never runs, and the
  // prepare error is returned. The loop stops at the first row whose step fails.
  sqlite3_stmt* insertField = nullptr;
  int rc = sqlite3_prepare_v2(db, "INSERT INTO engine_fields VALUES(?,?,?,?,?,?)", -1, &insertField,
                              nullptr);
  for (size_t i = 0; rc == SQLITE_OK && i < schema.fields.size(); ++i) {
    const FieldInfo& f = schema.fields[i];
    sqlite3_bind_int(insertField, 1, f.number);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text before the call returns.
    sqlite3_bind_text(insertField, 2, f.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insertField, 3, f.type);
    sqlite3_bind_int(insertField, 4, f.subtype);
    sqlite3_bind_int(insertField, 5, f.units1);
    sqlite3_bind_int(insertField, 6, f.units2);
    // DONE maps to SQLITE_OK so the loop goes on; any other step result becomes the connection's
    // error code.
    rc = sqlite3_step(insertField) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_reset(insertField);
  }
  sqlite3_finalize(insertField);
  return rc;
}

/* engine_indexes: one row per index descriptor. */
int WriteIndexRows(sqlite3* db, const TableSchema& schema) {
  sqlite3_stmt* insertIndex = nullptr;
  // The eight bindings follow the column order of engine_indexes in WriteSchema's CREATE TABLE.
  int rc = sqlite3_prepare_v2(db, "INSERT INTO engine_indexes VALUES(?,?,?,?,?,?,?,?)", -1,
                              &insertIndex, nullptr);
  for (size_t i = 0; rc == SQLITE_OK && i < schema.indexes.size(); ++i) {
    const IndexInfo& x = schema.indexes[i];
    // Local to this row, so the text binding below relies on SQLITE_TRANSIENT's copy.
    std::string keys = JoinNumbers(x.keyFields);
    sqlite3_bind_int(insertIndex, 1, x.id);
    sqlite3_bind_text(insertIndex, 2, x.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insertIndex, 3, x.primary);
    sqlite3_bind_int(insertIndex, 4, x.unique);
    sqlite3_bind_int(insertIndex, 5, x.caseInsensitive);
    sqlite3_bind_text(insertIndex, 6, keys.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insertIndex, 7, x.keyLength);
    sqlite3_bind_int(insertIndex, 8, x.blockSize);
    rc = sqlite3_step(insertIndex) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_reset(insertIndex);
  }
  sqlite3_finalize(insertIndex);
  return rc;
}

/* The SQL index of each table index over the records' columns. */
int CreateRecordIndexes(sqlite3* db, const TableSchema& schema) {
  // Looked up once; without a primary, secondaries get no appended columns.
  const IndexInfo* primary = schema.Primary();
  for (const IndexInfo& index : schema.indexes) {
    std::vector<int> columns = index.keyFields;
    // A secondary index also holds the primary key, so equal keys keep primary order.
    if (!index.primary && primary) {
      for (int number : primary->keyFields) {
        // Primary key fields already in the secondary's key are not repeated: primary {1} and
        // secondary {3,1} give {3,1}, while secondary {2} gives {2,1}.
        if (std::find(columns.begin(), columns.end(), number) == columns.end()) {
          columns.push_back(number);
        }
      }
    }
    // The SQL index name comes from the index id, so the primary is always ix0.
    std::string sqlIndex = std::string("CREATE ") + (index.unique ? "UNIQUE " : "") + "INDEX ix" +
                           std::to_string(index.id) + " ON records(";
    for (size_t i = 0; i < columns.size(); ++i) {
      // Only the index's own key fields follow its case rule; the tail is exact.
      bool own = i < index.keyFields.size();
      sqlIndex +=
          (i ? ", " : "") + (own ? KeyColumn(schema, index, columns[i]) : ColumnName(columns[i]));
    }
    // The first CREATE INDEX that fails stops the loop, and its code is returned.
    if (int rc = Exec(db, sqlIndex + ")"); rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

}  // namespace

// Writes in a fixed order: format row, field rows, index rows, records table, then its indexes. It
// stops at the first failing step, and the indexes need the records table to exist already.
int WriteSchema(sqlite3* db, const TableSchema& schema) {
  std::string sql =
      "CREATE TABLE engine_format(version INTEGER NOT NULL);"
      "INSERT INTO engine_format VALUES(" +
      std::to_string(kFormatVersion) +
      ");"
      "CREATE TABLE engine_fields(number INTEGER PRIMARY KEY, name TEXT NOT NULL,"
      " type INTEGER NOT NULL, subtype INTEGER NOT NULL, units1 INTEGER NOT NULL,"
      " units2 INTEGER NOT NULL);"
      "CREATE TABLE engine_indexes(id INTEGER PRIMARY KEY, name TEXT NOT NULL,"
      " is_primary INTEGER NOT NULL, is_unique INTEGER NOT NULL,"
      " case_insensitive INTEGER NOT NULL, key_fields TEXT NOT NULL,"
      " key_length INTEGER NOT NULL, block_size INTEGER NOT NULL);";
  int rc = Exec(db, sql);
  if (rc != SQLITE_OK) return rc;

  rc = WriteFieldRows(db, schema);
  if (rc != SQLITE_OK) return rc;
  rc = WriteIndexRows(db, schema);
  if (rc != SQLITE_OK) return rc;

  // Untyped columns keep each value exactly as bound (no affinity conversions).
  std::string create = "CREATE TABLE records(";
  for (const FieldInfo& f : schema.fields) {
    // Fields are numbered 1..n in order, so only field 1 lacks a separator: three fields give
    // "CREATE TABLE records(f1, f2, f3)".
    create += (f.number > 1 ? ", " : "") + ColumnName(f.number);
  }
  rc = Exec(db, create + ")");
  if (rc != SQLITE_OK) return rc;

  return CreateRecordIndexes(db, schema);
}

namespace {

/* The field descriptors, in number order; false (with problem) when one is refused. */
bool ReadFields(sqlite3* db, TableSchema* schema, std::string* problem) {
  // A failed prepare (for instance, a missing engine_fields table) reports SQLite's message.
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db,
                         "SELECT number, name, type, subtype, units1, units2 FROM "
                         "engine_fields ORDER BY number",
                         -1, &stmt, nullptr) != SQLITE_OK) {
    *problem = std::string("field descriptors unreadable: ") + sqlite3_errmsg(db);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    FieldInfo field;
    field.number = sqlite3_column_int(stmt, 0);
    const unsigned char* name = sqlite3_column_text(stmt, 1);
    // A NULL name becomes "", which CheckField then refuses.
    field.name = name ? reinterpret_cast<const char*>(name) : "";
    field.type = sqlite3_column_int(stmt, 2);
    field.subtype = sqlite3_column_int(stmt, 3);
    field.units1 = sqlite3_column_int(stmt, 4);
    field.units2 = sqlite3_column_int(stmt, 5);
    // Numbers must run 1, 2, 3 with no gap or repeat: rows 1, 2, 4 are refused at 4. The order
    // test runs first, so CheckField is skipped when it fails.
    if (field.number != schema->FieldCount() + 1 || !CheckField(field, problem)) {
      // CheckField fills problem when it refuses; the order test leaves that to this line.
      if (problem->empty()) *problem = "field descriptors out of order";
      sqlite3_finalize(stmt);
      return false;
    }
    schema->fields.push_back(field);
  }
  sqlite3_finalize(stmt);
  // Covers a step that ended in error, a table with no rows, and more fields than kMaxFields.
  if (rc != SQLITE_DONE || schema->fields.empty() || schema->FieldCount() > kMaxFields) {
    *problem = "field descriptors unreadable or missing";
    return false;
  }
  return true;
}

/* The index descriptors, in id order; false (with problem) when one is damaged. */
bool ReadIndexes(sqlite3* db, TableSchema* schema, std::string* problem) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db,
                         "SELECT id, name, is_primary, is_unique, case_insensitive, "
                         "key_fields, key_length, block_size FROM engine_indexes ORDER BY id",
                         -1, &stmt, nullptr) != SQLITE_OK) {
    *problem = std::string("index descriptors unreadable: ") + sqlite3_errmsg(db);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    IndexInfo index;
    index.id = sqlite3_column_int(stmt, 0);
    const unsigned char* name = sqlite3_column_text(stmt, 1);
    index.name = name ? reinterpret_cast<const char*>(name) : "";
    index.primary = sqlite3_column_int(stmt, 2) != 0;
    index.unique = sqlite3_column_int(stmt, 3) != 0;
    index.caseInsensitive = sqlite3_column_int(stmt, 4) != 0;
    const unsigned char* keys = sqlite3_column_text(stmt, 5);
    index.keyLength = sqlite3_column_int(stmt, 6);
    index.blockSize = sqlite3_column_int(stmt, 7);
    // Missing or malformed key text is refused, and so is a primary flag that disagrees with id 0,
    // the id rule SchemaFromDesc uses.
    if (!keys || !ParseNumbers(reinterpret_cast<const char*>(keys), &index.keyFields) ||
        index.primary != (index.id == 0)) {
      *problem = "index descriptor " + std::to_string(index.id) + " is damaged";
      sqlite3_finalize(stmt);
      return false;
    }
    schema->indexes.push_back(index);
  }
  sqlite3_finalize(stmt);
  // Index rules need the fields, which ReadSchema reads before this is called.
  if (rc != SQLITE_DONE || !CheckIndexes(*schema, problem)) {
    // CheckIndexes fills problem when it refuses; a failed step leaves that to this line.
    if (problem->empty()) *problem = "index descriptors unreadable";
    return false;
  }
  return true;
}

}  // namespace

// Clears schema first; a refusal can leave it partly filled.
bool ReadSchema(sqlite3* db, TableSchema* schema, std::string* problem) {
  *schema = TableSchema{};
  // The format row comes first, and its statement stays open until the shape is read: the
  // reads after it then share its read transaction (one shared lock and one check for
  // another program's change instead of one per statement).
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT version FROM engine_format", -1, &stmt, nullptr) !=
      SQLITE_OK) {
    *problem = std::string("no table descriptors: ") + sqlite3_errmsg(db);
    return false;
  }
  // Finalizes the format statement on every return path, so the shared read it began lasts through
  // the field, index and column reads.
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> format(stmt, sqlite3_finalize);
  // No row or a failed step gives 0, which is reported as "unknown table format 0".
  const int version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
  if (version != kFormatVersion) {
    *problem = "unknown table format " + std::to_string(version);
    return false;
  }
  // Fields come first because the index checks look up key fields by number.
  if (!ReadFields(db, schema, problem) || !ReadIndexes(db, schema, problem)) return false;

  // The record table must have exactly one column per field. (A prepared SELECT * would
  // count them as well, but the names it makes for each column cost a wide table more.)
  int columns = 0;
  sqlite3_stmt* count = nullptr;
  // If prepare or step fails, columns stays 0, which never matches the at least one field
  // ReadFields demands, so the table is refused.
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM pragma_table_info('records')", -1, &count,
                         nullptr) == SQLITE_OK &&
      sqlite3_step(count) == SQLITE_ROW) {
    columns = sqlite3_column_int(count, 0);
  }
  sqlite3_finalize(count);
  if (columns != schema->FieldCount()) {
    *problem = "record table does not match its field descriptors";
    return false;
  }
  // Offsets are not stored in the file; they are derived again from the field types on every read.
  if (!schema->ComputeLayout()) {
    *problem = "record too large";
    return false;
  }
  return true;
}

}  // namespace zarne::engine
