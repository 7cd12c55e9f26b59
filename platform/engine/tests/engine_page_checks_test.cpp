/*
** Every page of a table file carries its right check value, whatever wrote it: the engine's
** inserts in a transaction too large for SQLite's page cache (pages spill before page 1 is
** written), a backup copy, rebuilds one after another, a VACUUM and a VACUUM INTO, a large
** UPDATE of another connection of this program, a rollback from the journal, and the replay
** of a write-ahead log another program left behind. The check
** value itself is anchored by engine_page_check_value.py, which works one out apart from the
** engine.
*/
#include "platform/engine/tests/engine_salvage_support.h"
#include "platform/engine/tests/engine_test_support.h"

#include "platform/engine/engine_pagecheck.h"

#include <map>

using namespace enginetest;

namespace {

constexpr int kEntries = 25000;  // some 5 MB: more than twice SQLite's page cache

class EnginePageChecksTest : public EngineTest {
 protected:
  /* ACCOUNT entries 0..count-1 in one transaction of the engine. */
  void FillAccount(int count) {
    ASSERT_EQ(EngineCreateTable(db_, 0, account_.Desc()), ENGINE_OK);
    EngineTransaction transaction = nullptr;
    ASSERT_EQ(EngineBeginTran(db_, &transaction), ENGINE_OK);
    EngineCursor c = Open("ACCOUNT");
    std::vector<char> r = NewRecord(c);
    for (int n = 0; n < count; ++n) {
      EngineInitRecord(c, r.data());
      PutText(c, r, 1, Format("F%05d", n / 10).c_str());
      PutText(c, r, 2, "C");
      PutDouble(c, r, 3, n % 10);
      PutDouble(c, r, 4, 5000 + n);
      PutDay(c, r, 7, Day(1, 1, 2000) + DWORD(n % 365));
      PutText(c, r, 8, "A payee of reasonable length");
      PutText(c, r, 9, Format("MK%06d", n).c_str());
      PutDouble(c, r, 10, n * 1.25);
      ASSERT_EQ(EngineInsertRecord(c, 0, r.data()), ENGINE_OK);
    }
    EngineCloseCursor(&c);
    ASSERT_EQ(EngineEndTran(db_, transaction, ENGINE_XEND_COMMIT), ENGINE_OK);
  }
  /* Marker -> amount of every entry. */
  std::map<std::string, double> Content(const char* table) {
    std::map<std::string, double> content;
    EngineCursor c = Open(table);
    std::vector<char> r = NewRecord(c);
    while (EngineGetNextRecord(c, 0, r.data(), nullptr) == ENGINE_OK) {
      content[GetText(c, r, 9)] = GetDouble(c, r, 10);
    }
    EngineCloseCursor(&c);
    return content;
  }

  TableShape account_ = AccountShape();
};

TEST(EnginePageCheckValue, MatchesTheValueWorkedOutApart) {
  // engine_page_check_value.py
  const unsigned char expected[8] = {0x65, 0x6F, 0xA8, 0xFD, 0x54, 0x4E, 0x1C, 0xEF};
  unsigned char page[512];
  for (int i = 0; i < 504; ++i) page[i] = static_cast<unsigned char>((i * 7) % 256);
  std::memcpy(page + 504, expected, 8);
  EXPECT_TRUE(zarne::engine::PageCheckHolds(page, 512, 3));
  EXPECT_FALSE(zarne::engine::PageCheckHolds(page, 512, 4));
  page[100] ^= 1;
  EXPECT_FALSE(zarne::engine::PageCheckHolds(page, 512, 3));
}

TEST_F(EnginePageChecksTest, EveryPageHoldsItsCheckWhicheverPathWroteIt) {
  FillAccount(kEntries);
  const std::string table = Path("ACCOUNT.DB");
  ASSERT_GT(std::filesystem::file_size(table), 2u * 2000 * 1024);
  EXPECT_EQ(PagesFailingCheck(table), std::vector<int>{});
  std::map<std::string, double> original = Content("ACCOUNT");
  ASSERT_EQ(original.size(), size_t(kEntries));
  EXPECT_EQ(original["MK024999"], 24999 * 1.25);

  ASSERT_EQ(EngineCopyTable(db_, 1, "ACCOUNT", "PARADOX", "ACTBU"), ENGINE_OK);
  EXPECT_EQ(PagesFailingCheck(Path("ACTBU.DB")), std::vector<int>{});

  // Rebuilt again and again, the table keeps every entry and every page its check.
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("rebuild " + std::to_string(round));
    ASSERT_EQ(RestructureToShape(db_, account_, "ACTPROB"), ENGINE_OK);
    EngineRestructureCounts counts{};
    EngineGetRestructureCounts(&counts);
    EXPECT_EQ(counts.kept, DWORD(kEntries));
    EXPECT_FALSE(counts.damaged);
    EXPECT_EQ(PagesFailingCheck(table), std::vector<int>{});
    EXPECT_EQ(Content("ACCOUNT"), original);
  }

  // SQLite's own paths in this program: a large update, a vacuum and a vacuum into a new
  // file. Every connection of the program goes through the checking layer.
  RawExec(table, "UPDATE records SET f8 = f8 || ' and more'");
  EXPECT_EQ(PagesFailingCheck(table), std::vector<int>{});
  RawExec(table, "VACUUM");
  EXPECT_EQ(PagesFailingCheck(table), std::vector<int>{});
  RawExec(table, "VACUUM INTO '" + Path("INTO.DB") + "'");
  EXPECT_EQ(PagesFailingCheck(Path("INTO.DB")), std::vector<int>{});

  const std::string before = FileBytes(table);
  // A large change killed before its commit: its spilled pages are in the file, the pages
  // they replaced in the journal.
  Child writer([&](Child& self) {
    sqlite3* db = nullptr;
    sqlite3_open(table.c_str(), &db);
    sqlite3_exec(db, "PRAGMA cache_size=50; BEGIN; UPDATE records SET f8 = 'Changed';", nullptr,
                 nullptr, nullptr);
    self.Send('U');
    self.Receive();
  });
  ASSERT_EQ(writer.Receive(), 'U');
  writer.Kill();
  ASSERT_TRUE(std::filesystem::exists(table + "-journal"));
  ASSERT_NE(FileBytes(table), before);
  EXPECT_EQ(Content("ACCOUNT").size(), size_t(kEntries));  // rolls the journal back
  EXPECT_EQ(PagesFailingCheck(table), std::vector<int>{});
  EXPECT_FALSE(std::filesystem::exists(table + "-journal"));
}

/* Another program (Python's sqlite3, with no checking layer) puts the table in WAL mode, writes
   every entry into the log and dies before any checkpoint: the records exist only in the
   log. The engine's open replays them into the file, whose pages then all hold their
   checks; a rebuild keeps every entry. */
TEST_F(EnginePageChecksTest, PagesReplayedFromAnotherProgramsLogHoldTheirChecks) {
  ASSERT_EQ(EngineCreateTable(db_, 0, account_.Desc()), ENGINE_OK);
  const std::string table = Path("ACCOUNT.DB");
  const std::string fill =
      "python3 -c \"import os, sqlite3, sys\n"
      "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
      "db.execute('PRAGMA journal_mode=WAL'); db.execute('PRAGMA wal_autocheckpoint=0')\n"
      "db.execute('PRAGMA cache_size=50'); db.execute('BEGIN')\n"
      "db.executemany('INSERT INTO records(f1, f2, f3, f8, f9, f10) VALUES (?, ?, ?, ?, ?, ?)',\n"
      "  (('W%05d' % (n // 10), 'C', n % 10, 'A payee of another program', 'MK%06d' % n, n + 0.5) for n in range(" +
      std::to_string(kEntries) +
      ")))\n"
      "db.execute('COMMIT'); os._exit(0)\" '" +
      table + "'";
  ASSERT_EQ(std::system(fill.c_str()), 0) << fill;
  ASSERT_GT(std::filesystem::file_size(table + "-wal"), 2000u * 1024);  // more than the page cache

  std::map<std::string, double> content = Content("ACCOUNT");
  ASSERT_EQ(content.size(), size_t(kEntries));
  EXPECT_EQ(content["MK024999"], 24999.5);
  EXPECT_FALSE(std::filesystem::exists(table + "-wal"));
  EXPECT_EQ(PagesFailingCheck(table), std::vector<int>{});

  ASSERT_EQ(RestructureToShape(db_, account_, "ACTPROB"), ENGINE_OK);
  EngineRestructureCounts counts{};
  EngineGetRestructureCounts(&counts);
  EXPECT_EQ(counts.kept, DWORD(kEntries));
  EXPECT_EQ(counts.changedPages, 0u);
  EXPECT_EQ(Content("ACCOUNT"), content);
  EXPECT_EQ(PagesFailingCheck(table), std::vector<int>{});
}

}  // namespace
