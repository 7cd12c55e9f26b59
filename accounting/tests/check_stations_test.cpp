/*
** Check runs of other programs on the same ledger: the check station (a program of its own,
** tests/station/check_station.cpp) killed in the middle of a run, by time and at every change
** to disk of a run while another station waits to print, two stations with roots of
** their own sharing one host directory printing together, a station holding CHECKCTL's lock,
** and a check another station printed after the dialog listed it.
*/
#include "accounting/check_printout.h"
#include "check_fixture.h"
#include "platform/gdi/gdi_print.h"
#include "platform/kernel/paths.h"
#include "platform/testing/other_programs.h"
#include "second_station_driver.h"
#include "tableaccess/check_form_settings.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_table.h"
#include "tableaccess/value_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <random>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

/* A check station started with its own environment; its standard input is a pipe (the
   barrier) and its output goes to a file. */
class Station {
 public:
  Station(const std::vector<std::string>& arguments, const std::string& root,
          const std::string& output)
      : output_(output) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
      if (std::strncmp(*e, "ZARNE_ROOT=", 11) != 0 && std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
        env.push_back(*e);
    env.push_back("ZARNE_ROOT=" + root);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = ACCOUNTING_CHECK_STATION;
    argv.push_back(program.data());
    std::vector<std::string> args = arguments;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[0]);
    input_ = pipeFds[1];
  }
  ~Station() {
    Release();
    Wait();
  }
  /* Waits until the station's output holds `line` (false after the timeout). */
  bool WaitFor(const std::string& line, int milliseconds = 60000) {
    for (int waited = 0; waited < milliseconds; waited += 10) {
      if (Output().find(line) != std::string::npos) return true;
      usleep(10000);
    }
    return false;
  }
  void Release() {
    if (input_ >= 0) {
      // A station that has ended must not end the test with SIGPIPE.
      void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
      [[maybe_unused]] ssize_t written = write(input_, "go\n", 3);
      std::signal(SIGPIPE, previous);
      close(input_);
      input_ = -1;
    }
  }
  void Kill() {
    if (pid_ > 0) kill(pid_, SIGKILL);
  }
  int Wait() {
    int status = 0;
    if (pid_ > 0) {
      waitpid(pid_, &status, 0);
      pid_ = -1;
    }
    return status;
  }
  std::string Output() const {
    std::ifstream in(output_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  int Refused() const {
    std::smatch match;
    const std::string out = Output();
    return std::regex_search(out, match, std::regex(R"(refused (\d+))")) ? std::stoi(match[1]) : -1;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  std::string output_;
};

std::vector<fs::path> PdfsIn(const fs::path& dir) {
  std::vector<fs::path> files;
  if (fs::exists(dir))
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.path().extension() == ".pdf") files.push_back(entry.path());
  return files;
}

/* The check numbers a PDF carries ("Check Number: n"); none when it cannot be read. */
std::vector<long> NumbersIn(const fs::path& pdf) {
  std::vector<long> numbers;
  const std::string text = ProgramOutput("pdftotext '" + pdf.string() + "' - 2>/dev/null");
  const std::regex number(R"(Check Number: (\d+))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), number);
       it != std::sregex_iterator(); ++it)
    numbers.push_back(std::stol((*it)[1]));
  return numbers;
}

/* A directory of this test's root as the host drive Z: names it, the same for every root. */
std::string HostDrivePath(const char* windowsPath) {
  std::string path = "Z:" + HostPathFromWindowsPath(windowsPath);
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

class CheckStationsTest : public CheckTest {
 protected:
  void SetUp() override {
    CheckTest::SetUp();
    MakeCheckCtl(1001);
  }
  static void PutReadyChecks(const std::string& file, int count) {
    for (int i = 1; i <= count; ++i)
      PutEntry({file, 'C', static_cast<double>(i), 0, 2, kStatusReady, kBlankDate,
                file + " Payee " + std::to_string(i), 10.0 * i, "Check"});
  }
  /* Every check entry of the ledger. */
  static std::vector<TLedgerEntry> AllChecks() {
    std::vector<TLedgerEntry> checks;
    TPXRecord record(gTables[kAccountTable], true);
    for (bool more = record.First(); more; more = record.Next()) {
      TLedgerEntry entry;
      if (record.Read(0) && ReadLedgerEntry(record, entry) && std::strcmp(entry.Type, "C") == 0)
        checks.push_back(entry);
    }
    return checks;
  }
  /* A fresh root for a station whose zarne.ini names this test's directories by host path. */
  std::string StationRoot(const std::string& name) {
    const std::string root = PathInRoot(name);
    fs::create_directories(root + "/windows");
    std::ofstream ini(root + "/windows/zarne.ini");
    ini << "[System]\r\n"
        << "DirDatabase=" << HostDrivePath(gDatabaseDir) << "\r\n"
        << "DirCheckCtl=" << HostDrivePath(gCheckCtlDir) << "\r\n";
    return root;
  }
  /* Two stations on `fileA` and `fileB` started together; both must have run. */
  void RunTwoStations(const std::string& fileA, const std::string& fileB, int& refused) {
    const std::string rootA = StationRoot("station-a"), rootB = StationRoot("station-b");
    Station a({"run", fileA, "barrier"}, rootA, PathInRoot("a.out"));
    Station b({"run", fileB, "barrier"}, rootB, PathInRoot("b.out"));
    ASSERT_TRUE(a.WaitFor("ready")) << a.Output();
    ASSERT_TRUE(b.WaitFor("ready")) << b.Output();
    {
      // A third program holds CHECKCTL until both were refused once, so both try again; once
      // it lets go they race for it.
      Station holder({"hold-checkctl"}, Root(), PathInRoot("holder.out"));
      ASSERT_TRUE(holder.WaitFor("held")) << holder.Output();
      a.Release();
      b.Release();
      ASSERT_TRUE(a.WaitFor("busy")) << a.Output();
      ASSERT_TRUE(b.WaitFor("busy")) << b.Output();
    }
    ASSERT_TRUE(a.WaitFor("refused", 240000)) << a.Output();
    ASSERT_TRUE(b.WaitFor("refused", 240000)) << b.Output();
    refused = a.Refused() + b.Refused();
    pdfsA_ = PdfsIn(rootA).size();
    pdfsB_ = PdfsIn(rootB).size();
  }
  /* The check numbers on the complete pages printed so far by any station or by this
     program (all under this test's root); a page cut off by a kill carries none. */
  std::set<long> NumbersOnPages() {
    std::set<long> numbers;
    for (const fs::path& pdf : PdfsIn(Root())) {
      const uintmax_t size = fs::file_size(pdf);
      auto known = pages_.find(pdf.string());
      if (known == pages_.end() || known->second.first != size)
        known = pages_.insert_or_assign(pdf.string(), std::make_pair(size, NumbersIn(pdf))).first;
      numbers.insert(known->second.second.begin(), known->second.second.end());
    }
    return numbers;
  }
  /* Answers the questions about checks left being printed as a clerk at the printer would:
     check by check, Yes for a check whose page came out, No for any other. */
  void AnswerByPages() {
    asked_.clear();
    Boxes().OnShow([this](const MessageBoxRequest& box) {
      static const std::regex one(R"(^Check (\d+) to .* was being printed when its)");
      std::smatch match;
      if (box.text.rfind("These checks were being printed", 0) == 0) {
        Boxes().QueueAnswer(IDCANCEL);
      } else if (std::regex_search(box.text, match, one)) {
        const long number = std::stol(match[1]);
        asked_.insert(number);
        Boxes().QueueAnswer(NumbersOnPages().count(number) ? IDYES : IDNO);
      }
    });
  }
  /* Holds what every stop must leave: each check Ready without a number, Printed with its
     page, Printing, or Void; no number on two checks; CHECKCTL past them all. Answers the
     numbers of the checks left Printing. */
  std::set<long> ExpectSoundChecks(const std::string& when) {
    const std::set<long> pages = NumbersOnPages();
    std::map<long, int> uses;
    std::set<long> printing, mayBePrinted;
    long highest = 0;
    for (const TLedgerEntry& check : AllChecks()) {
      const std::string what = when + ": " + check.FileNum + " " + check.PayeeDepositor;
      if (check.Status == kStatusReady) EXPECT_EQ(0, check.Number) << what;
      else if (check.Status == kStatusPrinted) EXPECT_EQ(1u, pages.count(check.Number)) << what;
      else if (check.Status == kStatusPrinting) printing.insert(check.Number);
      else EXPECT_EQ(kStatusVoid, check.Status) << what;
      if (check.Status == kStatusPrinted || check.Status == kStatusPrinting)
        mayBePrinted.insert(check.Number);
      if (check.Number == 0) continue;
      ++uses[check.Number];
      highest = std::max<long>(highest, check.Number);
    }
    for (const auto& [number, count] : uses) EXPECT_EQ(1, count) << when << ": number " << number;
    // A number on a page is a check that is, or may be, printed: never one Ready or Void.
    for (long number : pages)
      EXPECT_EQ(1u, mayBePrinted.count(number)) << when << ": page of number " << number;
    EXPECT_GT(StoredNextNumber().value_or(0), highest) << when;
    return printing;
  }
  /* A run here on `file`, the questions answered by the pages; every check left Printing
     before it must have been asked about. */
  void RunAnsweringByPages(const std::string& file, const std::set<long>& printing,
                           const std::string& when) {
    Boxes().Clear();
    AnswerByPages();
    Printers().ChoosePrinter();
    Driver().OnDialog(20905, [](HWND dialog) { PressButton(dialog, IDOK); });
    RunDisburse(file.c_str(), [](HWND dialog, TDisburse&) { PressButton(dialog, 502); });
    Boxes().OnShow(nullptr);
    for (long number : printing) EXPECT_EQ(1u, asked_.count(number)) << when << ": " << number;
    for (const MessageBoxRequest& box : Shown())
      EXPECT_TRUE(box.caption == "Printed to a File" ||
                  box.text.find("being printed") != std::string::npos)
          << when << ": " << box.text;
  }
  size_t pdfsA_ = 0, pdfsB_ = 0;
  std::map<std::string, std::pair<uintmax_t, std::vector<long>>> pages_;
  std::set<long> asked_;
};

TEST_F(CheckStationsTest, AKilledRunLeavesEachCheckReadyPrintedWithItsPageOrAskedAbout) {
  PutReadyChecks("K-1", 20);
  Station station({"run", "K-1"}, Root(), PathInRoot("station.out"));
  const fs::path privateDir = GdiPdfOutputDirectory();
  bool appeared = false;
  for (int waited = 0; waited < 120000 && !appeared; waited += 2) {
    appeared = !PdfsIn(privateDir).empty();
    if (!appeared) usleep(2000);
  }
  ASSERT_TRUE(appeared) << station.Output();
  station.Kill();
  station.Wait();

  const std::set<long> printing = ExpectSoundChecks("after the kill");
  int ready = 0;
  for (const TLedgerEntry& check : AllChecks()) ready += check.Status == kStatusReady;
  EXPECT_LT(ready, 20);
  EXPECT_LE(printing.size(), 1u);  // one check at a time is between claim and page

  // A run here afterwards asks about the check left Printing, then prints the rest: nothing
  // is printed twice and no number is used twice.
  RunAnsweringByPages("K-1", printing, "the next run");
  ExpectSoundChecks("after the next run");
  int printed = 0;
  for (const TLedgerEntry& check : AllChecks()) printed += check.Status == kStatusPrinted;
  EXPECT_EQ(20, printed);
  EXPECT_EQ(20u, NumbersOnPages().size());  // no check came out a second time
}

/* The kill matrix: rounds of two to four stations printing at once, each on a file of its
   own and a root of its own over one shared directory, some on slowed syncs; in every round
   at least one is killed: at a chosen change to disk of its run (the changes stepped
   through over the rounds), at a random moment, or while a check's page is being written. After every round each check is Ready
   without a number, Printed with its page or Printing; a run here then asks about every
   Printing check, answered by the pages, and prints the rest; no number is ever on two
   checks. Rounds ZARNE_CHECK_KILL_ROUNDS (4 here; 250 by hand), sync delay
   ZARNE_CHECK_KILL_SYNC_MS (2; 40 by hand, as on a network share), seed
   ZARNE_CHECK_KILL_SEED. */
TEST_F(CheckStationsTest, KilledStationsLeaveEveryCheckReadyPrintedWithItsPageOrAskedAbout) {
  const char* roundsText = std::getenv("ZARNE_CHECK_KILL_ROUNDS");
  const char* syncText = std::getenv("ZARNE_CHECK_KILL_SYNC_MS");
  const char* seedText = std::getenv("ZARNE_CHECK_KILL_SEED");
  const int rounds = roundsText ? std::atoi(roundsText) : 4;
  const std::string syncMs = syncText ? syncText : "2";
  std::mt19937 random(seedText ? static_cast<unsigned>(std::atol(seedText)) : 54u);

  // The changes a whole run of three checks makes, counted once without a kill.
  PutReadyChecks("COUNT", 3);
  long writes = 0;
  {
    Station counting({"run", "COUNT"}, StationRoot("station-0"), PathInRoot("count.out"));
    counting.Wait();
    std::smatch match;
    const std::string out = counting.Output();
    ASSERT_TRUE(std::regex_search(out, match, std::regex(R"(writes (\d+))"))) << out;
    writes = std::stol(match[1]);
  }
  ASSERT_GT(writes, 9);
  int killed = 0, killedAtWrites = 0, killedByTime = 0, killedAtPages = 0, leftPrinting = 0;
  long nextWrite = 0;
  for (int round = 0; round < rounds; ++round) {
    const int count = 2 + static_cast<int>(random() % 3);
    std::vector<std::string> files;
    std::vector<std::unique_ptr<Station>> stations;
    std::vector<long> killDelays(count, -1);  // milliseconds after the start; -1 none
    std::vector<bool> pageKills(count, false);
    for (int i = 0; i < count; ++i) {
      files.push_back("R" + std::to_string(round) + "-" + std::to_string(i));
      PutReadyChecks(files.back(), 3);
      std::vector<std::string> arguments = {"run", files.back(), "barrier"};
      // At a change to disk, at a random moment, while a page is written, or left alone.
      const unsigned plan = random() % 4;
      if (plan == 0 || (i == 0 && plan == 3)) {
        arguments.push_back("kill-at");  // every change in turn, in an order that jumps
        arguments.push_back(std::to_string(1 + (nextWrite++ * 7919L) % writes));
      } else if (plan == 1) {
        killDelays[i] = static_cast<long>(random() % 1500);
      } else if (plan == 2) {
        pageKills[i] = true;
        arguments.push_back("kill-at-page");
        arguments.push_back(std::to_string(1 + random() % 3));
      }
      if (random() % 2 == 0) {
        arguments.push_back("slow-sync");
        arguments.push_back(syncMs);
      }
      stations.push_back(std::make_unique<Station>(arguments,
                                                   StationRoot("station-" + std::to_string(i)),
                                                   PathInRoot("s" + std::to_string(i) + ".out")));
    }
    for (const auto& station : stations) ASSERT_TRUE(station->WaitFor("ready"));
    for (const auto& station : stations) station->Release();
    // The random moments: a kill that decides nothing, whenever it lands.
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return killDelays[a] < killDelays[b]; });
    long slept = 0;
    for (int i : order) {
      if (killDelays[i] < 0) continue;
      usleep(static_cast<useconds_t>((killDelays[i] - slept) * 1000));
      slept = killDelays[i];
      stations[i]->Kill();
    }
    for (int i = 0; i < count; ++i) {
      const int status = stations[i]->Wait();
      const bool wasKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
      killed += wasKilled;
      killedByTime += wasKilled && killDelays[i] >= 0;
      killedAtPages += wasKilled && pageKills[i];
      killedAtWrites += wasKilled && killDelays[i] < 0 && !pageKills[i];
    }
    const std::string when = "round " + std::to_string(round);
    const std::set<long> printing = ExpectSoundChecks(when);
    leftPrinting += static_cast<int>(printing.size());
    // The first run's dialog asks about every check left Printing on the account.
    for (const std::string& file : files)
      RunAnsweringByPages(file, file == files.front() ? printing : std::set<long>{}, when);
    ExpectSoundChecks(when + ", after the runs here");
    for (const TLedgerEntry& check : AllChecks())
      if (check.FileNum[0] == 'R')
        EXPECT_TRUE(check.Status == kStatusPrinted || check.Status == kStatusVoid)
            << when << ": " << check.FileNum << " " << check.PayeeDepositor;
    if (HasFailure()) break;
  }
  std::printf(
      "%d rounds, %d stations killed (%d at a change to disk of %ld, %d at a random moment, "
      "%d while a page was written), %d checks left Printing and asked about\n",
      rounds, killed, killedAtWrites, writes, killedByTime, killedAtPages, leftPrinting);
  EXPECT_GE(killed, rounds / 2);
}

TEST_F(CheckStationsTest, TwoWorkstationsPrintingTogetherNeverShareANumber) {
  PutReadyChecks("A-1", 20);
  PutReadyChecks("B-1", 20);
  int refused = 0;
  RunTwoStations("A-1", "B-1", refused);
  EXPECT_GE(refused, 2);
  std::map<std::string, std::vector<long>> numbers;
  std::set<long> distinct;
  long highest = 0;
  for (const TLedgerEntry& check : AllChecks()) {
    EXPECT_EQ(kStatusPrinted, check.Status) << check.PayeeDepositor;
    numbers[check.FileNum].push_back(check.Number);
    distinct.insert(check.Number);
    highest = std::max<long>(highest, check.Number);
  }
  EXPECT_EQ(40u, distinct.size());
  for (auto& [file, list] : numbers) {
    ASSERT_EQ(20u, list.size()) << file;
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list.front() + 19, list.back()) << file << ": one run's numbers are consecutive";
  }
  EXPECT_EQ(highest + 1.0, StoredNextNumber().value_or(0));
  EXPECT_EQ(40u, pdfsA_ + pdfsB_);
}

TEST_F(CheckStationsTest, TwoWorkstationsOnOneFilePrintEveryCheckOnce) {
  PutReadyChecks("S-1", 20);
  int refused = 0;
  RunTwoStations("S-1", "S-1", refused);
  EXPECT_GE(refused, 2);
  std::set<long> distinct;
  int printed = 0;
  for (const TLedgerEntry& check : AllChecks()) {
    EXPECT_EQ(kStatusPrinted, check.Status) << check.PayeeDepositor;
    printed += check.Status == kStatusPrinted;
    distinct.insert(check.Number);
  }
  EXPECT_EQ(20, printed);
  EXPECT_EQ(20u, distinct.size());
  EXPECT_EQ(20u, pdfsA_ + pdfsB_);
}

TEST_F(CheckStationsTest, ACheckCtlLockedByAnotherProgramRefusesTheRun) {
  PutEntry({"F-1", 'C', 1, 0, 2, kStatusReady, kBlankDate, "Payee", 100.0, "Check"});
  const std::vector<std::vector<BYTE>> records = AllRawRecords();
  {
    Station holder({"hold-checkctl"}, Root(), PathInRoot("holder.out"));
    ASSERT_TRUE(holder.WaitFor("held")) << holder.Output();
    const std::vector<char> checkCtl = CheckCtlBytes();
    Printers().ChoosePrinter();
    RunDisburse("F-1", [](HWND dialog, TDisburse&) { PressButton(dialog, 502); });
    ASSERT_GE(Shown().size(), 2u);
    EXPECT_EQ("Database Error", Shown().front().caption);  // the table layer's box first
    EXPECT_EQ("Checks are being printed at another workstation.", Shown().back().text);
    EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), Shown().back().type & MB_ICONMASK);
    EXPECT_EQ(checkCtl, CheckCtlBytes());
  }
  EXPECT_EQ(records, AllRawRecords());
  EXPECT_TRUE(PrintedChecks().empty());
  EXPECT_TRUE(Printers().PrintRequests().empty());
}

TEST_F(CheckStationsTest, ACheckAnotherStationPrintedAfterTheListFilledIsSkipped) {
  for (int i = 1; i <= 3; ++i)
    PutEntry({"F-1", 'C', static_cast<double>(i), 0, 2, kStatusReady, kBlankDate,
              "Payee " + std::to_string(i), 100.0 * i, "Check"});
  Printers().ChoosePrinter();
  Driver().OnDialog(20905, [](HWND dialog) { PressButton(dialog, IDOK); });
  std::string rowStatus;
  RunDisburse("F-1", [&](HWND dialog, TDisburse&) {
    // The other station prints check 2 (number 3001) while this list shows it Ready.
    EXPECT_EQ("done",
              RunSecondStation({"account", "F-1", "C", SeqArgument(2), "set", "6", "i:2", "4",
                                "d:3001", "7", "l:" + std::to_string(DateOf(3, 1, 2026))}));
    PressButton(dialog, 502);
    rowStatus = CheckRow(dialog, 1).StatusText;
  });
  EXPECT_EQ(2u, PrintedChecks().size());
  EXPECT_EQ(1001, StoredEntry("F-1", 'C', 1)->Number);
  EXPECT_EQ(3001, StoredEntry("F-1", 'C', 2)->Number);
  EXPECT_EQ(1002, StoredEntry("F-1", 'C', 3)->Number);
  EXPECT_EQ("Printed", rowStatus);
  EXPECT_EQ(1003.0, StoredNextNumber().value_or(0));
}

}  // namespace
