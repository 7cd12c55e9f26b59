/*
** The statement window tests' tables, field lists, frame and files.
*/
#include "statement/tests/window/statement_window_support.h"

#include "tableaccess/tests/support/test_tables.h"
#include "platform/framework/application.h"
#include "platform/framework/mdi.h"
#include "platform/framework/scroller.h"
#include "platform/kernel/modules.h"
#include "platform/testing/synthetic_input.h"
#include "platform/user/message_queue.h"
#include "platform/user/winuser.h"
#include "statement/field_advise.h"
#include "statement/field_engine.h"
#include "statement/one_controls.h"
#include "statement/recalculation_seam.h"
#include "statement/statement_drawing.h"
#include "tableaccess/engine_session.h"
#include "tableaccess/field_list.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"
#include "tableaccess/px_table.h"

#include <cstdio>
#include <cstring>

// Filled by the lambdas that RecordSeams installs, and reset to empty in SetUp so that each test
// sees only its own calls.
SeamCalls StatementWindowTest::calls;

namespace {

// Builds the test's main window, an MDI frame at (0,0) with the requested size. MakeFrame keeps it
// in gApp, and TearDown deletes it.
class TStatementTestApp : public TApplication {
 public:
  TStatementTestApp(int width, int height)
      : TApplication("Zarne"), width_(width), height_(height) {}
  void InitMainWindow() override {
    // The frame is created hidden; MakeFrame shows it with SW_SHOW after InitInstance.
    nCmdShow = SW_HIDE;
    client = new TMDIClient;
    frame = new TDecoratedMDIFrame("Zarne", TResId(), *client);
    frame->Attr.X = 0;
    frame->Attr.Y = 0;
    frame->Attr.W = width_;
    frame->Attr.H = height_;
    SetMainWindow(frame);
  }
  TMDIClient* client = nullptr;
  TDecoratedMDIFrame* frame = nullptr;

 private:
  int width_, height_;
};

// At most one app per test. MakeFrame creates it and TearDown deletes it and nulls this pointer.
TStatementTestApp* gApp = nullptr;

// Casts the export's address to the requested function pointer type. A name the module does not
// export gives null.
template <class Proc>
Proc Export(HMODULE module, const char* name) {
  return reinterpret_cast<Proc>(GetProcAddress(module, name));
}

// Fills the two global field lists from each layout library's count and field exports, freeing
// each library once its list is filled. A failed ASSERT here returns only from this function, so
// SetUp carries on.
void LoadFieldLists() {
  HMODULE respa = LoadLibrary("stmlay32.dll");
  ASSERT_NE(respa, nullptr);
  AppendRespaRecords(&gRespaFieldList, Export<GetFieldCountProc>(respa, "GetRespaFieldCount"),
                     Export<GetRespaFieldProc>(respa, "GetRespaField"));
  FreeLibrary(respa);
  HMODULE other = LoadLibrary("auxlay32.dll");
  ASSERT_NE(other, nullptr);
  AppendOtherRecords(&gOtherFieldList, Export<GetFieldCountProc>(other, "GetOtherFieldCount"),
                     Export<GetOtherFieldProc>(other, "GetOtherField"));
  FreeLibrary(other);
}

}  // namespace

// Runs five rounds because a message handled in one round may post further messages.
void Pump() {
  for (int i = 0; i < 5; ++i) ProcessPendingMessages();
}

// The order is tables first (an empty string means they opened), then field lists and drawing
// objects. Recorded calls, the recalculation seam and the advise sink are then reset so no hooks
// carry over from an earlier test. It ends by checking that no message box has been shown yet.
void StatementWindowTest::SetUp() {
  GuiTest::SetUp();
  ASSERT_EQ("", OpenFreshSharedTables(Root().c_str()));
  LoadFieldLists();
  MakeStatementDrawingObjects(GetModuleHandle(nullptr));
  calls = SeamCalls();
  gRecalcSeam = TRecalcSeam();
  SetFieldAdviseSink(nullptr);
  ASSERT_TRUE(Boxes().Shown().empty());
}

// Deletes the app before anything else, then clears frame and client, which pointed into it.
// Pending messages are pumped before the seams, drawing objects, field lists and tables are torn
// down, roughly in the reverse of SetUp.
void StatementWindowTest::TearDown() {
  delete gApp;
  gApp = nullptr;
  frame = nullptr;
  client = nullptr;
  Pump();
  gRecalcSeam = TRecalcSeam();
  SetFieldAdviseSink(nullptr);
  DeleteStatementDrawingObjects();
  ClearFieldList(&gRespaFieldList);
  ClearFieldList(&gOtherFieldList);
  CloseSharedTables();
  GuiTest::TearDown();
}

void StatementWindowTest::MakeFrame(int width, int height) {
  gApp = new TStatementTestApp(width, height);
  gApp->InitInstance();
  gApp->frame->Show(SW_SHOW);
  frame = gApp->frame;
  client = gApp->client;
  Pump();
}

// Makes the frame on first use. The number is copied into fileNumber, truncated by snprintf to
// fit, and the view is wrapped in an MDI child titled with it. A failed Create records a nonfatal
// failure and the view is still returned.
RespaWindow* StatementWindowTest::OpenFile(const std::string& number, bool maximized) {
  if (!client) MakeFrame();
  auto* view = new RespaWindow(client);
  std::snprintf(view->fileNumber, sizeof view->fileNumber, "%s", number.c_str());
  auto* child = new TMDIChild(*client, number.c_str(), view);
  EXPECT_TRUE(child->Create());
  if (maximized) child->Show(SW_SHOWMAXIMIZED);
  Pump();
  return view;
}

// SendMessage handles command 24339 before returning, and the pump then handles whatever it
// posted.
void StatementWindowTest::CloseFile(RespaWindow* view) {
  view->SendMessage(WM_COMMAND, 24339);
  Pump();
}

// Replaces every seam hook with a lambda that only records its arguments into calls. All
// ColumnSums entries share one counter, and the advise sink records a null name as an empty
// string.
void StatementWindowTest::RecordSeams() {
  gRecalcSeam.RecalcForField = [](RespaWindow*, TFieldNode* field) {
    calls.recalculated.push_back(field->fieldId);
  };
  gRecalcSeam.MoveDates = [](RespaWindow*, LONG from, LONG to) {
    calls.movedDates.emplace_back(from, to);
  };
  gRecalcSeam.FillSettlementDate = [](RespaWindow*, LONG from, LONG to) {
    calls.filledDates.emplace_back(from, to);
  };
  for (TColumnSumProc& sum : gRecalcSeam.ColumnSums) sum = [](RespaWindow*) { ++calls.columnSums; };
  SetFieldAdviseSink(
      [](TFrameWindow*, const char* name) { calls.advised.push_back(name ? name : ""); });
}

// Searches gRespaFieldList only. A missing id records a failure naming the id and returns null.
TFieldNode* StatementWindowTest::Field(int id) {
  TFieldNode* field = FindFieldByNumber(&gRespaFieldList, id);
  EXPECT_NE(field, nullptr) << id;
  return field;
}

namespace {
// Puts the number in field 1, searches for an exact match on the first key field and reads that
// record unlocked. The result is false when the number is absent or the read fails.
bool SeekFile(TPXRecord& record, const std::string& number) {
  record.SetString(1, number.c_str());
  return record.Seek(1, ENGINE_KEY_EQ) && record.Read(ENGINE_NO_LOCK);
}
}  // namespace

// A cloned cursor keeps the search from moving the table's shared cursor.
bool StatementWindowTest::TableHas(int table, const std::string& number) {
  TPXRecord record(gTables[table], true);
  return SeekFile(record, number);
}

// Answers empty when the number is absent. It also answers empty when the field's declared length
// exceeds 512, because GetString refuses a buffer smaller than the field.
std::string StatementWindowTest::TableText(int table, const std::string& number, int field) {
  TPXRecord record(gTables[table], true);
  char text[512] = "";
  if (SeekFile(record, number)) record.GetString(field, text, sizeof text);
  return text;
}

// Answers -1 when the number is absent. A blank numeric field reads as 0.
double StatementWindowTest::TableDouble(int table, const std::string& number, int field) {
  TPXRecord record(gTables[table], true);
  double value = -1;
  if (SeekFile(record, number)) record.GetDouble(field, value);
  return value;
}

LONG StatementWindowTest::TableLong(int table, const std::string& number, int field) {
  TPXRecord record(gTables[table], true);
  LONG value = -1;
  if (SeekFile(record, number)) record.GetLong(field, value);
  return value;
}

// Clear leaves the buffer unmodified, but the SetString calls mark it modified, so Post writes it.
// Post overwrites a record that already has this number, or inserts a new one.
void StatementWindowTest::PutRecord(int table, const std::string& number,
                                    const std::vector<std::pair<int, std::string>>& texts) {
  TPXRecord record(gTables[table], true);
  record.Clear();
  record.SetString(1, number.c_str());
  for (const auto& [field, text] : texts) record.SetString(field, text.c_str());
  ASSERT_TRUE(record.Post());
}

std::string StatementWindowTest::EditText(RespaWindow* view) { return view->editLine->GetText(); }
bool StatementWindowTest::EditShown(RespaWindow* view) { return view->editLine->IsWindowVisible(); }
bool StatementWindowTest::ListShown(RespaWindow* view) {
  return view->choiceList->IsWindowVisible();
}

// Converts the field's centre from document to client coordinates by subtracting the scroll
// offset. For example, left 100 and right 200 with XPos 3 and XUnit 10 give 150 - 30 = 120.
void StatementWindowTest::ClickField(RespaWindow* view, int id) {
  TFieldNode* field = Field(id);
  ScrollFieldIntoView(view, field);
  Pump();
  int x = (field->left + field->right) / 2 -
          static_cast<int>(view->Scroller->XPos * view->Scroller->XUnit);
  int y = (field->top + field->bottom) / 2 -
          static_cast<int>(view->Scroller->YPos * view->Scroller->YUnit);
  Click(view->HWindow, x, y);
  Pump();
}

// Sets the current field directly and posts WM_BEGINFIELDEDIT instead of clicking, and the pump
// then handles it.
void StatementWindowTest::EditField(RespaWindow* view, int id) {
  view->currentField = Field(id);
  ScrollFieldIntoView(view, view->currentField);
  view->PostMessage(WM_BEGINFIELDEDIT);
  Pump();
}

// Selecting 0 through (UINT)-1 covers the whole text, so the typed text replaces what was there.
// Tab is pressed afterwards.
void StatementWindowTest::TypeAndTab(RespaWindow* view, const std::string& text) {
  view->editLine->SetSelection(0, static_cast<UINT>(-1));
  TypeText(text);
  PressKey(VK_TAB);
  Pump();
}

// Gives the texts of the message boxes shown so far, in the order they appeared.
std::vector<std::string> StatementWindowTest::BoxTexts() {
  std::vector<std::string> texts;
  for (const MessageBoxRequest& box : Boxes().Shown()) texts.push_back(box.text);
  return texts;
}
