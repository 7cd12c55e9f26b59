/*
** The statement's field menu (right button on the window or on the edit line) and its
** Calendar command.
*/
#include "statement/respa_window.h"

#include "platform/framework/popup_menu.h"
#include "platform/user/winuser.h"
#include "statement/field_engine.h"
#include "statement/one_controls.h"
#include "tableaccess/calendar.h"
#include "tableaccess/field_list.h"
#include "tableaccess/px_record.h"
#include "tableaccess/value_forms.h"

#include "hud_field_names.h"

#include <algorithm>
#include <cstdio>

namespace {

namespace id = field_id;

/* The dates the Calendar is offered for: settlement and disbursement, and the periods of the
   proration lines on both sides. */
constexpr int kDateFieldIds[] = {
    id::kCDATE,         id::kDB106_Line106, id::kDE106_Line106, id::kDB107_Line107,
    id::kDE107_Line107, id::kDB108_Line108, id::kDE108_Line108, id::kDB106_Line406,
    id::kDE106_Line406, id::kDB107_Line407, id::kDE107_Line407, id::kDB108_Line408,
    id::kDE108_Line408, id::kDB210_Line210, id::kDE210_Line210, id::kDB211_Line211,
    id::kDE211_Line211, id::kDB212_Line212, id::kDE212_Line212, id::kDB210_Line510,
    id::kDE210_Line510, id::kDB211_Line511, id::kDE211_Line511, id::kDB212_Line512,
    id::kDE212_Line512, id::kDDATE};

bool IsDateFieldId(int fieldId) {
  return std::find(std::begin(kDateFieldIds), std::end(kDateFieldIds), fieldId) !=
         std::end(kDateFieldIds);
}

/* The adjustment lines the Prorater fills, from each block's first description to its last
   amount: 109 to 112, 409 to 412, 213 to 219 and 513 to 519. */
struct FieldIdRange {
  int first, last;
};
constexpr FieldIdRange kAdjustmentFieldIds[] = {{id::kS109_Line109, id::kA112_Line112},
                                                {id::kS109_Line409, id::kA112_Line412},
                                                {id::kS213_Line213, id::kA219_Line219},
                                                {id::kS213_Line513, id::kA219_Line519}};

bool IsAdjustmentFieldId(int fieldId) {
  for (const FieldIdRange& range : kAdjustmentFieldIds)
    if (fieldId >= range.first && fieldId <= range.last) return true;
  return false;
}

}  // namespace

void RespaWindow::EvRButtonDown(UINT modKeys, TPoint& point) {
  TWindow::EvRButtonDown(modKeys, point);
  EvFieldMenu(0, 0);
}

LRESULT RespaWindow::EvFieldMenu(WPARAM, LPARAM) {
  TPopupMenu menu;
  int id = currentField ? currentField->fieldId : 0;
  if (IsDateFieldId(id)) {
    menu.AppendMenu(MF_STRING, CM_CALENDAR, "Calendar");
    menu.AppendMenu(MF_SEPARATOR);
  } else if (IsAdjustmentFieldId(id)) {
    menu.AppendMenu(MF_STRING, CM_PRORATER, "Prorater");
    menu.AppendMenu(MF_SEPARATOR);
  }
  menu.AppendMenu(MF_STRING, CM_BUYERS, "Buyers");
  menu.AppendMenu(MF_STRING, CM_SELLERS, "Sellers");
  menu.AppendMenu(MF_STRING, CM_LENDER, "Lender");
  menu.AppendMenu(MF_STRING, CM_SETTLEMENTAGENT, "Settlement Agent");
  POINT cursor{};
  GetCursorPos(&cursor);
  menu.TrackPopupMenu(TPM_RIGHTBUTTON, TPoint(cursor.x, cursor.y), HWindow);
  // The chosen command comes afterwards, posted: the typed value is in the record by then.
  CommitFieldEdit(this);
  return 0;
}

/* The chosen date goes into the edit line only; it reaches the record when committed. */
void RespaWindow::CmCalendar() {
  TCalendar calendar(this);
  LONG date = kBlankDate;
  bool isDate = currentField && currentField->displayKind == kFieldKindDate &&
                currentField->tableIndex < kRespaRecordCount && records[currentField->tableIndex];
  if (isDate && !records[currentField->tableIndex]->GetLong(currentField->fieldNumber, date))
    date = kBlankDate;
  calendar.SetTransferBuffer(&date, sizeof date);
  if (calendar.Execute() != IDOK || !isDate) return;
  int month, day, year;
  DecodeDate(date, month, day, year);
  char text[16];
  std::snprintf(text, sizeof text, "%d/%d/%d", month, day, year % 100);
  editLine->SetText(text);
}
