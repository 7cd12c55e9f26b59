/*
** The 1099 export dialog: the selection controls, browsing for the file, and the export.
** Everything that can refuse is checked before the file is opened, so a refusal leaves an
** earlier export of the same name as it was.
*/
#include "accounting/export_1099.h"

#include "accounting/export_1099_line.h"
#include "accounting/range_report.h"
#include "platform/framework/controls.h"
#include "platform/framework/edit.h"
#include "platform/framework/file_dialogs.h"
#include "platform/kernel/files.h"
#include "platform/kernel/message_paths.h"
#include "platform/kernel/path_split.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/resources.h"
#include "platform/user/winuser.h"
#include "tableaccess/engine_session.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"
#include "tableaccess/px_table.h"
#include "tableaccess/typed_edits.h"
#include "tableaccess/value_forms.h"
#include "tableaccess/ww_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

// Runs the 1099 export dialog. The constructor wraps the dialog's controls, SetupWindow selects by
// year and proposes a default file in the database directory, and the radio buttons enable only
// the fields of the chosen selection. On OK, CmOk checks the path, builds the query text of the
// chosen selection and runs it against the summary table. Only after that does it open the file
// and write one line per answered file number through WriteLines. Tests set
// gFailExportQueryForTest so that the query step yields no answer and CmOk stops before opening
// the file.
bool gFailExportQueryForTest = false;

namespace {

// Control ids in the dialog's resource template, bound to the wrappers in the constructor and to
// the handlers in the response table.
enum {
  kByYear = 294,
  kYear = 397,
  kByDate = 400,
  kFirstDate = 401,
  kLastDate = 402,
  kDateThrough = 1001,
  kByFile = 300,
  kFirstFile = 301,
  kLastFile = 302,
  kFileThrough = 1002,
  kFileName = 496,
  kBrowse = 625
};
// String resource holding the browse dialog's file filter.
constexpr UINT kExportFilterString = 32554;

// Query-by-example text: the summary table's file numbers are checked, and the closing-date field
// must lie in the range with both bounds inclusive. The %s slots take dates such as 1/1/1995.
constexpr const char kByDatesQuery[] =
    "SUMMARY1.DB | FileNum | CDATE |\r\n            | Check   | >= %s, <= %s |\r\n";
// This form puts the range, in quotes, under the checked FileNum field itself, which is why
// FileQuery refuses quote characters.
constexpr const char kByFilesQuery[] =
    "SUMMARY1.DB | FileNum |\r\n            | Check >= \"%s\", <= \"%s\" |\r\n";
/* Both answers hold the file number first: the first field either query checks. */
constexpr int kAnswerFileNum = 1;

// Fills the pattern's two %s slots; the 256-byte buffer holds either pattern with 15-character
// file numbers or short dates.
std::string Format(const char* pattern, const std::string& first, const std::string& last) {
  char text[256];
  std::snprintf(text, sizeof text, pattern, first.c_str(), last.c_str());
  return text;
}

}  // namespace

DEFINE_RESPONSE_TABLE1(TExport1099, TDialog)
EV_COMMAND(IDOK, CmOk), EV_BN_CLICKED(kByDate, CmSelectByDate),
    EV_BN_CLICKED(kByFile, CmSelectByFile), EV_BN_CLICKED(kByYear, CmSelectByYear),
    EV_BN_CLICKED(kBrowse, CmBrowse), END_RESPONSE_TABLE;

TExport1099::TExport1099(TWindow* parent, TResId resId, TModule* module)
    : TDialog(parent, resId, module) {
  // The limits of 16 and 260 match the 16-byte buffers in FileQuery and MAX_PATH for the file
  // name.
  ByYear = new TRadioButton(this, kByYear);
  Year = new TWWInteger(this, kYear, 5);
  ByDate = new TRadioButton(this, kByDate);
  FirstDate = new TWWDate(this, kFirstDate, 12);
  LastDate = new TWWDate(this, kLastDate, 12);
  DateThrough = new TStatic(this, kDateThrough);
  ByFile = new TRadioButton(this, kByFile);
  FirstFile = new TEdit(this, kFirstFile, 16);
  LastFile = new TEdit(this, kLastFile, 16);
  FileThrough = new TStatic(this, kFileThrough);
  FileName = new TEdit(this, kFileName, 260);
}

void TExport1099::SetupWindow() {
  TDialog::SetupWindow();
  // Selecting by year is the default, so only the year field starts enabled.
  ByYear->Check();
  EnableSelection(true, false, false);
  char path[MAX_PATH];
  BuildPath(path, gDatabaseDir, "Tax1099", "txt", sizeof path);
  FileName->SetText(path);
}

void TExport1099::EnableSelection(bool year, bool dates, bool files) {
  Year->EnableWindow(year);
  FirstDate->EnableWindow(dates);
  LastDate->EnableWindow(dates);
  DateThrough->EnableWindow(dates);
  FirstFile->EnableWindow(files);
  LastFile->EnableWindow(files);
  FileThrough->EnableWindow(files);
}

void TExport1099::CmSelectByYear() { EnableSelection(true, false, false); }
void TExport1099::CmSelectByDate() { EnableSelection(false, true, false); }
void TExport1099::CmSelectByFile() { EnableSelection(false, false, true); }

void TExport1099::CmBrowse() {
  // Without a module the filter is empty. The open dialog starts in the database directory and
  // requires an existing directory; only OK copies the chosen name back, and Cancel leaves the
  // field as it was.
  std::string filter = GetModule() ? GetModule()->LoadString(kExportFilterString) : std::string();
  TOpenSaveDialog::TData data(OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, nullptr, nullptr, gDatabaseDir,
                              nullptr, MAX_PATH);
  data.SetFilter(filter.c_str());
  TFileOpenDialog dialog(this, data, nullptr, "1099 Export File");
  if (dialog.Execute() == IDOK) FileName->SetText(data.FileName);
}

std::string TExport1099::ExportPath() {
  char path[512] = "";
  FileName->GetText(path, sizeof path);
  char drive[MAXDRIVE] = "", dir[MAXDIR] = "", name[MAXFILE] = "", ext[MAXEXT] = "";
  _splitpath(path, drive, dir, name, ext);
  // A path with no name part, such as one ending in a backslash, is refused.
  if (name[0] == '\0') {
    MessageBox("Not a valid file name.", nullptr, MB_OK);
    return std::string();
  }
  // A bare name skips the directory check. A named directory that is missing, or is not a
  // directory, is passed to EnsureDirectory, and if that fails the export stops.
  if (dir[0] != '\0') {
    std::string directory = std::string(drive) + dir;
    DWORD attributes = GetFileAttributes(directory.c_str());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (!exists && !EnsureDirectory(directory.c_str())) return std::string();
  }
  return path;
}

std::string TExport1099::YearQuery() {
  char text[16] = "";
  Year->GetText(text, sizeof text);
  size_t length = std::strlen(text);
  // Only two or four characters pass, and then the value must be 0 to 99 or 1991 to 2090; for
  // example, "-5" passes the length test but fails the range test.
  if (length != 2 && length != 4) {
    MessageBox("Two or four digit year required.", nullptr, MB_OK);
    return std::string();
  }
  long year = std::strtol(text, nullptr, 10);
  if (!((year >= 0 && year <= 99) || (year >= 1991 && year <= 2090))) {
    MessageBox("Year must be in range of 1991 - 2090 or 91 - 90.", nullptr, MB_OK);
    return std::string();
  }
  // Two-digit years pivot at 91: "97" becomes 1997 and "05" becomes 2005, so "05" queries 1/1/2005
  // to 12/31/2005.
  if (year >= 91 && year <= 99) year += 1900;
  else if (year <= 90) year += 2000;
  char first[16], last[16];
  std::snprintf(first, sizeof first, "1/1/%ld", year);
  std::snprintf(last, sizeof last, "12/31/%ld", year);
  return Format(kByDatesQuery, first, last);
}

std::string TExport1099::DateQuery() {
  // Starting both dates at kBlankDate means a field that yields nothing reads as blank and is
  // refused; equal dates select a single day.
  LONG first = kBlankDate, last = kBlankDate;
  FirstDate->Transfer(&first, tdGetData);
  LastDate->Transfer(&last, tdGetData);
  if (first == kBlankDate || last == kBlankDate || last < first) {
    MessageBox("Invalid date(s)", nullptr, MB_OK);
    return std::string();
  }
  // Dates go into the query as month/day/year without padding, such as 3/7/2001.
  auto bound = [](LONG date) {
    int month = 0, day = 0, year = 0;
    DecodeDate(date, month, day, year);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d/%d", month, day, year);
    return std::string(text);
  };
  return Format(kByDatesQuery, bound(first), bound(last));
}

std::string TExport1099::FileQuery() {
  char first[16] = "", last[16] = "";
  FirstFile->GetText(first, sizeof first);
  LastFile->GetText(last, sizeof last);
  // A quote would end the query's literal early; an empty bound selects by nothing.
  if (!first[0] || !last[0] || std::strchr(first, '"') || std::strchr(last, '"')) {
    MessageBox("Invalid file number(s)", nullptr, MB_OK);
    return std::string();
  }
  std::string from = first, to = last;
  // Equal file numbers make a one-file range. A reversed pair is swapped on Yes and abandoned on
  // No.
  if (CompareFileNumbers(first, last) > 0) {
    if (MessageBox("File range is reversed.  Switch first and last?", "", MB_YESNO) == IDNO)
      return std::string();
    std::swap(from, to);
  }
  return Format(kByFilesQuery, from, to);
}

// The first checked button wins; with none checked, the result is empty and no box is shown.
std::string TExport1099::SelectionQuery() {
  if (ByYear->GetCheck() == BST_CHECKED) return YearQuery();
  if (ByDate->GetCheck() == BST_CHECKED) return DateQuery();
  if (ByFile->GetCheck() == BST_CHECKED) return FileQuery();
  return std::string();
}

TExport1099::TWalkEnd TExport1099::WriteLines(TPXTable& answer, TWWFile& file, const char* path) {
  TPXRecord row(&answer, false);
  // The four records read the global closing-file tables. ReadExportRecords refills them for each
  // answered row before FormatExportLine reads them.
  TPXRecord summary(gTables[kSummary1Table], true), seller(gTables[kSellerTable], true),
      agent(gTables[kSagentTable], true), property(gTables[kPropertyTable], true);
  const TExportRecords records{&summary, &seller, &agent, &property};
  for (bool more = row.First(); more; more = row.Next()) {
    char fileNumber[16] = "";
    // A failure to read the row or any of its records stops the walk as an engine error, and the
    // lines already written stay in the file.
    if (!row.Read(0) || !row.GetString(kAnswerFileNum, fileNumber, sizeof fileNumber) ||
        !ReadExportRecords(records, fileNumber))
      return TWalkEnd::EngineError;
    const std::string line = FormatExportLine(records, fileNumber);
    // A short write is reported here with the path and ends the walk; CmOk then keeps the dialog
    // open.
    if (file.Write(line.data(), static_cast<UINT>(line.size())) != static_cast<long>(line.size())) {
      char text[600];
      std::snprintf(text, sizeof text, "Could not write file %s.", path);
      MessageBox(text, nullptr, MB_OK | MB_ICONSTOP);
      return TWalkEnd::WriteError;
    }
  }
  // The walk also stops at an engine error of the step (its box shown): only the end counts.
  return gLastDbResult == ENGINE_ERR_EOF ? TWalkEnd::Complete : TWalkEnd::EngineError;
}

void TExport1099::TellWhereTheFileWent(const std::string& path) {
  const std::string shown = PathForMessages(HostPathFromWindowsPath(path.c_str()).c_str());
  const std::string text = "The 1099 data was exported to the file\n" + shown;
  MessageBox(text.c_str(), "Exported to a File", MB_OK | MB_ICONINFORMATION);
}

void TExport1099::CmOk() {
  const std::string path = ExportPath();
  // The path is judged before the selection, so a bad name is reported first, and no refusal
  // reaches the file.
  if (path.empty()) return;
  const std::string query = SelectionQuery();
  if (query.empty()) return;
  TPXTable* summaries = gTables[kSummary1Table];
  // The answer table is owned here and released when CmOk returns; a null summary table and the
  // test flag both act as a failed query.
  std::unique_ptr<TPXTable> answer(gFailExportQueryForTest || summaries == nullptr
                                       ? nullptr
                                       : summaries->QueryQBE(query.c_str()));
  if (!answer) return;  // the engine's box has been shown
  TWWFile file;
  if (!file.Open(path.c_str(), OF_READWRITE | OF_CREATE)) return;
  const TWalkEnd end = WriteLines(*answer, file, path.c_str());
  // The file is closed before any message appears. A write error keeps the dialog open. An engine
  // error closes the dialog without the success message. A complete walk reports the path and then
  // closes.
  file.Close();
  if (end == TWalkEnd::WriteError) return;
  if (end == TWalkEnd::Complete) TellWhereTheFileWent(path);
  TDialog::CmOk();
}
