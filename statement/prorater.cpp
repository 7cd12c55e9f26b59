/*
** The prorater dialog and the statement's Prorater command.
*/
#include "statement/prorater.h"

#include "platform/user/message_box.h"
#include "statement/recalc_rules.h"
#include "tableaccess/px_record.h"
#include "tableaccess/system_boxes.h"
#include "tableaccess/typed_edits.h"
#include "tableaccess/value_forms.h"

#include "hud_field_names.h"

#include <cstdio>

// Shared transfer buffer of the prorater dialog, holding amount, from, to and days in that order.
// RunProrater resets amount and days before each run, but it presets from and to only for SUMMARY1
// and SUMMARY2 lines, so other fields reopen with the previous run's dates.
TProraterXfer gProraterXfer = {0, kBlankDate, kBlankDate, 365};

namespace {

constexpr int kSettlementDateField = field_number::kCDATE;

/* The adjustment line a field id stands for: its record, text and amount fields, and the
   four ids that show it. */
struct AdjustmentLine {
  // Stays -1 when the id lies in no adjustment block, and RunProrater then stores nothing.
  int table = -1;
  int textField = 0;
  // The description and amount ids on the id's own side, then the same pair on the mirrored side.
  int ids[4] = {};
  bool buyerSide = false;
};

/* Lines 109 to 112 of SUMMARY1 and lines 213 to 219 of SUMMARY2, each shown on both sides
   (409 to 412, 513 to 519): a description and an amount per line, so two ids per line. */
struct AdjustmentBlock {
  // first and last bound one side's field ids, and mirrorFirst and mirrorLast the other side's;
  // firstField is the record field of the first line's description, and its amount is the field
  // after it.
  int table, first, last, mirrorFirst, mirrorLast, firstField;
};
constexpr AdjustmentBlock kAdjustmentBlocks[] = {
    {kSummary1Table, field_id::kS109_Line109, field_id::kA112_Line112, field_id::kS109_Line409,
     field_id::kA112_Line412, field_number::kS109},
    {kSummary2Table, field_id::kS213_Line213, field_id::kA219_Line219, field_id::kS213_Line513,
     field_id::kA219_Line519, field_number::kS213}};

// Each line takes two consecutive ids and two consecutive record fields, so the line index is the
// id's offset halved. For example, an id five past first gives k = 2, ids first+4, first+5,
// mirror+4 and mirror+5, and text field firstField+4.
AdjustmentLine LineOfField(int id) {
  AdjustmentLine line;
  auto fill = [&](int table, int first, int mirror, int firstField, int k) {
    line.table = table;
    line.textField = firstField + 2 * k;
    line.ids[0] = first + 2 * k;
    line.ids[1] = first + 2 * k + 1;
    line.ids[2] = mirror + 2 * k;
    line.ids[3] = mirror + 2 * k + 1;
  };
  for (const AdjustmentBlock& b : kAdjustmentBlocks) {
    if (id >= b.first && id <= b.last) {
      fill(b.table, b.first, b.mirrorFirst, b.firstField, (id - b.first) / 2);
      break;
    }
    if (id >= b.mirrorFirst && id <= b.mirrorLast) {
      fill(b.table, b.first, b.mirrorFirst, b.firstField, (id - b.mirrorFirst) / 2);
      break;
    }
  }
  line.buyerSide = line.table == kSummary1Table;
  return line;
}

LONG JanuaryFirst(int year) {
  LONG date = kBlankDate;
  EncodeDate(date, 1, 1, year);
  return date;
}

int YearOf(LONG date) {
  int month, day, year;
  if (date == kBlankDate) DecodeDate(TodayDate(), month, day, year);
  else DecodeDate(date, month, day, year);
  return year;
}

/* The dates offered around the settlement date; other fields keep the last use's. */
void PresetDates(const AdjustmentLine& line, LONG settlement) {
  // SUMMARY1 lines run from settlement to the next January 1st, and SUMMARY2 lines from January
  // 1st of the settlement year to settlement, so a settlement on 3/5/24 offers 3/5/24 - 1/1/25 or
  // 1/1/24 - 3/5/24.
  if (line.table == kSummary1Table) {
    gProraterXfer.from = settlement;
    gProraterXfer.to = JanuaryFirst(YearOf(settlement) + 1);
  } else if (line.table == kSummary2Table) {
    gProraterXfer.to = settlement;
    gProraterXfer.from = JanuaryFirst(YearOf(settlement));
  }
}

// Two-digit years for the period text: 1999 gives 99 and 2024 gives 24.
int ShortYear(int year) { return year < 2000 ? year - 1900 : year - 2000; }

}  // namespace

TProrater::TProrater(TWindow* parent, TResId resId, TModule* module)
    : TDialog(parent, resId, module) {
  // Made in the order of the transfer record's fields.
  amount_ = new TWWMoney(this, IDC_PRORATER_AMOUNT, 14);
  from_ = new TWWDate(this, IDC_PRORATER_FROM, 11);
  to_ = new TWWDate(this, IDC_PRORATER_TO, 11);
  days_ = new TWWInteger(this, IDC_PRORATER_DAYS, 4);
}

// Reads the controls into a local record, so a refused OK leaves gProraterXfer untouched; only
// TDialog::CmOk transfers into the buffer. Both dates must be set with from strictly before to,
// the amount must be at least 0.0001 and days must be positive, which keeps ProratedShare from
// dividing by zero.
void TProrater::CmOk() {
  TProraterXfer typed{0, kBlankDate, kBlankDate, 0};
  amount_->Transfer(&typed.amount, tdGetData);
  from_->Transfer(&typed.from, tdGetData);
  to_->Transfer(&typed.to, tdGetData);
  days_->Transfer(&typed.days, tdGetData);
  bool valid = typed.from != kBlankDate && typed.to != kBlankDate && typed.from < typed.to &&
               typed.amount >= 0.0001 && typed.days > 0;
  if (!valid) {
    MessageBox(GetHandle(), ResourceString(kProrationInvalidText).text,
               ResourceString(kZarneMessageCaption).text, MB_ICONEXCLAMATION | MB_OK);
    return;
  }
  TDialog::CmOk();
}

// The day span times the daily rate, taking the difference of the date values as a count of days:
// 1200 over 365 days, for 73 days, gives 240.
double ProratedShare(const TProraterXfer& input) {
  return (static_cast<double>(input.to) - static_cast<double>(input.from)) *
         (input.amount / input.days);
}

void FormatProrationPeriod(char* text, size_t size, LONG from, LONG to) {
  int fm, fd, fy, tm, td, ty;
  DecodeDate(from, fm, fd, fy);
  DecodeDate(to, tm, td, ty);
  std::snprintf(text, size, "%d/%d/%d - %d/%d/%d", fm, fd, ShortYear(fy), tm, td, ShortYear(ty));
}

// Returns false, before anything is written, when SUMMARY1 has no record or the dialog is
// cancelled; otherwise returns true, even for a field outside the blocks, where only Total303 and
// Total603 run.
bool RunProrater(TWindow* parent, RecalcView& view, int currentFieldId,
                 void (*beforeStore)(void* context), void* context) {
  TPXRecord* summary1 = view.Record(kSummary1Table);
  if (!summary1) return false;
  LONG settlement = kBlankDate;
  summary1->GetLong(kSettlementDateField, settlement);
  AdjustmentLine line = LineOfField(currentFieldId);

  // Amount and days start fresh each run, while PresetDates supplies the dates.
  gProraterXfer.amount = 0;
  gProraterXfer.days = 365;
  PresetDates(line, settlement);
  TProrater dialog(parent);
  dialog.SetTransferBuffer(&gProraterXfer);
  if (dialog.Execute() != IDOK) return false;

  double share = ProratedShare(gProraterXfer);
  char period[64];
  FormatProrationPeriod(period, sizeof period, gProraterXfer.from, gProraterXfer.to);
  // beforeStore runs only after OK, and before any record changes.
  if (beforeStore) beforeStore(context);
  // The period text goes to the line's description field and the share to the amount field after
  // it; all four ids repaint, so both sides show the new values.
  if (TPXRecord* record = line.table >= 0 ? view.Record(line.table) : nullptr) {
    record->SetString(line.textField, period);
    record->SetDouble(line.textField + 1, share);
    for (int id : line.ids) view.RepaintFieldById(id);
    // Side totals run first, then Total303 and Total603, the same order the dispatch rows use for
    // these lines.
    if (line.buyerSide) {
      Total120(view);
      Total420(view);
    } else {
      Total220(view);
      Total520(view);
    }
  }
  Total303(view);
  Total603(view);
  return true;
}
