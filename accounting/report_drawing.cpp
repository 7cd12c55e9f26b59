/*
** Drawing shared by the accounting printouts.
*/
#include "accounting/report_drawing.h"

#include "platform/gdi/gdi.h"
#include "platform/kernel/local_time.h"
#include "tableaccess/printer_settings.h"
#include "tableaccess/value_forms.h"

#include <cstdio>
#include <cstring>

// The month, day and four-digit year are not padded, and the time fields are padded to two digits.
// snprintf cuts the text to size, and kPrintStampSize has room for the longest date.
void FormatPrintStamp(char* buffer, size_t size) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  std::snprintf(buffer, size, "%d/%d/%d  %.2d:%.2d:%.2d", now.wMonth, now.wDay, now.wYear,
                now.wHour, now.wMinute, now.wSecond);
}

// Passes straight through to FormatMoneyText, which takes the buffer size after the amount.
void FormatReportAmount(char* buffer, size_t size, double amount) {
  FormatMoneyText(buffer, amount, size);
}

// A negative height asks GDI for that character height rather than cell height. The font is
// selected at once and the old object is kept so the destructor can put it back.
TReportFont::TReportFont(TDC& dc, const char* face, int height, int weight) : dc_(dc) {
  font_ = CreateFont(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
  previous_ = SelectObject(dc_.GetHDC(), font_);
  TEXTMETRIC metrics{};
  // If the device reports no metrics, LineHeight stays 0, so callers that step down by it do not
  // move.
  if (dc_.GetTextMetrics(metrics)) lineHeight_ = metrics.tmHeight + metrics.tmExternalLeading;
}

// The old font is put back before the delete, so the font being deleted is no longer selected into
// the context.
TReportFont::~TReportFont() {
  SelectObject(dc_.GetHDC(), previous_);
  DeleteObject(font_);
}

void DrawTextAt(TDC& dc, int x, int y, UINT alignment, const char* text) {
  // TA_TOP is always added, so y is the text's top whatever alignment the caller passes.
  dc.SetTextAlign(alignment | TA_TOP);
  dc.TextOut(x, y, text);
}

void DrawCellText(TDC& dc, int left, int right, int y, int h, const char* text) {
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  // A length of -1 lets DrawText measure up to the terminator, and DT_NOPREFIX keeps '&' from
  // turning into an underline.
  dc.DrawText(text, -1, TRect(left, y, right, y - h), DT_SINGLELINE | DT_NOPREFIX);
}

void DrawWrappedText(TDC& dc, int left, int right, int y, int h, const char* text) {
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  dc.DrawText(text, -1, TRect(left, y, right, y - h), DT_WORDBREAK | DT_NOPREFIX);
}

int DrawReportTitle(TDC& dc, const char* face, int centre, const char* stamp, const char* title) {
  {
    TReportFont stampFont(dc, face, -11, FW_NORMAL);
    DrawTextAt(dc, 0, 0, TA_LEFT, stamp);
  }
  TReportFont titleFont(dc, face, -19, FW_BOLD);
  DrawTextAt(dc, centre, -50, TA_CENTER, title);
  // With a title line height of 22 the answer is -72, the first y below the title.
  return -50 - titleFont.LineHeight();
}

int DrawFileNumberLine(TDC& dc, int y, int h, int width, const char* fileNumber, int page) {
  char text[128];
  // snprintf cuts a long file number so the text fits the 128 bytes.
  std::snprintf(text, sizeof text, "File Number:  %s", fileNumber);
  DrawTextAt(dc, width / 2, y, TA_CENTER, text);
  std::snprintf(text, sizeof text, "Page  %d", page);
  DrawTextAt(dc, width, y, TA_RIGHT, text);
  // With y at -100 and h at 15 the rule lands at -130 and the answer is -160: the rule sits two
  // lines below the heading and the body two lines below that.
  y -= 2 * h;
  DrawPageRule(dc, y, width);
  return y - 2 * h;
}

void DrawPageRule(TDC& dc, int y, int width) {
  HPEN pen = CreatePen(PS_SOLID, 1, PALETTEINDEX(3));
  // The previous pen is kept so that it can go back in before the delete, and the pen is not
  // deleted while it is still selected.
  HGDIOBJ previous = SelectObject(dc.GetHDC(), pen);
  dc.MoveTo(0, y);
  dc.LineTo(width, y);
  SelectObject(dc.GetHDC(), previous);
  DeleteObject(pen);
}

int PrintableWidth(const TDC& dc) {
  // Device pixels over pixels per inch give inches, and times 100 gives hundredths. 2400 pixels at
  // 300 per inch is 800, answered as 798.
  return static_cast<int>(dc.GetDeviceCaps(HORZRES) * 100.0 / dc.GetDeviceCaps(LOGPIXELSX) - 2);
}

double PrintableHeight(const TDC& dc) {
  // For example, 3150 rows at 300 per inch answers 1050.0, with no margin taken off.
  return dc.GetDeviceCaps(VERTRES) * 100.0 / dc.GetDeviceCaps(LOGPIXELSY);
}

bool PrintOnReportPrinter(TWindow* parent, TPrintout& printout) {
  TPrinter printer;
  // The setup is overwritten with gReportPrintData before each print, so the caller's earlier
  // choices on another TPrinter do not carry over. The false asks Print for no dialog.
  printer.GetSetup() = gReportPrintData;
  return printer.Print(parent, printout, false);
}
