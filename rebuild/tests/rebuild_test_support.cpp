/*
** The repair utility's test fixture and the programs run beside it.
*/
#include "rebuild/tests/rebuild_test_support.h"

#include "catalogue/table_catalog.h"
#include "platform/framework/frame.h"
#include "platform/kernel/profile.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/winuser.h"

#include <filesystem>
#include <sqlite3.h>
#include <ostream>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rebuildtest {

// Support code for the repair utility's tests: it builds the message boxes a test expects, fills
// tables through the engine, runs the engine client and other programs as child processes, drives
// the utility inside the test process by keys, and reads table files back with SQLite.
// RebuildTest::SetUp makes the data and check-control directories and names them in zarne.ini.
// Tables must be made with WithEngine or CreateTables before StartUtility, since WithEngine
// asserts that the utility's engine is not running. Each Rebuild helper registers its dialog
// handler before opening the menu, so the handler answers the dialog when it appears.
const char* const kDataDir = "C:\\ZARNE\\DATA";
const char* const kCheckCtlDir = "C:\\ZARNE\\CHECK";

// Must match the order the Rebuild dialog's list shows, since RebuildByKeys turns a name's index
// into that many Down presses after Home; BUYER at index 2 becomes Home, Down, Down, Enter.
const std::vector<std::string> kSortedTableNames = {
    "ACCOUNT",  "BANK",     "BUYER",    "CHECKCTL", "EXPENSE1", "EXPENSE2",
    "EXPENSE3", "EXPENSE4", "EXTRA",    "LENDER",   "PROPERTY", "SAGENT",
    "SELLER",   "SUMMARY1", "SUMMARY2", "TITLEA",   "TITLEB"};

// The type is printed in hex and the stream is set back to decimal, so later numbers in the same
// failure message are not printed in hex.
std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << "{\"" << box.text << "\", \"" << box.caption << "\", 0x" << std::hex << box.type
             << std::dec << "}";
}

std::vector<Box> EngineErrorBoxes(WORD code, const std::string& message,
                                  const std::string& context) {
  return {{"Error No.: " + std::to_string(code), "Database Error", MB_OK | MB_ICONSTOP},
          {message, "Database Error", MB_OK | MB_ICONSTOP},
          {context, "Error Context", MB_OK | MB_ICONSTOP}};
}

// Builds the text of one box from counts; the checks run in order: nothing kept, then changed
// pages with no loss, then the damaged-part paragraph.
Box DamagedRebuildBox(const std::string& table, const std::string& backup,
                      const std::string& problems, size_t total, size_t kept, size_t setAside,
                      bool lostCountable, size_t changedPages) {
  auto counted = [](size_t n, const char* one, const char* many) {
    return std::to_string(n) + (n == 1 ? one : many);
  };
  // Assumes kept + setAside never exceeds total, or the unsigned subtraction wraps; total 10, kept
  // 7, setAside 2 gives lost 1.
  const size_t lost = total - kept - setAside;
  const std::string kept_in = " The file as it was before the rebuild is kept in " + backup + ".";
  // Success is claimed only when no record went missing.
  const Box warning{"", "Warning", MB_OK | MB_ICONEXCLAMATION};
  // With nothing kept, the empty-table text is returned alone: setAside, lost and changedPages are
  // not mentioned.
  if (kept == 0) {
    return {"Nothing of " + table +
                " could be read, so no record could be kept. It is now an empty table, so that "
                "work can go on." +
                kept_in,
            warning.caption, warning.type};
  }
  std::string text = table +
                     (lost > 0 ? " was rebuilt, but not every record could be kept.\n\n"
                               : " was successfully rebuilt.\n\n") +
                     counted(kept, " record was kept.", " records were kept.");
  if (setAside > 0) {
    text += " " +
            counted(setAside, " record could not be kept in the table and was",
                    " records could not be kept in the table and were") +
            " set aside in " + problems + ".";
  }
  // Changed pages are reported only when no record was lost; this returns Success and skips the
  // damaged-part paragraph.
  if (lost == 0 && changedPages > 0) {
    text += "\n\n" +
            counted(changedPages,
                    " page of the file had changed since this program wrote it (by another "
                    "program, or by damage); each record on it was read by itself.",
                    " pages of the file had changed since this program wrote them (by another "
                    "program, or by damage); each record on them was read by itself.") +
            " No record was lost.";
    return {text + kept_in, "Success", MB_OK};
  }
  text += "\n\nPart of the file was damaged. ";
  // An uncounted loss is named only when lost > 0; with total 10, kept 7, setAside 2 the text ends
  // "1 record stored there is lost." and the caption is Warning.
  if (!lostCountable && lost > 0)
    text += "Records stored there are lost; how many could not be counted.";
  else if (lost == 0) text += "No record was lost.";
  else text += counted(lost, " record stored there is lost.", " records stored there are lost.");
  // The caption is Warning only when records were lost; a damaged file with no loss still reads as
  // Success.
  return lost > 0 ? Box{text + kept_in, warning.caption, warning.type}
                  : Box{text + kept_in, "Success", MB_OK};
}

namespace {

/* A field put from its text as its type takes it. */
void PutFieldText(EngineCursor cursor, const EngineFieldDesc& desc, std::vector<char>& record,
                  int number, const std::string& text) {
  // Any type other than string, date and 16-bit integer is put as a double; std::stoul, std::stoi
  // and std::stod throw when the text does not start with a number.
  if (desc.type == ENGINE_FLD_STRING) {
    EnginePutField(cursor, WORD(number), record.data(), text.c_str());
  } else if (desc.type == ENGINE_FLD_DATE) {
    DWORD day = DWORD(std::stoul(text));
    EnginePutField(cursor, WORD(number), record.data(), &day);
  } else if (desc.type == ENGINE_FLD_INT16) {
    SHORT value = SHORT(std::stoi(text));
    EnginePutField(cursor, WORD(number), record.data(), &value);
  } else {
    double value = std::stod(text);
    EnginePutField(cursor, WORD(number), record.data(), &value);
  }
}

}  // namespace

// All inserts share one transaction, committed only after the cursor is closed.
void InsertRecords(EngineDatabase database, const char* table, int count,
                   const std::function<void(int, FieldTexts&)>& make) {
  EngineTransaction transaction = nullptr;
  ASSERT_EQ(EngineBeginTran(database, &transaction), ENGINE_OK);
  EngineCursor cursor = nullptr;
  ASSERT_EQ(EngineOpenTable(database, table, "PARADOX", nullptr, nullptr, 0, 0, 0, 2, 0, nullptr,
                            &cursor),
            ENGINE_OK)
      << table;
  EngineCursorProps props{};
  EngineGetCursorProps(cursor, &props);
  std::vector<EngineFieldDesc> descs(props.fieldCount);
  EngineGetFieldDescs(cursor, descs.data());
  std::vector<char> record(props.recordSize);
  FieldTexts fields;
  for (int n = 0; n < count; ++n) {
    fields.clear();
    make(n, fields);
    EngineInitRecord(cursor, record.data());
    for (const auto& [number, text] : fields)
      PutFieldText(cursor, descs[size_t(number - 1)], record, number, text);
    ASSERT_EQ(EngineInsertRecord(cursor, 0, record.data()), ENGINE_OK) << table << " " << n;
  }
  EngineCloseCursor(&cursor);
  ASSERT_EQ(EngineEndTran(database, transaction, ENGINE_XEND_COMMIT), ENGINE_OK);
}

namespace {

/* Starts the client with a pipe on its output (and, when asked, one on its input). */
pid_t StartClient(const std::string& directory, const std::string& command,
                  const std::string& table, int* output, int* input) {
  // Two pipes: the child's stdout goes into out, and its stdin comes from in.
  int out[2], in[2];
  if (::pipe(out) != 0 || ::pipe(in) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(in[0], STDIN_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::close(in[0]);
    ::close(in[1]);
    ::execl(ENGINE_CLIENT, ENGINE_CLIENT, directory.c_str(), command.c_str(), table.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(in[0]);
  *output = out[0];
  // Without an input pipe the write end is closed at once, so the client's stdin is at end of file
  // from the start; HoldingClient keeps it open until Stop.
  if (input) *input = in[1];
  else ::close(in[1]);
  return pid;
}

// Reads one byte at a time so nothing past the newline is taken from the pipe; the newline is
// dropped, and the line read so far is returned on end of file or error.
std::string ReadLine(int fd) {
  std::string line;
  char c;
  while (::read(fd, &c, 1) == 1 && c != '\n') line.push_back(c);
  return line;
}

}  // namespace

std::string RunClient(const std::string& directory, const std::string& command,
                      const std::string& table) {
  int output = -1;
  pid_t pid = StartClient(directory, command, table, &output, nullptr);
  std::string line = ReadLine(output);
  ::close(output);
  ::waitpid(pid, nullptr, 0);
  return line;
}

// Blocks until the client writes its first line or exits, so a test can check FirstLine before
// acting on the table.
HoldingClient::HoldingClient(const std::string& directory, const std::string& command,
                             const std::string& table) {
  int output = -1;
  pid_ = StartClient(directory, command, table, &output, &input_);
  firstLine_ = ReadLine(output);
  ::close(output);
}

HoldingClient::~HoldingClient() { Stop(); }

void HoldingClient::Stop() {
  // A second Stop, or the destructor after Stop, does nothing because pid_ is set to -1.
  if (pid_ <= 0) return;
  ::close(input_);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::vector<SeenWindow> PublishedWindows() {
  std::vector<SeenWindow> seen;
  EnumWindows(
      [](HWND hwnd, LPARAM list) -> BOOL {
        // Titles longer than 127 characters are cut off.
        char title[128] = "";
        GetWindowText(hwnd, title, sizeof title);
        reinterpret_cast<std::vector<SeenWindow>*>(list)->push_back(
            {hwnd, title, IsWindowVisible(hwnd) != FALSE, IsZoomed(hwnd) != FALSE,
             IsIconic(hwnd) != FALSE});
        // Returning TRUE keeps the enumeration going over every top-level window.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen));
  return seen;
}

OtherProgram::OtherProgram(const char* path, const std::string& display) {
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setenv("QT_QPA_PLATFORM", display.empty() ? "offscreen" : "xcb", 1);
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    ::execl(path, path, static_cast<char*>(nullptr));
    ::_exit(127);
  }
}

OtherProgram::~OtherProgram() {
  // Only a program that is still running is killed and reaped.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

bool OtherProgram::WaitForWindows(const std::function<bool(const std::vector<SeenWindow>&)>& ready,
                                  int seconds) {
  // Fifty ticks of 20 ms per second, so 60 seconds allows 3000 checks; time spent listing windows
  // makes the real wait longer.
  for (int tick = 0; tick < seconds * 50; ++tick) {
    if (ready(PublishedWindows())) return true;
    // A program that has ended is reaped here, and pid_ -1 makes Terminate and the destructor skip
    // it.
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    ::usleep(20 * 1000);
  }
  return false;
}

int OtherProgram::Terminate(int seconds) {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  for (int tick = 0; tick < seconds * 50; ++tick) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      // A normal exit gives its status; death by signal n gives 128 + n, so death by SIGTERM (15)
      // gives 143.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    ::usleep(20 * 1000);
  }
  // After a timeout pid_ is kept, so the destructor still kills the program with SIGKILL.
  return -1;
}

void RebuildTest::SetUp() {
  GuiTest::SetUp();
  std::filesystem::create_directories(HostDir(kDataDir));
  std::filesystem::create_directories(HostDir(kCheckCtlDir));
  SetIni("DirDatabase", kDataDir);
  SetIni("DirCheckCtl", kCheckCtlDir);
  driver_ = std::make_unique<DialogDriver>();
}

void RebuildTest::TearDown() {
  // The utility is closed only when its engine started; the app goes before the driver and the GUI
  // base.
  if (app_) {
    if (app_->EngineStarted()) CloseUtility();
    app_.reset();
  }
  driver_.reset();
  GuiTest::TearDown();
}

std::string RebuildTest::HostDir(const char* windowsDir) const {
  std::string path = Root() + "/drive_c";
  // Skips the drive letter and colon and turns backslashes into slashes: "C:\ZARNE\DATA" becomes
  // Root() + "/drive_c/ZARNE/DATA".
  for (const char* p = windowsDir + 2; *p; ++p) path.push_back(*p == '\\' ? '/' : *p);
  return path;
}

void RebuildTest::SetIni(const char* key, const std::string& value) {
  // A null value makes WritePrivateProfileString delete the key.
  WritePrivateProfileString("System", key, value.empty() ? nullptr : value.c_str(), "zarne.ini");
}

void RebuildTest::WithEngine(const char* directory,
                             const std::function<void(EngineDatabase)>& body) {
  ASSERT_TRUE(!app_ || !app_->EngineStarted());
  ASSERT_EQ(EngineInit(ENGINE_VERSION, nullptr), ENGINE_OK);
  EngineDatabase database = nullptr;
  ASSERT_EQ(EngineOpenDatabase(nullptr, nullptr, 0, 0, nullptr, 0, nullptr, nullptr, &database),
            ENGINE_OK);
  ASSERT_EQ(EngineSetDirectory(database, directory), ENGINE_OK);
  // A failed ASSERT inside body returns only from body, so EngineExit still runs.
  body(database);
  EngineExit();
}

void RebuildTest::CreateTables(const char* directory, const std::vector<std::string>& names) {
  WithEngine(directory, [&](EngineDatabase database) {
    for (const std::string& name : names) {
      ASSERT_EQ(EngineCreateTable(database, 0, FindCatalogTable(name.c_str())), ENGINE_OK) << name;
    }
  });
}

void RebuildTest::StartUtility(int showCommand) {
  app_ = std::make_unique<ZarneFixApp>();
  app_->nCmdShow = showCommand;
  app_->InitInstance();
  // Focus goes to the main window so that later key presses reach its menu.
  if (app_->GetMainWindow() && app_->GetMainWindow()->HWindow) {
    SetFocus(app_->GetMainWindow()->HWindow);
  }
  ProcessPendingMessages();
}

namespace {

/* File|Rebuild... as a user does it: Alt+F opens the menu, Enter takes its first item. */
void ChooseRebuildFromTheFileMenu() {
  PressKey('F', Qt::AltModifier);
  PressKey(VK_RETURN);
  ProcessPendingMessages();
}

}  // namespace

void RebuildTest::RebuildByKeys(const std::string& table) {
  int index = -1;
  // A name missing from the list leaves index at -1 and fails the ASSERT below.
  for (size_t i = 0; i < kSortedTableNames.size(); ++i) {
    if (kSortedTableNames[i] == table) index = int(i);
  }
  ASSERT_GE(index, 0) << table;
  driver_->OnDialog(1001, [index](HWND dialog) {
    PressDialogKey(dialog, VK_HOME);
    for (int i = 0; i < index; ++i) PressDialogKey(dialog, VK_DOWN);
    PressDialogKey(dialog, VK_RETURN);
  });
  ChooseRebuildFromTheFileMenu();
  // A pending count of zero means the handler was used, which happens only if dialog 1001 opened.
  EXPECT_EQ(driver_->Pending(), 0u) << "the Rebuild dialog did not open";
}

void RebuildTest::CancelRebuildDialog() {
  driver_->OnDialog(1001, [](HWND dialog) { PressDialogKey(dialog, VK_ESCAPE); });
  ChooseRebuildFromTheFileMenu();
  EXPECT_EQ(driver_->Pending(), 0u);
}

void RebuildTest::RebuildWithNothingSelected() {
  driver_->OnDialog(1001, [](HWND dialog) {
    // LB_SETCURSEL with -1 clears the selection of list box 398 before Enter.
    SendDlgItemMessage(dialog, 398, LB_SETCURSEL, WPARAM(-1), 0);
    PressDialogKey(dialog, VK_RETURN);
  });
  ChooseRebuildFromTheFileMenu();
  EXPECT_EQ(driver_->Pending(), 0u);
}

bool RebuildTest::CloseUtility() {
  // The main window is destroyed only when CanClose agrees; pending messages are processed either
  // way.
  bool closed = app_->CanClose();
  if (closed && app_->GetMainWindow() && app_->GetMainWindow()->HWindow) {
    app_->GetMainWindow()->Destroy();
  }
  ProcessPendingMessages();
  return closed;
}

bool RebuildTest::QuitPosted(int* code) {
  MSG msg{};
  // Messages before the quit are dispatched and lost to later checks; those after it stay queued.
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      if (code) *code = int(msg.wParam);
      return true;
    }
    DispatchMessage(&msg);
  }
  return false;
}

std::vector<Box> RebuildTest::BoxesShown() const {
  std::vector<Box> boxes;
  // Boxes() is not const, hence the const_cast.
  for (const MessageBoxRequest& box : const_cast<RebuildTest*>(this)->Boxes().Shown()) {
    boxes.push_back({box.text, box.caption, box.type});
  }
  return boxes;
}

std::map<std::string, std::string> RecordImages(const std::string& path, int markerColumn,
                                                size_t* rows) {
  std::map<std::string, std::string> images;
  *rows = 0;
  if (!std::filesystem::exists(path)) return images;
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT * FROM records", -1, &stmt, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
    std::string image;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
      const int type = sqlite3_column_type(stmt, c);
      const long long number = type == SQLITE_INTEGER ? sqlite3_column_int64(stmt, c) : 0;
      // NULL, an empty text, INT64_MIN and -2147483648 all write the same "blank|".
      if (type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_column_bytes(stmt, c) == 0) ||
          (type == SQLITE_INTEGER && (number == INT64_MIN || number == -2147483648LL))) {
        image += "blank|";
        continue;
      }
      // Each value starts with the digit of its SQLite type code, so an integer and a text with
      // the same digits differ.
      image += char('0' + type);
      if (type == SQLITE_INTEGER) {
        image += std::to_string(number);
      } else if (type == SQLITE_FLOAT) {
        double value = sqlite3_column_double(stmt, c);
        // The double's raw bytes are appended, so values that differ in any bit compare unequal.
        image.append(reinterpret_cast<const char*>(&value), sizeof value);
      } else if (type != SQLITE_NULL) {
        image.append(static_cast<const char*>(sqlite3_column_blob(stmt, c)),
                     size_t(sqlite3_column_bytes(stmt, c)));
      }
      image += '|';
    }
    const unsigned char* marker = sqlite3_column_text(stmt, markerColumn - 1);
    // markerColumn is 1-based; a repeated marker overwrites the earlier image, so the map can hold
    // fewer entries than rows counts.
    images[marker ? reinterpret_cast<const char*>(marker) : ""] = image;
    ++*rows;
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return images;
}

}  // namespace rebuildtest
