/*
** The office's figures: zarne32 on a database of 20,000 closing files (every file table
** filled, a settlement date and a seller in each) and 200,000 ledger entries, each figure
** beside a baseline measured in the same run:
**  start-up of the real program to its frame shown (median of three starts), against the
**    same start on an empty database, and the resident size after each;
**  opening a file from the file-number dialog (from the Enter in the dialog to the window
**    painted), median and 95th percentile of 40 opens, against raw SQLite doing the thirteen
**    keyed reads; three rounds;
**  one committed edit (Tab out of the contract price) with its recalculation and repaint,
**    against a full repaint of the window; three rounds;
**  File Print of the statement to the PDF device, against the window's full screen paint;
**  the 1099 export of a year, against the table layer's walk of the same rows and lookups;
**  the resident size with three files open, against the size after start-up.
** The open and the edit also print the processor time they took, which the machine's other
** programs do not lengthen.
**   office_bench [--files N] [--entries M] [--dir D] [--edits E]   (D defaults to /dev/shm;
**   E, the committed edits timed, defaults to 50: more for a profiler)
*/
#include "acceptance/statement_typing.h"
#include "platform/testing/screenshot.h"
#include "catalogue/tabgen32.h"
#include "platform/engine/engine.h"
#include "platform/framework/frame.h"
#include "platform/framework/mdi.h"
#include "platform/gdi/gdi_print.h"
#include "platform/testing/common_dialog_answers.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/gui_test.h"
#include "platform/testing/synthetic_input.h"
#include "platform/user/message_queue.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_manager.h"
#include "platform/user/winuser.h"
#include "filenumber/file_windows.h"
#include "shell/shell_ids.h"
#include "shell/tests/process/program_runner.h"
#include "shell/zarne_app.h"
#include "shell/zarne_mdi_client.h"
#include "statement/hud1_print_options.h"
#include "statement/one_controls.h"
#include "statement/respa_window.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"
#include "tableaccess/value_forms.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

const char* const kFileTables[] = {"BUYER",    "SELLER",   "LENDER",   "SAGENT",   "PROPERTY",
                                   "SUMMARY1", "SUMMARY2", "EXPENSE1", "EXPENSE2", "EXPENSE3",
                                   "EXPENSE4", "TITLEA",   "EXTRA"};
constexpr int kYears = 7;  // settlement dates from 2020 to 2026
constexpr int kFirstYear = 2020;
constexpr int kExportYear = 2024;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

/* The processor time this process has used, in seconds: what the program itself spends,
   whatever else the machine runs meanwhile. */
double CpuNow() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

std::string FileNumber(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%06d", kFirstYear + n % kYears, n);
  return text;
}

void Check(EngineResult result, const char* what) {
  if (result == ENGINE_OK) return;
  std::fprintf(stderr, "%s failed: 0x%04X\n", what, result);
  std::exit(1);
}

long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

/* The file tables get a record per file; SUMMARY1 a settlement date, SELLER a name, and the
   ledger its entries spread over the files. The program made the tables on its first start. */
void Fill(const std::string& dir, int files, int entries) {
  EngineDatabase db = nullptr;
  Check(EngineInit(300, nullptr), "init");
  Check(EngineOpenDatabase(nullptr, nullptr, 0, 0, nullptr, 0, nullptr, nullptr, &db), "database");
  Check(EngineSetDirectory(db, dir.c_str()), "directory");
  for (const char* table : kFileTables) {
    EngineCursor cursor = nullptr;
    Check(EngineOpenTable(db, table, "PARADOX", nullptr, nullptr, 0, 0, 0, 2, 0, nullptr, &cursor),
          table);
    EngineCursorProps props{};
    EngineGetCursorProps(cursor, &props);
    std::vector<char> record(props.recordSize);
    for (int n = 0; n < files; ++n) {
      EngineInitRecord(cursor, record.data());
      std::string number = FileNumber(n);
      EnginePutField(cursor, 1, record.data(), number.c_str());
      if (std::strcmp(table, "BUYER") == 0)
        EnginePutField(cursor, 2, record.data(), "A Buyer of the house");
      if (std::strcmp(table, "SELLER") == 0)
        EnginePutField(cursor, 2, record.data(), "Seller Sam A");
      if (std::strcmp(table, "SUMMARY1") == 0) {
        LONG date = 0;
        EncodeDate(date, 1 + n % 12, 1 + n % 28, kFirstYear + n % kYears);
        EnginePutField(cursor, 2, record.data(), &date);
        double price = 100000 + n;
        EnginePutField(cursor, 3, record.data(), &price);
      }
      Check(EngineInsertRecord(cursor, 0, record.data()), "insert");
    }
    EngineCloseCursor(&cursor);
  }
  EngineCursor ledger = nullptr;
  Check(
      EngineOpenTable(db, "ACCOUNT", "PARADOX", nullptr, nullptr, 0, 0, 0, 2, 0, nullptr, &ledger),
      "ACCOUNT");
  EngineCursorProps props{};
  EngineGetCursorProps(ledger, &props);
  std::vector<char> record(props.recordSize);
  for (int n = 0; n < entries; ++n) {
    EngineInitRecord(ledger, record.data());
    std::string number = FileNumber(n % files);
    EnginePutField(ledger, 1, record.data(), number.c_str());
    EnginePutField(ledger, 2, record.data(), n % 3 ? "C" : "D");
    double seq = n;
    EnginePutField(ledger, 3, record.data(), &seq);
    SHORT bank = 1, status = static_cast<SHORT>(n % 8);
    EnginePutField(ledger, 5, record.data(), &bank);
    EnginePutField(ledger, 6, record.data(), &status);
    EnginePutField(ledger, 8, record.data(), "A payee of the closing");
    double amount = 10 + n % 9000;
    EnginePutField(ledger, 10, record.data(), &amount);
    Check(EngineInsertRecord(ledger, 0, record.data()), "insert entry");
  }
  EngineCloseCursor(&ledger);
  EngineExit();
}

/* Starts the real program on the places three times and answers the median seconds to its
   frame shown, and its resident size then. */
std::pair<double, long> StartUp(const ProgramPlaces& places) {
  // The published window list this process reads is the one of the places' root.
  setenv("XDG_RUNTIME_DIR", places.runtime.c_str(), 1);
  setenv("ZARNE_ROOT", places.root.c_str(), 1);
  std::vector<std::pair<double, long>> starts;
  for (int round = 0; round < 3; ++round) {
    auto start = Clock::now();
    ZarneProgram program(places);
    if (!program.WaitForFrame(120)) {
      std::fprintf(stderr, "zarne32 did not start: %s\n", program.Stderr().c_str());
      program.Terminate(10);  // not left behind by the exit below
      std::exit(1);
    }
    double seconds = Since(start);
    starts.emplace_back(seconds, ResidentKiB(program.Pid()));
    program.Terminate();
  }
  std::sort(starts.begin(), starts.end());
  return starts[1];
}

void Line(const char* name, double figure, double baseline, const char* unit, double scale) {
  std::printf("%-52s %10.2f %s %10.2f %s  ratio %6.2f\n", name, figure * scale, unit,
              baseline * scale, unit, baseline > 0 ? figure / baseline : 0.0);
}

class Office {
 public:
  explicit Office(const std::string& tables) : tables_(tables) {
    app_ = std::make_unique<ZarneApp>();
    app_->InitInstance();
    Pump();
    if (!app_->StartedUp()) {
      std::fprintf(stderr, "start-up failed\n");
      std::exit(1);
    }
  }
  ~Office() {
    app_->GetMainWindow()->CloseWindow();
    Pump();
  }
  void Pump() {
    MSG msg;
    for (int guard = 0; guard < 1000000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
      if (msg.message == WM_QUIT) continue;
      if (app_->ProcessAppMsg(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    TApplication::DeleteCondemned();
  }
  ZarneMDIClient* Client() {
    return static_cast<ZarneMDIClient*>(app_->GetMainWindow()->GetClientWindow());
  }
  void Menu(char letter) {
    SetFocus(app_->GetMainWindow()->HWindow);
    PressKey('F', Qt::AltModifier);
    PressKey(letter);
    Pump();
  }
  /* File Open by keys; the seconds from the Enter in the dialog to the window painted (and
     the processor time of that in lastOpenCpu). */
  double Open(const std::string& number) {
    Clock::time_point enter;
    double enterCpu = 0;
    DialogDriver driver;
    driver.OnDialog(IDD_FILEDLG, [&](HWND dialog) {
      SetFocus(FindControl(dialog, 101));
      TypeIntoDialog(dialog, number);
      enter = Clock::now();
      enterCpu = CpuNow();
      PressDialogKey(dialog, VK_RETURN);
    });
    Menu('O');
    RespaWindow* view = View(number);
    if (!view) {
      std::fprintf(stderr, "%s did not open\n", number.c_str());
      std::exit(1);
    }
    view->UpdateWindow();
    lastOpenCpu = CpuNow() - enterCpu;
    return Since(enter);
  }
  RespaWindow* View(const std::string& number) {
    TMDIChild* child = FindFileWindow(Client(), number.c_str());
    return child ? dynamic_cast<RespaWindow*>(child->GetClientWindow()) : nullptr;
  }
  void CloseFront() { Menu('C'); }
  std::unique_ptr<ZarneApp> app_;
  std::string tables_;
  double lastOpenCpu = 0;
};

/* Raw SQLite: a file's thirteen records by key. */
struct RawReads {
  std::vector<sqlite3*> dbs;
  std::vector<sqlite3_stmt*> seeks;
  explicit RawReads(const std::string& tables) {
    for (const char* table : kFileTables) {
      sqlite3* db = nullptr;
      sqlite3_open_v2((tables + "/" + table + ".DB").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
      sqlite3_stmt* seek = nullptr;
      sqlite3_prepare_v2(db, "SELECT rowid, * FROM records WHERE f1 = ?", -1, &seek, nullptr);
      dbs.push_back(db);
      seeks.push_back(seek);
    }
  }
  ~RawReads() {
    for (sqlite3_stmt* seek : seeks) sqlite3_finalize(seek);
    for (sqlite3* db : dbs) sqlite3_close(db);
  }
  long Read(const std::string& number) {
    long bytes = 0;
    for (sqlite3_stmt* seek : seeks) {
      sqlite3_bind_text(seek, 1, number.c_str(), -1, SQLITE_STATIC);
      if (sqlite3_step(seek) == SQLITE_ROW)
        for (int c = 1; c < sqlite3_column_count(seek); ++c) bytes += sqlite3_column_bytes(seek, c);
      sqlite3_reset(seek);
    }
    return bytes;
  }
};

/* The nearest-rank percentile of the times (50: the median). */
double Percentile(std::vector<double> times, int percent) {
  std::sort(times.begin(), times.end());
  size_t rank = (times.size() * static_cast<size_t>(percent) + 99) / 100;
  return times[std::max<size_t>(rank, 1) - 1];
}

double FullPaint(RespaWindow* view) {
  auto start = Clock::now();
  InvalidateRect(view->HWindow, nullptr, TRUE);
  UpdateWindow(view->HWindow);
  return Since(start);
}

}  // namespace

int main(int argc, char* argv[]) {
  int files = 20000, entries = 200000, edits = 50;
  std::string base;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--files") == 0) files = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--entries") == 0) entries = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--dir") == 0) base = argv[i + 1];
    else if (std::strcmp(argv[i], "--edits") == 0) edits = std::max(1, std::atoi(argv[i + 1]));
  }
  if (base.empty()) base = "/dev/shm/zarne-office-bench-" + std::to_string(getpid());
  auto placesIn = [&](const std::string& name) {
    ProgramPlaces places{base + "/" + name + "/root", base + "/" + name + "/run",
                         base + "/" + name + "/home"};
    for (const std::string& dir : {places.root, places.runtime, places.home})
      fs::create_directories(dir);
    fs::permissions(places.runtime, fs::perms::owner_all);
    return places;
  };
  ProgramPlaces empty = placesIn("empty"), full = placesIn("full");
  // The first starts make the tables and settings; the full database is filled after.
  StartUp(empty);
  StartUp(full);
  std::string tables = full.root + "/drive_c/ZARNE";
  auto start = Clock::now();
  Fill(tables, files, entries);
  std::printf("filled %d files x 13 tables and %d ledger entries in %.1f s (%s)\n", files, entries,
              Since(start), base.c_str());
  std::printf("%-52s %13s %13s\n", "", "figure", "baseline");

  // Start-up: the full database against the empty one.
  auto [emptyStart, emptyResident] = StartUp(empty);
  auto [fullStart, fullResident] = StartUp(full);
  Line("start-up to the frame shown (full vs empty database)", fullStart, emptyStart, "ms", 1e3);
  Line("resident size after start-up (full vs empty)", fullResident, emptyResident, "MB",
       1.0 / 1024);

  // The program in this process on the full database, three files allowed at once.
  {
    std::string iniPath = full.root + "/windows/zarne.ini";
    std::ifstream in(iniPath, std::ios::binary);
    std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = ini.find("MaxWindows=1");
    if (at != std::string::npos) ini.replace(at, 12, "MaxWindows=3");
    std::ofstream(iniPath, std::ios::binary) << ini;
  }
  EnsureTestApplication();
  ScriptedMessageBoxes boxes;
  Office office(tables);
  office.Pump();
  long startedResident = ResidentKiB(getpid());

  // Opening from the file-number dialog, against the thirteen raw reads: the median and the
  // 95th percentile of each, in three rounds.
  const int opens = 40;
  office.Open(FileNumber(1));  // warm
  office.CloseFront();
  RawReads raw(tables);
  long sink = 0;
  for (int round = 0; round < 3; ++round) {
    std::vector<double> openTimes, openCpu, rawTimes;
    for (int i = 0; i < opens; ++i) {
      openTimes.push_back(office.Open(FileNumber((i * 7919 + 11 + round * opens) % files)));
      openCpu.push_back(office.lastOpenCpu);
      office.CloseFront();
    }
    for (int i = 0; i < opens; ++i) {
      start = Clock::now();
      sink += raw.Read(FileNumber((i * 7919 + 11 + round * opens) % files));
      rawTimes.push_back(Since(start));
    }
    Line("open a file from the file-number dialog (median)", Percentile(openTimes, 50),
         Percentile(rawTimes, 50), "ms", 1e3);
    Line("open a file from the file-number dialog (95th percentile)", Percentile(openTimes, 95),
         Percentile(rawTimes, 95), "ms", 1e3);
    std::printf("    its processor time: median %.2f ms, 95th percentile %.2f ms\n",
                Percentile(openCpu, 50) * 1e3, Percentile(openCpu, 95) * 1e3);
  }

  // One committed edit with its recalculation and repaint, against a full repaint of the
  // window; three rounds.
  std::string number = FileNumber(3);
  office.Open(number);
  RespaWindow* view = office.View(number);
  int unlikeFullPaint = 0;
  for (int round = 0; round < 3; ++round) {
    double editTime = 0, editCpu = 0, paintTime = 0;
    for (int i = 0; i < edits; ++i) {
      ClickStatementField(view, 213);
      view->editLine->SetSelection(0, static_cast<UINT>(-1));
      TypeText(std::to_string(250000 + round * edits + i));
      auto t0 = Clock::now();
      double cpu0 = CpuNow();
      PressKey(VK_TAB);
      office.Pump();
      view->UpdateWindow();
      editTime += Since(t0);
      editCpu += CpuNow() - cpu0;
      QImage afterEdit = GrabWindow(view->HWindow);
      paintTime += FullPaint(view);
      // The edit's partial repaint must leave the pixels a full repaint draws.
      if (GrabWindow(view->HWindow) != afterEdit) ++unlikeFullPaint;
    }
    Line("one committed edit, recalculated and repainted", editTime / edits, paintTime / edits,
         "ms", 1e3);
    std::printf("    its processor time: %.2f ms\n", editCpu / edits * 1e3);
  }
  std::printf("    %d of %d edits left pixels unlike a full repaint\n", unlikeFullPaint, 3 * edits);

  // File Print of the statement to PDF, against the full screen paint.
  const int prints = 5;
  double printTime = 0;
  for (int i = 0; i < prints; ++i) {
    DialogDriver driver;
    driver.OnDialog(IDD_HUD1_PRINT_OPTIONS, [](HWND dialog) { PressButton(dialog, IDOK); });
    CommonDialogAnswers answers;
    answers.ChoosePrinter("PDF");
    auto t0 = Clock::now();
    office.Menu('P');
    printTime += Since(t0);
  }
  double onePaint = 1e9;
  for (int i = 0; i < 10; ++i) onePaint = std::min(onePaint, FullPaint(view));
  Line("print the statement to PDF", printTime / prints, onePaint, "ms", 1e3);
  int documents = 0;
  if (fs::exists(GdiPdfOutputDirectory()))
    for (const auto& entry : fs::directory_iterator(GdiPdfOutputDirectory()))
      documents += entry.path().extension() == ".pdf";
  std::printf("    %d PDF documents printed\n", documents);

  // Three files open: the resident size against the size after start-up.
  office.Open(FileNumber(5));
  office.Open(FileNumber(7));
  long threeResident = ResidentKiB(getpid());
  Line("resident size with three files open (vs started)", threeResident, startedResident, "MB",
       1.0 / 1024);

  // The 1099 export of a year, against the table layer's walk of the same rows.
  const std::string exportPath = "C:\\ZARNE\\Tax1099.txt";
  double exportTime = 1e9;
  for (int round = 0; round < 3; ++round) {
    DialogDriver driver;
    driver.OnDialog(20990, [&](HWND dialog) {
      SetControlText(dialog, 496, exportPath);
      SetControlText(dialog, 397, std::to_string(kExportYear));
      PressButton(dialog, IDOK);
      if (IsWindow(dialog) && IsWindowVisible(dialog)) PressButton(dialog, IDCANCEL);
    });
    auto t0 = Clock::now();
    SendMessage(office.app_->GetMainWindow()->HWindow, WM_COMMAND, CM_EXPORT1099, 0);
    office.Pump();
    exportTime = std::min(exportTime, Since(t0));
  }
  std::ifstream exported(tables + "/Tax1099.txt");
  int lines = 0;
  for (std::string line; std::getline(exported, line);) ++lines;
  LONG first = 0, last = 0;
  EncodeDate(first, 1, 1, kExportYear);
  EncodeDate(last, 12, 31, kExportYear);
  double walkTime = 1e9;
  int walked = 0;
  for (int round = 0; round < 3; ++round) {
    auto t0 = Clock::now();
    walked = 0;
    TPXRecord summary(gTables[kSummary1Table], false);
    for (bool more = summary.First(); more; more = summary.Next()) {
      LONG date = 0;
      char file[16] = "";
      summary.Read(0);
      summary.GetLong(2, date);
      if (date < first || date > last) continue;
      summary.GetString(1, file, sizeof file);
      for (int table : {1, 3, 4}) {
        TPXRecord other(gTables[table], false);
        other.SetString(1, file);
        char text[64] = "";
        if (other.Seek(1, ENGINE_KEY_EQ) && other.Read(0)) other.GetString(2, text, sizeof text);
        sink += text[0];
      }
      ++walked;
    }
    walkTime = std::min(walkTime, Since(t0));
  }
  Line("1099 export of a year (vs the walk of its rows)", exportTime, walkTime, "ms", 1e3);
  std::printf("    %d lines exported, %d rows walked\n", lines, walked);
  if (sink == -1) std::printf("%ld\n", sink);
  std::error_code ignored;
  fs::remove_all(base, ignored);
  return 0;
}
