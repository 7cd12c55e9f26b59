/*
** Painting one statement field: a framed light grey box at its place on the form with its
** value drawn in the colour of its id. Zero amounts and blank dates paint as empty boxes.
** The text a field shows is also what the window compares before repainting it.
*/
#include "statement/field_engine.h"

#include "platform/framework/dc.h"
#include "platform/gdi/gdi.h"
#include "statement/respa_window.h"
#include "tableaccess/field_list.h"
#include "tableaccess/px_record.h"
#include "tableaccess/value_forms.h"

#include "hud_field_names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The fill colour of every field box. It is the same grey as the stock LTGRAY_BRUSH that Paint
// fills with, so a frame drawn in this colour disappears into the box.
constexpr COLORREF kFieldBackground = RGB(192, 192, 192);
constexpr COLORREF kEditableFrame = RGB(128, 128, 128);
constexpr int kTextInset = 3;

// Money and decimal values are right aligned. Text, choices, whole numbers and dates are left
// aligned.
enum class TAlign { kLeft, kRight };

/* The painted text of the field's value; false when nothing is painted. */
bool PaintedText(RespaWindow* view, const TFieldNode* field, char* text, size_t size,
                 TAlign* align) {
  // A table index past the record array gives no record, so the field paints as an empty box.
  TPXRecord* record =
      field->tableIndex < kRespaRecordCount ? view->records[field->tableIndex] : nullptr;
  if (!record) return false;
  int number = field->fieldNumber;
  *align = TAlign::kLeft;
  // Cleared first, so a case that returns false before writing leaves empty text.
  text[0] = '\0';
  switch (field->displayKind) {
    case kFieldKindText:
    // The read's result is returned as is, so a text field that reads as empty still counts as
    // painted but shows nothing.
    case kFieldKindChoice: return record->GetString(number, text, static_cast<DWORD>(size));
    case kFieldKindMoney:
    case kFieldKindDecimal:
    case kFieldKindDecimal2: {
      double value = 0;
      if (!record->GetDouble(number, value)) return false;
      if (field->displayKind == kFieldKindMoney) FormatMoneyText(text, value, size);
      else FormatNumberText(text, value, 5, size, TRUE);
      // Zero is detected on the formatted text. Any value whose text comes out as exactly "0.00"
      // or "0.00000" paints as an empty box, just as a failed read does.
      if (std::strcmp(text, "0.00") == 0 || std::strcmp(text, "0.00000") == 0) return false;
      *align = TAlign::kRight;
      return true;
    }
    case kFieldKindWhole: {
      SHORT value = 0;
      // Whole numbers are read as SHORT here. A failed read and a zero both paint nothing.
      if (!record->GetShort(number, value) || value == 0) return false;
      std::snprintf(text, size, "%hd", value);
      return true;
    }
    case kFieldKindDate: {
      LONG date = kBlankDate;
      if (!record->GetLong(number, date) || date == kBlankDate) return false;
      int month, day, year;
      DecodeDate(date, month, day, year);
      // Two-digit year: 3/7/2005 paints as "03/07/05", and 11/30/1998 as "11/30/98".
      std::snprintf(text, size, "%02d/%02d/%02d", month, day,
                    year < 2000 ? year - 1900 : year - 2000);
      return true;
    }
    default: return false;
  }
}

}  // namespace

// Gives the same text that Paint draws, or empty when nothing is painted. InvalidateField compares
// this text with what the window last showed and skips the repaint when they match.
std::string FieldShownText(RespaWindow* view, const TFieldNode* field) {
  char text[kFieldTextSize];
  TAlign align;
  if (!field || !PaintedText(view, field, text, sizeof text, &align)) return std::string();
  return text;
}

COLORREF GetFieldColor(RespaWindow*, const TFieldNode* field) {
  switch (field ? field->fieldId : 0) {
    case field_id::kA1400B_Line103:
    case field_id::kA1400S_Line502:
    case field_id::kA1400B_Line1400:
    case field_id::kA1400S_Line1400: return RGB(128, 0, 128);
    case field_id::kA120_Line120:
    case field_id::kA420_Line420:
    case field_id::kA120_Line301:
    case field_id::kA420_Line601: return RGB(0, 128, 0);
    case field_id::kA220_Line220:
    case field_id::kA220_Line302:
    case field_id::kA520_Line520:
    case field_id::kA520_Line602: return RGB(128, 0, 0);
    case field_id::kA303:
    case field_id::kA603: return RGB(0, 0, 128);
    default: return RGB(0, 0, 0);
  }
}

// The DC state is saved before Paint selects anything into it.
TFieldPainter::TFieldPainter(TDC& dc) : dc_(dc), saved_(SaveDC(dc.GetHDC())) {}

TFieldPainter::~TFieldPainter() {
  // Restoring the DC first deselects the frame pen, so the pens below are no longer selected when
  // they are deleted.
  RestoreDC(dc_.GetHDC(), saved_);
  for (HPEN pen : pens_)
    if (pen) DeleteObject(pen);
}

// Creates at most one pen per frame kind for the life of this painter and reuses it for later
// fields.
HPEN TFieldPainter::FramePen(RespaWindow* view, const TFieldNode* field) {
  enum { kSolidFrame, kDottedFrame, kDisplayFrame };
  // Fields of the extended page, from S812 on, get dotted frames.
  int kind = IsDisplayOnlyField(view, field)    ? kDisplayFrame
             : field->fieldId < field_id::kS812 ? kSolidFrame
                                                : kDottedFrame;
  // The display-only check comes first, so a display-only field from S812 on still gets the
  // background-coloured frame, not a dotted one.
  if (!pens_[kind]) {
    // The pen is the fill colour, so display-only fields show no visible frame.
    if (kind == kDisplayFrame) pens_[kind] = CreatePen(PS_SOLID, 1, kFieldBackground);
    else pens_[kind] = CreatePen(kind == kSolidFrame ? PS_SOLID : PS_DOT, 1, kEditableFrame);
  }
  return pens_[kind];
}

void TFieldPainter::Paint(RespaWindow* view, const TFieldNode* field, std::string* shown) {
  HDC hdc = dc_.GetHDC();
  SetTextColor(hdc, GetFieldColor(view, field));
  SetBkColor(hdc, kFieldBackground);
  SelectObject(hdc, FramePen(view, field));
  SelectObject(hdc, GetStockObject(LTGRAY_BRUSH));
  // In OPAQUE mode the gaps of the PS_DOT frame are filled with the background colour. The mode
  // switches to TRANSPARENT afterwards so the text is drawn without a box of its own.
  SetBkMode(hdc, OPAQUE);
  Rectangle(hdc, field->left, field->top, field->right, field->bottom);
  SetBkMode(hdc, TRANSPARENT);

  char text[kFieldTextSize];
  TAlign align;
  bool painted = PaintedText(view, field, text, sizeof text, &align);
  // Records exactly what was drawn, or empty, so the caller can later tell whether the field's
  // text has changed.
  if (shown) shown->assign(painted ? text : "");
  if (painted) {
    int length = static_cast<int>(std::strlen(text));
    int x = field->left + kTextInset;
    if (align == TAlign::kRight) {
      SIZE extent{};
      GetTextExtentPoint32(hdc, text, length, &extent);
      // The text ends one unit inside the right edge but never starts left of the inset. With left
      // 100 and right 200, a width of 60 gives x = 139; a width of 120 gives x = 103, and the clip
      // then cuts off the end.
      x = std::max(x, static_cast<int>(field->right - extent.cx - 1));
    }
    // Clipping to the box keeps long text from spilling onto neighbouring fields.
    RECT clip{field->left, field->top, field->right, field->bottom};
    ExtTextOut(hdc, x, field->top + kTextInset, ETO_CLIPPED, &clip, text, length, nullptr);
  }
}

// Uses one painter per call, so the DC state is restored and its pens are freed after each field.
void PaintField(RespaWindow* view, const TFieldNode* field, TDC& dc, std::string* shown) {
  TFieldPainter painter(dc);
  painter.Paint(view, field, shown);
}
