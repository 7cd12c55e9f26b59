/*
** The reconciliation report: its queries, its paging and its two summaries.
*/
#include "accounting/reconcile_report.h"

#include "accounting/account_transfers.h"
#include "platform/gdi/gdi.h"
#include "tableaccess/engine_session.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"
#include "tableaccess/px_table.h"
#include "tableaccess/value_forms.h"

#include <cstdio>
#include <cstring>

// Each query the report makes first increments QueriesMade and fails when the incremented count
// equals this value. The constructor makes the book query first, then the five section queries in
// order.
int gFailReconcileQueryForTest = 0;

namespace {
constexpr char kFace[] = "Arial";
constexpr char kNoneText[] = "<< None >>";
constexpr char kQueryFailedText[] = "*** QUERY FAILED ***";
constexpr char kNotInBalanceText[] = "*** NOT IN BALANCE ***";

// Query-by-example text for one section: %c is the type, the first %d the bank key, the second %d
// the status and %s the close date text. It sorts by Number, then Date, and the checked fields
// come back numbered from 1 in this order, as SectionAnswer names them.
constexpr char kSectionQuery[] =
    "SORT: ACCOUNT.DB->\"Number\", ACCOUNT.DB->\"Date\"\r\n"
    "ACCOUNT.DB | Type | Number | Bank | Status | Date             | PayeeDepositor | Amount     |\r\n"
    "           | %c    | Check  |%d    | %d      | Check <=%s | Check          | CheckPlus  |\r\n";
/* The section answer's fields: the checked ones, in the query's order. */
enum SectionAnswer { kSectionNumber = 1, kSectionDate, kSectionPayeeDepositor, kSectionAmount };
// The book side takes every entry of the bank up to the close date that the status condition
// admits, sorted by date; Type, Date and Amount come back as fields 1 to 3, named by BookAnswer.
constexpr char kBookQuery[] =
    "SORT: ACCOUNT.DB->\"Date\"\r\n"
    "ACCOUNT.DB | Type   | Bank | Status  | Date             | Amount     |\r\n"
    "           | Check  | %d    | 2 OR >4, <>8 | Check <=%s | CheckPlus  |";
/* The book answer's fields: the checked ones, in the query's order. */
enum BookAnswer { kBookType = 1, kBookDate, kBookAmount };
constexpr size_t kSectionQuerySize = 259;
constexpr size_t kBookQuerySize = 190;

struct TSectionSpec {
  const char* Heading;
  char Type;
  int Status;
  const char* QueryError;
  int NoneX;
};
// The order is fixed because PrintSummaries reads the totals by position: 0 and 2 are the received
// deposits and cleared checks, 4 the adjustments, and 1 and 3 the deposits in transit and
// outstanding checks. NoneX is where the section's empty or failed line starts.
constexpr TSectionSpec kSectionSpecs[kReconcileSectionCount] = {
    {"Deposits - Reconciled", 'D', 6, "DepIn Query Error", 130},
    {"Deposits - In Transit", 'D', 5, "DepOut Query Error", 130},
    {"Checks - Reconciled", 'C', 6, "ChkIn Query Error", 130},
    {"Checks - Outstanding", 'C', 2, "Query Error", 50},
    {"Adjustments - Reconciled", 'B', 6, "AdjIn Query Error", 130},
};

// Line height is the font's height plus its external leading, or 0 when the metrics cannot be
// read.
int LineHeightOf(TDC& dc) {
  TEXTMETRIC metrics{};
  return dc.GetTextMetrics(metrics) ? metrics.tmHeight + metrics.tmExternalLeading : 0;
}

// The caller owns the font; PrintPage deletes both of its fonts after selecting the earlier font
// back.
HFONT MakeFont(int height, int weight, bool underline) {
  return CreateFont(height, 0, 0, 0, weight, 0, underline ? 1 : 0, 0, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, kFace);
}

void Amount(char* buffer, size_t size, double amount) { FormatReportAmount(buffer, size, amount); }

/* "-" before the amount's text, as the summaries show what they subtract. */
void LessAmount(char* buffer, size_t size, double amount) {
  char text[kReportAmountSize];
  FormatReportAmount(text, sizeof text, amount);
  // The minus is text only: the amount is formatted as given.
  std::snprintf(buffer, size, "-%s", text);
}
}  // namespace

ReconcileSection::ReconcileSection() = default;
ReconcileSection::~ReconcileSection() = default;

// Every query runs here, once. Each printing walks the same answers again from their start, so a
// reprinted report shows the ledger as it was when this object was built. The bank key and the
// close date text come from gReconcileXfer as the dialog left it.
TReconcileReport::TReconcileReport(const char* title) : TPrintout(title) {
  SetBanding(false);
  for (int i = 0; i < kReconcileSectionCount; ++i) {
    const TSectionSpec& spec = kSectionSpecs[i];
    ReconcileSection& section = Sections[i];
    section.Heading = spec.Heading;
    section.Type = spec.Type;
    section.Status = spec.Status;
    section.QueryError = spec.QueryError;
    section.NoneX = spec.NoneX;
  }
  BankKey = gReconcileXfer.Accounts.GetSelIndex();
  FormatShortDate(CloseDateText, gReconcileXfer.CloseDate, sizeof CloseDateText);
  ComputeBookBalance();
  for (ReconcileSection& section : Sections) RunSectionQuery(section);
  FormatPrintStamp(Stamp, sizeof Stamp);
  Rewind();
}

TReconcileReport::~TReconcileReport() {
  for (ReconcileSection& section : Sections) {
    section.Record.reset();  // before the answer whose cursor it uses
    section.Answer.reset();
  }
}

bool TReconcileReport::SeamFails() { return ++QueriesMade == gFailReconcileQueryForTest; }

// Checks subtract and every other type adds, with rounding to cents at each step; for example, a
// deposit of 100.00 then a check of 30.25 leave 69.75. On a failed query the balance stays 0 and
// both failure flags are set, which PrintSummaries shows.
void TReconcileReport::ComputeBookBalance() {
  BookBalance = 0;
  char query[kBookQuerySize];
  std::snprintf(query, sizeof query, kBookQuery, BankKey, CloseDateText);
  TPXTable* account = gTables[kAccountTable];
  std::unique_ptr<TPXTable> answer(SeamFails() || account == nullptr ? nullptr
                                                                     : account->QueryQBE(query));
  if (!answer) {
    ReportDbMessage("BkBal Query Error");
    BookQueryFailed = AnyQueryFailed = true;
    return;
  }
  {
    TPXRecord record(answer.get(), false);
    for (bool more = record.First() && record.Read(0); more; more = record.ReadNext(0)) {
      char type[4] = "";
      double amount = 0;
      record.GetString(kBookType, type, sizeof type);
      record.GetDouble(kBookAmount, amount);
      BookBalance = RoundToCents(type[0] == 'C' ? BookBalance - amount : BookBalance + amount);
    }
  }
}

void TReconcileReport::RunSectionQuery(ReconcileSection& section) {
  char query[kSectionQuerySize];
  std::snprintf(query, sizeof query, kSectionQuery, section.Type, BankKey, section.Status,
                CloseDateText);
  TPXTable* account = gTables[kAccountTable];
  // A failed query leaves Record empty, so Rewind marks the section exhausted and PrintSections
  // prints the failure text in place of its rows.
  section.Answer.reset(SeamFails() || account == nullptr ? nullptr : account->QueryQBE(query));
  if (!section.Answer) {
    ReportDbMessage(section.QueryError);
    AnyQueryFailed = true;
    return;
  }
  section.Record = std::make_unique<TPXRecord>(section.Answer.get(), false);
}

// Resets everything a printing consumes, totals included, because Refill adds each item to its
// section's total as it is read; the answers themselves are kept.
void TReconcileReport::Rewind() {
  for (ReconcileSection& section : Sections) {
    section.Items.Clear();
    section.Next = 0;
    section.Started = false;
    section.Exhausted = section.Record == nullptr;
    section.Finished = false;
    section.HeadingPage = 0;
    section.Total = 0;
  }
  LoadedPage = 0;
  LastPage = 9999;
  SummaryPage = 0;
  BankInBalance = BookInBalance = 0;
}

void TReconcileReport::BeginDocument(int startPage, int endPage, unsigned flags) {
  TPrintout::BeginDocument(startPage, endPage, flags);
  Rewind();
}

void TReconcileReport::BeginPrinting() {
  TPrintout::BeginPrinting();
  W = PrintableWidth(*DC);
  // Y values fall going down under MM_LOENGLISH, so Bottom is the negated printable height with 50
  // units kept clear. C is the centre, and R a column 100 units in from the right edge.
  Bottom = static_cast<int>(-PrintableHeight(*DC) + 50);
  C = W / 2;
  R = W - 100;
}

void TReconcileReport::Refill(ReconcileSection& section) {
  // The items already printed (the first Next) are dropped before more are read, so the buffer
  // starts at the next item to print. The first read of an answer uses First and later ones
  // ReadNext; a failed read ends the section.
  section.Items.DropFront(section.Next);
  section.Next = 0;
  while (!section.Items.Full() && !section.Exhausted) {
    TPXRecord& record = *section.Record;
    bool read;
    if (!section.Started) {
      section.Started = true;
      read = record.First() && record.Read(0);
    } else {
      read = record.ReadNext(0);
    }
    if (!read) {
      section.Exhausted = true;
      break;
    }
    TReconcileItem item;
    record.GetLong(kSectionNumber, item.Number);
    record.GetLong(kSectionDate, item.Date);
    record.GetString(kSectionPayeeDepositor, item.PayeeDepositor, sizeof item.PayeeDepositor);
    record.GetDouble(kSectionAmount, item.Amount);
    section.Total = RoundToCents(section.Total + item.Amount);
    section.Items.Add(item);
  }
}

int TReconcileReport::PrintHeader(TDC& dc, int page) {
  char text[128];
  int y = DrawReportTitle(dc, kFace, C, Stamp, GetTitle());
  TReportFont line(dc, kFace, -16, FW_NORMAL);
  const int h = line.LineHeight();
  std::snprintf(text, sizeof text, "%.49s", gReconcileXfer.Accounts.GetSelection());
  DrawTextAt(dc, C, y, TA_CENTER, text);
  y -= h;
  std::snprintf(text, sizeof text, "Statement Close Date: %s", CloseDateText);
  DrawTextAt(dc, C, y, TA_CENTER, text);
  std::snprintf(text, sizeof text, "Page  %d", page);
  DrawTextAt(dc, W, y, TA_RIGHT, text);
  y -= 2 * h;
  DrawPageRule(dc, y, W);
  return y - 2 * h;
}

// Only checks show their number, and their amount sits at the right edge; other types put the
// amount at R.
void TReconcileReport::PrintItem(TDC& dc, const ReconcileSection& section,
                                 const TReconcileItem& item, int y) {
  char text[kReportAmountSize];
  const bool check = section.Type == 'C';
  if (check) {
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(item.Number));
    DrawTextAt(dc, 110, y, TA_RIGHT, text);
  }
  FormatShortDate(text, item.Date, sizeof text);
  DrawTextAt(dc, 130, y, TA_LEFT, text);
  DrawCellText(dc, 210, W - 200, y, LineH, item.PayeeDepositor);
  Amount(text, sizeof text, item.Amount);
  DrawTextAt(dc, check ? W : R, y, TA_RIGHT, text);
}

// Returns false when the page is full. Finished, HeadingPage and Next keep each section's place,
// so the next page resumes mid-section without repeating its heading.
bool TReconcileReport::PrintSections(TDC& dc, int page, int& y) {
  for (int i = 0; i < kReconcileSectionCount; ++i) {
    ReconcileSection& section = Sections[i];
    if (section.Finished) continue;
    if (section.HeadingPage == 0) {
      SelectObject(dc.GetHDC(), HeadingFont);
      // A heading is drawn only with room for two heading lines, so it is never left alone at the
      // foot of a page.
      if (y - 2 * HeadH < Bottom) return false;
      DrawTextAt(dc, 0, y, TA_LEFT, section.Heading);
      section.HeadingPage = page;
      y -= HeadH;
      if (section.Next >= section.Items.Count()) Refill(section);
      SelectObject(dc.GetHDC(), BodyFont);
      // An empty buffer right after the first refill means the section has no rows: it shows the
      // none text when the query succeeded and the failure text when it failed.
      if (section.Items.Count() == 0) {
        DrawTextAt(dc, section.NoneX, y, TA_LEFT, section.Record ? kNoneText : kQueryFailedText);
        y -= LineH;
        section.Finished = true;
        continue;
      }
    }
    SelectObject(dc.GetHDC(), BodyFont);
    if (y - LineH < Bottom) return false;
    for (;;) {
      if (section.Next >= section.Items.Count()) {
        if (section.Exhausted) break;
        Refill(section);
        if (section.Items.Count() == 0) break;
      }
      PrintItem(dc, section, section.Items[section.Next++], y);
      y -= LineH;
      // The page ends only when a further row remains and would not fit, so a section's last row
      // may use the final line.
      const bool more = section.Next < section.Items.Count() || !section.Exhausted;
      if (more && y - LineH < Bottom) return false;
    }
    // The last section leaves a double gap before the summaries.
    y -= i == kReconcileSectionCount - 1 ? 2 * LineH : LineH;
    section.Finished = true;
  }
  return true;
}

void TReconcileReport::PrintPage(int page, TRect&, unsigned) {
  TDC& dc = *DC;
  const int saved = dc.SaveDC();
  dc.SetMapMode(MM_LOENGLISH);
  int y = PrintHeader(dc, page);
  // Fonts are made for each page and deleted at its end, after the earlier font is selected back,
  // so neither is selected while it is deleted.
  BodyFont = MakeFont(-13, FW_NORMAL, false);
  HeadingFont = MakeFont(-16, FW_NORMAL, true);
  HGDIOBJ previous = SelectObject(dc.GetHDC(), HeadingFont);
  HeadH = LineHeightOf(dc);
  SelectObject(dc.GetHDC(), BodyFont);
  LineH = LineHeightOf(dc);
  if (page > LoadedPage) LoadedPage = page;
  // The summaries print once, after every section has finished, and only with room for both
  // headings and 16 body lines. Otherwise the next page, whose sections are all finished, prints
  // them, and that page becomes LastPage and ends the job.
  if (PrintSections(dc, page, y) && SummaryPage == 0 && y - (2 * HeadH + 16 * LineH) >= Bottom) {
    PrintSummaries(dc, y);
    SummaryPage = page;
    LastPage = page;  // the job ends with this page
  }
  SelectObject(dc.GetHDC(), previous);
  DeleteObject(BodyFont);
  DeleteObject(HeadingFont);
  BodyFont = HeadingFont = nullptr;
  dc.RestoreDC(saved);
}

void TReconcileReport::SummaryLine(TDC& dc, int y, const char* label, const char* value) {
  // Labels end at the centre, and values end 120 units to its right.
  DrawTextAt(dc, C, y, TA_RIGHT, label);
  DrawTextAt(dc, C + 120, y, TA_RIGHT, value);
}

bool TReconcileReport::PrintVariance(TDC& dc, int y, double variance) {
  char text[kReportAmountSize];
  FormatMoneyText(text, variance, sizeof text);
  SummaryLine(dc, y, "Variance", text);
  // Balance is judged on the formatted text, so a variance counts as balanced only when it prints
  // as exactly 0.00.
  const bool balanced = std::strcmp(text, "0.00") == 0;
  if (!balanced) DrawTextAt(dc, C + 130, y, TA_LEFT, kNotInBalanceText);
  return balanced;
}

void TReconcileReport::PrintSummaries(TDC& dc, int y) {
  const double begin = gReconcileXfer.BeginBalance;
  const double end = gReconcileXfer.EndBalance;
  const double t1 = Sections[0].Total, t2 = Sections[1].Total, t3 = Sections[2].Total;
  const double t4 = Sections[3].Total, t5 = Sections[4].Total;
  char text[kReportAmountSize + 1];

  SelectObject(dc.GetHDC(), HeadingFont);
  DrawTextAt(dc, 0, y, TA_LEFT, "Bank Balance Summary");
  y -= HeadH;
  SelectObject(dc.GetHDC(), BodyFont);
  Amount(text, sizeof text, begin);
  SummaryLine(dc, y, "Beginning bank balance", text);
  y -= LineH;
  Amount(text, sizeof text, t1);
  SummaryLine(dc, y, "Plus deposits received", text);
  y -= LineH;
  LessAmount(text, sizeof text, t3);
  SummaryLine(dc, y, "Less cleared checks", text);
  y -= LineH;
  Amount(text, sizeof text, t5);
  SummaryLine(dc, y, "Bank adjusments", text);
  y -= LineH;
  const double calculated = RoundToCents(RoundToCents(RoundToCents(begin + t1) - t3) + t5);
  Amount(text, sizeof text, calculated);
  SummaryLine(dc, y, "Calculated ending balance", text);
  y -= 2 * LineH;
  Amount(text, sizeof text, end);
  SummaryLine(dc, y, "Ending bank balance", text);
  y -= LineH;
  const bool bankBalanced = PrintVariance(dc, y, RoundToCents(RoundToCents(calculated) - end));
  y -= LineH;

  SelectObject(dc.GetHDC(), HeadingFont);
  DrawTextAt(dc, 0, y, TA_LEFT, "Book Balance Summary");
  y -= HeadH;
  SelectObject(dc.GetHDC(), BodyFont);
  Amount(text, sizeof text, end);
  SummaryLine(dc, y, "Ending bank balance", text);
  y -= LineH;
  Amount(text, sizeof text, t2);
  SummaryLine(dc, y, "Plus deposits in transit", text);
  y -= LineH;
  LessAmount(text, sizeof text, t4);
  SummaryLine(dc, y, "Less outstanding checks", text);
  y -= LineH;
  const double reconciled = RoundToCents(RoundToCents(end + t2) - t4);
  Amount(text, sizeof text, reconciled);
  SummaryLine(dc, y, "Reconciled bank balance", text);
  y -= 2 * LineH;
  Amount(text, sizeof text, BookBalance);
  SummaryLine(dc, y, "Book balance", text);
  if (BookQueryFailed) DrawTextAt(dc, C + 130, y, TA_LEFT, kQueryFailedText);
  y -= LineH;
  const bool bookBalanced = PrintVariance(dc, y, RoundToCents(reconciled - BookBalance));

  // A failed query leaves a total or the book balance short: never in balance then.
  BankInBalance = bankBalanced && !AnyQueryFailed ? 1 : 0;
  BookInBalance = bookBalanced && !AnyQueryFailed ? 1 : 0;
}
