/*
** A check run on a disk that fills up at each change the run makes, one run per change, as
** SQLite's own tests fill it: every check is left Ready without a number, Printed with its
** number and page, or Printing for the next run to ask about; no number is given twice, the
** counter stays ahead of every number given, and a run that stopped says so.
*/
#include "check_fixture.h"
#include "platform/engine/engine_test_hooks.h"
#include "platform/user/winuser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace {

class CheckRunFullDiskTest : public CheckTest {
 protected:
  void SetUp() override {
    CheckTest::SetUp();
    MakeCheckCtl(2001);
  }
  /* A run of the file's checks on the number the dialog proposes, the disk full from the
     at-th change of the run on (0: never); answers the changes the run made. */
  long Run(const std::string& file, long at) {
    Printers().ChoosePrinter();
    Driver().OnDialog(20905, [](HWND dialog) { PressButton(dialog, IDOK); });
    long before = 0;
    RunDisburse(file.c_str(), [&](HWND dialog, TDisburse&) {
      before = EngineTestWriteCount();
      EngineTestFullDiskAtChange(at);
      PressButton(dialog, 502);
      EngineTestFullDiskAtChange(0);
    });
    return EngineTestWriteCount() - before;
  }
};

TEST_F(CheckRunFullDiskTest, EveryCheckIsReadyPrintedOrPrintingAndNoNumberIsGivenTwice) {
  const double seqs[] = {1, 2};
  auto put = [&](const std::string& file) {
    PutEntry({file, 'C', seqs[0], 0, 2, kStatusReady, kBlankDate, "First Payee", 120.00, "Fee"});
    PutEntry({file, 'C', seqs[1], 0, 2, kStatusReady, kBlankDate, "Second Payee", 80.00, "Tax"});
  };
  put("FD0");
  const long changes = Run("FD0", 0);
  ASSERT_GT(changes, 2);
  std::set<long> given;
  int stopped = 0, printing = 0;
  for (long at = 1; at <= changes; ++at) {
    const std::string file = "FD" + std::to_string(at);
    put(file);
    Boxes().Clear();
    const size_t pagesBefore = PrintedChecks().size();
    Run(file, at);
    int printed = 0;
    for (double seq : seqs) {
      std::optional<TLedgerEntry> check = StoredEntry(file, 'C', seq);
      ASSERT_TRUE(check.has_value());
      const bool ready = check->Status == kStatusReady && check->Number == 0;
      const bool numbered = (check->Status == kStatusPrinted || check->Status == kStatusPrinting) &&
                            check->Number > 0;
      ASSERT_TRUE(ready || numbered) << "status " << check->Status << ", number " << check->Number
                                     << ", disk full at change " << at;
      if (!numbered) continue;
      ASSERT_TRUE(given.insert(check->Number).second)
          << "number " << check->Number << " given twice, disk full at change " << at;
      ASSERT_GT(StoredNextNumber().value_or(0), check->Number) << "change " << at;
      printed += check->Status == kStatusPrinted;
      printing += check->Status == kStatusPrinting;
    }
    EXPECT_GE(PrintedChecks().size() - pagesBefore, size_t(printed)) << "change " << at;
    if (printed < 2) {
      ++stopped;
      EXPECT_FALSE(Shown().empty()) << "disk full at change " << at << ": not told";
    }
  }
  std::printf(
      "Check run: %ld changes, the disk full at each: %d runs stopped and were told, "
      "%d checks left Printing to be asked about, %zu numbers given, none twice\n",
      changes, stopped, printing, given.size());
  EXPECT_GT(stopped, 0);
}

}  // namespace
