/*
** The reconciliation against other stations and failures: Clear with an entry locked,
** changed, cleared or deleted elsewhere; the period close with a Reconciled entry locked
** elsewhere, and with one more entry cleared elsewhere after the report printed; a failed
** section or book query and a failed print job, none of which may end in a close.
*/
#include "accounting/account_transfers.h"
#include "accounting/reconcile_report.h"
#include "platform/testing/print_job_failure.h"
#include "platform/user/winuser.h"
#include "reconcile_fixture.h"
#include "second_station_driver.h"
#include "tableaccess/value_forms.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// Seqs of the deposits A-1, A-2 and A-3, in index order, which DepositStatuses reads.
const double kSeqs[] = {1.0, 2.0, 3.0};

class ReconcileContentionTest : public ReconcileTest {
 protected:
  // With the beginning at 0.00, the three Posted deposits of 100, 200 and 300 sum to the "600.00"
  // ending that RunFebruary types. Check A-4 of 50.00 (status 2) is meant to stay outstanding.
  void SetUp() override {
    ReconcileTest::SetUp();
    // A period closed on 01/31 with nothing Balanced: the next one begins at 0.00.
    PutStatement(kBank, {DateOf(1, 31, 2024), DateOf(1, 31, 2024), 0, 0});
    Put("A-1", 'D', 1.0, 5, 100.00, DateOf(2, 5, 2024), 0, "First");
    Put("A-2", 'D', 2.0, 5, 200.00, DateOf(2, 6, 2024), 0, "Second");
    Put("A-3", 'D', 3.0, 5, 300.00, DateOf(2, 7, 2024), 0, "Third");
    Put("A-4", 'C', 4.0, 2, 50.00, DateOf(2, 8, 2024), 501, "Outstanding");
  }
  // The query-failure hook is reset before the base teardown, so a test that stops early does not
  // fail queries in the next one.
  void TearDown() override {
    gFailReconcileQueryForTest = 0;
    ReconcileTest::TearDown();
  }
  /* The statement of February with that ending balance, then the script in the reconcile
     dialog. */
  void RunFebruary(const std::string& end, const Script& script) {
    // CB_SETCURSEL sends no notification, so CBN_SELCHANGE is sent by hand to make the dialog load
    // kBank's statement before the ending balance is typed.
    EXPECT_TRUE(RunReconcile(
        [&](HWND info) {
          SendMessage(FindControl(info, 136), CB_SETCURSEL, kBank, 0);
          SendMessage(info, WM_COMMAND, MAKEWPARAM(136, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(FindControl(info, 136)));
          TypeStatement(info, end);
        },
        script));
  }
  // Every listed row is clicked, then button 104 marks the selection Reconciled.
  static void ClearAllDeposits(HWND dialog) {
    for (int row = 0; row < RowCount(dialog); ++row) ClickRow(dialog, row);
    PressButton(dialog, 104);
  }
  // The statuses come back in A-1, A-2, A-3 order, to compare with a literal vector.
  static std::vector<int> DepositStatuses() {
    std::vector<int> statuses;
    for (int i = 0; i < 3; ++i)
      statuses.push_back(StoredStatus("A-" + std::to_string(i + 1), 'D', kSeqs[i]));
    return statuses;
  }
  // Only an exact text match counts.
  bool Shows(const std::string& text) {
    for (const std::string& shown : BoxTexts())
      if (shown == text) return true;
    return false;
  }
  // This box comes after the report prints. Tests use it to tell whether that point was reached.
  static constexpr char kReconciled[] =
      "The account has been reconciled.  Before continuing, examine the Reconciliation Report to be sure it has "
      "printed properly.";
};

// The second station holds A-2. Clear writes A-1 and A-3 as Reconciled (6) and leaves A-2 Posted
// (5) and still selected. Once the lock is gone, a second Clear writes A-2.
TEST_F(ReconcileContentionTest, ClearWritesWhatItCanAndKeepsTheRestSelected) {
  RunFebruary("600.00", [&](HWND dialog) {
    ASSERT_EQ(RowCount(dialog), 3);
    for (int row = 0; row < 3; ++row) ClickRow(dialog, row);
    {
      // The lock lasts only for this block. The answer "held" confirms the second station holds
      // the record before Clear is pressed.
      SecondStationLock lock({"account", "A-2", "D", SeqArgument(2.0)});
      ASSERT_EQ(lock.Answer(), "held");
      PressButton(dialog, 104);
    }
    EXPECT_EQ(DepositStatuses(), (std::vector<int>{6, 5, 6}));
    // Written rows leave the grid, so only A-2 remains, at row 0.
    ASSERT_EQ(RowCount(dialog), 1);
    EXPECT_EQ(RowOf(dialog, "A-2"), 0);
    EXPECT_TRUE(Selected(dialog, 0));
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(
        Shown().back().text,
        "1 of the selected entries could not be marked Reconciled.  They are still selected.");
    EXPECT_EQ(Shown().back().caption, "Zarne Message");
    EXPECT_EQ(Shown().back().type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    // Once the other station lets go, the same Clear writes it.
    Boxes().Clear();
    PressButton(dialog, 104);
    EXPECT_EQ(RowCount(dialog), 0);
    EXPECT_TRUE(Shown().empty());
  });
  // After the retry, all three are Reconciled.
  EXPECT_EQ(DepositStatuses(), (std::vector<int>{6, 6, 6}));
}

TEST_F(ReconcileContentionTest, ClearDropsRowsOfEntriesGoneOrClearedElsewhereAndKeepsChangedOnes) {
  // A-5 is a fourth deposit that the second station changes under the dialog.
  Put("A-5", 'D', 5.0, 5, 10.00, DateOf(2, 9, 2024), 0, "Changed");
  RunFebruary("600.00", [&](HWND dialog) {
    ASSERT_EQ(RowCount(dialog), 4);
    for (int row = 0; row < 4; ++row) ClickRow(dialog, row);
    // The other station deletes A-1, marks A-2 Reconciled itself, and sets A-5's status field (6)
    // to 1.
    EXPECT_EQ(RunSecondStation({"account", "A-1", "D", SeqArgument(1.0), "delete"}), "done");
    EXPECT_EQ(RunSecondStation({"account", "A-2", "D", SeqArgument(2.0), "set", "6", "i:6"}),
              "done");
    EXPECT_EQ(RunSecondStation({"account", "A-5", "D", SeqArgument(5.0), "set", "6", "i:1"}),
              "done");
    // The rows of A-1 and A-2 are dropped without being counted as failures. A-3 is written. A-5
    // no longer matches and is the one entry counted and kept selected.
    PressButton(dialog, 104);
    ASSERT_EQ(RowCount(dialog), 1);
    EXPECT_EQ(RowOf(dialog, "A-5"), 0);
    EXPECT_TRUE(Selected(dialog, 0));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(
        Shown()[0].text,
        "1 of the selected entries could not be marked Reconciled.  They are still selected.");
  });
  EXPECT_FALSE(StoredEntry("A-1", 'D', 1.0).has_value());
  EXPECT_EQ(StoredStatus("A-2", 'D', 2.0), 6);
  EXPECT_EQ(StoredStatus("A-3", 'D', 3.0), 6);
  EXPECT_EQ(StoredStatus("A-5", 'D', 5.0), 1);  // its new status is kept
}

// Closing takes three answers: OK to where the report went, OK to the reconciled box, and Yes to
// close. With A-2 held, the close changes nothing. The same three answers again then close the
// period.
TEST_F(ReconcileContentionTest, ACloseWithAnEntryInUseChangesNothingAndARetrySucceeds) {
  RunFebruary("600.00", [&](HWND dialog) {
    ClearAllDeposits(dialog);
    {
      SecondStationLock lock({"account", "A-2", "D", SeqArgument(2.0)});
      ASSERT_EQ(lock.Answer(), "held");
      Boxes().QueueAnswer(IDOK);  // where the report went
      Boxes().QueueAnswer(IDOK);
      Boxes().QueueAnswer(IDYES);
      PressButton(dialog, 342);
    }
    EXPECT_TRUE(Shows(kReconciled));
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().back().text,
              "The period could not be closed: 1 reconciled entries are in use or could not be "
              "written.  Nothing was changed.");
    EXPECT_EQ(Shown().back().type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(DepositStatuses(), (std::vector<int>{6, 6, 6}));
    // The last balanced date is still the previous close, so no part of the close was written.
    EXPECT_EQ(StoredStatement(kBank).LastBalanceDate, DateOf(1, 31, 2024));

    Boxes().Clear();
    // Old PDFs are cleared, so TellsPrintedPdfs checks the report of the retry.
    ClearPrintedPdfs();
    Boxes().QueueAnswer(IDOK);  // where the report went
    Boxes().QueueAnswer(IDOK);
    Boxes().QueueAnswer(IDYES);
    PressButton(dialog, 342);
    ASSERT_EQ(Shown().size(), 3u);
    EXPECT_TRUE(TellsPrintedPdfs(Shown()[0])) << Shown()[0].text;
  });
  // The retry makes all three deposits Balanced (7). Check A-4 was never cleared and stays Printed
  // (2). The period closes on 02/29, the month end after 01/31.
  EXPECT_EQ(DepositStatuses(), (std::vector<int>{7, 7, 7}));
  EXPECT_EQ(StoredStatus("A-4", 'C', 4.0), 2);
  EXPECT_EQ(StoredStatement(kBank).LastBalanceDate, DateOf(2, 29, 2024));
}

TEST_F(ReconcileContentionTest, ABankRecordInUseTurnsTheBalancedEntriesBack) {
  RunFebruary("600.00", [&](HWND dialog) {
    ClearAllDeposits(dialog);
    // The lock is declared inside the script, so it holds the bank record with key 3 until the
    // dialog's script ends, through the close.
    SecondStationLock lock({"bank", "3"});
    ASSERT_EQ(lock.Answer(), "held");
    Boxes().QueueAnswer(IDOK);  // where the report went
    Boxes().QueueAnswer(IDOK);
    Boxes().QueueAnswer(IDYES);
    PressButton(dialog, 342);
  });
  ASSERT_FALSE(Shown().empty());
  EXPECT_EQ(Shown().back().text,
            "An error occurred in updating BANK.DB - the period could not be closed");
  EXPECT_EQ(Shown().back().caption, "System Error");
  EXPECT_EQ(Shown().back().type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
  // The deposits are back at Reconciled (6), not Balanced, and the balance date did not move.
  EXPECT_EQ(DepositStatuses(), (std::vector<int>{6, 6, 6}));
  EXPECT_EQ(StoredStatement(kBank).LastBalanceDate, DateOf(1, 31, 2024));
}

TEST_F(ReconcileContentionTest, AnEntryClearedElsewhereAfterThePrintStopsTheClose) {
  RunFebruary("600.00", [&](HWND dialog) {
    ClearAllDeposits(dialog);
    // This hook runs when a box is shown, so it clears check A-4 elsewhere only once the report
    // has printed and the reconciled box appears.
    Boxes().OnShow([&](const MessageBoxRequest& box) {
      if (box.text == kReconciled)
        EXPECT_EQ(RunSecondStation({"account", "A-4", "C", SeqArgument(4.0), "set", "6", "i:6"}),
                  "done");
    });
    Boxes().QueueAnswer(IDOK);  // where the report went
    Boxes().QueueAnswer(IDOK);
    Boxes().QueueAnswer(IDYES);
    PressButton(dialog, 342);
    // The hook is removed, so later boxes in this fixture do not run it again.
    Boxes().OnShow(nullptr);
  });
  // Four boxes: where the report went, reconciled, the question to close, and the refusal.
  ASSERT_EQ(Shown().size(), 4u);
  EXPECT_EQ(Shown()[3].text,
            "The ledger has changed since the report was printed.  Print the Reconciliation Report "
            "again before closing the period.");
  EXPECT_EQ(DepositStatuses(), (std::vector<int>{6, 6, 6}));
  // The second station's write to A-4 stays, while the close left everything else as it was.
  EXPECT_EQ(StoredStatus("A-4", 'C', 4.0), 6);
  EXPECT_EQ(StoredStatement(kBank).LastBalanceDate, DateOf(1, 31, 2024));
}

TEST_F(ReconcileContentionTest, AFailedQueryNeverOffersAClose) {
  // Each case gives the query number for the hook, the error box it shows, and the text the
  // printed report must hold.
  struct Case {
    int query;
    const char* box;
    const char* printed;
  };
  // The adjustments section lists nothing either way, so both variances still print 0.00.
  const Case cases[] = {
      {1, "BkBal Query Error", "Book balance 0.00 *** QUERY FAILED ***"},
      {6, "AdjIn Query Error", "Adjustments - Reconciled *** QUERY FAILED ***"},
      {2, "DepIn Query Error", "Deposits - Reconciled *** QUERY FAILED ***"},
  };
  // Deposits are cleared only on the first run. Afterwards they are Reconciled and no longer
  // listed, so ClearAllDeposits would find no rows.
  bool cleared = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    Boxes().Clear();
    ClearPrintedPdfs();
    RunFebruary("600.00", [&](HWND dialog) {
      if (!cleared) ClearAllDeposits(dialog);
      cleared = true;
      // The hook fails only this press of 342. It is reset right after, so the next case starts
      // clean.
      gFailReconcileQueryForTest = c.query;
      PressButton(dialog, 342);
      gFailReconcileQueryForTest = 0;
    });
    // The query's error, then where the report went.
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0].text, c.box);
    EXPECT_EQ(Shown()[0].caption, "Database Error");
    EXPECT_TRUE(TellsPrintedPdfs(Shown()[1])) << Shown()[1].text;
    // Runs of spaces and newlines in the PDF text collapse to one space, so the expected phrases
    // match across column gaps and line breaks.
    const std::string text = std::regex_replace(PdfText(PrintedPdf()), std::regex("[ \n]+"), " ");
    EXPECT_NE(text.find(c.printed), std::string::npos) << text;
    EXPECT_EQ(StoredStatement(kBank).LastBalanceDate, DateOf(1, 31, 2024));
  }
  // The adjustments case printed both variances in balance and still offered nothing.
  EXPECT_EQ(DepositStatuses(), (std::vector<int>{6, 6, 6}));
}

TEST_F(ReconcileContentionTest, AFailedPrintJobOffersNoClose) {
  RunFebruary("600.00", [&](HWND dialog) {
    ClearAllDeposits(dialog);
    Boxes().Clear();
    // The object lives until the script ends, so the print job fails at page 1 while 342 runs.
    FailingPrintJob failure(1, FailingPrintJob::AtPage, 1);
    PressButton(dialog, 342);
  });
  EXPECT_FALSE(Shows(kReconciled));
  EXPECT_EQ(DepositStatuses(), (std::vector<int>{6, 6, 6}));
  EXPECT_EQ(StoredStatement(kBank).LastBalanceDate, DateOf(1, 31, 2024));
  // No PDF exists, the reconciled box never showed, and nothing was closed.
  EXPECT_EQ(PrintedPdfCount(), 0u);
}

}  // namespace
