/*
** Fuzz target: QBE query text run by the engine against a small database of ACCOUNT and
** SUMMARY1 rows, as the reconciliation and the 1099 export run theirs. An accepted query's
** answer is walked to its end and every field of every row read into a buffer of exactly
** the field's size; the queried tables must keep every row.
*/
#include "fuzz/fuzz_engine.h"
#include "fuzz/fuzz_support.h"
#include "platform/engine/engine.h"
#include "platform/engine/tests/engine_test_support.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using enginetest::AccountShape;
using enginetest::TableShape;

// The seeding loop inserts this many rows, and CountRows must find the same number again after
// every input, so this one value drives both the seeding and the check.
constexpr int kAccountRows = 6;
constexpr int kSummaryRows = 4;

// Set once in LLVMFuzzerInitialize; every table open and every query in the run goes through it.
EngineDatabase gDatabase = nullptr;

// If a field cannot be set, FuzzRequire stops the run at start-up, so a seed row that does not fit
// the table's shape is never stored half-filled.
void Put(EngineCursor cursor, std::vector<char>& record, WORD field, const void* value) {
  FuzzRequire(EnginePutField(cursor, field, record.data(), value) == ENGINE_OK,
              "a seed record's field can be set");
}

// The buffer is sized from the open cursor's recordSize and handed to EngineInitRecord before any
// field is put, so fields left unset keep the engine's initial contents.
std::vector<char> NewRecord(EngineCursor cursor) {
  EngineCursorProps props{};
  EngineGetCursorProps(cursor, &props);
  std::vector<char> record(props.recordSize);
  EngineInitRecord(cursor, record.data());
  return record;
}

EngineCursor OpenTable(const char* name) {
  EngineCursor cursor = nullptr;
  // Any failure to open stops the run, so callers always get a usable cursor back.
  FuzzRequire(EngineOpenTable(gDatabase, name, "PARADOX", nullptr, nullptr, 0, 0, 0, 2, 0, nullptr,
                              &cursor) == ENGINE_OK,
              "a seed table opens");
  return cursor;
}

DWORD Day(int month, int day, int year) {
  DWORD value = 0;
  EngineEncodeDate(WORD(month), WORD(day), SHORT(year), &value);
  return value;
}

void FillAccount() {
  EngineCursor cursor = OpenTable("ACCOUNT");
  const char* payees[] = {"Acme Bank", "Zed Title", "Deposit", "Void", "Posted", "Old"};
  for (int i = 0; i < kAccountRows; ++i) {
    std::vector<char> record = NewRecord(cursor);
    // Rows pair up by file number: i = 0,1 give F1, i = 2,3 give F2 and i = 4,5 give F3. Because
    // seq alternates 1, 2, no two rows share a file and seq.
    std::string file = "F" + std::to_string(1 + i / 2);
    const char* type = i == 2 ? "D" : "C";
    // Worked example for i = 3: seq 2, number 1004, amount 41.0.
    double seq = 1 + i % 2, number = 1001 + i, amount = 10.25 * (i + 1);
    // Status runs 2, 3, 4, 5, 6 and then wraps back to 2 at i = 5, because it is taken modulo 5.
    SHORT bank = SHORT(1 + i % 2), status = SHORT(2 + i % 5);
    // Only row 5 gets a blank date. Rows 0 to 4 get March 1 to March 5, 2001.
    DWORD date = i == 5 ? ENGINE_BLANK_DATE : Day(3, 1 + i, 2001);
    // Fields 1 to 8 and field 10 are set. Field 9 keeps what EngineInitRecord put there.
    Put(cursor, record, 1, file.c_str());
    Put(cursor, record, 2, type);
    Put(cursor, record, 3, &seq);
    Put(cursor, record, 4, &number);
    Put(cursor, record, 5, &bank);
    Put(cursor, record, 6, &status);
    Put(cursor, record, 7, &date);
    Put(cursor, record, 8, payees[i]);
    Put(cursor, record, 10, &amount);
    FuzzRequire(EngineInsertRecord(cursor, 0, record.data()) == ENGINE_OK, "a seed row is stored");
  }
  // The seeding cursor is closed here. The cursors kept for the checks are opened afresh in
  // LLVMFuzzerInitialize.
  EngineCloseCursor(&cursor);
}

void FillSummary() {
  EngineCursor cursor = OpenTable("SUMMARY1");
  const char* files[] = {"2001-010", "2001-002", "2000-077", "1999-100"};
  for (int i = 0; i < kSummaryRows; ++i) {
    std::vector<char> record = NewRecord(cursor);
    // The dates come out as 2000-01-05, 2001-04-05 and 2000-07-05, and the last row is blank. For
    // example, i = 1 gives month 4 and year 2001.
    DWORD date = i == 3 ? ENGINE_BLANK_DATE : Day(1 + 3 * i, 5, 2000 + i % 2);
    // The amounts run 1000, 2000, 3000, 4000.
    double amount = 1000.0 * (i + 1);
    Put(cursor, record, 1, files[i]);
    Put(cursor, record, 2, &date);
    Put(cursor, record, 3, &amount);
    FuzzRequire(EngineInsertRecord(cursor, 0, record.data()) == ENGINE_OK, "a seed row is stored");
  }
  EngineCloseCursor(&cursor);
}

/* Walks the cursor from its start, reading every field of every row; answers the rows. */
int ReadEveryRow(EngineCursor cursor) {
  EngineCursorProps props{};
  FuzzRequire(EngineGetCursorProps(cursor, &props) == ENGINE_OK, "an answer has properties");
  // Field numbers start at 1, so field f is described by descs[f - 1].
  std::vector<EngineFieldDesc> descs(props.fieldCount);
  FuzzRequire(EngineGetFieldDescs(cursor, descs.data()) == ENGINE_OK, "an answer has fields");
  std::vector<char> record(props.recordSize);
  int rows = 0;
  // The walk stops at the first result other than ENGINE_OK, whether that is the end of the answer
  // or an error.
  while (EngineGetNextRecord(cursor, 0, record.data(), nullptr) == ENGINE_OK) {
    ++rows;
    for (WORD f = 1; f <= props.fieldCount; ++f) {
      const EngineFieldDesc& desc = descs[f - 1];
      // A string field gets units1 + 1 bytes, e.g. 16 for a 15-character FileNum, leaving room for
      // the NUL. Every other type gets 8 bytes.
      size_t size = desc.type == ENGINE_FLD_STRING ? size_t(desc.units1) + 1 : 8;
      // Each field gets its own heap block of exactly that size, so a write past the size runs off
      // the end of that block.
      std::unique_ptr<char[]> value(new char[size]);
      DWORD blank = 0;
      // The status and blank flag are not looked at; only the read itself is exercised.
      EngineGetField(cursor, f, record.data(), value.get(), &blank);
    }
  }
  return rows;
}

// Cursors on the queried tables, kept open for the whole run and walked after each query.
EngineCursor gAccount = nullptr;
EngineCursor gSummary = nullptr;

// The cursor is rewound first because the previous walk left it at the end, where it would count
// no rows.
int CountRows(EngineCursor cursor) {
  FuzzRequire(EngineSetToBegin(cursor) == ENGINE_OK, "a table cursor goes back to its start");
  return ReadEveryRow(cursor);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string directory = FuzzScratchDirectory();
  gDatabase = FuzzOpenEngineDatabase(directory);
  TableShape account = AccountShape();
  // The three fields are the ones FillSummary fills as fields 1, 2 and 3.
  TableShape summary("SUMMARY1", {enginetest::Str("FileNum", 15), enginetest::Date("CDATE"),
                                  enginetest::Money("A101")});
  // Index over field 1, FileNum.
  summary.Index("", true, false, {1});
  FuzzRequire(EngineCreateTable(gDatabase, 0, account.Desc()) == ENGINE_OK, "ACCOUNT is made");
  FuzzRequire(EngineCreateTable(gDatabase, 0, summary.Desc()) == ENGINE_OK, "SUMMARY1 is made");
  // The tables are filled before the long-lived cursors below are opened on them.
  FillAccount();
  FillSummary();
  gAccount = OpenTable("ACCOUNT");
  gSummary = OpenTable("SUMMARY1");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Copying the input into a std::string gives c_str() a terminating NUL. If the input holds an
  // embedded NUL, the query text ends there.
  std::string text(reinterpret_cast<const char*>(data), size);
  EngineCursor answer = nullptr;
  if (EngineExecQuery(gDatabase, ENGINE_QUERY_QBE, text.c_str(), &answer) == ENGINE_OK) {
    FuzzRequire(answer != nullptr, "an accepted query gives an answer cursor");
    ReadEveryRow(answer);
    FuzzRequire(EngineCloseCursor(&answer) == ENGINE_OK, "an answer cursor closes");
  } else {
    // A refused query must leave the answer pointer untouched, at null.
    FuzzRequire(answer == nullptr, "a refused query gives no cursor");
  }
  // Both tables are walked from their start after every input, accepted or refused.
  FuzzRequire(CountRows(gAccount) == kAccountRows && CountRows(gSummary) == kSummaryRows,
              "a query leaves the queried tables whole");
  return 0;
}
