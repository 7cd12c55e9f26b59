/*
** Fuzz target: the total before a date over a damaged ACCOUNT file, which the engine reads
** straight from the file's pages when most of the file lies before the date (the ledger's
** starting balance). A healthy ledger with enough leaves to be read by several threads is
** made once; each input damages a copy of it as table_damage.cpp does (each four bytes set
** one byte of the file at an offset; one to three bytes left over cut the file short) and
** the total before a date near its end is asked for. The reading must stay within the bytes
** it was given whatever they hold, and the healthy file's total must be SQLite's own sum of
** the same entries, in cents, by type, account and status.
*/
#include "fuzz/fuzz_engine.h"
#include "fuzz/fuzz_support.h"
#include "platform/engine/engine.h"
#include "rebuild/rebuild_catalog.h"

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// About 600 leaves of records: enough for the reading to split them among threads.
constexpr int kEntries = 20000;
constexpr int kFirstDay = 738886;  // 1 January 2024 as a date number
constexpr int kEntriesPerDay = 100;
constexpr WORD kDateIndex = 1;

using Group = std::tuple<std::string, int, int>;  // type, account, status
struct Sum {
  long long cents = 0;
  DWORD records = 0;
  bool operator==(const Sum&) const = default;
};
using Sums = std::map<Group, Sum>;

EngineDatabase gDatabase = nullptr;
std::string gPath;
std::vector<uint8_t> gHealthy;
Sums gHealthySums;  // SQLite's own, over the entries before the key
const int kKeyDay = kFirstDay + kEntries / kEntriesPerDay - 30;

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void Exec(sqlite3* db, const char* sql) {
  FuzzRequire(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql);
}

/* The ledger, entered in date order as an office enters it, by SQLite directly (the engine's
   own inserts of 20,000 entries would slow every start of the fuzzer). */
void FillLedger() {
  sqlite3* db = nullptr;
  FuzzRequire(sqlite3_open(gPath.c_str(), &db) == SQLITE_OK, "the new table opens in SQLite");
  Exec(db, "BEGIN");
  sqlite3_stmt* insert = nullptr;
  FuzzRequire(sqlite3_prepare_v2(db,
                                 "INSERT INTO records(f1, f2, f3, f4, f5, f6, f7, f8, f9, f10) "
                                 "VALUES(?, ?, ?, ?, ?, ?, ?, 'Payee or depositor of the entry', "
                                 "'Description of the entry', ?)",
                                 -1, &insert, nullptr) == SQLITE_OK,
              "the insert is prepared");
  static const char* const kTypes[] = {"C", "D", "B"};
  for (int i = 0; i < kEntries; ++i) {
    char file[16];
    std::snprintf(file, sizeof file, "F%05d", i % 2000);
    sqlite3_bind_text(insert, 1, file, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, kTypes[i % 3], -1, SQLITE_STATIC);
    sqlite3_bind_double(insert, 3, i + 1.0);
    sqlite3_bind_double(insert, 4, 1000.0 + i);
    sqlite3_bind_int(insert, 5, i / 3 % 3);
    sqlite3_bind_int(insert, 6, i / 9 % 8);
    sqlite3_bind_int(insert, 7, kFirstDay + i / kEntriesPerDay);
    sqlite3_bind_double(insert, 8, (i * 7919 % 200000 + 1) / 100.0);
    FuzzRequire(sqlite3_step(insert) == SQLITE_DONE, "an entry is stored");
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  Exec(db, "COMMIT");
  sqlite3_stmt* sum = nullptr;
  FuzzRequire(sqlite3_prepare_v2(db,
                                 "SELECT f2, f5, f6, sum(CAST(round(f10 * 100) AS INTEGER)), "
                                 "count(*) FROM records WHERE f7 < ? GROUP BY 1, 2, 3",
                                 -1, &sum, nullptr) == SQLITE_OK,
              "the sum is prepared");
  sqlite3_bind_int(sum, 1, kKeyDay);
  while (sqlite3_step(sum) == SQLITE_ROW) {
    const Group group{reinterpret_cast<const char*>(sqlite3_column_text(sum, 0)),
                      sqlite3_column_int(sum, 1), sqlite3_column_int(sum, 2)};
    gHealthySums[group] = {sqlite3_column_int64(sum, 3), DWORD(sqlite3_column_int(sum, 4))};
  }
  sqlite3_finalize(sum);
  sqlite3_close(db);
}

struct Taken {
  EngineCursor cursor = nullptr;
  size_t recordSize = 0;
  Sums sums;
};

void TakeGroup(const void* record, const EngineCentsTotal* total, void* context) {
  auto* taken = static_cast<Taken*>(context);
  std::vector<char> r(static_cast<const char*>(record),
                      static_cast<const char*>(record) + taken->recordSize);
  char type[8] = "";
  SHORT account = -1, status = -1;
  EngineGetField(taken->cursor, 2, r.data(), type, nullptr);
  EngineGetField(taken->cursor, 5, r.data(), &account, nullptr);
  EngineGetField(taken->cursor, 6, r.data(), &status, nullptr);
  taken->sums[{type, account, status}] = {total->cents, total->records};
}

/* The total before the key day on the file as it stands; false when the engine refuses
   to open the file or to total it. */
bool TotalBeforeKey(Sums* sums) {
  Taken taken;
  if (EngineOpenTable(gDatabase, gPath.c_str(), "PARADOX", nullptr, nullptr, kDateIndex, 0, 0, 2, 0,
                      nullptr, &taken.cursor) != ENGINE_OK) {
    return false;
  }
  EngineCursorProps props{};
  EngineGetCursorProps(taken.cursor, &props);
  taken.recordSize = props.recordSize;
  std::vector<char> key(props.recordSize);
  EngineInitRecord(taken.cursor, key.data());
  const LONG day = kKeyDay;
  EnginePutField(taken.cursor, 7, key.data(), &day);
  const WORD groups[] = {2, 5, 6};
  const bool totalled = EngineTotalBeforeKey(taken.cursor, 1, key.data(), 10, 3, groups, TakeGroup,
                                             &taken) == ENGINE_OK;
  EngineCloseCursor(&taken.cursor);
  *sums = std::move(taken.sums);
  return totalled;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string& directory = FuzzScratchDirectory();
  gDatabase = FuzzOpenEngineDatabase(directory);
  const RebuildEntry* entry = FindRebuildEntry("ACCOUNT");
  FuzzRequire(entry && entry->desc, "the catalogue lists ACCOUNT");
  EngineTableCreateDesc desc = *entry->desc;
  gPath = directory + "/ACCOUNT";
  std::snprintf(desc.name, sizeof desc.name, "%s", gPath.c_str());
  FuzzRequire(EngineCreateTable(gDatabase, 1, &desc) == ENGINE_OK, "ACCOUNT is made");
  gPath += ".DB";
  FillLedger();
  gHealthy = ReadBytes(gPath);
  FuzzRequire(!gHealthy.empty() && !gHealthySums.empty(), "the healthy ledger has entries");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One buffer for every input: a fresh copy of 4 MB each time costs more than the copying.
  static std::vector<uint8_t> damaged;
  damaged.assign(gHealthy.begin(), gHealthy.end());
  for (size_t at = 0; at + 4 <= size; at += 4) {
    size_t offset =
        (size_t(data[at]) << 16 | size_t(data[at + 1]) << 8 | data[at + 2]) % damaged.size();
    damaged[offset] = data[at + 3];
  }
  if (size % 4 != 0) damaged.resize(damaged.size() * data[size - 1] / 256);
  FuzzWriteFile(gPath, damaged.data(), damaged.size());
  Sums sums;
  const bool totalled = TotalBeforeKey(&sums);
  if (damaged == gHealthy) {
    FuzzRequire(totalled && sums == gHealthySums,
                "the healthy ledger's total is SQLite's sum of the same entries");
  }
  return 0;
}
