/*
** The ledger's balances at an office's size, printed three times over one ledger of 100,000
** entries: as entered, after another station has changed three entries before or in the
** month, and after the program itself has written one. Each starting and ending balance
** equals the exact sum of ledger_balance_office_scale.py (which also names the entries
** changed), however the program reads the entries before the month.
*/
#include "accounting/bank_lists.h"
#include "accounting/ledger_entry.h"
#include "accounting/ledger_store.h"
#include "accounting/report_commands.h"
#include "accounting_tables.h"
#include "platform/testing/dialog_driver.h"
#include "platform/user/winuser.h"
#include "second_station_driver.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_table.h"
#include "tableaccess/px_transaction.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kEntries = 100000;

/* Entry n as the script describes it. */
void PutEntryOf(TPXRecord& record, int n, LONG firstDay) {
  char file[16];
  std::snprintf(file, sizeof file, "F%05d", n / 10);
  const char type[2] = {n % 7 < 4 ? 'C' : (n % 7 < 6 ? 'D' : 'B'), '\0'};
  record.Clear();
  record.SetString(1, file);
  record.SetString(2, type);
  record.SetDouble(3, 1 + n % 10);
  record.SetShort(5, static_cast<SHORT>(n % 3));
  record.SetShort(6, static_cast<SHORT>(n / 3 % 9));
  if (n % 1000 != 999) record.SetLong(7, firstDay + n / 100);
  record.SetString(8, "Payee or depositor of the entry");
  record.SetDouble(10, ((n * 7919LL) % 2000000 + 1) / 100.0);
  ASSERT_TRUE(record.Insert()) << n;
}

class LedgerBalanceOfficeScaleTest : public AccountingTablesTest {
 protected:
  void SetUp() override {
    AccountingTablesTest::SetUp();
    PutTwentyBanks();
    gDefaultAccount = 0;
    LoadBankLists();
    UsePdfReportPrinter();
    TPXRecord record(gTables[kAccountTable], true);
    TPXTransaction transaction;
    for (int n = 0; n < kEntries; ++n) PutEntryOf(record, n, DateOf(1, 1, 2024));
    ASSERT_TRUE(transaction.Commit());
  }

  /* The ledger of account 0 for June 2026: its starting and ending balances. */
  std::pair<std::string, std::string> JuneBalances() {
    ClearPrintedPdfs();
    DialogDriver driver;
    driver.OnDialog(20950, [](HWND dialog) {
      PressButton(dialog, 400);
      SetControlText(dialog, 401, "06/01/26");
      SetControlText(dialog, 402, "06/30/26");
      PressButton(dialog, IDOK);
    });
    RunReportCommand(kLedgerReport, nullptr);
    EXPECT_EQ(0u, driver.Pending());
    const std::string text = PdfText(PrintedPdf());
    return {AmountAfter(text, "STARTING BALANCE"), AmountAfter(text, "ENDING BALANCE")};
  }
};

TEST_F(LedgerBalanceOfficeScaleTest, BalancesFollowEveryWriteOfEitherStationToTheCent) {
  using Balances = std::pair<std::string, std::string>;
  EXPECT_EQ(JuneBalances(), (Balances{"-18461789.13", "-19008414.49"}));
  EXPECT_EQ(JuneBalances(), (Balances{"-18461789.13", "-19008414.49"}));  // printed again

  // Another station: a check's amount changed, a June deposit moved to March 11, 2026
  // (day 800), a deposit deleted; all before June or moved there, all counted.
  EXPECT_EQ(RunSecondStation({"account", "F03000", "C", "4", "set", "10", "d:12345.67"}), "done");
  const LONG march11 = DateOf(3, 11, 2026);
  ASSERT_EQ(march11, DateOf(1, 1, 2024) + 800);
  EXPECT_EQ(
      RunSecondStation({"account", "F08851", "D", "3", "set", "7", "l:" + std::to_string(march11)}),
      "done");
  EXPECT_EQ(RunSecondStation({"account", "F04500", "D", "1", "delete"}), "done");
  EXPECT_EQ(JuneBalances(), (Balances{"-18452481.94", "-19008372.59"}));

  // The program's own deposit of 100.01 on May 31.
  TLedgerEntry deposit;
  std::snprintf(deposit.FileNum, sizeof deposit.FileNum, "F99999");
  deposit.Type[0] = 'D';
  deposit.Seq = 1;
  deposit.Bank = 0;
  deposit.Status = kStatusPosted;
  deposit.Date = DateOf(5, 31, 2026);
  deposit.Amount = 100.01;
  TPXRecord record(gTables[kAccountTable], true);
  ASSERT_TRUE(InsertLedgerEntry(record, deposit));
  EXPECT_EQ(JuneBalances(), (Balances{"-18452381.93", "-19008272.58"}));
}

}  // namespace
