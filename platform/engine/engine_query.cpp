/*
** Query by example: the subset the reports and the export send. One table, one example
** row; in each field a check mark (Check: distinct answer rows; CheckPlus anywhere: every
** row kept) and a condition made of literals and <, <=, >, >=, <>, joined by "," (and)
** and "OR"; an optional first line "SORT: T.DB->"Field", ..." gives the answer order.
** The answer is a temporary table in the private directory with its own cursor.
*/
#include "platform/engine/engine_cursor.h"
#include "platform/engine/engine_record.h"
#include "platform/kernel/number_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unistd.h>

namespace zarne::engine {
namespace {

struct Comparison {
  std::string op;    // SQL operator
  std::string text;  // the literal as written
};

struct FieldExample {
  int field = 0;                                      // 1-based in the queried table
  int check = 0;                                      // 0 none, 1 Check, 2 CheckPlus
  std::vector<std::vector<Comparison>> alternatives;  // OR of ANDs
};

struct ParsedQuery {
  std::string table;
  std::vector<std::string> sortFields;
  std::vector<std::pair<std::string, std::string>> cells;  // field name, example text
};

// Only spaces and tabs are dropped; text that is all blanks gives an empty string.
std::string Trim(const std::string& text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t");
  return text.substr(start, end - start + 1);
}

bool StartsWithWord(const std::string& text, const char* word) {
  size_t n = std::strlen(word);
  return text.size() >= n && strncasecmp(text.c_str(), word, n) == 0;
}

// CR and LF both end a line, so a CRLF pair leaves an empty piece between them. Pieces that are
// blank after trimming are dropped, and the kept lines are not trimmed.
std::vector<std::string> SplitLines(const char* text) {
  std::vector<std::string> lines;
  std::string current;
  for (const char* p = text; *p; ++p) {
    if (*p == '\r' || *p == '\n') {
      if (!Trim(current).empty()) lines.push_back(current);
      current.clear();
    } else {
      current += *p;
    }
  }
  if (!Trim(current).empty()) lines.push_back(current);
  return lines;
}

/* Cells between '|' (a quoted literal may hold a '|'). */
std::vector<std::string> SplitCells(const std::string& line) {
  std::vector<std::string> cells;
  std::string current;
  bool quoted = false;
  for (char c : line) {
    // The quote character stays in the cell text; Unquote removes it only when the literal is
    // bound.
    if (c == '"') quoted = !quoted;
    if (c == '|' && !quoted) {
      cells.push_back(Trim(current));
      current.clear();
    } else {
      current += c;
    }
  }
  // The text after the last bar is a cell too, empty when the line ends with a bar: "T.DB | A |"
  // gives T.DB, A and an empty cell.
  cells.push_back(Trim(current));
  return cells;
}

/* Splits on a separator outside quotes; " OR " is matched as a word. */
std::vector<std::string> SplitOutsideQuotes(const std::string& text, bool onOr) {
  std::vector<std::string> parts;
  std::string current;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') quoted = !quoted;
    if (!quoted && !onOr && c == ',') {
      parts.push_back(Trim(current));
      current.clear();
      continue;
    }
    // OR counts only as a whole word, with whitespace or an end of text on each side, so "ORDER"
    // or an OR inside quotes is not split. The spaces around it stay in the parts and are trimmed.
    if (!quoted && onOr && (i == 0 || std::isspace((unsigned char)text[i - 1])) &&
        i + 2 <= text.size() && strncasecmp(text.c_str() + i, "OR", 2) == 0 &&
        (i + 2 == text.size() || std::isspace((unsigned char)text[i + 2]))) {
      parts.push_back(Trim(current));
      current.clear();
      // Skips the R; the O was never added to current.
      ++i;
      continue;
    }
    current += c;
  }
  parts.push_back(Trim(current));
  return parts;
}

EngineResult Syntax(const std::string& why) { return Fail(ENGINE_ERR_QUERYSYNTAX, {why}); }

EngineResult ParseSortLine(const std::string& line, ParsedQuery* query) {
  // substr(5) drops the five characters of "SORT:", which ParseText matched without regard to
  // case.
  std::string list = Trim(line.substr(5));
  for (const std::string& item : SplitOutsideQuotes(list, false)) {
    // Only the part after "->" is used; the table name before it is not checked. For example,
    // T.DB->"City" adds City.
    size_t arrow = item.find("->");
    if (arrow == std::string::npos) return Syntax("Sort item without \"->\": " + item);
    std::string field = Trim(item.substr(arrow + 2));
    if (field.size() < 2 || field.front() != '"' || field.back() != '"') {
      return Syntax("Sort field must be quoted: " + item);
    }
    query->sortFields.push_back(field.substr(1, field.size() - 2));
  }
  return ENGINE_OK;
}

EngineResult ParseText(const char* text, ParsedQuery* query) {
  std::vector<std::string> lines = SplitLines(text);
  size_t next = 0;
  // Only the first non-blank line can be a sort line.
  if (next < lines.size() && StartsWithWord(Trim(lines[next]), "SORT:")) {
    if (EngineResult r = ParseSortLine(Trim(lines[next]), query)) return r;
    ++next;
  }
  // Every line, the sort line included, must hold an even number of quotes, since the splitters
  // toggle on each quote.
  for (const std::string& line : lines) {
    if (std::count(line.begin(), line.end(), '"') % 2 != 0) {
      return Syntax("Unclosed quote in \"" + Trim(line) + "\"");
    }
  }
  // After the optional sort line exactly two lines must remain: the table line (table name, then
  // field names) and the example line.
  if (lines.size() - next != 2) {
    return Syntax("A query needs one table line and one example line");
  }
  std::vector<std::string> header = SplitCells(lines[next]);
  std::vector<std::string> example = SplitCells(lines[next + 1]);
  if (header.size() < 2 || header[0].empty()) return Syntax("No table in the query");
  // The example line's first cell lies under the table name and must stay empty.
  if (!example[0].empty()) return Syntax("Table operations are not supported: " + example[0]);
  // A table line without its closing bar gets an empty last cell, so fieldCount = size - 2 holds
  // either way: T.DB, A, B and T.DB, A, B, empty both give two fields. A bare name (T.DB, empty)
  // becomes three cells, and its empty field name is refused below.
  if (!header.back().empty() || header.size() < 3) {
    header.push_back("");  // a line without its closing bar
  }
  size_t fieldCount = header.size() - 2;
  // Index fieldCount + 1 is the cell after the closing bar; that cell and any after it must be
  // empty.
  for (size_t i = fieldCount + 1; i < example.size(); ++i) {
    if (!example[i].empty()) return Syntax("Example beyond the last field: " + example[i]);
  }
  query->table = header[0];
  for (size_t i = 1; i <= fieldCount; ++i) {
    if (header[i].empty()) return Syntax("Empty field name in the table line");
    // An example line shorter than the table line leaves its last fields with no example.
    query->cells.emplace_back(header[i], i < example.size() ? example[i] : "");
  }
  return ENGINE_OK;
}

/* A run of one to `most` digits at p, as a number; false when there is none. */
bool ReadDateDigits(const char*& p, int most, int* value, int* count) {
  *value = 0;
  *count = 0;
  // Stops after `most` digits and leaves any further digit at p, where the caller's next check
  // refuses it.
  while (*count < most && *p >= '0' && *p <= '9') {
    *value = *value * 10 + (*p++ - '0');
    ++*count;
  }
  return *count > 0;
}

/* "M/D/YYYY", "MM/DD/YYYY" or "MM/DD/YY" (two-digit years are 19YY). */
bool ParseDate(const std::string& text, long long* day) {
  int month = 0, dayOfMonth = 0, year = 0, yearDigits = 0, count = 0;
  const char* p = text.c_str();
  // Month and day take one or two digits and the year up to four; anything after the year fails.
  // For example, "1/2/24" reads as month 1, day 2 and year 24 with two digits.
  if (!ReadDateDigits(p, 2, &month, &count) || *p++ != '/' ||
      !ReadDateDigits(p, 2, &dayOfMonth, &count) || *p++ != '/' ||
      !ReadDateDigits(p, 4, &year, &yearDigits) || *p != '\0') {
    return false;
  }
  // So "1/2/24" becomes 1924, while a year of one or three digits is refused.
  if (yearDigits == 2) {
    year += 1900;
  } else if (yearDigits != 4) {
    return false;
  }
  DWORD encoded = 0;
  // Whether the month and day are in range is left to EngineEncodeDate; when it fails, the text is
  // not a date.
  if (EngineEncodeDate(WORD(month), WORD(dayOfMonth), SHORT(year), &encoded) != ENGINE_OK) {
    return false;
  }
  *day = encoded;
  return true;
}

std::string Unquote(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

EngineResult ParseComparison(const std::string& text, Comparison* out) {
  // Two-character operators come before their one-character prefixes, so "<=5" takes <= and not <.
  // A text starting with none of them compares with =.
  static const char* kOperators[] = {"<=", ">=", "<>", "<", ">", "="};
  std::string rest = Trim(text);
  out->op = "=";
  for (const char* op : kOperators) {
    if (rest.compare(0, std::strlen(op), op) == 0) {
      out->op = op;
      rest = Trim(rest.substr(std::strlen(op)));
      break;
    }
  }
  if (rest.empty()) return Syntax("A comparison without a value: \"" + text + "\"");
  out->text = rest;
  return ENGINE_OK;
}

EngineResult ParseExample(const std::string& cell, FieldExample* example) {
  std::string rest = cell;
  // CheckPlus is tried first because Check is its prefix.
  if (StartsWithWord(rest, "CheckPlus")) {
    example->check = 2;
    rest = rest.substr(9);
  } else if (StartsWithWord(rest, "Check")) {
    example->check = 1;
    rest = rest.substr(5);
  }
  // After a check mark, a condition must be set apart by whitespace, so "Checked" is refused.
  // Without a mark, the whole cell is read as a condition.
  if (!rest.empty() && !std::isspace((unsigned char)rest[0]) && example->check) {
    return Syntax("Unknown word in \"" + cell + "\"");
  }
  rest = Trim(rest);
  if (rest.empty()) return ENGINE_OK;
  // The cell is split on OR first and on commas within each part, so "," binds tighter than OR.
  for (const std::string& alternative : SplitOutsideQuotes(rest, true)) {
    std::vector<Comparison> all;
    for (const std::string& part : SplitOutsideQuotes(alternative, false)) {
      Comparison comparison;
      if (EngineResult r = ParseComparison(part, &comparison)) return r;
      all.push_back(comparison);
    }
    example->alternatives.push_back(all);
  }
  return ENGINE_OK;
}

/* Binds a literal in the stored form of the field it is compared with. */
EngineResult BindLiteral(sqlite3_stmt* stmt, int parameter, const FieldInfo& field,
                         const std::string& literal) {
  // Surrounding quotes are dropped for every field type, not only for text.
  std::string text = Unquote(literal);
  switch (field.type) {
    case ENGINE_FLD_STRING:
      sqlite3_bind_text(stmt, parameter, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
      return ENGINE_OK;
    case ENGINE_FLD_DATE: {
      long long day = 0;
      if (!ParseDate(text, &day)) {
        return Fail(ENGINE_ERR_QUERYSYNTAX,
                    {"Not a date: \"" + text + "\"", "Field " + field.name});
      }
      sqlite3_bind_int64(stmt, parameter, day);
      return ENGINE_OK;
    }
    case ENGINE_FLD_INT16:
    case ENGINE_FLD_INT32:
    case ENGINE_FLD_FLOAT: {
      double value = 0;
      // The whole text must read as one finite number: trailing characters, infinity or NaN fail.
      // Every numeric field type is bound as a double.
      if (text.empty() || ReadLeadingNumber(text.c_str(), &value) != text.size() ||
          !std::isfinite(value)) {
        return Fail(ENGINE_ERR_QUERYSYNTAX,
                    {"Not a number: \"" + text + "\"", "Field " + field.name});
      }
      sqlite3_bind_double(stmt, parameter, value);
      return ENGINE_OK;
    }
    default:
      return Fail(ENGINE_ERR_QUERYFIELD,
                  {"A blob field cannot be compared", "Field " + field.name});
  }
}

// Names match without regard to case. The result 0 means no such field, since field numbers start
// at 1.
int FindField(const TableSchema& schema, const std::string& name) {
  for (const FieldInfo& field : schema.fields) {
    if (strcasecmp(field.name.c_str(), name.c_str()) == 0) return field.number;
  }
  return 0;
}

std::string AnswerPath(std::string* error) {
  static unsigned counter = 0;
  std::string dir = AnswerHostDirectory();
  if (dir.empty()) {
    *error = "The private directory cannot be made";
    return "";
  }
  // The process id and a count kept across calls keep apart the names of answers made by several
  // processes or by one process.
  return dir + "/__ANS" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".DB";
}

/* Runs select on the source and writes its rows into a new answer table of that shape. */
EngineResult FillAnswer(TableFile& source, sqlite3_stmt* select, const TableSchema& shape,
                        EngineCursor* answer) {
  std::string problem;
  std::string path = AnswerPath(&problem);
  if (path.empty()) return Fail(ENGINE_ERR_DIRNOTFOUND, {problem});
  if (EngineResult r = BuildTableFile(path, shape, true, false)) return r;
  std::shared_ptr<TableFile> file;
  if (EngineResult r = TableFile::Open(path, &file)) {
    ::unlink(path.c_str());
    return r;
  }
  file->DeleteWhenClosed();
  file->SetName("ANSWER");
  sqlite3* db = file->db();
  std::string sql = "INSERT INTO records VALUES(";
  for (int i = 1; i <= shape.FieldCount(); ++i) sql += i > 1 ? ", ?" : "?";
  sql += ")";
  sqlite3_stmt* insert = nullptr;
  // A private scratch table: no journal and no syncs; it is rebuilt by running the query.
  int rc = sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr,
                        nullptr, nullptr);
  // Every insert runs inside the single transaction begun above, which is committed after the last
  // row.
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
  int step = SQLITE_ROW;
  // rc carries failures of the answer table and step carries the last result of the source query,
  // so each error is reported against its own connection.
  while (rc == SQLITE_OK && (step = sqlite3_step(select)) == SQLITE_ROW) {
    for (int i = 0; i < shape.FieldCount(); ++i) {
      // The select's columns come in the answer shape's field order, because both are built from
      // the same checked fields; column i goes to parameter i + 1.
      sqlite3_bind_value(insert, i + 1, sqlite3_column_value(select, i));
    }
    rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    // Resetting lets the same insert run again for the next row with new bindings.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  if (rc != SQLITE_OK) return FailSqlite(rc, db, {"Answer table " + path});
  // Any result but SQLITE_DONE that ends the loop, when the inserts succeeded, is a failure of the
  // query on the source.
  if (step != SQLITE_DONE) {
    return FailSqlite(step, source.db(), {source.Context(), "Running the query"});
  }
  rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return FailSqlite(rc, db, {"Answer table " + path});
  *answer = NewCursor(file, nullptr);
  return ENGINE_OK;
}

/* The example of each field of the query, resolved against the table. */
EngineResult ReadExamples(const TableSchema& schema, const std::string& table,
                          const ParsedQuery& query, std::vector<FieldExample>* examples) {
  // Cells are resolved in table-line order, and the first unknown field name or bad example stops
  // the whole query.
  for (const auto& cell : query.cells) {
    FieldExample example;
    example.field = FindField(schema, cell.first);
    if (!example.field) return Fail(ENGINE_ERR_QUERYFIELD, {table, "No field " + cell.first});
    if (EngineResult r = ParseExample(cell.second, &example)) return r;
    examples->push_back(example);
  }
  return ENGINE_OK;
}

/* The answer's fields (the checked ones, in query order) and their column list. */
void AnswerShape(const TableSchema& schema, const std::vector<FieldExample>& examples,
                 TableSchema* shape, std::string* columns) {
  for (const FieldExample& example : examples) {
    if (!example.check) continue;
    FieldInfo field = schema.Field(example.field);
    // Answer fields are renumbered from 1 in query order; the rest of each FieldInfo is copied
    // from the source table.
    field.number = shape->FieldCount() + 1;
    shape->fields.push_back(field);
    *columns += (columns->empty() ? "" : ", ") + ColumnName(example.field);
  }
  // The layout is computed once, after every field is in.
  shape->ComputeLayout();
}

/* Each field's alternatives ORed, the fields ANDed; literals collects what to bind. */
std::string WhereClause(const std::vector<FieldExample>& examples,
                        std::vector<std::pair<int, std::string>>* literals) {
  std::string where;
  for (const FieldExample& example : examples) {
    // A field with no condition adds nothing, so a query without conditions has no WHERE.
    if (example.alternatives.empty()) continue;
    std::string any;
    for (const auto& alternative : example.alternatives) {
      std::string all;
      for (const Comparison& comparison : alternative) {
        all +=
            (all.empty() ? "" : " AND ") + ColumnName(example.field) + " " + comparison.op + " ?";
        // Literals are gathered in the same order as the ? marks, so literal i binds to parameter
        // i + 1. For example, field A with ">5, <10 OR =20" gives "((A > ? AND A < ?) OR (A = ?))"
        // and three literals.
        literals->emplace_back(example.field, comparison.text);
      }
      any += (any.empty() ? "(" : " OR (") + all + ")";
    }
    where += (where.empty() ? "" : " AND ") + ("(" + any + ")");
  }
  return where;
}

EngineResult RunQuery(EngineDatabase database, const ParsedQuery& query, EngineCursor* answer) {
  std::string path = TableHostPath(DatabaseDirectory(database), query.table, ".DB");
  const std::string table = "Table " + path;
  std::shared_ptr<TableFile> file;
  if (EngineResult r = TableFile::Open(path, &file)) return r;
  const TableSchema& schema = file->schema();

  std::vector<FieldExample> examples;
  if (EngineResult r = ReadExamples(schema, table, query, &examples)) return r;
  bool keepDuplicates = false;
  // A single CheckPlus in any field keeps duplicate rows for the whole answer.
  for (const FieldExample& example : examples) keepDuplicates |= example.check == 2;
  TableSchema shape;
  std::string columns;
  AnswerShape(schema, examples, &shape, &columns);
  if (shape.fields.empty()) return Syntax("No field is checked");

  std::string order;
  for (const std::string& name : query.sortFields) {
    int number = FindField(schema, name);
    if (!number) return Fail(ENGINE_ERR_QUERYFIELD, {table, "No field " + name});
    order += (order.empty() ? "" : ", ") + ColumnName(number);
  }
  // Equal sort keys keep the answer fields' order, then the table's own order.
  order += (order.empty() ? "" : ", ") + columns + (keepDuplicates ? ", rowid" : "");

  std::vector<std::pair<int, std::string>> literals;  // field, text in bind order
  std::string where = WhereClause(examples, &literals);
  // Without CheckPlus, DISTINCT merges rows that are equal in every answer column.
  std::string sql = std::string("SELECT ") + (keepDuplicates ? "" : "DISTINCT ") + columns +
                    " FROM records" + (where.empty() ? "" : " WHERE " + where) + " ORDER BY " +
                    order;
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(file->db(), sql.c_str(), -1, &select, nullptr);
  if (rc != SQLITE_OK) return FailSqlite(rc, file->db(), {table, "Query"});
  EngineResult result = ENGINE_OK;
  // Binding stops at the first literal that does not fit its field; after a successful prepare,
  // the select is finalized on every path.
  for (size_t i = 0; i < literals.size() && result == ENGINE_OK; ++i) {
    result = BindLiteral(select, int(i) + 1, schema.Field(literals[i].first), literals[i].second);
  }
  if (result == ENGINE_OK) result = FillAnswer(*file, select, shape, answer);
  sqlite3_finalize(select);
  return result;
}

}  // namespace
}  // namespace zarne::engine

using namespace zarne::engine;

EngineResult EngineExecQuery(EngineDatabase database, DWORD language, const char* text,
                             EngineCursor* answer) {
  if (!answer) return Fail(ENGINE_ERR_INVALIDPARAM, {"EngineExecQuery: no result"});
  *answer = nullptr;
  if (!IsOpenDatabase(database)) return Fail(ENGINE_ERR_INVALIDHANDLE, {"Database"});
  if (language != ENGINE_QUERY_QBE) {
    return Fail(ENGINE_ERR_NOTSUPPORTED, {"Query language " + std::to_string(language)});
  }
  if (!text) return Fail(ENGINE_ERR_INVALIDPARAM, {"No query text"});
  ParsedQuery query;
  if (EngineResult r = ParseText(text, &query)) return r;
  return RunQuery(database, query, answer);
}
