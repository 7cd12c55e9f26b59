/*
** The utility itself, driven by keys, on one damaged ACCOUNT of each kind (an overwrite
** inside a leaf of records, a garbage index page, a zeroed leaf, the file header, the root
** page of the records, cuts at and inside a page, an empty file), and on a full disk, a
** read-only table file and a read-only directory. Each box is compared whole with a text
** made from the records another program finds in the rebuilt table, which must hold every
** record whose cell the damage left whole.
*/
#include "rebuild/tests/rebuild_test_support.h"

#include "platform/engine/engine_test_hooks.h"
#include "platform/engine/tests/engine_salvage_support.h"

#include <filesystem>
#include <map>
#include <set>

using namespace enginetest;
using namespace rebuildtest;

namespace {

constexpr UINT kStop = MB_OK | MB_ICONSTOP;
constexpr int kRecords = 400;
const char* const kTable = "C:\\ZARNE\\DATA\\ACCOUNT";

class RebuildDamageKindsTest : public RebuildTest {
 protected:
  /* ACCOUNT with 400 records, and its page map. */
  void MakeAccount() {
    CreateTables(kDataDir, {"ACCOUNT"});
    RawExec(
        DataFile("ACCOUNT.DB"),
        "BEGIN; WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 399) "
        "INSERT INTO records SELECT printf('F%06d', i / 10), 'C', i % 10 + 0.0, 5000.0 + i, NULL, NULL, "
        "730000 + i % 365, 'A payee', printf('AMK%06d', i), i + 0.25 FROM n; COMMIT;");
    pristine_ = FileBytes(DataFile("ACCOUNT.DB"));
    std::vector<PageInfo> pages = PagesOf(DataFile("ACCOUNT.DB"), &pageSize_);
    cells_ = RecordCellsOf(pristine_, pageSize_, pages, "AMK", 9);
    for (const PageInfo& page : pages) {
      if (page.tree == "records" && page.kind == "leaf") leaves_.push_back(page.number);
      if (page.tree == "records" && page.kind == "internal" && !root_) root_ = page.number;
      if (page.tree == "ix0") primaryPages_.insert(page.number);
      if (page.tree == "ix1" && !secondaryPage_) secondaryPage_ = page.number;
    }
  }
  /* Records whose cells damaged no longer holds whole. */
  size_t NotWhole(const std::string& damaged) const {
    size_t count = 0;
    for (const RecordCell& cell : cells_)
      count += CellIntact(damaged, pristine_, cell, pageSize_) ? 0 : 1;
    return count;
  }
  bool Changed(const std::string& damaged, size_t at, size_t length) const {
    return damaged.size() < at + length || damaged.compare(at, length, pristine_, at, length) != 0;
  }
  /* The records lost can be counted: the schema rows and the primary index are unchanged. */
  bool LostCountable(const std::string& damaged) const {
    bool whole = !Changed(damaged, 100, size_t(pageSize_) - 100);
    for (int page : primaryPages_)
      whole = whole && !Changed(damaged, size_t(page - 1) * pageSize_, size_t(pageSize_));
    return whole;
  }
  std::string Garbage(size_t at, size_t length, char fill = '\0') const {
    std::string bytes = pristine_;
    for (size_t i = 0; i < length; ++i) bytes[at + i] = fill ? char(fill + i * 7) : '\0';
    return bytes;
  }

  std::string pristine_;
  int pageSize_ = 0;
  int root_ = 0;
  int secondaryPage_ = 0;
  std::vector<RecordCell> cells_;
  std::vector<int> leaves_;
  std::set<int> primaryPages_;
};

TEST_F(RebuildDamageKindsTest, OneDamagedTableOfEachKindThroughTheUtility) {
  MakeAccount();
  ASSERT_GT(root_, 0);
  ASSERT_GT(secondaryPage_, 0);
  ASSERT_GE(leaves_.size(), 6u);
  const std::vector<int>& leaves = leaves_;
  const size_t page = size_t(pageSize_);
  std::string cutAt = pristine_.substr(0, size_t(leaves[leaves.size() - 3] - 1) * page);
  std::string cutInside = pristine_.substr(0, size_t(leaves[leaves.size() - 2] - 1) * page + 1000);
  std::vector<std::pair<std::string, std::string>> cases = {
      {"overwrite inside a leaf", Garbage(size_t(leaves[4] - 1) * page + 700, 300, 'Q')},
      {"garbage index page", Garbage(size_t(secondaryPage_ - 1) * page, page, 'x')},
      {"zeroed leaf", Garbage(size_t(leaves[0] - 1) * page, page)},
      {"file header", Garbage(0, 100, 'h')},
      {"root page", Garbage(size_t(root_ - 1) * page, page, 'r')},
      {"cut at a page boundary", cutAt},
      {"cut inside a page", cutInside},
      {"empty file", ""},
  };
  StartUtility();
  for (const auto& [kind, damaged] : cases) {
    SCOPED_TRACE(kind);
    WriteBytes(DataFile("ACCOUNT.DB"), damaged);
    std::filesystem::remove(DataFile("ACTBU.DB"));
    Boxes().Clear();
    RebuildByKeys("ACCOUNT");
    // What the rebuilt table and the problems table hold, as another program reads them:
    // every whole record at least, and no more than there were.
    const std::string keptLine = RunClient(HostDir(kDataDir), "open", "ACCOUNT");
    ASSERT_EQ(keptLine.substr(0, 2), "0 ");
    const size_t kept = std::stoul(keptLine.substr(2));
    size_t setAside = 0;
    if (std::filesystem::exists(DataFile("ACTPROB.DB"))) {
      const std::string problemLine = RunClient(HostDir(kDataDir), "open", "ACTPROB");
      ASSERT_EQ(problemLine.substr(0, 2), "0 ");
      setAside = std::stoul(problemLine.substr(2));
    }
    EXPECT_GE(kept, kRecords - NotWhole(damaged));
    EXPECT_LE(kept + setAside, size_t(kRecords));
    EXPECT_EQ(BoxesShown(), (std::vector<Box>{DamagedRebuildBox(
                                kTable, "C:\\ZARNE\\DATA\\ACTBU", "C:\\ZARNE\\DATA\\ACTPROB",
                                kRecords, kept, setAside, LostCountable(damaged))}));
    EXPECT_EQ(FileBytes(DataFile("ACTBU.DB")), damaged);
    std::filesystem::remove(DataFile("ACTPROB.DB"));
  }
}

TEST_F(RebuildDamageKindsTest, AFullDiskAReadOnlyTableAndAReadOnlyDirectoryChangeNothing) {
  namespace fs = std::filesystem;
  MakeAccount();
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  StartUtility();

  // The disk fills while the rebuilt table is written.
  EngineTestFillDisk(".rst", 40000);
  RebuildByKeys("ACCOUNT");
  EngineTestFillDisk(nullptr, 0);
  std::vector<Box> expected = {
      {std::string("Rebuild of ") + kTable + " failed - the table was not changed.", "Error",
       kStop}};
  for (const Box& box : EngineErrorBoxes(
           9219, "File read or write failed.",
           std::string("Table ") + kTable + "; The disk is full; Nothing was changed; ")) {
    expected.push_back(box);
  }
  EXPECT_EQ(BoxesShown(), expected);
  EXPECT_EQ(FileBytes(DataFile("ACCOUNT.DB")), pristine_);

  // A table file marked read-only.
  Boxes().Clear();
  fs::permissions(DataFile("ACCOUNT.DB"), readOnly);
  RebuildByKeys("ACCOUNT");
  expected = {{std::string("Rebuild of ") + kTable + " failed - the table was not changed.",
               "Error", kStop}};
  for (const Box& box :
       EngineErrorBoxes(9222, "The table or its directory is read-only.",
                        std::string("Table ") + kTable +
                            "; The table file is marked read-only; Nothing was changed; ")) {
    expected.push_back(box);
  }
  EXPECT_EQ(BoxesShown(), expected);
  EXPECT_EQ(FileBytes(DataFile("ACCOUNT.DB")), pristine_);
  EXPECT_EQ(fs::status(DataFile("ACCOUNT.DB")).permissions() & fs::perms::all, readOnly);

  // A read-only directory: not even the backup can be made.
  Boxes().Clear();
  fs::permissions(DataFile("ACCOUNT.DB"), readOnly | fs::perms::owner_write);
  fs::remove(DataFile("ACTBU.DB"));
  const fs::perms directoryMode = fs::status(HostDir(kDataDir)).permissions() & fs::perms::all;
  fs::permissions(HostDir(kDataDir), fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::group_exec);
  RebuildByKeys("ACCOUNT");
  fs::permissions(HostDir(kDataDir), directoryMode);
  expected = {{"Unable to continue - could not copy C:\\ZARNE\\DATA\\ACTBU", "Error", kStop}};
  for (const Box& box :
       EngineErrorBoxes(9222, "The table or its directory is read-only.",
                        "Table C:\\ZARNE\\DATA\\ACTBU; Its directory is read-only; "
                        "Nothing was changed; ")) {
    expected.push_back(box);
  }
  EXPECT_EQ(BoxesShown(), expected);
  EXPECT_EQ(FileBytes(DataFile("ACCOUNT.DB")), pristine_);
  EXPECT_EQ(fs::status(DataFile("ACCOUNT.DB")).permissions() & fs::perms::all,
            readOnly | fs::perms::owner_write);
  EXPECT_FALSE(fs::exists(DataFile("ACTBU.DB")));
}

}  // namespace
