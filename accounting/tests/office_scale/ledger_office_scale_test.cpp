/*
** The ledger at an office's size, larger than SQLite's page cache, written through the main
** program's own paths: 100,000 ACCOUNT entries inserted by the ledger's insert in one
** transaction, a check run printing one file's checks, deposits posted in the posting dialog,
** and 20,000 BUYER closing files restructured in place as the design tools do it. Every page
** of each table then holds its check value, and three rebuilds in a row (a backup copy and a
** restructure, as the repair utility runs them) keep every record byte for byte. Pages and
** records are audited apart from the engine by table_file_audit.py.
*/
#include "accounting/ledger_store.h"
#include "accounting/post_deposits.h"
#include "catalogue/table_catalog.h"
#include "check_fixture.h"
#include "platform/kernel/paths.h"
#include "tableaccess/engine_session.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_table.h"
#include "tableaccess/px_transaction.h"
#include "tableaccess/value_forms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kEntries = 100000;
constexpr int kClosingFiles = 20000;
constexpr char kRunFile[] = "F04242";  // entries 42420..42429: three checks, seven deposits
constexpr int kEntriesPerFile = 10;

std::string FileOf(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "F%05d", n / kEntriesPerFile);
  return text;
}

/* Entry n: file n / 10; the first three of a file are checks ready to print, the others
   unposted deposits; sequence keys 1..10; amount n + 0.25. */
TLedgerEntry EntryOf(int n) {
  TLedgerEntry entry;
  std::snprintf(entry.FileNum, sizeof entry.FileNum, "%s", FileOf(n).c_str());
  const bool check = n % kEntriesPerFile < 3;
  entry.Type[0] = check ? 'C' : 'D';
  entry.Seq = 1 + n % kEntriesPerFile;
  entry.Bank = 2;
  entry.Status = check ? kStatusReady : kStatusUnposted;
  std::snprintf(entry.PayeeDepositor, sizeof entry.PayeeDepositor, "Payee %d", n % 97);
  std::snprintf(entry.Description, sizeof entry.Description, "Entry %06d", n);
  entry.Amount = n + 0.25;
  return entry;
}

/* What table_file_audit.py says of a table file. */
struct Audit {
  std::string failingPages;  // "none" when every page holds its check value
  long records = -1;
  std::string digest;
};

std::string TableHostPath(const char* table) {
  char windows[MAX_PATH];
  std::snprintf(windows, sizeof windows, "%s\\%s.DB", kTestDatabaseDir, table);
  return HostPathFromWindowsPath(windows);
}

Audit AuditTable(const char* table) {
  const std::string command = std::string("python3 '") + ZARNE_TEST_SOURCES +
                              "/table_file_audit.py' '" + TableHostPath(table) + "'";
  Audit audit;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return audit;
  char line[65536];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (text.rfind("failing ", 0) == 0) audit.failingPages = text.substr(8);
    char digest[80] = "";
    if (std::sscanf(text.c_str(), "records %ld %79s", &audit.records, digest) == 2)
      audit.digest = digest;
  }
  EXPECT_EQ(pclose(pipe), 0) << command;
  return audit;
}

class LedgerOfficeScaleTest : public CheckTest {
 protected:
  void SetUp() override {
    CheckTest::SetUp();
    MakeCheckCtl(1001);
  }

  /* Closes the program's hold on a table (index in gTables), runs body, opens it again. */
  static void WithTableClosed(int index, const std::function<void()>& body) {
    const std::string name = gTables[index]->Name();
    if (index == kAccountTable) {
      delete gAccountRecord;
      gAccountRecord = nullptr;
    }
    delete gTables[index];
    gTables[index] = nullptr;
    body();
    gTables[index] = new TPXTable(name.c_str(), 0);
    ASSERT_TRUE(gTables[index]->IsOpen());
    if (index == kAccountTable) gAccountRecord = new TPXRecord(gTables[index], false);
  }

  /* The repair utility's rebuild: a backup copy, then a restructure to the catalogue's
     definition with a problems table. */
  static EngineRestructureCounts Rebuild(const char* table, const char* backup,
                                         const char* problems) {
    EngineTableCreateDesc desc = *FindCatalogTable(table);
    EXPECT_EQ(EngineCopyTable(gDatabase, 1, table, "PARADOX", backup), ENGINE_OK);
    EXPECT_EQ(EngineRestructureTable(gDatabase, 1, &desc, nullptr, nullptr, problems, 0),
              ENGINE_OK);
    EngineRestructureCounts counts{};
    EngineGetRestructureCounts(&counts);
    return counts;
  }
};

TEST_F(LedgerOfficeScaleTest, EveryWritePathLeavesEveryPageCheckedAndRebuildsKeepEveryEntry) {
  {
    // The ledger's own insert, as the disbursing dialog and the adjustments write entries.
    TPXRecord record(gTables[kAccountTable], true);
    TPXTransaction transaction;
    for (int n = 0; n < kEntries; ++n) {
      TLedgerEntry entry = EntryOf(n);
      ASSERT_TRUE(InsertLedgerEntry(record, entry)) << n;
    }
    ASSERT_TRUE(transaction.Commit());
  }
  {
    TPXRecord party(gTables[0], true);  // BUYER
    TPXTransaction transaction;
    for (int n = 0; n < kClosingFiles; ++n) {
      char file[16], name[40];
      std::snprintf(file, sizeof file, "B%06d", n);
      std::snprintf(name, sizeof name, "Buyer of closing file %d", n);
      party.Clear();
      party.SetString(1, file);
      party.SetString(2, name);
      ASSERT_TRUE(party.Post()) << n;
    }
    ASSERT_TRUE(transaction.Commit());
  }

  // A check run prints the three ready checks of one file, numbered from 1001.
  Printers().ChoosePrinter();
  RunPrintChecks(kRunFile, 1001, DateOf(3, 2, 2026));
  ExpectOnlyPrintedPdfsTold();
  EXPECT_EQ(PrintedChecks().size(), 3u);
  for (int seq = 1; seq <= 3; ++seq) {
    std::optional<TLedgerEntry> check = StoredEntry(kRunFile, 'C', seq);
    ASSERT_TRUE(check.has_value());
    EXPECT_EQ(check->Status, kStatusPrinted) << seq;
    EXPECT_EQ(check->Number, 1000 + seq) << seq;
  }
  // The posting dialog posts two of the file's deposits, clicked as the user clicks them.
  const LONG postedOn = DateOf(3, 3, 2026);
  TPostDeposits posting(nullptr);
  std::snprintf(posting.FileNumber, sizeof posting.FileNumber, "%s", kRunFile);
  Driver().OnDialog(kPostDepositsTemplate, [&](HWND dialog) {
    for (int row : {0, 1}) ClickGridRow(dialog, FindControl(dialog, 200), row);
    char date[16] = "";
    FormatShortDate(date, postedOn, sizeof date);
    SetControlText(dialog, 102, date);
    PressButton(dialog, 319);
    PressButton(dialog, IDOK);
  });
  posting.Execute();
  int posted = 0;
  for (int seq = 4; seq <= kEntriesPerFile; ++seq) {
    std::optional<TLedgerEntry> deposit = StoredEntry(kRunFile, 'D', seq);
    ASSERT_TRUE(deposit.has_value());
    posted += deposit->Status == kStatusPosted && deposit->Date == postedOn;
  }
  EXPECT_EQ(posted, 2);

  // BUYER restructured in place to its definition, as the design tools restructure a table.
  const Audit buyerBefore = AuditTable("BUYER");
  ASSERT_EQ(buyerBefore.records, kClosingFiles);
  WithTableClosed(0, [] {
    EngineTableCreateDesc desc = *FindCatalogTable("BUYER");
    EXPECT_EQ(EngineRestructureTable(gDatabase, 1, &desc, nullptr, nullptr, nullptr, 0), ENGINE_OK);
  });

  for (const char* table : {"ACCOUNT", "BUYER"}) {
    EXPECT_EQ(AuditTable(table).failingPages, "none") << table;
  }
  EXPECT_EQ(AuditTable("BUYER").digest, buyerBefore.digest);

  const Audit account = AuditTable("ACCOUNT");
  ASSERT_EQ(account.records, kEntries);
  WithTableClosed(kAccountTable, [&] {
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE("rebuild " + std::to_string(round));
      EngineRestructureCounts counts = Rebuild("ACCOUNT", "ACTBU", "ACTPROB");
      EXPECT_EQ(counts.kept, DWORD(kEntries));
      EXPECT_EQ(counts.setAside, 0u);
      EXPECT_FALSE(counts.damaged);
      const Audit rebuilt = AuditTable("ACCOUNT");
      EXPECT_EQ(rebuilt.failingPages, "none");
      EXPECT_EQ(rebuilt.records, kEntries);
      EXPECT_EQ(rebuilt.digest, account.digest);
      EXPECT_EQ(AuditTable("ACTBU").digest, account.digest);
      std::filesystem::remove(TableHostPath("ACTBU"));
    }
  });
}

}  // namespace
