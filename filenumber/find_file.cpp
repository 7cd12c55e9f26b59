/*
** The file lookup: the kind of lookup, the text to find, and the search through the kind's
** table in key order.
*/
#include "filenumber/find_file.h"

#include "filenumber/file_number_ids.h"
#include "filenumber/hourglass_cursor.h"
#include "platform/framework/controls.h"
#include "platform/framework/edit.h"
#include "platform/framework/list_controls.h"
#include "platform/kernel/text.h"
#include "platform/user/window_styles.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"
#include "tableaccess/px_table.h"
#include "table_field_names.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kKindCombo = 102;
constexpr int kFindTextEdit = 189;
constexpr int kListAllBox = 719;
constexpr int kLookupLabel = 901;
constexpr int kFindLabel = 1001;
// This is the edit's own input limit. The read buffer below is larger.
constexpr int kFindTextLimit = 61;
constexpr int kFindTextSize = 81;  // read up to 80 characters
// This is the room for one record's searched fields joined together, terminator included.
constexpr int kSearchTextSize = 16384;
// Holds up to 16 characters and the terminator.
constexpr int kFileNumberSize = 17;  // field 1, up to 16 characters

/* The lookup kinds in combo order: the entry, its shared table and the fields searched. */
struct LookupKind {
  const char* entry;
  int table;
  std::vector<int> fields;
};
/* Every closing file's table keeps the file number first, where BUYER keeps it. */
static_assert(buyer_field::kFileNum == seller_field::kFileNum &&
              buyer_field::kFileNum == lender_field::kFileNum &&
              buyer_field::kFileNum == property_field::kFileNum);
// CmOk indexes this array by the combo's selection, and SetupWindow adds the entries in this
// order, so the two orders agree.
const LookupKind kLookupKinds[] = {
    {"Buyer",
     kBuyerTable,
     {buyer_field::kB1NAME, buyer_field::kB2NAME, buyer_field::kB3NAME, buyer_field::kB4NAME}},
    {"Seller",
     kSellerTable,
     {seller_field::kS1NAME, seller_field::kS2NAME, seller_field::kS3NAME, seller_field::kS4NAME}},
    {"Lender", kLenderTable, {lender_field::kLNAME}},
    {"Property", kPropertyTable, {property_field::kPLEGAL}},
};

/* The searched fields of the current record joined without separator, within the buffer. */
void GatherSearchText(TPXRecord& record, const std::vector<int>& fields, char* buffer) {
  // With no fields, or a field that reads as empty, the text stays empty and can match only an
  // empty find text.
  buffer[0] = '\0';
  size_t used = 0;
  for (int field : fields) {
    // The loop stops once less than two bytes remain. Each read gets only the room that is left.
    // Names are joined with no separator, so a match may span two of them: "SMITH" and "JONES"
    // give "SMITHJONES", which contains "HJO".
    if (used + 1 >= kSearchTextSize) break;
    record.GetString(field, buffer + used, static_cast<DWORD>(kSearchTextSize - used));
    used += std::strlen(buffer + used);
  }
}

}  // namespace

// Uppercases the record's text in place, changing the caller's buffer. The find text must already
// be uppercase for the match to ignore case.
bool FindTextMatches(const char* upperFindText, char* text) {
  AnsiUpper(text);
  return std::strstr(text, upperFindText) != nullptr;
}

TFindFile::TFindFile(TWindow* parent, TResId resId, TModule* module)
    : TDialog(parent, resId, module) {
  kind_ = new TComboBox(this, kKindCombo);
  findText_ = new TEdit(this, kFindTextEdit, kFindTextLimit);
  listAllBox_ = new TCheckBox(this, kListAllBox);
  lookupLabel_ = new TStatic(this, kLookupLabel);
  findLabel_ = new TStatic(this, kFindLabel);
  // These three controls take no part in data transfer. CmOk reads them directly.
  for (TWindow* control : std::initializer_list<TWindow*>{kind_, findText_, listAllBox_})
    control->DisableTransfer();
}

void TFindFile::SetupWindow() {
  TDialog::SetupWindow();
  for (const LookupKind& kind : kLookupKinds) kind_->AddString(kind.entry);
  // The first kind, Buyer, is preselected, so OK normally finds a valid index.
  kind_->SetSelIndex(0);
}

void TFindFile::CmListAll() {
  bool all = listAllBox_->GetCheck() == BST_CHECKED;
  int show = all ? SW_HIDE : SW_SHOW;
  kind_->Show(show);
  findText_->Show(show);
  findLabel_->Show(show);
  lookupLabel_->SetText(all ? "No lookup" : "Lookup by:");
}

void TFindFile::CmOk() {
  char findText[kFindTextSize] = "";
  if (listAllBox_->GetCheck() == BST_CHECKED) {
    // Stays set for the caller, which reads it to choose its layout. The find text stays empty.
    listAll = 1;
  } else {
    findText_->GetText(findText, sizeof findText);
    if (findText[0] == '\0') {
      std::string text = GetModule()->LoadString(IDS_NO_FIND_TEXT);
      std::string caption = GetModule()->LoadString(IDS_ZARNE_MESSAGE);
      MessageBox(HWindow, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
      return;
    }
  }
  int index = kind_->GetSelIndex();
  // With no kind selected, the dialog closes as cancelled and the target list is left untouched.
  if (index < 0 || index >= static_cast<int>(std::size(kLookupKinds))) {
    CloseWindow(IDCANCEL);
    return;
  }
  const LookupKind& kind = kLookupKinds[index];
  TPXTable table(kSharedTableNames[kind.table], 0);
  TPXRecord record(&table, false);
  auto searchText = std::make_unique<char[]>(kSearchTextSize);
  // The find text is uppercased once here. Each record's text is uppercased in FindTextMatches, so
  // the comparison ignores case.
  AnsiUpper(findText);
  // The list is cleared before the search. After IDOK the file dialog relearns its numbers from
  // whatever this search leaves in it.
  if (targetList) targetList->ClearList();
  {
    HourglassCursor hourglass;
    // Walks the whole table in key order. A record that fails to read is skipped, and the walk
    // goes on.
    bool positioned = record.First();
    while (positioned) {
      if (record.Read(0)) {
        bool matches = listAll != 0;
        if (!matches) {
          GatherSearchText(record, kind.fields, searchText.get());
          matches = FindTextMatches(findText, searchText.get());
        }
        char number[kFileNumberSize] = "";
        // Reading the number from the BUYER field index works for every kind because of the
        // static_assert above. A number that cannot be read is not listed.
        if (matches && record.GetString(buyer_field::kFileNum, number, sizeof number) && targetList)
          targetList->AddString(number);
      }
      positioned = record.Next();
    }
  }
  // Closes with IDOK even when nothing matched, which leaves the target list empty.
  CloseWindow(IDOK);
}

// Clicking the list-all box toggles the lookup controls, and OK runs the search.
DEFINE_RESPONSE_TABLE1(TFindFile, TDialog)
EV_BN_CLICKED(kListAllBox, CmListAll), EV_COMMAND(IDOK, CmOk), END_RESPONSE_TABLE;
