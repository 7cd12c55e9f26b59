/*
** Checks a run left Printing (its station stopped between claiming the number and recording
** the page): the disbursing dialog and a check run ask whether each was printed, and each
** answer lands in the ledger: Yes Printed, No a void check keeping the number and the
** payment Ready again, Cancel nothing. A check another station is printing is not asked.
** The expected texts and amounts are written out by hand.
*/
#include "check_fixture.h"
#include "second_station_driver.h"

#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"
#include "tableaccess/px_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kFile[] = "F-300";

class InterruptedChecksTest : public CheckTest {
 protected:
  /* Every check entry of a file, in key order. */
  static std::vector<TLedgerEntry> ChecksOf(const std::string& file) {
    std::vector<TLedgerEntry> checks;
    TPXRecord record(gTables[kAccountTable], true);
    for (bool more = record.First(); more; more = record.Next()) {
      TLedgerEntry entry;
      if (record.Read(0) && ReadLedgerEntry(record, entry) && entry.FileNum == file &&
          std::strcmp(entry.Type, "C") == 0)
        checks.push_back(entry);
    }
    return checks;
  }
  static TLedgerEntry Stored(double seq) {
    return StoredEntry(kFile, 'C', seq).value_or(TLedgerEntry{});
  }
};

TEST_F(InterruptedChecksTest, TheChecksDialogAsksAboutChecksLeftPrintingAndRecordsEachAnswer) {
  const LONG printedOn = DateOf(3, 14, 2026);
  PutEntry({kFile, 'C', 1, 1005, 2, kStatusPrinting, printedOn, "Smith & Jones Title", 1234.56,
            "Payoff"});
  PutEntry(
      {kFile, 'C', 2, 1006, 2, kStatusPrinting, printedOn, "County Recorder", 75.00, "Recording"});
  PutEntry({kFile, 'C', 3, 0, 2, kStatusReady, kBlankDate, "Third Payee", 10.00, "Fee"});
  // Being printed at another station right now: its record is locked there.
  PutEntry({kFile, 'C', 4, 1007, 2, kStatusPrinting, printedOn, "Busy Payee", 20.00, "Fee"});
  // Another bank account's check is that account's business.
  PutEntry({"F-301", 'C', 1, 1004, 3, kStatusPrinting, printedOn, "Other Account", 5.00, ""});
  const std::vector<BYTE> busy = RawRecord(kFile, 'C', 4);
  const std::vector<BYTE> other = RawRecord("F-301", 'C', 1);
  MakeCheckCtl(1006);  // even a counter left behind never gives the voided number again

  std::vector<std::string> statuses;
  {
    SecondStationLock holder({"account", kFile, "C", SeqArgument(4)});
    ASSERT_EQ("held", holder.Answer());
    Boxes().QueueAnswer(IDCANCEL);  // not all at once: check by check
    Boxes().QueueAnswer(IDYES);
    Boxes().QueueAnswer(IDNO);
    RunDisburse(kFile, [&](HWND dialog, TDisburse&) {
      for (int i = 0; i < RowCount(dialog, 300); ++i)
        statuses.push_back(CheckRow(dialog, i).StatusText);
    });
  }

  ASSERT_EQ(3u, Shown().size());
  EXPECT_EQ(
      "These checks were being printed when their check run stopped; their pages may not have "
      "been made:\n"
      "1005  Smith & Jones Title  1,234.56\n"
      "1006  County Recorder  75.00\n\n"
      "Were all of them printed? Yes records every one Printed. No voids every number (each "
      "stays in the book as a void check) and puts the payments back to Ready. Cancel asks "
      "check by check.",
      Shown()[0].text);
  EXPECT_EQ(
      "Check 1005 to Smith & Jones Title for 1,234.56 was being printed when its check run "
      "stopped; its page may not have been made.\n\nWas it printed? Yes records it Printed. No "
      "voids number 1005 (it stays in the book as a void check) and puts the payment back to "
      "Ready. Cancel asks again next time.",
      Shown()[1].text);
  EXPECT_NE(std::string::npos, Shown()[2].text.find("Check 1006 to County Recorder for 75.00"));
  for (const MessageBoxRequest& box : Shown())
    EXPECT_EQ(static_cast<UINT>(MB_YESNOCANCEL | MB_DEFBUTTON3),
              box.type & (MB_TYPEMASK | MB_DEFMASK));

  // Yes: Printed, number and date kept.
  EXPECT_EQ(kStatusPrinted, Stored(1).Status);
  EXPECT_EQ(1005, Stored(1).Number);
  EXPECT_EQ(printedOn, Stored(1).Date);
  // No: the payment is Ready again, without number or date ...
  EXPECT_EQ(kStatusReady, Stored(2).Status);
  EXPECT_EQ(0, Stored(2).Number);
  EXPECT_EQ(kBlankDate, Stored(2).Date);
  EXPECT_EQ(75.00, Stored(2).Amount);
  // ... and number 1006 stays in the book on a void check of its own.
  std::vector<TLedgerEntry> voids;
  for (const TLedgerEntry& check : ChecksOf(kFile))
    if (check.Status == kStatusVoid) voids.push_back(check);
  ASSERT_EQ(1u, voids.size());
  EXPECT_EQ(1006, voids[0].Number);
  EXPECT_EQ(0.0, voids[0].Amount);
  EXPECT_EQ(printedOn, voids[0].Date);
  EXPECT_STREQ("County Recorder", voids[0].PayeeDepositor);
  EXPECT_EQ(busy, RawRecord(kFile, 'C', 4));
  EXPECT_EQ(other, RawRecord("F-301", 'C', 1));
  // The grid shows the answers (the void check is not listed).
  EXPECT_EQ((std::vector<std::string>{"Printed", "Ready", "Ready", "Printing"}), statuses);

  // Settled checks are not asked about again; the run prints both Ready payments past every
  // number the ledger holds.
  Boxes().Clear();
  Printers().ChoosePrinter();
  Driver().OnDialog(20905, [](HWND dialog) { PressButton(dialog, IDOK); });
  RunDisburse(kFile, [](HWND dialog, TDisburse&) { PressButton(dialog, 502); });
  EXPECT_NE(std::string::npos, Shown().front().text.find("Check 1007 to Busy Payee"));
  EXPECT_EQ(1008, Stored(2).Number);
  EXPECT_EQ(1009, Stored(3).Number);
  EXPECT_EQ(kStatusPrinting, Stored(4).Status);  // its box was answered by default: Cancel
  EXPECT_EQ(2u, PrintedChecks().size());
}

TEST_F(InterruptedChecksTest, ARunAsksFirstAndPrintsWhatTheUserSaysWasNotPrinted) {
  PutEntry({kFile, 'C', 1, 0, 2, kStatusReady, kBlankDate, "First Payee", 100.00, ""});
  PutEntry({kFile, 'C', 2, 0, 2, kStatusReady, kBlankDate, "Second Payee", 200.00, ""});
  PutEntry({kFile, 'C', 3, 0, 2, kStatusReady, kBlankDate, "Third Payee", 300.00, ""});
  MakeCheckCtl(1003);
  Printers().ChoosePrinter();
  Driver().OnDialog(20905, [](HWND dialog) { PressButton(dialog, IDOK); });
  RunDisburse(kFile, [this](HWND dialog, TDisburse&) {
    // While the dialog is open, another station's run stops after sending two of them to
    // the printer.
    const std::string date = "l:" + std::to_string(DateOf(3, 1, 2026));
    for (int i = 1; i <= 2; ++i)
      ASSERT_EQ("done", RunSecondStation({"account", kFile, "C", SeqArgument(i), "set", "6", "i:8",
                                          "4", "d:" + std::to_string(1000 + i), "7", date}));
    Boxes().QueueAnswer(IDNO);  // none of them was printed
    PressButton(dialog, 502);
  });
  ASSERT_GE(Shown().size(), 1u);
  EXPECT_EQ(0u, Shown()[0].text.find("These checks were being printed"));
  EXPECT_NE(std::string::npos, Shown()[0].text.find("\n1001  First Payee  100.00\n"));
  EXPECT_NE(std::string::npos, Shown()[0].text.find("\n1002  Second Payee  200.00\n"));
  // All three print in this run, after the voided numbers.
  EXPECT_EQ(3u, PrintedChecks().size());
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(kStatusPrinted, Stored(i).Status) << i;
    EXPECT_EQ(1002 + i, Stored(i).Number) << i;
  }
  int voids = 0;
  for (const TLedgerEntry& check : ChecksOf(kFile))
    voids += check.Status == kStatusVoid && (check.Number == 1001 || check.Number == 1002);
  EXPECT_EQ(2, voids);
  EXPECT_EQ(1006.0, StoredNextNumber().value_or(0));
}

}  // namespace
