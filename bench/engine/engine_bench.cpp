/*
** Engine benchmark: thirteen per-file tables shaped like BUYER..EXTRA and two ledgers of
** ACCOUNT's shape (one dated at random, one entered in date order as an office enters it)
** are filled through the engine, then five tasks are timed through the engine and through
** raw SQLite statements on the same files, and the ratios printed; the walk in date order
** is timed on both ledgers. Tasks are timed by the
** processor time they take (the process's, system calls included), so that other programs
** running meanwhile do not count; the posts of both sides alternate in rounds, so that a
** slower stretch of the machine falls on both.
**
**   engine_bench [--small] [--files N] [--entries M] [--dir DIRECTORY]
**
** The default directory is /dev/shm (memory), so that filling a large set stays quick;
** point --dir at a disk to see the cost of synchronous writes.
*/
#include "platform/engine/engine.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// ACCOUNT's twin whose entries were entered in date order.
const char* const kDatedLedger = "ACCTDATE";

// Each of these thirteen tables gets one row per file number, 0 to Options::files - 1, all with
// the shape FileTableShape builds.
const char* const kFileTables[13] = {"BUYER",    "SELLER",   "LENDER",   "SAGENT",   "PROPERTY",
                                     "SUMMARY1", "SUMMARY2", "EXPENSE1", "EXPENSE2", "EXPENSE3",
                                     "EXPENSE4", "TITLEA",   "EXTRA"};

struct Options {
  // --small lowers these to 2000 files and 20000 entries; --files and --entries set them directly.
  int files = 20000;
  int entries = 200000;
  std::string dir = "/dev/shm";
};

// Used only for the wall time of the fill; the timed tasks use CpuNow.
double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

/* The processor time this process has used, in seconds. */
double CpuNow() {
  // CLOCK_PROCESS_CPUTIME_ID counts processor time of every thread in the process; tv_sec 2 with
  // tv_nsec 500000000 gives 2.5.
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Any result other than ENGINE_OK prints what was being done, the code in hex, the error message
// and its two context strings, then exits with 1, so no later task runs on a failed step.
void Check(EngineResult result, const char* what) {
  if (result == ENGINE_OK) return;
  EngineErrorInfo info{};
  EngineGetErrorInfo(1, &info);
  std::fprintf(stderr, "%s failed: 0x%04X %s (%s; %s)\n", what, result, info.message,
               info.context[0], info.context[1]);
  std::exit(1);
}

// Field and Index gather descriptions in vectors, and Make points desc at their storage; the
// pointer it returns stays valid only while this Descriptor lives and only if no Field or Index
// call follows Make, since a push_back can move the vectors' data.
struct Descriptor {
  EngineTableCreateDesc desc{};
  std::vector<EngineFieldDesc> fields;
  std::vector<EngineIndexDesc> indexes;
  void Field(const char* name, WORD type, WORD subtype, SHORT units) {
    EngineFieldDesc f{};
    // Fields are numbered from 1 in call order, so the third call gets field number 3.
    f.fieldNumber = WORD(fields.size() + 1);
    std::snprintf(f.name, sizeof f.name, "%s", name);
    f.type = type;
    f.subtype = subtype;
    f.units1 = units;
    fields.push_back(f);
  }
  void Index(const char* name, bool primary, std::vector<WORD> keys) {
    EngineIndexDesc x{};
    std::snprintf(x.name, sizeof x.name, "%s", name);
    // The primary index is unique and case-sensitive; every other index is neither unique nor
    // case-sensitive.
    x.primary = primary;
    x.unique = primary;
    x.caseInsensitive = !primary;
    x.keyFieldCount = WORD(keys.size());
    // keys must not hold more entries than keyFields has slots; the most used in this file is
    // three.
    for (size_t i = 0; i < keys.size(); ++i) x.keyFields[i] = keys[i];
    indexes.push_back(x);
  }
  const EngineTableCreateDesc* Make(const char* name) {
    std::snprintf(desc.name, sizeof desc.name, "%s", name);
    desc.fieldCount = WORD(fields.size());
    desc.fields = fields.data();
    desc.indexCount = WORD(indexes.size());
    desc.indexes = indexes.data();
    return &desc;
  }
};

/* ~40 fields: the file number, names and addresses, amounts and dates. */
Descriptor FileTableShape() {
  // Field numbers follow the calls: 1 FileNum, 2 to 21 the TEXT fields, 22 to 36 the AMT fields,
  // 37 to 39 the DATE fields and 40 COUNT, forty in all; Fill and the raw UPDATE rely on these
  // numbers, and the primary index is on field 1.
  Descriptor d;
  d.Field("FileNum", 1, 0, 15);
  char name[32];
  for (int i = 0; i < 20; ++i) {
    std::snprintf(name, sizeof name, "TEXT%02d", i);
    // Even-numbered TEXT fields are 30 wide and odd ones 60, so TEXT00 is 30 and TEXT01 is 60.
    d.Field(name, 1, 0, i % 2 ? 60 : 30);
  }
  for (int i = 0; i < 15; ++i) {
    std::snprintf(name, sizeof name, "AMT%02d", i);
    d.Field(name, 7, 21, 1);
  }
  for (int i = 0; i < 3; ++i) {
    std::snprintf(name, sizeof name, "DATE%d", i);
    d.Field(name, 2, 0, 1);
  }
  d.Field("COUNT", 5, 0, 1);
  d.Index("", true, {1});
  return d;
}

// Fields are numbered 1 to 10 in call order; the primary key is fields 1 to 3, and WalkByDate
// opens its cursor with index 1 for the walk by the AcctDate index on field 7.
Descriptor AccountShape() {
  Descriptor d;
  d.Field("FileNum", 1, 0, 15);
  d.Field("Type", 1, 0, 1);
  d.Field("Seq", 7, 0, 1);
  d.Field("Number", 7, 0, 1);
  d.Field("Bank", 5, 0, 1);
  d.Field("Status", 5, 0, 1);
  d.Field("Date", 2, 0, 1);
  d.Field("PayeeDepositor", 1, 0, 60);
  d.Field("Description", 1, 0, 60);
  d.Field("Amount", 7, 21, 1);
  d.Index("", true, {1, 2, 3});
  d.Index("AcctDate", false, {7});
  d.Index("AcctNumber", false, {4});
  return d;
}

// The first part cycles through three values by n % 3 and the second is n padded to six digits: n
// = 5 gives "2002-000005"; past 999999 the second part widens, and 1234567 gives "2001-1234567",
// which still fits in text.
std::string FileNumber(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%06d", 2000 + n % 3, n);
  return text;
}

// The cursor is opened as a PARADOX table on the given index number; any failure exits through
// Check, labelled with the table name.
EngineCursor OpenTable(EngineDatabase db, const char* name, WORD index = 0) {
  EngineCursor cursor = nullptr;
  Check(EngineOpenTable(db, name, "PARADOX", nullptr, nullptr, index, 0, 0, 2, 0, nullptr, &cursor),
        name);
  return cursor;
}

// Record buffers are sized from the open cursor, so each buffer fits its own table's record.
WORD RecordSize(EngineCursor cursor) {
  EngineCursorProps props{};
  EngineGetCursorProps(cursor, &props);
  return props.recordSize;
}

/* A ledger of ACCOUNT's shape: entries of random files, dated at random over about three
   years, or dated in the order they are entered, as an office enters them (a few hundred a
   day); the rows lie in the order entered. */
void FillLedger(EngineDatabase db, const char* name, const Options& o, bool dateOrder,
                std::mt19937& random) {
  Descriptor account = AccountShape();
  Check(EngineCreateTable(db, 1, account.Make(name)), "create ACCOUNT");
  EngineCursor c = OpenTable(db, name);
  std::vector<char> r(RecordSize(c));
  const char* types[] = {"C", "D", "A"};
  for (int n = 0; n < o.entries; ++n) {
    EngineInitRecord(c, r.data());
    std::string number = FileNumber(random() % o.files);
    EnginePutField(c, 1, r.data(), number.c_str());
    EnginePutField(c, 2, r.data(), types[random() % 3]);
    // seq is the entry's running number, so the primary key of file, type and seq stays unique
    // whatever file and type were drawn; check numbers fall in 1000 to 50999 and amounts in 0.00
    // to 9999.99.
    double seq = n, check = 1000 + random() % 50000, amount = double(random() % 1000000) / 100;
    SHORT bank = SHORT(random() % 4), status = SHORT(random() % 8);
    // In date order the offset rises from 0 to 999 across the entries: with 200000 entries, entry
    // 100000 gets 500. The product is taken in 64 bits because n * 1000 would pass the range of
    // int once n reaches about 2.15 million.
    DWORD offset = dateOrder ? DWORD(int64_t(n) * 1000 / o.entries) : DWORD(random() % 1000);
    DWORD day = 730120 + offset;
    EnginePutField(c, 3, r.data(), &seq);
    EnginePutField(c, 4, r.data(), &check);
    EnginePutField(c, 5, r.data(), &bank);
    EnginePutField(c, 6, r.data(), &status);
    EnginePutField(c, 7, r.data(), &day);
    // Field 9 is never set and keeps whatever EngineInitRecord left in it.
    EnginePutField(c, 8, r.data(), "Payee or depositor name");
    EnginePutField(c, 10, r.data(), &amount);
    Check(EngineInsertRecord(c, 0, r.data()), "insert ACCOUNT");
  }
  EngineCloseCursor(&c);
}

void Fill(EngineDatabase db, const Options& o) {
  // A fixed seed makes every run fill the same values; the ledgers draw from the same generator
  // after the file tables, so their contents also depend on the number of files.
  std::mt19937 random(7);
  for (const char* table : kFileTables) {
    Descriptor shape = FileTableShape();
    Check(EngineCreateTable(db, 1, shape.Make(table)), "create");
    EngineCursor c = OpenTable(db, table);
    std::vector<char> r(RecordSize(c));
    for (int n = 0; n < o.files; ++n) {
      EngineInitRecord(c, r.data());
      std::string number = FileNumber(n);
      EnginePutField(c, 1, r.data(), number.c_str());
      // Only FileNum, the twenty text fields, the fifteen amounts (0.00 to 999.99) and field 37
      // are set; fields 38 to 40 keep their initial values.
      for (WORD f = 2; f <= 21; ++f) EnginePutField(c, f, r.data(), "Some text of a party");
      for (WORD f = 22; f <= 36; ++f) {
        double amount = double(random() % 100000) / 100;
        EnginePutField(c, f, r.data(), &amount);
      }
      DWORD day = 730000 + random() % 1000;
      EnginePutField(c, 37, r.data(), &day);
      Check(EngineInsertRecord(c, 0, r.data()), "insert");
    }
    EngineCloseCursor(&c);
  }
  // ACCOUNT gets dates at random and ACCTDATE dates in entry order, both with the same number of
  // entries.
  FillLedger(db, "ACCOUNT", o, false, random);
  FillLedger(db, kDatedLedger, o, true, random);
}

/* Raw SQLite: the same files, prepared statements, every column read out. */
struct Raw {
  sqlite3* db = nullptr;
  sqlite3_stmt* seek = nullptr;
  // The file is opened read-write without SQLITE_OPEN_CREATE, so it must already exist as the
  // engine wrote it; writes use a rollback journal with full syncing, and the 15-second busy
  // timeout makes a locked file wait rather than fail at once.
  explicit Raw(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr,
                 nullptr);
    sqlite3_busy_timeout(db, 15000);
    // The seek statement is prepared once, with SQLITE_PREPARE_PERSISTENT marking it for long
    // reuse, and is bound and reset for each key.
    sqlite3_prepare_v3(db, "SELECT rowid, * FROM records WHERE f1 = ?", -1,
                       SQLITE_PREPARE_PERSISTENT, &seek, nullptr);
  }
  ~Raw() {
    sqlite3_finalize(seek);
    sqlite3_close(db);
  }
};

// Text columns are copied back to back with one byte between them while they fit, and text that
// does not fit is skipped though the offset still moves on; floats are written into the buffer and
// integer-like columns are summed into the result, which callers add to sink, printed as the
// checksum.
long ReadColumns(sqlite3_stmt* stmt, std::vector<char>& buffer) {
  long sum = 0;
  int columns = sqlite3_column_count(stmt);
  size_t offset = 0;
  for (int i = 0; i < columns; ++i) {
    switch (sqlite3_column_type(stmt, i)) {
      case SQLITE_TEXT: {
        int n = sqlite3_column_bytes(stmt, i);
        const unsigned char* text = sqlite3_column_text(stmt, i);
        if (offset + n + 1 < buffer.size()) std::memcpy(&buffer[offset], text, n);
        offset += n + 1;
        break;
      }
      case SQLITE_FLOAT: {
        double v = sqlite3_column_double(stmt, i);
        // Taking the offset modulo size - 8 keeps the 8-byte write inside the buffer: with 4096
        // bytes, offset 5000 writes at 912.
        std::memcpy(&buffer[offset % (buffer.size() - 8)], &v, 8);
        break;
      }
      default: sum += long(sqlite3_column_int64(stmt, i));
    }
  }
  return sum;
}

/* A walk of a ledger in "AcctDate" order through the engine, and SQLite's own walk of the
   same rows in the same order, every column read. */
struct Walk {
  double engine = 0, raw = 0;
  int engineRows = 0, rawRows = 0;
};

// Only the stepping loops are timed, not the opening of the cursor or the preparing of the
// statement; the SQL orders by f7 and then the three primary key columns, so entries on the same
// date come out in one fixed order.
Walk WalkByDate(EngineDatabase db, const char* name, const std::string& dir,
                std::vector<char>& scratch, long& sink) {
  Walk w;
  EngineCursor account = OpenTable(db, name, 1);
  std::vector<char> ar(RecordSize(account));
  double cpuStart = CpuNow();
  while (EngineGetNextRecord(account, 0, ar.data(), nullptr) == ENGINE_OK) ++w.engineRows;
  w.engine = CpuNow() - cpuStart;
  EngineCloseCursor(&account);
  // The SQLite connection is opened only after the engine cursor is closed.
  Raw raw(dir + "/" + name + ".DB");
  sqlite3_stmt* walk = nullptr;
  sqlite3_prepare_v2(raw.db, "SELECT rowid, * FROM records ORDER BY f7, f1, f2, f3", -1, &walk,
                     nullptr);
  cpuStart = CpuNow();
  while (sqlite3_step(walk) == SQLITE_ROW) {
    sink += ReadColumns(walk, scratch);
    ++w.rawRows;
  }
  w.raw = CpuNow() - cpuStart;
  sqlite3_finalize(walk);
  return w;
}

struct Result {
  const char* name;
  double engine;
  double raw;
  int operations;
};

void Print(const Result& r) {
  // Both times are turned into microseconds per operation: 0.5 s over 100000 operations is 5.00
  // us; the ratio is engine over raw, and operations per second are from the engine side.
  double e = r.engine / r.operations * 1e6, w = r.raw / r.operations * 1e6;
  std::printf("%-34s %10.2f us %10.2f us  ratio %5.2f  (%.0f engine ops/s)\n", r.name, e, w,
              r.engine / r.raw, r.operations / r.engine);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  // Arguments are applied in order, so a later --files or --entries overrides --small; an unknown
  // argument or a flag missing its value prints usage and returns 2.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--small") {
      o.files = 2000;
      o.entries = 20000;
    } else if (arg == "--files" && i + 1 < argc) {
      o.files = std::atoi(argv[++i]);
    } else if (arg == "--entries" && i + 1 < argc) {
      o.entries = std::atoi(argv[++i]);
    } else if (arg == "--dir" && i + 1 < argc) {
      o.dir = argv[++i];
    } else {
      std::fprintf(stderr, "usage: engine_bench [--small] [--files N] [--entries M] [--dir D]\n");
      return 2;
    }
  }
  // Counts below 1, including the 0 that atoi returns for text that is not a number, end the bench
  // with status 2 before anything is created.
  if (o.files < 1 || o.entries < 1) return 2;
  // The directory is named by process id, with a private subdirectory, so parallel runs do not
  // meet.
  std::string dir = o.dir + "/zarne-engine-bench-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir + "/private");

  EngineDatabase db = nullptr;
  // The engine is initialised, given its private directory, opened and pointed at the data
  // directory, all before Fill creates any table.
  Check(EngineInit(ENGINE_VERSION, nullptr), "init");
  Check(EngineSetPrivateDir((dir + "/private").c_str()), "private dir");
  Check(EngineOpenDatabase(nullptr, nullptr, 0, 0, nullptr, 0, nullptr, nullptr, &db), "open");
  Check(EngineSetDirectory(db, dir.c_str()), "directory");
  auto start = std::chrono::steady_clock::now();
  Fill(db, o);
  std::printf("filled %d files x 13 tables and %d ACCOUNT entries in %.1f s (%s)\n", o.files,
              o.entries, Seconds(start), dir.c_str());

  std::vector<EngineCursor> cursors;
  std::vector<std::vector<char>> records;
  std::vector<std::unique_ptr<Raw>> raws;
  // One engine cursor, one record buffer and one SQLite connection are made per file table in the
  // same order, so index 0 is BUYER on both sides.
  for (const char* table : kFileTables) {
    cursors.push_back(OpenTable(db, table));
    records.emplace_back(RecordSize(cursors.back()));
    raws.push_back(std::make_unique<Raw>(dir + "/" + table + ".DB"));
  }
  std::vector<char> scratch(4096);
  std::mt19937 random(11);
  std::vector<std::string> keys;
  // The 100000 keys are drawn with seed 11 from file numbers 0 to files - 1, repeats allowed;
  // tasks (b) and (c) use the first 10000 and 2000 of them.
  const int lookups = 100000;
  for (int i = 0; i < lookups; ++i) keys.push_back(FileNumber(random() % o.files));
  long sink = 0;

  double cpuStart = 0;
  // (a) Seek and read one BUYER record by key; both sides warm up on the same keys first.
  EngineCursor buyer = cursors[0];
  std::vector<char>& br = records[0];
  // The warm-up is untimed and walks file numbers in order, not the drawn keys; the engine's
  // results are not checked here.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < o.files && i < lookups; ++i) {
      std::string key = FileNumber(i);
      EngineInitRecord(buyer, br.data());
      EnginePutField(buyer, 1, br.data(), key.c_str());
      EngineSetToKey(buyer, ENGINE_KEY_EQ, 0, 0, 0, br.data());
      // SQLITE_STATIC is enough because the key string lives until after sqlite3_reset.
      sqlite3_bind_text(raws[0]->seek, 1, key.c_str(), int(key.size()), SQLITE_STATIC);
      if (sqlite3_step(raws[0]->seek) == SQLITE_ROW) sink += ReadColumns(raws[0]->seek, scratch);
      sqlite3_reset(raws[0]->seek);
    }
  }
  cpuStart = CpuNow();
  for (const std::string& key : keys) {
    EngineInitRecord(buyer, br.data());
    EnginePutField(buyer, 1, br.data(), key.c_str());
    Check(EngineSetToKey(buyer, ENGINE_KEY_EQ, 0, 0, 0, br.data()), "seek");
    // Check ends the bench if a key is missing; every drawn key lies between 0 and files - 1, and
    // Fill wrote each of those numbers.
    Check(EngineGetNextRecord(buyer, 0, br.data(), nullptr), "read");
  }
  double engineA = CpuNow() - cpuStart;
  cpuStart = CpuNow();
  for (const std::string& key : keys) {
    sqlite3_stmt* s = raws[0]->seek;
    sqlite3_bind_text(s, 1, key.c_str(), int(key.size()), SQLITE_STATIC);
    if (sqlite3_step(s) == SQLITE_ROW) sink += ReadColumns(s, scratch);
    sqlite3_reset(s);
  }
  double rawA = CpuNow() - cpuStart;

  // (b) Open a closing file: thirteen seeks and reads plus the BUYER lock.
  const int opens = 10000;
  // The raw side stands in for the record lock with an fcntl open-file-description lock on one
  // byte, a different byte each iteration (1 + i), set and then cleared without waiting.
  int lockFd = ::open((dir + "/raw.LCK").c_str(), O_RDWR | O_CREAT, 0666);
  cpuStart = CpuNow();
  for (int i = 0; i < opens; ++i) {
    for (size_t t = 0; t < cursors.size(); ++t) {
      EngineInitRecord(cursors[t], records[t].data());
      EnginePutField(cursors[t], 1, records[t].data(), keys[i].c_str());
      Check(EngineSetToKey(cursors[t], ENGINE_KEY_EQ, 0, 0, 0, records[t].data()), "seek");
      Check(EngineGetNextRecord(cursors[t], 0, records[t].data(), nullptr), "read");
    }
    // buyer is cursors[0], which the inner loop has just sought and read on keys[i], so the lock
    // is taken and released on that record.
    Check(EngineGetRecord(buyer, ENGINE_WRITE_LOCK, nullptr, nullptr), "lock");
    Check(EngineReleaseRecordLock(buyer, 0), "unlock");
  }
  double engineB = CpuNow() - cpuStart;
  cpuStart = CpuNow();
  for (int i = 0; i < opens; ++i) {
    for (auto& raw : raws) {
      sqlite3_bind_text(raw->seek, 1, keys[i].c_str(), int(keys[i].size()), SQLITE_STATIC);
      if (sqlite3_step(raw->seek) == SQLITE_ROW) sink += ReadColumns(raw->seek, scratch);
      sqlite3_reset(raw->seek);
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_start = 1 + i;
    lock.l_len = 1;
    ::fcntl(lockFd, F_OFD_SETLK, &lock);
    lock.l_type = F_UNLCK;
    ::fcntl(lockFd, F_OFD_SETLK, &lock);
  }
  double rawB = CpuNow() - cpuStart;
  ::close(lockFd);

  // (c) Post an overwrite: find the record by its whole key, then modify it. The two sides
  // take turns, a round of posts each, on the same keys.
  const int posts = 2000, roundPosts = 250;
  sqlite3_stmt* update = nullptr;
  // Parameters are numbered after their columns, so bind index f goes to column f: the loop builds
  // "f2 = ?2, f3 = ?3" up to "f40 = ?40", and ?1 is the key in the WHERE clause.
  std::string sql = "UPDATE records SET ";
  for (int f = 2; f <= 40; ++f)
    sql += (f > 2 ? ", f" : "f") + std::to_string(f) + " = ?" + std::to_string(f);
  sql += " WHERE f1 = ?1";
  sqlite3_prepare_v2(raws[0]->db, sql.c_str(), -1, &update, nullptr);
  double engineC = 0, rawC = 0;
  // The 2000 posts run in eight rounds of 250; each round times the engine and then the raw side
  // on the same keys, and the times add up across rounds.
  for (int first = 0; first < posts; first += roundPosts) {
    const int end = std::min(posts, first + roundPosts);
    cpuStart = CpuNow();
    for (int i = first; i < end; ++i) {
      EngineInitRecord(buyer, br.data());
      EnginePutField(buyer, 1, br.data(), keys[i].c_str());
      Check(EngineSetToKey(buyer, ENGINE_KEY_EQ, 0, 0, 0, br.data()), "seek");
      Check(EngineGetNextRecord(buyer, 0, br.data(), nullptr), "step");
      // The engine changes only field 22 and writes the record buffer back, while the raw side
      // rewrites all thirty-nine non-key columns: the party text, i in the amounts and 730000 in
      // fields 37 to 40.
      double amount = i;
      EnginePutField(buyer, 22, br.data(), &amount);
      Check(EngineModifyRecord(buyer, br.data(), 0), "modify");
    }
    engineC += CpuNow() - cpuStart;
    cpuStart = CpuNow();
    for (int i = first; i < end; ++i) {
      sqlite3_bind_text(update, 1, keys[i].c_str(), -1, SQLITE_STATIC);
      for (int f = 2; f <= 21; ++f)
        sqlite3_bind_text(update, f, "Some text of a party", -1, SQLITE_STATIC);
      for (int f = 22; f <= 36; ++f) sqlite3_bind_double(update, f, i);
      for (int f = 37; f <= 40; ++f) sqlite3_bind_int64(update, f, 730000);
      sqlite3_step(update);
      sqlite3_reset(update);
    }
    rawC += CpuNow() - cpuStart;
  }
  sqlite3_finalize(update);

  // (d) Walk ACCOUNT in "AcctDate" order: entered in date order, then at random.
  Raw rawAccount(dir + "/ACCOUNT.DB");
  // The ledger entered in date order is walked first, then ACCOUNT; both add their SQLite reads to
  // sink.
  Walk dated = WalkByDate(db, kDatedLedger, dir, scratch, sink);
  Walk scattered = WalkByDate(db, "ACCOUNT", dir, scratch, sink);

  // (e) The reconciliation section query, its answer read to the end.
  const char* query =
      "SORT: ACCOUNT.DB->\"Number\", ACCOUNT.DB->\"Date\"\r\n"
      "ACCOUNT.DB | Type | Number | Bank | Status | Date             | PayeeDepositor | Amount     |\r\n"
      "           | C    | Check  |1    | 2      | Check <=12/31/2001 | Check          | CheckPlus  |\r\n";
  // The query runs five times, and answered keeps only the row count of the last run.
  const int queries = 5;
  int answered = 0;
  cpuStart = CpuNow();
  for (int i = 0; i < queries; ++i) {
    EngineCursor answer = nullptr;
    Check(EngineExecQuery(db, 1, query, &answer), "query");
    std::vector<char> qr(RecordSize(answer));
    answered = 0;
    while (EngineGetNextRecord(answer, 0, qr.data(), nullptr) == ENGINE_OK) ++answered;
    EngineCloseCursor(&answer);
  }
  double engineE = CpuNow() - cpuStart;
  // The bound is encoded by the engine so the raw side can compare f7 as the same integer the
  // engine stores.
  DWORD bound = 0;
  EngineEncodeDate(12, 31, 2001, &bound);
  sqlite3_stmt* recon = nullptr;
  // The SQL keeps the rows the engine query names by constant (type C, bank 1, status 2, date up
  // to the bound) and orders by f4 then f7, as the SORT line does, with the other selected columns
  // and rowid as tie-breaks.
  sqlite3_prepare_v2(rawAccount.db,
                     "SELECT f4, f7, f8, f10 FROM records WHERE f2 = 'C' AND f5 = 1 AND "
                     "f6 = 2 AND f7 <= ? ORDER BY f4, f7, f8, f10, rowid",
                     -1, &recon, nullptr);
  int rawAnswered = 0;
  cpuStart = CpuNow();
  for (int i = 0; i < queries; ++i) {
    // The date is bound again on each pass, and each pass's statement is reset afterwards.
    sqlite3_bind_int64(recon, 1, bound);
    rawAnswered = 0;
    while (sqlite3_step(recon) == SQLITE_ROW) {
      sink += ReadColumns(recon, scratch);
      ++rawAnswered;
    }
    sqlite3_reset(recon);
  }
  double rawE = CpuNow() - cpuStart;
  sqlite3_finalize(recon);

  std::printf("%-34s %13s %13s\n", "task (per operation)", "engine", "raw SQLite");
  Print({"(a) seek+read BUYER by key", engineA, rawA, lookups});
  Print({"(b) open closing file (13+lock)", engineB, rawB, opens});
  Print({"(c) post an overwrite", engineC, rawC, posts});
  Print({"(d) walk ACCOUNT, dated entries", dated.engine, dated.raw, dated.engineRows});
  Print({"(d') walk ACCOUNT, random dates", scattered.engine, scattered.raw, scattered.engineRows});
  Print({"(e) reconciliation query", engineE, rawE, queries});
  // Only the walks and the last query answers are compared between the two sides; tasks (a) to (c)
  // are compared on time alone.
  int walked = dated.engineRows + scattered.engineRows;
  int rawWalked = dated.rawRows + scattered.rawRows;
  std::printf("rows walked %d/%d, answer rows %d/%d (checksum %ld)\n", walked, rawWalked, answered,
              rawAnswered, sink);
  EngineExit();
  std::filesystem::remove_all(dir);
  // The exit status is 0 only when both sides walked the same number of rows and gave the same
  // number of answer rows; otherwise it is 1, with the timings still printed.
  return walked == rawWalked && answered == rawAnswered ? 0 : 1;
}
