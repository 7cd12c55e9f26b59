// The posting dialog: deposits picked by real clicks on their cells, posted with a date or
// set back to Unposted after a question, closed periods left alone, and the proposed date.
#include "accounting/post_deposits.h"
#include "disburse_fixture.h"
#include "grid/tessel_codes.h"
#include "platform/engine/engine_test_hooks.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/synthetic_input.h"
#include "platform/user/winuser.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"
#include "tableaccess/value_forms.h"

#include <cstdio>
#include <filesystem>

namespace {

// Fixture helpers that open the posting dialog on one file number, drive it with a script, and
// read back its grid and edit. They also store the summary record whose closing date the dialog
// proposes as the posting date.
class PostDepositsTest : public DisburseTest {
 protected:
  // Stores a summary record with the file number in field 1 and the closing date in field 2.
  // ASSERT_TRUE stops the test at once if the write fails, so no later check runs against a
  // missing summary.
  static void PutSummary(const char* file, LONG closing) {
    TPXRecord summary(gTables[kSummary1Table], true);
    summary.Clear();
    summary.SetString(1, file);
    summary.SetLong(2, closing);
    ASSERT_TRUE(summary.Post());
  }
  // The handler is registered with the driver before Execute, which runs the dialog. The handler
  // always ends by pressing IDOK, so the dialog closes even when an ASSERT inside the script
  // returns early from the lambda.
  void RunPost(const char* file, const std::function<void(HWND)>& script) {
    TPostDeposits dialog(nullptr);
    // The file number is in the dialog before Execute, so the dialog lists that file's deposits
    // when it opens.
    CopyLedgerText(dialog.FileNumber, sizeof dialog.FileNumber, file);
    Driver().OnDialog(kPostDepositsTemplate, [&](HWND hwnd) {
      script(hwnd);
      PressButton(hwnd, IDOK);
    });
    dialog.Execute();
  }
  // The grid is control 200, the same id the tests pass to RowCount.
  static HWND GridOf(HWND dialog) { return FindControl(dialog, 200); }
  // The click goes through ClickGridRow with the given modifiers, so the grid's own mouse handling
  // decides the selection. Shift reaches the grid's own toggle unchanged.
  static void ClickCell(HWND dialog, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ClickGridRow(dialog, GridOf(dialog), row, modifiers);
  }
  // Only a reply of exactly 1 to TSM_ISROWSELECTED counts as selected.
  static bool Selected(HWND dialog, int row) {
    return SendMessage(GridOf(dialog), TSM_ISROWSELECTED, 0, row) == 1;
  }
  /* The date edit's own form: two-digit years. */
  static std::string EditText(LONG date) {
    // For example, 7/3/2024 becomes "07/03/24", because the year is reduced with year % 100.
    int month, day, year;
    DecodeDate(date, month, day, year);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", month, day, year % 100);
    return text;
  }
  // This is the form the grid's DateText shows and the form typed into edit 102. The proposal is
  // compared with EditText, because on load the edit holds two-digit years.
  static std::string DateText(LONG date) {
    char text[16];
    FormatShortDate(text, date, sizeof text);
    return text;
  }
};

TEST_F(PostDepositsTest, ClickedDepositsArePostedAndClosedOnesStay) {
  // This closing date comes back as the proposal in edit 102.
  const LONG closing = DateOf(7, 3, 2024);
  PutSummary("POST", closing);
  // Three Unposted (status 3) deposits with seqs 738000.1, 738000.2 and 738000.3 and amounts 100,
  // 200 and 300. The loop index i gives both the seq and the amount.
  for (int i = 0; i < 3; ++i) Put("POST", 'D', 738000.1 + 0.1 * i, 3, 100.0 * (i + 1));
  Put("POST", 'D', 738000.7, 6, 40.0, 0, DateOf(1, 2, 2024));  // Reconciled
  Put("POST", 'D', 738000.8, 7, 50.0, 0, DateOf(1, 2, 2024));  // Balanced
  Put("POST", 'C', 738000.9, 0, 70.0);                         // a check: not listed
  // The raw bytes are taken before the run, so any write to a closed deposit shows, even one that
  // leaves every field equal.
  const std::vector<BYTE> reconciled = RawRecord("POST", 'D', 738000.7);
  const std::vector<BYTE> balanced = RawRecord("POST", 'D', 738000.8);
  const LONG postedOn = DateOf(7, 4, 2024);
  const std::filesystem::path pictures = std::filesystem::current_path() / "pictures";
  std::filesystem::create_directories(pictures);
  RunPost("POST", [&](HWND dialog) {
    // Five rows: the three Unposted deposits plus the Reconciled and the Balanced one. The check
    // is not listed.
    ASSERT_EQ(RowCount(dialog, 200), 5);
    EXPECT_EQ(ControlTextOf(dialog, 101), "POST");
    EXPECT_EQ(ControlTextOf(dialog, 102), EditText(closing));
    // Plain clicks add rows 0 to 2 one at a time.
    for (int row : {0, 1, 2}) ClickCell(dialog, row);
    EXPECT_TRUE(Selected(dialog, 0) && Selected(dialog, 1) && Selected(dialog, 2));
    ClickCell(dialog, 1);  // a click on a selected cell deselects it
    EXPECT_FALSE(Selected(dialog, 1));
    ClickCell(dialog, 1);
    EXPECT_TRUE(Selected(dialog, 1));
    ClickCell(dialog, 3, Qt::ShiftModifier);  // the grid's own toggle: flipped once only
    EXPECT_TRUE(Selected(dialog, 3));
    ClickCell(dialog, 4);
    // All five rows are now selected: rows 0 to 2, row 3 from the shift-click and row 4 from the
    // last click.
    EXPECT_EQ(SendMessage(GridOf(dialog), TSM_GETSELROWCOUNT, 0, 0), 5);
    SaveWindowScreenshot(dialog, (pictures / "post_deposits_selected.png").string());
    // Button 319 posts the selection with the date typed here.
    SetControlText(dialog, 102, DateText(postedOn));
    PressButton(dialog, 319);
    // Each row is read through the grid cursor with TSM_SETCURSOR, then TSM_GETROW on
    // TSREF_CURSOR. A posted row shows status 5 and the new date, and it leaves the selection.
    for (int row : {0, 1, 2}) {
      EXPECT_FALSE(Selected(dialog, row)) << row;
      TPostDepositsRow values{};
      SendMessage(GridOf(dialog), TSM_SETCURSOR, 0, row);
      SendMessage(GridOf(dialog), TSM_GETROW, TSREF_CURSOR, reinterpret_cast<LPARAM>(&values));
      EXPECT_EQ(values.Status, 5);
      EXPECT_EQ(values.DateText, DateText(postedOn));
    }
    // The closed deposits were not posted, so they stay selected.
    EXPECT_TRUE(Selected(dialog, 3) && Selected(dialog, 4));
  });
  // Once the dialog has closed, the table holds status 5 and the posting date, and the amount is
  // unchanged.
  for (int i = 0; i < 3; ++i) {
    auto stored = StoredEntry("POST", 'D', 738000.1 + 0.1 * i);
    EXPECT_EQ(stored->Status, 5);
    EXPECT_EQ(stored->Date, postedOn);
    EXPECT_EQ(stored->Amount, 100.0 * (i + 1));
  }
  // Byte-for-byte equality proves that the closed deposits got no write at all.
  EXPECT_EQ(RawRecord("POST", 'D', 738000.7), reconciled);
  EXPECT_EQ(RawRecord("POST", 'D', 738000.8), balanced);
  // Each closed deposit is named for what it is: the balanced one is not called reconciled.
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[0].text, "This deposit has been reconciled and can't be posted.");
  EXPECT_EQ(Shown()[1].text, "This deposit has been balanced and can't be posted.");
  // Only the first box's icon is checked, with the icon bits masked out of its type.
  EXPECT_EQ(Shown()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
}

/* The disk fills up at each change a posting of three deposits makes, one posting per
   change, as SQLite's own tests fill it: each deposit is posted whole or left as it was, the
   grid shows what is stored, a failure is told, and posting again with room posts the rest. */
TEST_F(PostDepositsTest, ADiskThatFillsAtAnyChangeLeavesEachDepositPostedOrAsItWas) {
  const LONG postedOn = DateOf(7, 4, 2024);
  const double seqs[] = {741000.1, 741000.2, 741000.3};
  long changes = 0;
  int failedRuns = 0;
  // Pass 0 runs with no fault and counts the writes one posting makes. Each later pass fills the
  // disk at change at = 1..changes, so six changes give seven passes. Every pass uses its own
  // file, FULL<at>, so deposits from earlier passes never mix in.
  for (long at = 0; at == 0 || at <= changes; ++at) {
    const std::string file = "FULL" + std::to_string(at);
    // Three fresh Unposted deposits of 10, 20 and 30 for this pass's file.
    for (int i = 0; i < 3; ++i) Put(file, 'D', seqs[i], 3, 10.0 * (i + 1));
    // Boxes from the previous pass are cleared, so the check that the failure was told sees only
    // this pass.
    Boxes().Clear();
    RunPost(file.c_str(), [&](HWND dialog) {
      for (int row : {0, 1, 2}) ClickCell(dialog, row);
      SetControlText(dialog, 102, DateText(postedOn));
      // Writes are counted from here, so only the posting itself is measured.
      const long before = EngineTestWriteCount();
      EngineTestFullDiskAtChange(at);
      PressButton(dialog, 319);
      // The fault is switched off before the checks, so the reads and the retry with room run
      // normally.
      EngineTestFullDiskAtChange(0);
      // The count is taken only on the pass with no fault, because a faulted pass may stop writing
      // early.
      if (at == 0) changes = EngineTestWriteCount() - before;
      int unposted = 0;
      for (int row : {0, 1, 2}) {
        auto stored = StoredEntry(file, 'D', seqs[row]);
        ASSERT_TRUE(stored.has_value());
        // A deposit must be wholly in one state: status 5 with the date, or status 3 with a blank
        // date. A mixed state fails the ASSERT.
        const bool posted = stored->Status == 5 && stored->Date == postedOn;
        const bool asItWas = stored->Status == 3 && stored->Date == kBlankDate;
        ASSERT_TRUE(posted || asItWas) << "row " << row << ", disk full at change " << at;
        // The grid must match the table: a deposit left as it was stays selected, so pressing the
        // same button again can post it.
        EXPECT_EQ(Selected(dialog, row), asItWas) << "row " << row << ", change " << at;
        unposted += asItWas;
      }
      // Returning from the script still lets RunPost press IDOK.
      if (unposted == 0) return;
      ++failedRuns;
      EXPECT_FALSE(Shown().empty()) << "disk full at change " << at << ": not told";
      PressButton(dialog, 319);  // room again
      // The retry posts every deposit that the full disk stopped.
      for (int row : {0, 1, 2}) EXPECT_EQ(StoredEntry(file, 'D', seqs[row])->Status, 5);
    });
  }
  std::printf("Posting: %ld changes, the disk full at each: %d postings stopped and were told\n",
              changes, failedRuns);
  // These checks prove the loop tested something: the clean run made more than two writes, and at
  // least one faulted run left a deposit unposted.
  EXPECT_GT(changes, 2);
  EXPECT_GT(failedRuns, 0);
}

TEST_F(PostDepositsTest, ABlankDateAsksBeforeSettingDepositsBackToUnposted) {
  // Both deposits start Posted (status 5) on this date.
  PutSummary("UNPOST", kBlankDate);  // a statement without a closing date: an empty proposal
  const LONG postedOn = DateOf(3, 1, 2024);
  Put("UNPOST", 'D', 739000.1, 5, 10.0, 0, postedOn);
  Put("UNPOST", 'D', 739000.2, 5, 20.0, 0, postedOn);
  // Raw bytes are taken before the run, to prove that the first answer, No, writes nothing.
  const std::vector<BYTE> before = RawRecord("UNPOST", 'D', 739000.1);
  // The answers are used in order: No to the first question, Yes to the second.
  Boxes().QueueAnswer(IDNO);
  Boxes().QueueAnswer(IDYES);
  RunPost("UNPOST", [&](HWND dialog) {
    EXPECT_EQ(ControlTextOf(dialog, 102), "");
    ClickCell(dialog, 0);
    ClickCell(dialog, 1);
    // With edit 102 left blank, button 319 asks before setting the deposits back. No leaves both
    // records and both selections as they were.
    PressButton(dialog, 319);
    EXPECT_EQ(RawRecord("UNPOST", 'D', 739000.1), before);
    EXPECT_TRUE(Selected(dialog, 0) && Selected(dialog, 1));
    // Yes sets both back, and they leave the selection.
    PressButton(dialog, 319);
    EXPECT_FALSE(Selected(dialog, 0) || Selected(dialog, 1));
  });
  // Two boxes, one question for each press. Only the first box's text is checked.
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[0].text, "Set the 2 selected deposits back to Unposted?");
  for (double seq : {739000.1, 739000.2}) {
    // Set back means status 3 with a blank date.
    EXPECT_EQ(StoredEntry("UNPOST", 'D', seq)->Status, 3);
    EXPECT_EQ(StoredEntry("UNPOST", 'D', seq)->Date, kBlankDate);
  }
}

// No summary record is stored for NOSUM, so the proposal falls back to today's date.
TEST_F(PostDepositsTest, WithoutAStatementRecordTodayIsProposed) {
  Put("NOSUM", 'D', 740000.1, 3, 10.0);
  RunPost("NOSUM", [&](HWND dialog) {
    EXPECT_EQ(RowCount(dialog, 200), 1);
    EXPECT_EQ(ControlTextOf(dialog, 102), EditText(TodayDate()));
  });
  // An empty file number lists nothing. Pressing 319 with no rows must show no box, which the
  // final Shown().empty() checks across both runs.
  RunPost("", [&](HWND dialog) {
    EXPECT_EQ(RowCount(dialog, 200), 0);
    PressButton(dialog, 319);
  });
  EXPECT_TRUE(Shown().empty());
}

// Button 105 opens the "File Select" dialog. Its handler is registered first, records the number
// it started with, and picks SECOND. The posting dialog then shows SECOND and lists its two
// deposits.
TEST_F(PostDepositsTest, FileNumberStartsFromTheShownNumberAndRefills) {
  Put("FIRST", 'D', 747000.1, 3, 10.0);
  Put("SECOND", 'D', 747000.2, 3, 20.0);
  Put("SECOND", 'D', 747000.3, 3, 30.0);
  PutParty(0, "SECOND", "Buyer Two");
  std::string startedWith;
  Driver().OnDialogCaption("File Select", [&](HWND files) {
    startedWith = ControlTextOf(files, 101);
    SetControlText(files, 101, "SECOND");
    PressButton(files, IDOK);
  });
  RunPost("FIRST", [&](HWND dialog) {
    EXPECT_EQ(RowCount(dialog, 200), 1);
    PressButton(dialog, 105);
    EXPECT_EQ(ControlTextOf(dialog, 101), "SECOND");
    EXPECT_EQ(RowCount(dialog, 200), 2);
  });
  EXPECT_EQ(startedWith, "FIRST");
  // Zero pending handlers means the File Select handler was used.
  EXPECT_EQ(Driver().Pending(), 0u);
}

}  // namespace
