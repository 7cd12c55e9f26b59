/*
** The repair utility on tables of an office's size, larger than SQLite's page cache: ACCOUNT
** with 100,000 entries and BUYER with 20,000 closing files written through the engine in one
** transaction each, and an ACCOUNT of 100,000 entries written by another SQLite program
** (office_scale_plain_fill.py, through Python's sqlite3) and then touched by the engine. Each
** table is built once; every case works on a copy of its bytes.
**
** Every page of a table the engine wrote holds its check value; three rebuilds in a row keep
** every record byte for byte; one damaged table of each kind goes through the utility; and
** the damage matrix (a fixed seed, over 200 cases: bytes overwritten inside records, whole
** pages garbage or zeroed, the header page, the root page of the records, cuts at and inside
** pages, an empty file) keeps every record whose cell is whole, byte for byte, with counts
** that are true; and the real zrnfix32 on a desktop of its own, driven by keys, once for each
** kind of damage and for the other program's table. Which cells are whole is worked out from the intact file's own page map
** (SQLite's dbstat), its cells and the bytes the test changed.
*/
#include "rebuild/tests/rebuild_test_support.h"

#include "catalogue/table_catalog.h"
#include "desktop/desktop_session.h"
#include "platform/engine/tests/engine_salvage_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <tuple>

using namespace enginetest;
using namespace rebuildtest;

namespace {

constexpr int kEntries = 100000;
constexpr int kFiles = 20000;
constexpr size_t kMarkerLength = 9;  // "AMK000123"

std::string Numbered(const char* prefix, int width, int n) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%0*d", prefix, width, n);
  return text;
}

/* One table of these tests: its names, its marker and the column holding it. */
struct LargeTable {
  const char* name;
  const char* backup;
  const char* problems;
  const char* markerPrefix;
  int markerColumn;
  int records;
  std::string Shown(const char* table) const { return std::string("C:\\ZARNE\\DATA\\") + table; }
};

const LargeTable kAccount{"ACCOUNT", "ACTBU", "ACTPROB", "AMK", 9, kEntries};
const LargeTable kBuyer{"BUYER", "BUYBU", "BUYPROB", "BMK", 2, kFiles};
const LargeTable kPlainAccount{"ACCOUNT", "ACTBU", "ACTPROB", "PMK", 9, kEntries + 1};

class RebuildOfficeScaleTest : public RebuildTest {
 protected:
  template <typename Make>
  void Insert(const char* table, int count, Make make) {
    WithEngine(kDataDir,
               [&](EngineDatabase database) { InsertRecords(database, table, count, make); });
  }

  void FillAccount() {
    CreateTables(kDataDir, {"ACCOUNT"});
    Insert("ACCOUNT", kEntries, [](int n, FieldTexts& f) {
      f[1] = Numbered("F", 5, n / 10);
      f[2] = n % 3 == 0 ? "D" : "C";
      f[3] = std::to_string(n % 10);
      f[4] = std::to_string(5000 + n);
      f[5] = std::to_string(1 + n % 2);
      f[6] = n % 3 == 0 ? "5" : "2";
      f[7] = std::to_string(730000 + n / 100);
      f[8] = "A payee of reasonable length " + std::to_string(n % 97);
      f[9] = Numbered("AMK", 6, n);
      f[10] = std::to_string(n) + ".25";
    });
  }
  void FillBuyer() {
    CreateTables(kDataDir, {"BUYER"});
    Insert("BUYER", kFiles, [](int n, FieldTexts& f) {
      f[1] = Numbered("F", 6, n);
      f[2] = Numbered("BMK", 6, n);
      f[8] = "A street of some length " + std::to_string(n);
      f[9] = "Springfield";
    });
  }

  /* ACCOUNT filled by another SQLite program (Python's sqlite3), then one entry more put by
     the engine, as the program touches it. */
  void FillPlainAccount() {
    CreateTables(kDataDir, {"ACCOUNT"});
    const std::string fill = std::string("python3 '") + ZARNE_TEST_SOURCES +
                             "/office_scale_plain_fill.py' '" + DataFile("ACCOUNT.DB") + "' " +
                             std::to_string(kEntries);
    ASSERT_EQ(std::system(fill.c_str()), 0) << fill;
    Insert("ACCOUNT", 1, [](int, FieldTexts& f) {
      f[1] = "F99999";
      f[2] = "C";
      f[3] = "0";
      f[9] = Numbered("PMK", 6, kEntries);
      f[10] = "12.34";
    });
  }

  /* The records as the file at path holds them, by marker. */
  std::map<std::string, std::string> Images(const LargeTable& t, const char* table, size_t* rows) {
    return RecordImages(DataFile(std::string(table) + ".DB"), t.markerColumn, rows);
  }

  /* Three rebuilds through the utility, each keeping every record byte for byte, every page
     with its check value and no earlier backup to keep. */
  void RebuildThreeTimes(const LargeTable& t) {
    size_t rows = 0;
    const auto original = Images(t, t.name, &rows);
    ASSERT_EQ(rows, size_t(t.records));
    ASSERT_EQ(original.size(), rows);
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE("rebuild " + std::to_string(round));
      Boxes().Clear();
      RebuildByKeys(t.name);
      EXPECT_EQ(BoxesShown(),
                (std::vector<Box>{{t.Shown(t.name) + " was successfully rebuilt.\n\n" +
                                       std::to_string(t.records) + " records were kept.",
                                   "Success", MB_OK}}));
      EXPECT_EQ(PagesFailingCheck(DataFile(std::string(t.name) + ".DB")), std::vector<int>{});
      EXPECT_TRUE(Images(t, t.name, &rows) == original) << "the records changed";
      EXPECT_EQ(rows, size_t(t.records));
    }
    EXPECT_FALSE(std::filesystem::exists(DataFile(std::string(t.backup) + "1.DB")));
  }

  /* After a rebuild of the table from damaged (sound, changed): every record whose cell is
     whole is kept byte for byte. Answers the records kept; *setAside: those in its problems
     table. */
  size_t ExpectWholeRecordsKept(const LargeTable& t, const std::string& damaged,
                                const std::string& sound, const std::vector<RecordCell>& cells,
                                int pageSize, const std::map<std::string, std::string>& images,
                                size_t* setAside) {
    size_t kept = 0, whole = 0;
    const auto after = Images(t, t.name, &kept);
    Images(t, t.problems, setAside);
    for (const RecordCell& cell : cells) {
      if (!CellIntact(damaged, sound, cell, pageSize)) continue;
      ++whole;
      EXPECT_TRUE(after.count(cell.marker) && after.at(cell.marker) == images.at(cell.marker))
          << cell.marker;
    }
    EXPECT_GE(kept, whole);
    return kept;
  }

  void RunMatrix(const LargeTable& t, const std::string& pristine, int cases, unsigned seed);
};

enum DamageKind {
  kOverwriteInLeaf,
  kGarbagePage,
  kZeroedPage,
  kHeaderPage,
  kRootPage,
  kCutAtPage,
  kCutInPage,
  kKinds
};

/* The damage matrix through the engine's steps of the utility (backup, restructure), the
   last case an empty file. */
void RebuildOfficeScaleTest::RunMatrix(const LargeTable& t, const std::string& pristine, int cases,
                                       unsigned seed) {
  const std::string table = DataFile(std::string(t.name) + ".DB");
  const std::string backup = DataFile(std::string(t.backup) + ".DB");
  const std::string problems = DataFile(std::string(t.problems) + ".DB");
  WriteBytes(table, pristine);
  int pageSize = 0;
  std::vector<PageInfo> pages = PagesOf(table, &pageSize);
  size_t rows = 0;
  const auto expected = Images(t, t.name, &rows);
  const std::vector<RecordCell> cells =
      RecordCellsOf(pristine, pageSize, pages, t.markerPrefix, kMarkerLength);
  ASSERT_EQ(cells.size(), size_t(t.records));
  std::set<int> primaryIndexPages;
  std::vector<int> leaves;
  int root = 0;
  for (const PageInfo& page : pages) {
    if (page.tree == "records" && page.kind == "leaf") leaves.push_back(page.number);
    if (page.tree == "records" && page.kind == "internal" && (!root || page.number < root))
      root = page.number;
    if (page.tree == "ix0") primaryIndexPages.insert(page.number);
  }
  ASSERT_GT(root, 0);
  const int pageCount = int(pristine.size() / size_t(pageSize));

  EngineTableCreateDesc desc = *FindCatalogTable(t.name);
  std::mt19937 random(seed);
  auto below = [&](uint32_t n) { return int(random() % n); };
  WithEngine(kDataDir, [&](EngineDatabase database) {
    for (int c = 0; c < cases; ++c) {
      std::string damaged = pristine;
      std::string what;
      const int kind = c == cases - 1 ? -1 : c % kKinds;
      auto garbage = [&](size_t at, size_t length, bool zero) {
        for (size_t i = 0; i < length; ++i) damaged[at + i] = zero ? '\0' : char(random() & 0xFF);
      };
      if (kind == kOverwriteInLeaf) {
        // From a few bytes inside one record (an amount's bits) to a quarter of the page.
        int page = leaves[size_t(below(uint32_t(leaves.size())))];
        int length = 1 + below(c % 2 ? 8 : 1000);
        int offset = below(uint32_t(pageSize - length));
        garbage(size_t(page - 1) * pageSize + size_t(offset), size_t(length), false);
        what = "overwrite page " + std::to_string(page) + " at " + std::to_string(offset) + "+" +
               std::to_string(length);
      } else if (kind == kGarbagePage || kind == kZeroedPage) {
        int page = 1 + below(uint32_t(pageCount));
        garbage(size_t(page - 1) * pageSize, size_t(pageSize), kind == kZeroedPage);
        what = std::string(kind == kZeroedPage ? "zeroed" : "garbage") + " page " +
               std::to_string(page);
      } else if (kind == kHeaderPage) {
        bool whole = below(2) == 0;
        garbage(0, whole ? size_t(pageSize) : size_t(16 + below(85)), false);
        what = whole ? "header page garbage" : "file header overwritten";
      } else if (kind == kRootPage) {
        bool zero = below(2) == 0;
        garbage(size_t(root - 1) * pageSize, size_t(pageSize), zero);
        what = std::string("root page ") + (zero ? "zeroed" : "garbage");
      } else if (kind == kCutAtPage || kind == kCutInPage) {
        size_t at = size_t(1 + below(uint32_t(pageCount - 1))) * size_t(pageSize);
        if (kind == kCutInPage) at += size_t(1 + below(uint32_t(pageSize - 1)));
        damaged.resize(at);
        what = "cut at " + std::to_string(at);
      } else {
        damaged.clear();
        what = "zero-length file";
      }
      SCOPED_TRACE(std::string(t.name) + " case " + std::to_string(c) + ": " + what);

      std::set<std::string> whole;
      for (const RecordCell& cell : cells) {
        if (CellIntact(damaged, pristine, cell, pageSize)) whole.insert(cell.marker);
      }
      auto pageChanged = [&](int page) {
        size_t at = size_t(page - 1) * pageSize;
        return damaged.size() < at + size_t(pageSize) ||
               damaged.compare(at, size_t(pageSize), pristine, at, size_t(pageSize)) != 0;
      };
      bool indexWhole = !damaged.empty() && !pageChanged(1);
      for (int page : primaryIndexPages) indexWhole = indexWhole && !pageChanged(page);

      WriteBytes(table, damaged);
      std::filesystem::remove(backup);
      std::filesystem::remove(problems);
      ASSERT_EQ(EngineCopyTable(database, 1, t.name, "PARADOX", t.backup), ENGINE_OK);
      ASSERT_EQ(EngineRestructureTable(database, 1, &desc, nullptr, nullptr, t.problems, 0),
                ENGINE_OK);
      EngineRestructureCounts counts{};
      EngineGetRestructureCounts(&counts);

      size_t keptRows = 0, problemRows = 0;
      const auto kept = Images(t, t.name, &keptRows);
      Images(t, t.problems, &problemRows);
      // Every whole record is kept byte for byte; any other record kept was damaged where it
      // was stored, and no more are kept or set aside than were damaged.
      size_t keptDamaged = 0;
      for (const auto& [marker, image] : kept) {
        if (whole.count(marker)) EXPECT_TRUE(image == expected.at(marker)) << marker;
        else ++keptDamaged;
      }
      for (const std::string& marker : whole) EXPECT_EQ(kept.count(marker), 1u) << marker;
      EXPECT_EQ(keptRows, kept.size());
      EXPECT_LE(keptDamaged + problemRows, size_t(t.records) - whole.size());
      // The counts are true.
      EXPECT_EQ(counts.kept, DWORD(keptRows));
      EXPECT_EQ(counts.setAside, DWORD(problemRows));
      if (indexWhole) EXPECT_TRUE(counts.lostCounted);
      if (counts.lostCounted)
        EXPECT_EQ(counts.lost, DWORD(size_t(t.records) - keptRows - problemRows));
      if (keptRows + problemRows < size_t(t.records)) EXPECT_TRUE(counts.damaged);
      EXPECT_EQ(bool(counts.madeEmpty), keptRows == 0);
      EXPECT_EQ(FileBytes(backup), damaged);
      EXPECT_EQ(PagesFailingCheck(table), std::vector<int>{});
    }
  });
}

TEST_F(RebuildOfficeScaleTest, AccountOf100000Entries) {
  FillAccount();
  const std::string table = DataFile("ACCOUNT.DB");
  ASSERT_GT(std::filesystem::file_size(table), 4u * 2000 * 1024);
  EXPECT_EQ(PagesFailingCheck(table), std::vector<int>{});
  const std::string pristine = FileBytes(table);
  size_t rows = 0;
  const auto images = Images(kAccount, "ACCOUNT", &rows);
  // A few entries as they were put: entry 99999 is a check of 99999.25 in the last file.
  ASSERT_EQ(images.count("AMK099999"), 1u);
  EXPECT_NE(images.at("AMK099999").find("F09999"), std::string::npos);
  double amount = 99999.25;
  EXPECT_NE(images.at("AMK099999").find(std::string(reinterpret_cast<const char*>(&amount), 8)),
            std::string::npos);

  StartUtility();
  RebuildThreeTimes(kAccount);

  // One damaged table of each kind through the utility: a few bytes of one amount, a leaf
  // overwritten in part, the file header, the root page, a cut inside a page.
  int pageSize = 0;
  std::vector<PageInfo> pages = PagesOf(table, &pageSize);
  const std::string sound = FileBytes(table);
  const std::vector<RecordCell> cells = RecordCellsOf(sound, pageSize, pages, "AMK", kMarkerLength);
  int root = 0;
  for (const PageInfo& page : pages) {
    if (page.tree == "records" && page.kind == "internal" && !root) root = page.number;
  }
  ASSERT_GT(root, 0);
  const RecordCell& middle = cells[cells.size() / 2];
  auto changed = [&](size_t at, size_t length, char fill) {
    std::string bytes = sound;
    for (size_t i = 0; i < length; ++i) bytes[at + i] = char(~bytes[at + i] ^ fill);
    return bytes;
  };
  const size_t page = size_t(pageSize);
  // Each kind with the pages of records that still read whole though changed: only the
  // changed amount's page, whose every cell still decodes.
  const std::vector<std::tuple<std::string, std::string, size_t>> kinds = {
      {"four bytes of one amount", changed(middle.end - 6, 4, 0), 1},
      {"part of a leaf", changed(size_t(middle.page - 1) * page + 900, 700, 'Q'), 0},
      {"the file header", changed(0, 100, 'h'), 0},
      {"the root page", changed(size_t(root - 1) * page, page, 'r'), 0},
      {"a cut inside a page", sound.substr(0, sound.size() - 3 * page - 1000), 0},
  };
  for (const auto& [kind, damaged, changedPages] : kinds) {
    SCOPED_TRACE(kind);
    WriteBytes(table, damaged);
    std::filesystem::remove(DataFile("ACTBU.DB"));
    std::filesystem::remove(DataFile("ACTPROB.DB"));
    Boxes().Clear();
    RebuildByKeys("ACCOUNT");
    size_t setAside = 0;
    const size_t kept =
        ExpectWholeRecordsKept(kAccount, damaged, sound, cells, pageSize, images, &setAside);
    // The schema rows and the primary index are untouched in each kind: the loss is counted.
    EXPECT_EQ(BoxesShown(),
              (std::vector<Box>{DamagedRebuildBox(
                  "C:\\ZARNE\\DATA\\ACCOUNT", "C:\\ZARNE\\DATA\\ACTBU", "C:\\ZARNE\\DATA\\ACTPROB",
                  kEntries, kept, setAside, true, changedPages)}));
    EXPECT_EQ(FileBytes(DataFile("ACTBU.DB")), damaged);
  }
  ASSERT_TRUE(CloseUtility());
  app_.reset();

  std::filesystem::remove(DataFile("ACTBU.DB"));
  RunMatrix(kAccount, pristine, 70, 20261213);
}

TEST_F(RebuildOfficeScaleTest, BuyerOf20000ClosingFiles) {
  FillBuyer();
  const std::string table = DataFile("BUYER.DB");
  EXPECT_EQ(PagesFailingCheck(table), std::vector<int>{});
  const std::string pristine = FileBytes(table);
  StartUtility();
  RebuildThreeTimes(kBuyer);
  ASSERT_TRUE(CloseUtility());
  app_.reset();
  RunMatrix(kBuyer, pristine, 140, 52);
}

TEST_F(RebuildOfficeScaleTest, AnAccountWrittenByAnotherSqliteProgramKeepsEveryEntry) {
  FillPlainAccount();
  const std::string table = DataFile("ACCOUNT.DB");
  // Another program's pages of records hold no check value.
  int pageSize = 0;
  std::set<int> recordPages;
  for (const PageInfo& page : PagesOf(table, &pageSize)) {
    if (page.tree == "records") recordPages.insert(page.number);
  }
  size_t unchecked = 0;
  for (int number : PagesFailingCheck(table)) unchecked += recordPages.count(number);
  EXPECT_GT(unchecked, recordPages.size() / 2);
  size_t rows = 0;
  const auto before = Images(kPlainAccount, "ACCOUNT", &rows);
  ASSERT_EQ(rows, size_t(kEntries + 1));
  StartUtility();
  Boxes().Clear();
  RebuildByKeys("ACCOUNT");
  EXPECT_EQ(BoxesShown(),
            (std::vector<Box>{DamagedRebuildBox(
                "C:\\ZARNE\\DATA\\ACCOUNT", "C:\\ZARNE\\DATA\\ACTBU", "C:\\ZARNE\\DATA\\ACTPROB",
                kEntries + 1, kEntries + 1, 0, true, unchecked)}));
  EXPECT_TRUE(Images(kPlainAccount, "ACCOUNT", &rows) == before) << "the entries changed";
  EXPECT_EQ(rows, size_t(kEntries + 1));
  EXPECT_EQ(PagesFailingCheck(table), std::vector<int>{});
}

/* The real zrnfix32 on a desktop of its own (Xvfb and openbox): File|Rebuild... by X keys,
   the table taken in the list by listKeys, the box it ends with kept as a picture named shot
   and answered. Answers that box's caption, or what did not show. */
std::string RebuildOnADesktop(const std::string& listKeys, const std::string& shot) {
  Desktop desktop;
  OtherProgram program(ZRNFIX32_PROGRAM, desktop.Display());
  const long frame = desktop.WaitForWindow("^ZarneFix$");
  if (!frame) return "no ZarneFix frame";
  // Keys go to the window the window manager made active: each is waited for, as a user
  // looks before typing.
  desktop.Run({"xdotool", "windowactivate", "--sync", std::to_string(frame)});
  if (!desktop.WaitUntil([&] { return desktop.ActiveWindow() == frame; })) return "frame inactive";
  desktop.Key("alt+f Return");
  const long dialog = desktop.WaitForWindow("^Rebuild$");
  if (!dialog || !desktop.WaitUntil([&] { return desktop.ActiveWindow() == dialog; }))
    return "no active Rebuild dialog";
  desktop.Key(listKeys);
  const long box = desktop.WaitForWindow("^(Success|Warning|Error)$");
  if (!box || !desktop.WaitUntil([&] { return desktop.ActiveWindow() == box; })) return "no box";
  const std::string caption = desktop.Title(box);
  desktop.StableShot();
  desktop.Shoot(shot);
  desktop.Key("Return");
  EXPECT_TRUE(desktop.WaitForWindowGone(box));
  EXPECT_EQ(program.Terminate(), 0);
  return caption;
}

// ACCOUNT is the first of the list, BUYER the third.
const char kAccountInList[] = "Home Return";
const char kBuyerInList[] = "Home Down Down Return";

TEST_F(RebuildOfficeScaleTest, TheRealProgramOnADesktopKeepsEveryWholeRecordOfEachKindOfDamage) {
  FillAccount();
  const std::string table = DataFile("ACCOUNT.DB");
  const std::string sound = FileBytes(table);
  int pageSize = 0;
  const std::vector<PageInfo> pages = PagesOf(table, &pageSize);
  const std::vector<RecordCell> cells = RecordCellsOf(sound, pageSize, pages, "AMK", kMarkerLength);
  size_t rows = 0;
  const auto images = Images(kAccount, "ACCOUNT", &rows);
  ASSERT_EQ(rows, size_t(kEntries));
  int root = 0;
  for (const PageInfo& page : pages) {
    if (page.tree == "records" && page.kind == "internal" && !root) root = page.number;
  }
  ASSERT_GT(root, 0);
  const size_t page = size_t(pageSize);
  const RecordCell& middle = cells[cells.size() / 2];
  auto inverted = [&](size_t at, size_t length) {
    std::string bytes = sound;
    for (size_t i = 0; i < length; ++i) bytes[at + i] = char(~bytes[at + i]);
    return bytes;
  };
  std::string torn = sound;  // a write that stopped halfway: the second half still zero
  std::fill_n(torn.begin() + long((middle.page - 1) * page + page / 2), page / 2, '\0');
  const std::vector<std::tuple<std::string, std::string, std::string>> kinds = {
      {"a torn page", "torn", torn},
      {"four bytes of one amount", "amount", inverted(middle.end - 6, 4)},
      {"the file header", "header", inverted(0, 100)},
      {"the root page", "root", inverted(size_t(root - 1) * page, page)},
      {"a cut inside a page", "cut", sound.substr(0, sound.size() - 3 * page - 1000)},
      {"a zero-length file", "empty", ""},
  };
  for (const auto& [kind, name, damaged] : kinds) {
    SCOPED_TRACE(kind);
    WriteBytes(table, damaged);
    std::filesystem::remove(DataFile("ACTBU.DB"));
    std::filesystem::remove(DataFile("ACTPROB.DB"));
    const std::string caption = RebuildOnADesktop(kAccountInList, "zrnfix32_desktop_" + name);
    size_t setAside = 0;
    const size_t kept =
        ExpectWholeRecordsKept(kAccount, damaged, sound, cells, pageSize, images, &setAside);
    // Success only when every entry is in the table or set aside.
    EXPECT_EQ(caption, kept + setAside == size_t(kEntries) ? "Success" : "Warning");
    EXPECT_EQ(FileBytes(DataFile("ACTBU.DB")), damaged);
    EXPECT_EQ(PagesFailingCheck(table), std::vector<int>{});
  }

  // A table another SQLite program wrote: every entry kept.
  std::filesystem::remove_all(HostDir(kDataDir));
  std::filesystem::create_directories(HostDir(kDataDir));
  FillPlainAccount();
  const auto before = Images(kPlainAccount, "ACCOUNT", &rows);
  ASSERT_EQ(rows, size_t(kEntries + 1));
  EXPECT_EQ(RebuildOnADesktop(kAccountInList, "zrnfix32_desktop_plain"), "Success");
  EXPECT_TRUE(Images(kPlainAccount, "ACCOUNT", &rows) == before) << "the entries changed";
  EXPECT_EQ(rows, size_t(kEntries + 1));
  EXPECT_EQ(PagesFailingCheck(table), std::vector<int>{});

  // BUYER of 20,000 closing files with part of a leaf overwritten.
  FillBuyer();
  const std::string buyer = DataFile("BUYER.DB");
  const std::string buyerSound = FileBytes(buyer);
  const std::vector<RecordCell> buyerCells = RecordCellsOf(
      buyerSound, pageSize, PagesOf(buyer, &pageSize), kBuyer.markerPrefix, kMarkerLength);
  const auto buyerImages = Images(kBuyer, "BUYER", &rows);
  ASSERT_EQ(rows, size_t(kFiles));
  std::string damaged = buyerSound;
  const RecordCell& cell = buyerCells[buyerCells.size() / 2];
  for (size_t i = 0; i < 700; ++i) damaged[size_t(cell.page - 1) * page + 900 + i] ^= 0x5A;
  WriteBytes(buyer, damaged);
  const std::string caption = RebuildOnADesktop(kBuyerInList, "zrnfix32_desktop_buyer");
  size_t setAside = 0;
  const size_t kept = ExpectWholeRecordsKept(kBuyer, damaged, buyerSound, buyerCells, pageSize,
                                             buyerImages, &setAside);
  EXPECT_LT(kept, size_t(kFiles));
  EXPECT_EQ(caption, kept + setAside == size_t(kFiles) ? "Success" : "Warning");
  EXPECT_EQ(FileBytes(DataFile("BUYBU.DB")), damaged);
  EXPECT_EQ(PagesFailingCheck(buyer), std::vector<int>{});
}

}  // namespace
