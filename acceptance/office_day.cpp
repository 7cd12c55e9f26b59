/*
** The office day's fixture.
*/
#include "acceptance/office_day.h"

#include "acceptance/statement_typing.h"

#include "filenumber/file_windows.h"
#include "grid/tessel_codes.h"
#include "platform/dde/tests/dde_test_support.h"
#include "platform/framework/mdi.h"
#include "platform/framework/scroller.h"
#include "platform/gdi/gdi_print.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/other_programs.h"
#include "platform/user/message_queue.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_manager.h"
#include "platform/user/winuser.h"
#include "shell/shell_ids.h"
#include "shell/zarne_mdi_client.h"
#include "statement/field_engine.h"
#include "statement/one_controls.h"
#include "statement/respa_window.h"
#include "tableaccess/field_list.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Set once per suite by SetUpTestSuite and then read by SetUp, Places, DayIni and
// TearDownTestSuite, so every test of the suite works on the same places.
ProgramPlaces gPlaces;
}  // namespace

bool Holds(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

void OfficeDay::SetUpTestSuite() {
  gPlaces = FreshPlaces();
  // Set in this process's environment before any test starts, so every later step sees this
  // runtime directory.
  setenv("XDG_RUNTIME_DIR", gPlaces.runtime.c_str(), 1);
  fs::create_directories(OutputDir());
}

// With OFFICE_KEEP_DAY set, all three places are left for inspection. Empty paths are skipped so
// remove_all is never handed an empty path, and removal errors are ignored.
void OfficeDay::TearDownTestSuite() {
  std::error_code ignored;
  if (std::getenv("OFFICE_KEEP_DAY")) return;
  for (const std::string* place : {&gPlaces.root, &gPlaces.runtime, &gPlaces.home})
    if (!place->empty()) fs::remove_all(*place, ignored);
}

void OfficeDay::SetUp() {
  ZarneAppTest::SetUp();
  // Every step works on the day's root, not on a fresh one of its own.
  setenv("ZARNE_ROOT", gPlaces.root.c_str(), 1);
}

const ProgramPlaces& OfficeDay::Places() { return gPlaces; }

std::string OfficeDay::DayIni() {
  // Opened in binary mode, so the text comes back with no line-end translation.
  std::ifstream in(gPlaces.root + "/windows/zarne.ini", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string OfficeDay::OutputDir() { return OFFICE_OUTPUT_DIR; }

void OfficeDay::StartOffice() {
  StartApp();
  // An ASSERT here returns from StartOffice only, so callers that go on must run it inside
  // ASSERT_NO_FATAL_FAILURE to stop.
  ASSERT_TRUE(app_->StartedUp()) << ::testing::PrintToString(BoxTexts());
  ASSERT_TRUE(FrameShown());
  // Boxes from start-up are cleared so each step checks only the boxes it caused.
  Boxes().Clear();
}

RespaWindow* OfficeDay::FrontStatement() {
  TMDIChild* child = Client()->GetActiveMDIChild();
  return child ? dynamic_cast<RespaWindow*>(child->GetClientWindow()) : nullptr;
}

RespaWindow* OfficeDay::StatementOf(const std::string& number) {
  TMDIChild* child = FindFileWindow(Client(), number.c_str());
  return child ? dynamic_cast<RespaWindow*>(child->GetClientWindow()) : nullptr;
}

void OfficeDay::FileMenu(char letter) {
  FileMenuKeys(letter);
  PumpUntilIdle();
}

void OfficeDay::TypeIntoField(RespaWindow* view, int id, const std::string& text) {
  ASSERT_TRUE(TypeIntoStatementField(view, id, text)) << "the click did not reach field " << id;
  PumpUntilIdle();
}

void OfficeDay::ChooseInField(RespaWindow* view, int id, const std::string& entry) {
  std::string why;
  ASSERT_TRUE(ChooseInStatementField(view, id, entry, &why)) << why;
  PumpUntilIdle();
}

std::string OfficeDay::FieldText(RespaWindow* view, int id) {
  // The field is formatted into 256 bytes, then spaces are trimmed at both ends. For example, "
  // 1,234.00 " gives "1,234.00". All-space text becomes empty, because the first erase clears it
  // and npos + 1 wraps to 0.
  char text[256] = "";
  FormatFieldTextById(view, id, text, sizeof text, 0);
  std::string shown = text;
  shown.erase(0, shown.find_first_not_of(' '));
  shown.erase(shown.find_last_not_of(' ') + 1);
  return shown;
}

std::string OfficeDay::ZddeRequest(const std::string& item) {
  std::string output;
  int status = RunWhileServing(
      ZDDE_PROGRAM, {"request", "Zarne", "Current", QString::fromStdString(item)}, &output);
  // Pumped after the client exits so messages posted while serving are handled before the next
  // check.
  PumpUntilIdle();
  // Any nonzero exit is reported as "<refused>", and only one trailing newline is dropped from the
  // output.
  if (status != 0) return "<refused>";
  if (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

int OfficeDay::ZddeExecute(const std::string& command) {
  int status = RunWhileServing(ZDDE_PROGRAM,
                               {"execute", "Zarne", "Current", QString::fromStdString(command)});
  PumpUntilIdle();
  return status;
}

std::vector<std::string> OfficeDay::DdeSession(const std::vector<std::string>& steps) {
  QStringList arguments = {"Zarne", "Current"};
  // Each step becomes its own argument after the service and topic names.
  for (const std::string& step : steps) arguments << QString::fromStdString(step);
  std::string output;
  // A nonzero exit fails the expectation, but the lines that were read are still returned.
  EXPECT_EQ(RunWhileServing(DDE_SESSION, arguments, &output), 0);
  PumpUntilIdle();
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void OfficeDay::ClickGridRow(HWND grid, int row) {
  SendMessage(grid, TSM_ENSUREVISIBLE, 0, row);
  SendMessage(grid, TSM_SETCURSOR, 0, row);
  RECT cell{};
  // The cell rectangle is read while the cursor sits on the row, after the row is scrolled into
  // view. The cursor is set to -2 again before the click lands at the cell's centre.
  SendMessage(grid, TSM_GETCELLRECT, 0, reinterpret_cast<LPARAM>(&cell));
  SendMessage(grid, TSM_SETCURSOR, 0, -2);
  Click(grid, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  ProcessPendingMessages();
}

std::string OfficeDay::TableMoney(int table, const std::string& number, int field) {
  TPXRecord record(gTables[table], true);
  record.SetString(1, number.c_str());
  // Looks up the file number in key field 1. A missing record gives "<no record>", and an
  // unreadable field gives "<blank>".
  if (!record.Seek(1, ENGINE_KEY_EQ) || !record.Read(ENGINE_NO_LOCK)) return "<no record>";
  double value = 0;
  if (!record.GetDouble(field, value)) return "<blank>";
  // Formatted here by hand: cents half away from zero, commas between thousands.
  long long cents = static_cast<long long>(value * 100 + (value < 0 ? -0.5 : 0.5));
  bool negative = cents < 0;
  if (negative) cents = -cents;
  std::string whole = std::to_string(cents / 100);
  // Commas go in from the right every three digits. For example, "1234567" first becomes
  // "1234,567" at position 4, then "1,234,567" at position 1.
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(at, ",");
  char tail[8];
  std::snprintf(tail, sizeof tail, ".%02lld", cents % 100);
  return (negative ? "-" : "") + whole + tail;
}

bool OfficeDay::TableHasFile(int table, const std::string& number) {
  TPXRecord record(gTables[table], true);
  record.SetString(1, number.c_str());
  // Only the seek on the key is checked; no record is read.
  return record.Seek(1, ENGINE_KEY_EQ);
}

std::vector<std::string> OfficeDay::PdfPages(const std::string& pdf) {
  std::string text = ProgramOutput("pdftotext -layout '" + pdf + "' -");
  std::vector<std::string> pages;
  size_t start = 0;
  // Splits the text at form feeds. A trailing piece counts as a page only if it holds more than
  // spaces and newlines, so "a\fb\f\n" gives the two pages "a" and "b".
  for (size_t at; (at = text.find('\f', start)) != std::string::npos; start = at + 1)
    pages.push_back(text.substr(start, at - start));
  if (start < text.size() && text.find_first_not_of("\n ", start) != std::string::npos)
    pages.push_back(text.substr(start));
  return pages;
}

std::string OfficeDay::RenderPage(const std::string& pdf, int page, const std::string& name) {
  std::string base = OutputDir() + "/" + name;
  // Renders only the one page at 80 dpi. With -singlefile the image is written as the base name
  // plus ".png", which is what this function returns.
  ProgramOutput("pdftoppm -png -r 80 -f " + std::to_string(page) + " -l " + std::to_string(page) +
                " -singlefile '" + pdf + "' '" + base + "'");
  return base + ".png";
}

std::vector<std::string> OfficeDay::PdfFiles() {
  std::vector<std::string> files;
  fs::path dir = GdiPdfOutputDirectory();
  // An empty or missing directory gives an empty list.
  if (!dir.empty() && fs::exists(dir))
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().extension() == ".pdf") files.push_back(entry.path().string());
  // The paths are sorted so the order does not depend on the directory listing.
  std::sort(files.begin(), files.end());
  return files;
}

void OfficeDay::ClearPdfs() {
  for (const std::string& file : PdfFiles()) fs::remove(file);
}
