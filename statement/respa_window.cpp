/*
** The statement window's life: construction, reading or creating the file's records and
** locking the file, painting the form and its fields, saving, closing and activation.
** Field editing lives in the field engine.
*/
#include "statement/respa_window.h"

#include "platform/engine/engine.h"
#include "platform/framework/application.h"
#include "platform/framework/scroller.h"
#include "statement/default_values.h"
#include "statement/field_advise.h"
#include "statement/field_engine.h"
#include "statement/one_controls.h"
#include "statement/recalculation_seam.h"
#include "statement/statement_drawing.h"
#include "tableaccess/px_transaction.h"
#include "tableaccess/field_list.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"
#include "tableaccess/bounded_text.h"
#include "tableaccess/system_boxes.h"
#include "platform/user/message_box.h"
#include "hudform/hudform_exports.h"
#include "hudform/print_layout.h"
#include "hud_print_tables.inc"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_rect_visibility.h"
#include "platform/user/winuser.h"

#include "hud_field_names.h"

#include "table_field_names.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kEditLineTextLimit = 10;
constexpr UINT kZarneMessageCaption = 1023;
constexpr UINT kCloseUnsavedQuestion = 1170;

/* Why the engine's last call failed, in the fewest words: its last context text names the
   cause ("database or disk is full"), the message the kind of failure. */
std::string LastFailureReason() {
  EngineErrorInfo info{};
  EngineGetErrorInfo(TRUE, &info);
  for (int slot = 3; slot >= 0; --slot)
    if (info.context[slot][0])
      return std::string(info.context[slot],
                         strnlen(info.context[slot], sizeof info.context[slot]));
  return std::string(info.message, strnlen(info.message, sizeof info.message));
}
}  // namespace

DEFINE_RESPONSE_TABLE1(RespaWindow, TWindow)
EV_WM_LBUTTONDOWN, EV_COMMAND(CM_FILESAVE, CmFileSave), EV_WM_MDIACTIVATE,
    EV_COMMAND(CM_FILECLOSE, CmFileClose), EV_COMMAND(CM_PRORATER, CmProrater),
    EV_COMMAND(CM_REQUIREMENTS, CmRequirements), EV_COMMAND(CM_EXCEPTIONS, CmExceptions),
    EV_COMMAND(CM_BUYERS, CmBuyers), EV_COMMAND(CM_SELLERS, CmSellers),
    EV_COMMAND(CM_LENDER, CmLender), EV_COMMAND(CM_SETTLEMENTAGENT, CmSettlementAgent),
    EV_COMMAND(CM_PROPERTY, CmProperty), EV_COMMAND(CM_SCHEDULEA, CmScheduleA),
    EV_COMMAND(CM_FILETRACKING, CmFileTracking), EV_COMMAND(CM_FILEPRINT, CmFilePrint),
    EV_COMMAND(CM_FILESAVEAS, CmFileSaveAs), EV_COMMAND(CM_FILEMERGE, CmFileMerge),
    EV_COMMAND(CM_CALENDAR, CmCalendar), EV_WM_RBUTTONDOWN, EV_MESSAGE(WM_FIELDMENU, EvFieldMenu),
    EV_MESSAGE(WM_PREVFIELD, EvPrevField), EV_MESSAGE(WM_NEXTFIELD, EvNextField),
    EV_MESSAGE(WM_BEGINFIELDEDIT, EvBeginFieldEdit), EV_MESSAGE(WM_QUICKDATE, EvQuickDate),
    EV_MESSAGE(WM_PAGEDOWNFIELD, EvPageDown),
    EV_MESSAGE(WM_PAGEUPFIELD, EvPageUp), END_RESPONSE_TABLE;

RespaWindow::RespaWindow(TWindow* parent) : TWindow(parent, nullptr, nullptr) {
  Attr.Style |= WS_HSCROLL | WS_VSCROLL;
  Scroller = new TScroller(this, kRespaXUnit, kRespaYUnit, kRespaXRange, kRespaYRange);
  if (TApplication* application = GetApplication()) frame = application->GetMainWindow();
  for (int index = 0; index < kRespaRecordCount; ++index)
    if (gTables[index]) records[index] = new TPXRecord(gTables[index], true);
  editLine = new TOneEdit(this, kEditLineId, "", 1, 1, 60, 24, kEditLineTextLimit, true);
  choiceList = new TOneLBox(this, kChoiceListId, 1, 1, 60, 24);
  // Made, hidden, when a choice field is first edited (BeginChoiceList): most files are
  // opened and closed without one, and making the list cost an open as much as its reads.
  choiceList->DisableAutoCreate();
  choiceList->Attr.Style &= ~WS_VISIBLE;
}

RespaWindow::~RespaWindow() { ReleaseFile(); }

void RespaWindow::CleanupWindow() {
  ReleaseFile();
  TWindow::CleanupWindow();
}

const char* RespaWindow::GetClassName() { return "RespaWindow"; }

void RespaWindow::GetWindowClass(WNDCLASS& wndClass) {
  TWindow::GetWindowClass(wndClass);
  wndClass.hbrBackground = gStatementBrush;
}

void RespaWindow::SetupWindow() {
  TWindow::SetupWindow();
  if (fileNumber[0] && !ReadOrCreateFileRecords()) {
    // Another station holds the file: this window never shows it.
    fileNumber[0] = '\0';
    closing_ = true;
    // Hidden, the view is passed by every lookup of open files until its child closes.
    HideFieldControls(this);
    Show(SW_HIDE);
    if (Parent && Parent->HWindow) Parent->PostMessage(WM_CLOSE);
    return;
  }
  if (fileNumber[0]) RunSetupColumnSums(this);
  editLine->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(gStatementFont), FALSE);
  HideFieldControls(this);
  currentField = FindFieldByNumber(&gRespaFieldList, field_id::kB1NAME);
  if (!currentField) currentField = FirstField(&gRespaFieldList);
  PostMessage(WM_BEGINFIELDEDIT);
}

/* The BUYER record is locked as soon as it stands in the buffer, so a file another station
   holds gets no records inserted over it. False when that lock was refused. */
bool RespaWindow::ReadOrCreateFileRecords() {
  for (int index = 0; index < kFileRecordCount; ++index) {
    TPXRecord* record = records[index];
    if (!record) continue;
    record->SetString(buyer_field::kFileNum, fileNumber);  // the first field of every file table
    if (record->Seek(1, ENGINE_KEY_EQ)) {
      record->Read(ENGINE_NO_LOCK);
    } else {
      ApplyDefaultValues(this, index);
      // A refused insert has had its box; the save posts the record again.
      (void)record->Insert();
    }
    if (index == kBuyerTable && !LockBuyerRecord()) return false;
  }
  return true;
}

bool RespaWindow::LockBuyerRecord() {
  locked_ = records[kBuyerTable]->Lock();
  return locked_;
}

void RespaWindow::ReleaseFile() {
  closing_ = true;  // nothing may reach the records from here on
  if (locked_ && records[kBuyerTable]) records[kBuyerTable]->Unlock();
  locked_ = false;
  for (TPXRecord*& record : records) {
    delete record;
    record = nullptr;
  }
}

namespace {

/* Whether the paint's clipping holds the field's whole box, frame edges included. */
bool WholeBoxPainted(TDC& dc, const TFieldNode* field, bool simpleClip, const TRect& clipBox) {
  TRect box(field->left, field->top, field->right + 1, field->bottom + 1);
  if (simpleClip) return (box & clipBox) == box;
  return GdiRectWhollyVisible(dc.GetHDC(), &box) != FALSE;
}

}  // namespace

/* Paint covers the form's paper with white wherever the update reaches it, so the class's
   patterned brush is laid only beside and below the paper. Laid under the paper too, it
   cost a scroll as much as drawing the band it uncovers. */
LRESULT RespaWindow::EvEraseBkgnd(HDC dc) {
  if (!gStatementBrush || !Scroller) return TWindow::EvEraseBkgnd(dc);
  TRect client = GetClientRect();
  int paperRight = kScreenFormPaperWidth - static_cast<int>(Scroller->XPos * Scroller->XUnit);
  int paperBottom = kScreenFormPaperHeight - static_cast<int>(Scroller->YPos * Scroller->YUnit);
  if (paperRight < client.right) {
    TRect beside(std::max(paperRight, 0), 0, client.right, client.bottom);
    ::FillRect(dc, &beside, gStatementBrush);
  }
  if (paperBottom < client.bottom) {
    TRect below(0, std::max(paperBottom, 0), std::min(paperRight, static_cast<int>(client.right)),
                client.bottom);
    if (below.right > 0) ::FillRect(dc, &below, gStatementBrush);
  }
  return TRUE;
}

void RespaWindow::Paint(TDC& dc, bool erase, TRect& rect) {
  TWindow::Paint(dc, erase, rect);
  HGDIOBJ previousFont = gStatementFont ? ::SelectObject(dc, gStatementFont) : nullptr;
  RECT area = rect;
  PaintRespaBackground(dc.GetHDC(), &area);
  // The update region of a scroll with fields pending is a band and scattered fields whose
  // bounding box is the whole window: only fields inside the region itself are drawn.
  TRect clipBox;
  bool simpleClip = dc.GetClipBox(clipBox) == SIMPLEREGION;
  std::string shown;
  {
    TFieldPainter fields(dc);
    for (TFieldNode* field = gRespaFieldList.head; field; field = field->next) {
      if (field->bottom >= rect.top && field->top <= rect.bottom && field->right >= rect.left &&
          field->left <= rect.right &&
          dc.RectVisible(
              TRect(field->left - 1, field->top - 1, field->right + 2, field->bottom + 2))) {
        fields.Paint(this, field, &shown);
        if (WholeBoxPainted(dc, field, simpleClip, clipBox)) shownTexts_[field->fieldId] = shown;
        else shownTexts_.erase(field->fieldId);
      }
    }
  }
  if (previousFont) ::SelectObject(dc, previousFont);
}

bool RespaWindow::ShowsText(const TFieldNode* field, const std::string& text) const {
  auto known = shownTexts_.find(field->fieldId);
  return known != shownTexts_.end() && known->second == text;
}

/* What is typed in the edit line is committed first, so a save never misses it. One save is
   one write across the thirteen tables: stored whole or not at all, so the borrower's and
   seller's totals never disagree with their lines after a crash. */
bool RespaWindow::SaveFile() {
  if (!fileNumber[0] || !records[kBuyerTable]) return true;
  CommitFieldEdit(this);
  TPXTransaction save;
  bool written = true;
  for (int index = 0; index < kFileRecordCount && written; ++index)
    if (records[index]) written = records[index]->Post() && records[index]->Flush();
  // Not committed, it is taken back; the records it wrote stay unsaved for the next save.
  // A refused commit has had its box, takes every write back and leaves the records
  // unsaved as well: nothing tells of a save that did not happen.
  if (written && save.Commit()) return true;
  NoteSaveFailure();
  return false;
}

void RespaWindow::CmFileSave() { SaveFile(); }

void RespaWindow::CmFileClose() { CloseWindow(0); }

void RespaWindow::CmProrater() { CallProrater(this); }

/* Agrees once the children agree and the file is saved. A save that failed keeps the window
   and its edits unless the user says to close without them. The lock and the records stay
   until the window goes, or until a shutdown every window agreed to releases them, so a
   shutdown another window refuses leaves this one working. */
bool RespaWindow::CanClose() {
  if (!TWindow::CanClose()) return false;
  return SaveFile() || AgreesToCloseUnsaved();
}
void RespaWindow::NoteSaveFailure() { saveFailure_ = LastFailureReason(); }

/* Closing would throw the edits away: only the user's Yes does that; No, the default, keeps
   the window open with everything in it. */
bool RespaWindow::AgreesToCloseUnsaved() {
  char question[sizeof(ResourceString::text) + 256];
  BoundedText(question, sizeof question)
      .Format(ResourceString(kCloseUnsavedQuestion).text, fileNumber, saveFailure_.c_str());
  int answer = MessageBox(HWindow, question, ResourceString(kZarneMessageCaption).text,
                          MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
  return answer == IDYES;
}

void RespaWindow::EvMDIActivate(HWND hWndActivated, HWND hWndDeactivated) {
  HWND child = Parent ? Parent->HWindow : nullptr;
  if (!child || closing_) return;
  if (hWndActivated == child) {
    PostFieldAdvise(frame, nullptr);
  } else if (hWndDeactivated == child) {
    CmFileSave();
  }
}
