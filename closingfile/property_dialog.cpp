/*
** The property dialog and its Legal Description loader.
*/
#include "closingfile/property_dialog.h"

#include "closingfile/closing_file_view.h"
#include "closingfile/closing_file_xfer.h"
#include "platform/framework/edit.h"
#include "platform/framework/file_dialogs.h"
#include "platform/framework/module.h"
#include "platform/kernel/files.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/typed_edits.h"
#include "tableaccess/ww_file.h"

#include <cstring>
#include <memory>
#include <string>

namespace {
// Size of the buffer that receives the open dialog's file filter from the string resource.
constexpr int kFilterSize = 80;
// One byte more than kLegalTextSize, so a full 16383-byte read still leaves buffer[16383] for the
// NUL that ReadLegalFile writes.
constexpr UINT kLegalBufferSize = 16384;
constexpr UINT kLegalTextSize = 16383;
constexpr UINT kTaxYearLimit = 5;
}  // namespace

DEFINE_RESPONSE_TABLE1(TProperty, TDialog)
EV_COMMAND(IDC_PROPERTY_LEGALBUTTON, CmLegalDescription), END_RESPONSE_TABLE;

TProperty::TProperty(TClosingFileView* view, TResId resId, TModule* module)
    : TDialog(view->FileWindow(), resId, module), view_(view) {
  // Made in the order of the transfer record's fields.
  new TEdit(this, IDC_PROPERTY_CITY, sizeof TPropertyXfer::city);
  new TEdit(this, IDC_PROPERTY_COUNTY, sizeof TPropertyXfer::county);
  // Kept so CmLegalDescription can replace this box's text after a load.
  legal_ = new TEdit(this, IDC_PROPERTY_LEGALTEXT, sizeof TPropertyXfer::legal);
  new TEdit(this, IDC_PROPERTY_STATE, sizeof TPropertyXfer::state);
  new TEdit(this, IDC_PROPERTY_STREET, sizeof TPropertyXfer::street);
  new TWWInteger(this, IDC_PROPERTY_TAXYEAR, kTaxYearLimit);
  new TEdit(this, IDC_PROPERTY_ZIP, sizeof TPropertyXfer::zip);
  new TEdit(this, IDC_PROPERTY_ID, sizeof TPropertyXfer::propertyId);
}

/* After a failed open, size or read the box keeps its text: an emptied box would let OK
   erase the description the user typed or the file stored. */
void TProperty::CmLegalDescription() {
  // Starts empty so the open dialog still runs, with no filter, when there is no module.
  char filter[kFilterSize] = "";
  if (TModule* module = GetModule()) module->LoadString(kLegalFilterString, filter, sizeof filter);
  // The flags require an existing path and file, the browse starts in gDatabaseDir, and MAX_PATH
  // bounds the returned name.
  TOpenSaveDialog::TData data(
      OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_SHAREAWARE, nullptr, nullptr,
      gDatabaseDir, nullptr, MAX_PATH);
  data.SetFilter(filter);
  // Filter indexes count from 1, so this picks the first description and pattern pair.
  data.FilterIndex = 1;
  TFileOpenDialog dialog(this, data);
  if (dialog.Execute() != IDOK) return;
  std::string path = data.FileName;
  std::unique_ptr<char[]> buffer(new char[kLegalBufferSize]());
  if (!ReadLegalFile(path.c_str(), buffer.get())) return;
  // The same buffer is both source and destination, with the 16383 limit, so the merged text
  // replaces the loaded text in place.
  view_->MergeTemplate(this, path.c_str(), buffer.get(), buffer.get(), kLegalTextSize);
  legal_->SetText(buffer.get());
}

bool TProperty::ReadLegalFile(const char* path, char* buffer) {
  TWWFile file;
  if (!file.Open(path, OF_READ)) return false;  // the file service said so
  long size = file.Size();
  // Starting at -1 sends a negative size to the same error box as a failed read.
  long read = -1;
  if (size >= 0) {
    // Clamps the read: a 20000-byte file yields its first 16383 bytes, and a 100-byte file yields
    // all 100.
    UINT count =
        static_cast<UINT>(size < static_cast<long>(kLegalTextSize) ? size : kLegalTextSize);
    read = file.Read(buffer, count);
  }
  // Closed before the result is checked, so both the success path and the error path release the
  // file.
  file.Close();
  if (read < 0) {
    MessageBox(GetHandle(), "Could not read file.", "TWWFile Error", MB_ICONSTOP | MB_OK);
    return false;
  }
  // read is at most 16383, which is inside the 16384-byte buffer; an empty file gives an empty
  // string.
  buffer[read] = '\0';
  return true;
}
