/*
** The range reports' page scheme.
*/
#include "accounting/range_report.h"

#include "platform/gdi/gdi.h"

#include <cstdio>

namespace {
constexpr const char kFace[] = "Arial";
constexpr int kHeadingLineHeight = -16;
constexpr int kColumnHeight = -13;
}  // namespace

// Banding is off, and the stamp is formatted once here, so every page and every reprint carries
// the same stamp.
TRangeReport::TRangeReport(const char* title) : TPrintout(title) {
  SetBanding(false);
  FormatPrintStamp(PrintStamp, sizeof PrintStamp);
}

void TRangeReport::BeginPrinting() {
  TPrintout::BeginPrinting();
  PageWidth = PrintableWidth(*DC);
  // Depths count down the page as positive numbers and are drawn at -depth, because MM_LOENGLISH y
  // values fall going down; 50 units are kept clear at the bottom.
  BottomDepth = static_cast<int>(PrintableHeight(*DC) - 50);
}

void TRangeReport::BeginDocument(int startPage, int endPage, unsigned flags) {
  TPrintout::BeginDocument(startPage, endPage, flags);
  Restart();
}

// LastPage stays 9999 until a page draws the closing line, so the job runs until that happens.
void TRangeReport::Restart() {
  ItemCount = 0;
  Consumed = 0;
  CurrentPage = 0;
  LastPage = 9999;
  Done = false;
  Rewind();
}

int TRangeReport::PrintHeader(TDC& dc, int page) {
  char text[128];
  int depth = -DrawReportTitle(dc, kFace, PageWidth / 2, PrintStamp, GetTitle());
  int accountHeight;
  {
    TReportFont line(dc, kFace, kHeadingLineHeight, FW_NORMAL);
    accountHeight = line.LineHeight();
    AccountLine(text, sizeof text);
    DrawTextAt(dc, PageWidth / 2, -depth, TA_CENTER, text);
    depth += accountHeight;
    RangeLine(text, sizeof text);
    DrawTextAt(dc, PageWidth / 2, -depth, TA_CENTER, text);
    std::snprintf(text, sizeof text, "Page  %d", page);
    DrawTextAt(dc, PageWidth, -depth, TA_RIGHT, text);
  }
  depth += 2 * accountHeight;
  DrawPageRule(dc, -depth, PageWidth);
  depth += accountHeight;
  TReportFont headings(dc, kFace, kColumnHeight, FW_BOLD);
  DrawColumnHeadings(dc, -depth);
  return depth + 2 * headings.LineHeight();
}

void TRangeReport::PrintPage(int page, TRect&, unsigned) {
  TDC& dc = *DC;
  int saved = dc.SaveDC();
  dc.SetMapMode(MM_LOENGLISH);
  int depth = PrintHeader(dc, page);
  {
    TReportFont rowFont(dc, kFace, kColumnHeight, FW_NORMAL);
    const int lineHeight = rowFont.LineHeight();
    // A new batch is loaded only when the page number passes the last one loaded, so drawing the
    // same page again reuses its batch.
    if (page > CurrentPage) {
      CurrentPage = page;
      LoadItems();
    }
    if (page == 1) depth = DrawBeforeRows(dc, depth, lineHeight);
    bool pageFull = false;
    for (unsigned i = 0; i < ItemCount; ++i) {
      DrawRow(dc, i, -depth, lineHeight);
      depth += lineHeight;
      // A page breaks only when another line is still to come and would pass BottomDepth; the last
      // row can take the final slot.
      const bool moreToCome = i + 1 < ItemCount || !Done;
      if (moreToCome && depth + lineHeight > BottomDepth) {
        Consumed = i + 1;
        pageFull = true;
        break;
      }
    }
    // There are three endings. If the walk has more, the next page starts a new batch. If the
    // closing line fits, this is the last page. If it does not fit, the next page carries the
    // closing line alone.
    if (!pageFull) {
      if (!Done) Consumed = ItemCount;  // the batch is used up but the walk goes on: next page
      else if (DrawClosing(dc, depth, lineHeight)) LastPage = CurrentPage;
      else Consumed = ItemCount;  // the closing line stands alone on the next page
    }
  }
  dc.RestoreDC(saved);
}
