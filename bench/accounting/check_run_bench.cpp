/*
** The check run's benchmark: Print Checks on a file of N Ready checks (default 200) through
** the disbursing dialog, CHECKCTL and ACCOUNT in memory (/dev/shm), every check to the PDF
** device. Baseline in the same run: the same N check printouts printed one after another on
** the same printer with no table work at all (no locks, re-reads or writes). The ratio is
** what the run's safety costs over the printing it cannot avoid. Best of three each; the
** processor time of each is printed too, steadier than the clock on a shared machine.
**   check_run_bench [--checks N]
*/
#include "accounting/check_printer.h"
#include "accounting/check_printout.h"
#include "accounting/disburse.h"
#include "catalogue/tabgen32.h"
#include "platform/gdi/gdi_print.h"
#include "platform/kernel/modules.h"
#include "platform/testing/common_dialog_answers.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/gui_test.h"
#include "platform/testing/scripted_boxes.h"
#include "tableaccess/check_form_settings.h"
#include "tableaccess/engine_session.h"
#include "tableaccess/printer_settings.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"
#include "tableaccess/px_table.h"
#include "tableaccess/value_forms.h"
#include "bench/bench_write.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char kDataDir[] = "C:\\ZARNE\\DATA";
constexpr const char kCheckDir[] = "C:\\ZARNE\\CHECKS";
constexpr const char kFile[] = "B-1";
// The run and the baseline are each measured this many times, and only the lowest figure of each
// is kept.
constexpr int kRuns = 3;

/* Time taken by the clock and in processor time (the whole process's). */
struct Took {
  // Both start far above any real time, so the first round's std::min always replaces them; a
  // figure still at 1e9 means no round was timed.
  double seconds = 1e9;
  double processor = 1e9;
};

// std::clock counts processor time used by the process rather than elapsed time, so time spent
// waiting does not count.
double ProcessorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

/* Keeps the best of each figure over the rounds. */
void KeepBest(Took& best, const std::function<void()>& work) {
  // Both clocks are read before and after the work, and each minimum is kept on its own, so the
  // best seconds and the best processor time may come from different rounds.
  auto start = std::chrono::steady_clock::now();
  const double processorStart = ProcessorSeconds();
  work();
  best.processor = std::min(best.processor, ProcessorSeconds() - processorStart);
  best.seconds =
      std::min(best.seconds,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

// Only .pdf entries are removed, so a PdfCount taken after one run counts that run's files and no
// earlier ones.
void ClearPdfs() {
  for (const auto& entry : fs::directory_iterator(GdiPdfOutputDirectory()))
    if (entry.path().extension() == ".pdf") fs::remove(entry.path());
}

// The comparison yields a bool, which adds 0 or 1.
size_t PdfCount() {
  size_t n = 0;
  for (const auto& entry : fs::directory_iterator(GdiPdfOutputDirectory()))
    n += entry.path().extension() == ".pdf";
  return n;
}

// PXInit runs first, then the private directory is set, the database opened and the data directory
// set, before any table is created; every shared table is then created in kDataDir with one
// TPXTable per name kept in gTables.
void OpenTables(int checks) {
  PXInit();
  MakeDirectoryPath(kDataDir);
  MakeDirectoryPath(kCheckDir);
  MakeDirectoryPath("C:\\ZARNE\\PRIVATE");
  PXSetPrivateDir("C:\\ZARNE\\PRIVATE");
  PXOpenDatabase();
  PXSetDirectory(kDataDir);
  // snprintf stops at the array's size and always ends the text with a NUL.
  std::snprintf(gDatabaseDir, sizeof gDatabaseDir, "%s", kDataDir);
  std::snprintf(gCheckCtlDir, sizeof gCheckCtlDir, "%s", kCheckDir);
  for (int i = 0; i < kSharedTableCount; ++i) {
    _CreateZarneTable(gDatabase, kSharedTableNames[i], kDataDir);
    gTables[i] = new TPXTable(kSharedTableNames[i], 0);
  }
  gAccountRecord = new TPXRecord(gTables[kAccountTable], false);
  gBankRecord = new TPXRecord(gTables[kBankTable], false);
  // CHECKCTL is created in its own directory and gets a single row whose field 1 is 1001; the
  // baseline also numbers its checks from 1001, as 1001 + i.
  _CreateZarneTable(gDatabase, "CHECKCTL", kCheckDir);
  char path[MAX_PATH];
  BuildPath(path, kCheckDir, "CHECKCTL", nullptr, sizeof path);
  TPXTable table(path, 0);
  TPXRecord control(&table, true);
  control.Clear();
  control.SetDouble(1, 1001);
  MustWrite(control.Insert());
  TPXRecord account(gTables[kAccountTable], true);
  // Each check is one ACCOUNT row of file B-1 with type "C"; field 3 runs 1 to checks and field 10
  // is 100.0 + i, so 200 checks get 1.0 to 200.0 and amounts 100 to 299.
  for (int i = 0; i < checks; ++i) {
    account.Clear();
    account.SetString(1, kFile);
    account.SetString(2, "C");
    account.SetDouble(3, i + 1.0);
    account.SetShort(5, 2);
    // Field 6 at 0 and field 7 at kBlankDate are the same values ResetChecks writes back, so every
    // round starts as the rows were first filled.
    account.SetShort(6, 0);
    account.SetLong(7, kBlankDate);
    account.SetString(8, ("Payee of check " + std::to_string(i + 1)).c_str());
    account.SetString(9, "Payoff of the first mortgage");
    account.SetDouble(10, 100.0 + i);
    MustWrite(account.Insert());
  }
}

/* Every check of the file back to Ready, outside the timing. */
void ResetChecks() {
  TPXRecord account(gTables[kAccountTable], true);
  // Every row of ACCOUNT is reset, not just those of file B-1; here the table holds only that
  // file's checks.
  for (bool more = account.First(); more; more = account.Next()) {
    account.Read(0);
    account.SetShort(6, 0);
    account.SetDouble(4, 0);
    account.SetLong(7, kBlankDate);
    MustWrite(account.Modify());
  }
}

// The check print data is pointed at the PDF device with that device's default DEVMODE and one
// copy; the run and the baseline both print through it.
void UsePdf() {
  gCheckPrintData.SetDevNames("winspool", "PDF", "PDF:");
  DEVMODE mode{};
  GdiDefaultDevMode("PDF", &mode);
  gCheckPrintData.SetDevMode(&mode);
  gCheckPrintData.Copies = 1;
  // A fixed table of kCheckFormValueCount values is copied over gCheckFormLayout, so every
  // printout in both measures uses one layout.
  const short layout[kCheckFormValueCount] = {
      500,  300,  500,  5300, 6000, 300,  6000, 5300, 3000, 300,  3000, 5300, 6500,
      1200, 6500, 6200, 500,  2600, 4000, 400,  500,  7600, 4000, 400,  500,  600,
      2500, 300,  500,  5600, 2500, 300,  3200, 600,  2500, 300,  3200, 5600, 2500,
      300,  5900, 800,  5900, 5800, 500,  1800, 7000, 300,  500,  6800, 7000, 300,
      7000, 2200, 7000, 7200, 500,  1200, 5000, 300,  500,  6200, 5000, 300};
  std::memcpy(gCheckFormLayout, layout, sizeof layout);
}

/* The baseline: the same checks' printouts, printed on the checks printer, nothing else. */
void PrintOnly(int checks, Took& best) {
  // The printer and every row are built before KeepBest, so only the printing is timed; each row
  // carries the same file, payee, description and amount as the ACCOUNT rows, with numbers 1001
  // upward.
  TCheckPrinter printer;
  std::vector<TDisburseCheckRow> rows(checks);
  for (int i = 0; i < checks; ++i) {
    TLedgerEntry entry;
    CopyLedgerText(entry.FileNum, sizeof entry.FileNum, kFile);
    CopyLedgerText(entry.Type, sizeof entry.Type, "C");
    entry.Number = 1001 + i;
    entry.Status = 2;
    // Every entry gets the same fixed date and status 2.
    EncodeDate(entry.Date, 3, 14, 2026);
    CopyLedgerText(entry.PayeeDepositor, sizeof entry.PayeeDepositor,
                   ("Payee of check " + std::to_string(i + 1)).c_str());
    CopyLedgerText(entry.Description, sizeof entry.Description, "Payoff of the first mortgage");
    entry.Amount = 100.0 + i;
    RowFromEntry(entry, rows[i]);
  }
  KeepBest(best, [&] {
    for (const TDisburseCheckRow& row : rows) {
      // One printout is made per row and printed in order, all on the printer built above.
      TCheckPrintout printout("Check", &row, "", "");
      printer.Print(nullptr, printout, false);
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a QT_QPA_PLATFORM already set; only when none is set does it become
  // offscreen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int checks = 200;
  // Arguments are read in pairs, so a trailing flag without a value and any other flag are
  // ignored; atoi gives 0 for text that is not a number.
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::strcmp(argv[i], "--checks") == 0) checks = std::atoi(argv[i + 1]);
  // ZARNE_ROOT is set to a fresh per-process directory before the test application and the tables
  // are set up.
  const std::string root = "/dev/shm/zarne-check-run-bench-" + std::to_string(getpid());
  fs::remove_all(root);
  setenv("ZARNE_ROOT", root.c_str(), 1);
  EnsureTestApplication();
  // Failing to load vgrd32.dll ends the bench with status 1 before any table is opened.
  HMODULE grid = LoadLibrary("vgrd32.dll");
  if (grid == nullptr) {
    std::fprintf(stderr, "vgrd32 could not be loaded\n");
    return 1;
  }
  OpenTables(checks);
  UsePdf();
  ScriptedMessageBoxes boxes;
  DialogDriver driver;
  CommonDialogAnswers printers;

  // run and baseline each keep their best over the rounds; runPdfs holds the count from the last
  // round only.
  Took run, baseline;
  size_t runPdfs = 0;
  {
    // The block makes the dialog go out of scope before the results are printed.
    TDisburse dialog(nullptr);
    CopyLedgerText(dialog.FileNumber, sizeof dialog.FileNumber, kFile);
    // The handler runs when the disbursing dialog's template appears, while dialog.Execute is
    // running; every round takes place inside it, and pressing IDOK after the last round lets
    // Execute return.
    driver.OnDialog(kDisburseTemplate, [&](HWND window) {
      for (int r = 0; r < kRuns; ++r) {
        // Each round resets the checks, refills the dialog, clears old PDFs and registers the OK
        // answer for dialog 20905 and the printer choice, all before the timed press of button
        // 502.
        ResetChecks();
        dialog.FillChecks();
        ClearPdfs();
        driver.OnDialog(20905, [](HWND confirm) { PressButton(confirm, IDOK); });
        printers.ChoosePrinter();
        KeepBest(run, [&] { PressButton(window, 502); });
        // The PDFs are counted straight after the run and then cleared, so the baseline's files
        // are neither counted nor left for the next round.
        runPdfs = PdfCount();
        ClearPdfs();
        // The baseline is taken in the same round as the run, so a slow stretch of the machine
        // falls on both.
        PrintOnly(checks, baseline);
      }
      PressButton(window, IDOK);
    });
    dialog.Execute();
  }
  std::printf("%d Ready checks, one file, PDF device\n", checks);
  std::printf("  check run (Print Checks)       %8.3f s  PDFs %zu  processor %.3f s\n", run.seconds,
              runPdfs, run.processor);
  std::printf("  printouts alone (baseline)     %8.3f s  processor %.3f s\n", baseline.seconds,
              baseline.processor);
  // The ratio compares the best wall times; 2.6 s over 2.0 s prints 1.30 x, exactly at the goal.
  std::printf("  ratio run/printouts alone      %8.2f x  (goal: at most 1.3)\n",
              run.seconds / baseline.seconds);
  std::printf("  in processor time              %8.2f x\n", run.processor / baseline.processor);
  std::fflush(stdout);
  fs::remove_all(root);
  // std::_Exit ends the process at once, without running atexit handlers or static destructors,
  // which is why stdout is flushed and the root removed just before it.
  std::_Exit(0);
}
