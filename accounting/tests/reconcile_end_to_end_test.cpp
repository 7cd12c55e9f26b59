/*
** The reconciliation from start to end through its dialogs, on a small ledger whose figures
** expected/reconcile_end_to_end.py works out: the proposal after a closed period, the
** statement written to BANK, deposits and checks picked by real clicks and cleared, the
** report read back from its PDF, the period closed, and the next period's proposal; then an
** ending balance one cent off, which offers no close.
*/
#include "accounting/account_transfers.h"
#include "reconcile_fixture.h"
#include "grid/tessel_codes.h"
#include "platform/user/winuser.h"
#include "tableaccess/value_forms.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// The ledger sets up one closed period (begin 800.00, end 1000.00) and February entries in every
// status. Posted deposits are 500.00, 250.25 and 1234.56. Printed checks are 300.00, 45.67 and
// 800.00. The Reconciled adjustment is -12.50. The book balance is 1000 + 1984.81 - 1145.67 -
// 12.50 = 1826.64. The Unposted, March, Ready, Void, Printing and other-account entries are left
// out.
class ReconcileEndToEndTest : public ReconcileTest {
 protected:
  void SetUp() override {
    ReconcileTest::SetUp();
    PutStatement(kBank, {DateOf(1, 31, 2024), DateOf(1, 31, 2024), 800.00, 1000.00});
    Put("B-001", 'D', 1.0, 7, 1200.00, DateOf(1, 5, 2024), 0, "Opening");
    Put("B-002", 'C', 2.0, 7, 200.00, DateOf(1, 10, 2024), 900, "Old check");
    Put("F-100", 'D', 3.0, 5, 500.00, DateOf(2, 3, 2024), 0, "Smith & Jones");
    Put("F-101", 'D', 4.0, 5, 250.25, DateOf(2, 10, 2024), 0, "Baker");
    Put("F-102", 'D', 5.0, 3, 75.10, kBlankDate, 0, "Clark");
    Put("F-103", 'D', 6.0, 5, 1234.56, DateOf(2, 20, 2024), 0, "Davis");
    Put("F-104", 'D', 7.0, 5, 99.99, DateOf(3, 5, 2024), 0, "Evans");
    Put("F-100", 'C', 8.0, 2, 300.00, DateOf(2, 5, 2024), 1001, "Title Co");
    Put("F-101", 'C', 9.0, 2, 45.67, DateOf(2, 12, 2024), 1002, "County Recorder");
    Put("F-102", 'C', 10.0, 2, 800.00, DateOf(2, 25, 2024), 1003, "Lender");
    Put("F-103", 'C', 11.0, 0, 10.00, DateOf(2, 26, 2024), 0, "Ready check");
    Put("F-105", 'C', 12.0, 4, 20.00, DateOf(2, 26, 2024), 1004, "Void check");
    // Its page not yet made: not a written check, in no balance, list or section.
    Put("F-104", 'C', 15.0, 8, 55.00, DateOf(2, 26, 2024), 1005, "Being printed");
    Put("0", 'B', 13.0, 6, -12.50, DateOf(2, 28, 2024), 0, "Service charge");
    // The last argument 4 sets this deposit apart. It is not listed, and it stays Posted (5) after
    // the close.
    Put("F-100", 'D', 14.0, 5, 777.77, DateOf(2, 3, 2024), 0, "Other account", 4);
  }

  // Control 261 holds the running total of the selected deposits.
  static std::string Total(HWND dialog) { return ControlTextOf(dialog, 261); }
};

// Report columns are padded with spaces. Collapsing each run of spaces to one lets whole rows be
// matched as single strings.
std::string Squeeze(const std::string& text) {
  return std::regex_replace(text, std::regex(" +"), " ");
}

TEST_F(ReconcileEndToEndTest, APeriodIsReconciledReportedAndClosed) {
  EXPECT_TRUE(RunReconcile(
      [&](HWND info) {
        // The combo opens on index 0, before kBank is chosen.
        EXPECT_EQ(SendMessage(FindControl(info, 136), CB_GETCURSEL, 0, 0), 0);
        SendMessage(FindControl(info, 136), CB_SETCURSEL, kBank, 0);
        SendMessage(info, WM_COMMAND, MAKEWPARAM(136, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(FindControl(info, 136)));
        // A closed period: its ending balance begins the next one and cannot be changed.
        EXPECT_FALSE(IsWindowVisible(FindControl(info, 104)));
        EXPECT_TRUE(IsWindowVisible(FindControl(info, 204)));
        EXPECT_EQ(ControlTextOf(info, 204), "1,000.00");
        // The ending balance starts at 0.00, and the proposal is the last day of the month after
        // 01/31.
        EXPECT_EQ(ControlTextOf(info, 105), "0.00");
        EXPECT_EQ(ControlTextOf(info, 106), "02/29/24");
        SaveWindowScreenshot(info, PicturePath("bank_statement_information.png"));
        // Typing 1622.06 matches the calculated ending: 1000 + 1734.56 - 1100.00 - 12.50 =
        // 1622.06.
        TypeStatement(info, "1622.06");
      },
      [&](HWND dialog) {
        // BANK holds the statement before the reconcile dialog opens; field 6 untouched.
        const Statement written = StoredStatement(kBank);
        // The close date is written as the new statement's date, while the last balanced date
        // stays 01/31 until the close.
        EXPECT_EQ(written.LastCloseDate, DateOf(2, 29, 2024));
        EXPECT_EQ(written.LastBalanceDate, DateOf(1, 31, 2024));
        EXPECT_EQ(written.LastBegin, 1000.00);
        EXPECT_EQ(written.LastEnd, 1622.06);

        EXPECT_EQ(ControlTextOf(dialog, 264), "Account 3");
        EXPECT_EQ(ControlTextOf(dialog, 101), "DEPOSITS: Dates  - 02/29/2024");
        // The four Posted deposits dated on or before 02/29.
        ASSERT_EQ(RowCount(dialog), 4);  // blank date first, then by date; not F-104 (March)
        EXPECT_EQ(RowOf(dialog, "F-102"), 0);
        EXPECT_EQ(RowOf(dialog, "F-100"), 1);
        EXPECT_EQ(RowOf(dialog, "F-101"), 2);
        EXPECT_EQ(RowOf(dialog, "F-103"), 3);
        EXPECT_TRUE(IsWindowVisible(FindControl(dialog, 261)));
        EXPECT_EQ(Total(dialog), "0.00");
        // The total grows 500.00, then 1,734.56 (+1234.56), then 1,809.66 (+75.10 for F-102).
        ClickRow(dialog, 1);
        EXPECT_EQ(Total(dialog), "500.00");
        ClickRow(dialog, 3);
        EXPECT_EQ(Total(dialog), "1,734.56");
        ClickRow(dialog, 0);
        EXPECT_EQ(Total(dialog), "1,809.66");
        ClickRow(dialog, 0);  // a second click takes it out again
        EXPECT_EQ(Total(dialog), "1,734.56");
        EXPECT_FALSE(Selected(dialog, 0));
        EXPECT_EQ(SelectedCount(dialog), 2);
        SaveWindowScreenshot(dialog, PicturePath("reconcile_account_deposits.png"));
        // Clear marks F-100 and F-103 Reconciled and drops their rows. F-102 and F-101 remain in
        // order.
        PressButton(dialog, 104);
        ASSERT_EQ(RowCount(dialog), 2);
        EXPECT_EQ(RowOf(dialog, "F-102"), 0);
        EXPECT_EQ(RowOf(dialog, "F-101"), 1);
        EXPECT_EQ(StoredStatus("F-100", 'D', 3.0), 6);
        EXPECT_EQ(StoredStatus("F-103", 'D', 6.0), 6);
        EXPECT_EQ(StoredStatus("F-101", 'D', 4.0), 5);

        // Choosing the checks list hides the total, which is shown for deposits only.
        ChooseRange(dialog, 101, "02/29/24");
        EXPECT_EQ(ControlTextOf(dialog, 101), "CHECKS: Dates  - 02/29/2024");
        EXPECT_FALSE(IsWindowVisible(FindControl(dialog, 261)));
        ASSERT_EQ(RowCount(dialog), 3);  // Printed only: not the Ready or the Void check
        EXPECT_EQ(RowOf(dialog, "F-100"), 0);
        EXPECT_EQ(RowOf(dialog, "F-101"), 1);
        EXPECT_EQ(RowOf(dialog, "F-102"), 2);
        // The checks of 300.00 and 800.00 are cleared, which gives the 1,100.00 of cleared checks.
        // F-101's 45.67 stays outstanding.
        ClickRow(dialog, 0);
        ClickRow(dialog, 2);
        PressButton(dialog, 104);
        ASSERT_EQ(RowCount(dialog), 1);
        EXPECT_EQ(RowOf(dialog, "F-101"), 0);

        // OK to where the report went, OK to the reconciled box, and Yes to close the period.
        Boxes().QueueAnswer(IDOK);  // where the report went
        Boxes().QueueAnswer(IDOK);
        Boxes().QueueAnswer(IDYES);
        PressButton(dialog, 342);
      }));
  const std::vector<std::string> texts = BoxTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_TRUE(TellsPrintedPdfs(Shown()[0])) << texts[0];
  EXPECT_EQ(
      texts[1],
      "The account has been reconciled.  Before continuing, examine the Reconciliation Report to be sure "
      "it has printed properly.");
  EXPECT_EQ(Shown()[2].caption, "Zarne Message");
  // The third box asks the question, as its icon shows.
  EXPECT_EQ(Shown()[2].type & MB_ICONMASK, static_cast<UINT>(MB_ICONQUESTION));

  const std::string pdf = PrintedPdf();
  const std::string text = PdfText(pdf);
  RenderFirstPage(pdf, PicturePath("reconciliation_report_page1.png"));
  // Sections in order, each with its rows in answer order.
  const std::string flat = Squeeze(text);
  // Each piece is searched for from the end of the one before, so the sections and their rows must
  // appear in this order.
  const std::vector<std::string> order = {"Reconciliation Report",
                                          "Account 3",
                                          "Statement Close Date: 02/29/2024",
                                          "Deposits - Reconciled",
                                          "02/03/2024 Smith & Jones 500.00",
                                          "02/20/2024 Davis 1,234.56",
                                          "Deposits - In Transit",
                                          "02/10/2024 Baker 250.25",
                                          "Checks - Reconciled",
                                          "1001 02/05/2024 Title Co 300.00",
                                          "1003 02/25/2024 Lender 800.00",
                                          "Checks - Outstanding",
                                          "1002 02/12/2024 County Recorder 45.67",
                                          "Adjustments - Reconciled",
                                          "02/28/2024 -12.50",
                                          "Bank Balance Summary",
                                          "Beginning bank balance 1,000.00",
                                          "Plus deposits received 1,734.56",
                                          "Less cleared checks -1,100.00",
                                          "Bank adjusments -12.50",
                                          "Calculated ending balance 1,622.06",
                                          "Ending bank balance 1,622.06",
                                          "Variance 0.00",
                                          "Book Balance Summary",
                                          "Ending bank balance 1,622.06",
                                          "Plus deposits in transit 250.25",
                                          "Less outstanding checks -45.67",
                                          "Reconciled bank balance 1,826.64",
                                          "Book balance 1,826.64",
                                          "Variance 0.00"};
  size_t at = 0;
  for (const std::string& piece : order) {
    const size_t found = flat.find(piece, at);
    EXPECT_NE(found, std::string::npos) << piece << "\n" << flat;
    // After a miss, the search keeps its place, so one missing piece does not make the rest fail
    // too.
    if (found != std::string::npos) at = found + piece.size();
  }
  EXPECT_EQ(text.find("NOT IN BALANCE"), std::string::npos);
  EXPECT_EQ(text.find("Clark"), std::string::npos);           // Unposted: in no section
  EXPECT_EQ(text.find("Being printed"), std::string::npos);   // Printing: in no section
  EXPECT_EQ(text.find("Evans"), std::string::npos);           // after the close date
  EXPECT_EQ(text.find("Service charge"), std::string::npos);  // an adjustment's text is not fetched

  // The period is closed: the Reconciled entries up to the date are Balanced, nothing else moved.
  EXPECT_EQ(StoredStatus("F-100", 'D', 3.0), 7);
  EXPECT_EQ(StoredStatus("F-103", 'D', 6.0), 7);
  EXPECT_EQ(StoredStatus("F-100", 'C', 8.0), 7);
  EXPECT_EQ(StoredStatus("F-102", 'C', 10.0), 7);
  EXPECT_EQ(StoredStatus("0", 'B', 13.0), 7);
  // Entries not cleared keep their status: in transit, Unposted, March, outstanding, Ready, Void,
  // Printing and the other account.
  EXPECT_EQ(StoredStatus("F-101", 'D', 4.0), 5);
  EXPECT_EQ(StoredStatus("F-102", 'D', 5.0), 3);
  EXPECT_EQ(StoredStatus("F-104", 'D', 7.0), 5);
  EXPECT_EQ(StoredStatus("F-101", 'C', 9.0), 2);
  EXPECT_EQ(StoredStatus("F-103", 'C', 11.0), 0);
  EXPECT_EQ(StoredStatus("F-105", 'C', 12.0), 4);
  EXPECT_EQ(StoredStatus("F-104", 'C', 15.0), 8);
  EXPECT_EQ(StoredStatus("B-001", 'D', 1.0), 7);
  EXPECT_EQ(StoredStatus("F-100", 'D', 14.0), 5);
  // The close moves the last balanced date to 02/29.
  EXPECT_EQ(StoredStatement(kBank).LastBalanceDate, DateOf(2, 29, 2024));

  // The next period, ended one cent off: both sides out of balance, no close offered.
  Boxes().Clear();
  ClearPrintedPdfs();
  EXPECT_TRUE(RunReconcile(
      [&](HWND info) {
        SendMessage(FindControl(info, 136), CB_SETCURSEL, kBank, 0);
        SendMessage(info, WM_COMMAND, MAKEWPARAM(136, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(FindControl(info, 136)));
        // The fixed beginning is now the closed ending, and the proposal moves on to 03/31.
        EXPECT_EQ(ControlTextOf(info, 204), "1,622.06");
        EXPECT_EQ(ControlTextOf(info, 105), "0.00");
        EXPECT_EQ(ControlTextOf(info, 106), "03/31/24");
        // Nothing is cleared and the ending is 1622.07, one cent over the calculated 1622.06,
        // which gives a bank variance of -0.01.
        TypeStatement(info, "1622.07");
      },
      [&](HWND dialog) { PressButton(dialog, 342); }));
  ExpectOnlyPrintedPdfsTold();  // out of balance: no close offered
  const std::string off = Squeeze(PdfText(PrintedPdf()));
  EXPECT_NE(off.find("Variance -0.01 *** NOT IN BALANCE ***"), std::string::npos) << off;
  // On the book side, 1622.07 + in transit (250.25 + 99.99 for F-104, now in range) - 45.67 =
  // 1926.64. The book balance is 1826.64 + 99.99 = 1926.63, so the variance is 0.01.
  EXPECT_NE(off.find("Reconciled bank balance 1,926.64"), std::string::npos) << off;
  EXPECT_NE(off.find("Book balance 1,926.63"), std::string::npos) << off;
  EXPECT_NE(off.find("Variance 0.01 *** NOT IN BALANCE ***"), std::string::npos) << off;
  EXPECT_NE(off.find("Less cleared checks -0.00"), std::string::npos) << off;
  EXPECT_EQ(StoredStatement(kBank).LastBalanceDate, DateOf(2, 29, 2024));
}

}  // namespace
