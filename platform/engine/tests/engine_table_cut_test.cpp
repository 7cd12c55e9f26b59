/*
** A table file another program cuts short, empties, replaces or renames while this program
** walks it, as a report walks the ledger: the walk ends in an error, never in a signal, and
** the error names the table as the system names it and says what happened to its file. The
** ledger is larger than SQLite's page cache, where reads through a memory map would begin.
*/
#include "platform/engine/tests/engine_test_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace enginetest;

namespace {

constexpr int kEntries = 20000;  // about 3 MB of ledger
constexpr int kReadBefore = 500;

enum class Change { kCut, kEmptied, kReplaced, kRenamed };

struct Case {
  Change change;
  const char* happened;  // what the error's context says, or null: the walk may go on
};

void PrintTo(const Case& c, std::ostream* out) { *out << (c.happened ? c.happened : "read on"); }

class EngineTableCutTest : public EngineTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(EngineCreateTable(db_, 0, account_.Desc()), ENGINE_OK);
    ASSERT_EQ(EngineCreateTable(db_, 0, other_.Desc()), ENGINE_OK);
    EngineCursor c = Open("ACCOUNT");
    std::vector<char> r = NewRecord(c);
    EngineTransaction fill = nullptr;
    ASSERT_EQ(EngineBeginTran(db_, &fill), ENGINE_OK);
    for (int n = 0; n < kEntries; ++n) {
      EngineInitRecord(c, r.data());
      PutText(c, r, 1, ("F" + std::to_string(n % 400)).c_str());
      PutText(c, r, 2, "C");
      PutDouble(c, r, 3, n);
      PutText(c, r, 8, "A payee whose name fills a good part of its field");
      PutDouble(c, r, 10, n * 0.01);
      ASSERT_EQ(EngineInsertRecord(c, 0, r.data()), ENGINE_OK);
    }
    ASSERT_EQ(EngineEndTran(db_, fill, ENGINE_XEND_COMMIT), ENGINE_OK);
    EngineCloseCursor(&c);
    struct stat info {};
    ASSERT_EQ(::stat(Path("ACCOUNT.DB").c_str(), &info), 0);
    ASSERT_GT(info.st_size, 2 * 1024 * 1024);
  }

  /* What another program does to the file, by its name. */
  void ChangeUnderneath(Change change) {
    const std::string path = Path("ACCOUNT.DB");
    switch (change) {
      case Change::kCut: ASSERT_EQ(::truncate(path.c_str(), 64 * 1024), 0); break;
      case Change::kEmptied: ASSERT_EQ(::truncate(path.c_str(), 0), 0); break;
      case Change::kReplaced: ASSERT_EQ(::rename(Path("OTHER.DB").c_str(), path.c_str()), 0); break;
      case Change::kRenamed:
        ASSERT_EQ(::rename(path.c_str(), Path("ACCOUNT.OLD").c_str()), 0);
        break;
    }
  }

  TableShape account_ = AccountShape();
  TableShape other_ = FileShape("OTHER");
};

TEST_P(EngineTableCutTest, AWalkEndsInAnErrorThatNamesTheTableAndWhatHappened) {
  EngineCursor c = Open("ACCOUNT");
  std::vector<char> r = NewRecord(c);
  for (int n = 0; n < kReadBefore; ++n)
    ASSERT_EQ(EngineGetNextRecord(c, 0, r.data(), nullptr), ENGINE_OK);
  ChangeUnderneath(GetParam().change);
  int read = kReadBefore;
  EngineResult end = ENGINE_OK;
  while ((end = EngineGetNextRecord(c, 0, r.data(), nullptr)) == ENGINE_OK) ++read;
  EngineErrorInfo info{};
  EngineGetErrorInfo(TRUE, &info);
  EngineCloseCursor(&c);
  if (!GetParam().happened) {
    // The walk reads the file it began on to its end, as a snapshot would.
    EXPECT_EQ(end, ENGINE_ERR_EOF);
    EXPECT_EQ(read, kEntries);
    return;
  }
  ASSERT_NE(end, ENGINE_ERR_EOF) << "the whole walk was read from a file cut short";
  const std::string context = info.context[0];
  EXPECT_EQ(context.rfind("Table ", 0), 0u) << context;
  EXPECT_NE(context.find("\\ACCOUNT: "), std::string::npos) << context;
  EXPECT_NE(context.find(GetParam().happened), std::string::npos) << context;
  EXPECT_EQ(context.find(".DB"), std::string::npos) << context;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, EngineTableCutTest,
    ::testing::Values(Case{Change::kCut, "The file was cut short by another program"},
                      Case{Change::kEmptied, "The file was emptied by another program"},
                      Case{Change::kReplaced, nullptr}, Case{Change::kRenamed, nullptr}),
    [](const ::testing::TestParamInfo<Case>& info) {
      switch (info.param.change) {
        case Change::kCut: return "Cut";
        case Change::kEmptied: return "Emptied";
        case Change::kReplaced: return "Replaced";
        case Change::kRenamed: return "Renamed";
      }
      return "Unknown";
    });

}  // namespace
