/*
** Shutdown with two files open, one with a value still in its edit line: File|Exit by keys,
** and in other runs SIGTERM and Ctrl+C's SIGINT, save both files, free both locks for other
** programs, and close the tables once, even when asked again as a logout does. On a full
** disk nothing closes over the unsaved edits unless the user says so.
*/
#include "zarne_app_fixture.h"

#include "../lock_probe_runner.h"
#include "filenumber/file_windows.h"
#include "platform/framework/mdi.h"
#include "platform/framework/termination.h"
#include "platform/testing/dialog_driver.h"
#include "platform/user/window_manager.h"
#include "shell/shell_ids.h"
#include "shell/zarne_mdi_client.h"
#include "statement/one_controls.h"
#include "statement/respa_window.h"
#include "platform/engine/engine_test_hooks.h"
#include "tableaccess/engine_session.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"
#include "tableaccess/px_table.h"

#include <csignal>

namespace {

class ShutdownTest : public ZarneAppTest {
 protected:
  void SetUp() override {
    ZarneAppTest::SetUp();
    WriteIni("[HUD1Options]\r\nMaxWindows=2\r\n");
    StartApp();
    ASSERT_TRUE(app_->StartedUp());
    auto* client = static_cast<ZarneMDIClient*>(Frame()->GetClientWindow());
    OpenFileWindow(client, "X1");
    PumpUntilIdle();
    TMDIChild* first = FindFileWindow(client, "X1");
    ASSERT_NE(first, nullptr);
    dynamic_cast<RespaWindow*>(first->GetClientWindow())->records[0]->SetString(12, "Second Buyer");
    OpenFileWindow(client, "X2");
    PumpUntilIdle();
    TMDIChild* second = FindFileWindow(client, "X2");
    ASSERT_NE(second, nullptr);
    auto* view = dynamic_cast<RespaWindow*>(second->GetClientWindow());
    ASSERT_NE(view->editLine, nullptr);
    // The edit line stands on the first buyer's name once the window is shown.
    SetFocus(view->editLine->HWindow);
    TypeText("Typed Before Exit");
    PumpUntilIdle();
    EXPECT_EQ(ProbeLock(ZarneDir(), "X1"), "refused");
    EXPECT_EQ(ProbeLock(ZarneDir(), "X2"), "refused");
  }

  std::string Stored(const char* number, int field) {
    PXInit();
    PXOpenDatabase();
    PXSetDirectory(ZarneDir().c_str());
    std::string text = "<none>";
    {
      TPXTable buyer("BUYER", 0);
      TPXRecord record(&buyer, false);
      record.SetString(1, number);
      if (record.Seek(0, 0)) {
        char value[64] = "";
        record.Read(0);
        record.GetString(field, value, sizeof value);
        text = value;
      }
    }
    PXExit();
    return text;
  }

  void ExpectEverythingSavedAndFreed() {
    EXPECT_TRUE(Frame() == nullptr || Frame()->HWindow == nullptr);
    EXPECT_TRUE(quitSeen_);
    EXPECT_EQ(quitCode_, 0);
    for (TPXTable* table : gTables) EXPECT_EQ(table, nullptr);
    EXPECT_EQ(gAccountRecord, nullptr);
    EXPECT_EQ(gBankRecord, nullptr);
    // Asked again, as a logout after File|Exit would: nothing is closed twice.
    EXPECT_TRUE(app_->CanClose());
    EXPECT_EQ(ProbeLock(ZarneDir(), "X1"), "locked");
    EXPECT_EQ(ProbeLock(ZarneDir(), "X2"), "locked");
    EXPECT_EQ(Stored("X1", 12), "Second Buyer");
    EXPECT_EQ(Stored("X2", 2), "Typed Before Exit");
  }
};

TEST_F(ShutdownTest, FileExitByKeysSavesBothFilesAndFreesBothLocks) {
  SetFocus(Frame()->HWindow);
  PressKey('F', Qt::AltModifier);
  PressKey('X');
  PumpUntilIdle();
  ExpectEverythingSavedAndFreed();
}

TEST_F(ShutdownTest, SigtermAndSigintSaveBothFilesAndFreeBothLocks) {
  // What the program's loop sets up around start-up.
  CatchTerminationSignals();
  WatchForTermination([]() -> HWND { return TApplication::Current()->GetMainWindow()->HWindow; });
  raise(SIGINT);
  PumpUntilIdle();
  ExpectEverythingSavedAndFreed();
}

/* Exit on a full disk: the failed save is told, the close refused and every edit kept in its
   window; once there is room again, Exit saves it all. */
TEST_F(ShutdownTest, ExitOnAFullDiskKeepsEveryEditUntilThereIsRoom) {
  EngineTestFillDisk("BUYER", 0);
  Boxes().Clear();
  EXPECT_FALSE(CloseApp());  // the question's default button is No
  PumpUntilIdle();
  EXPECT_FALSE(quitSeen_);
  ASSERT_TRUE(FrameShown());
  std::vector<std::string> texts = BoxTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(),
            "File [X2] could not be saved: database or disk is full.  Your changes are still in "
            "this window.  Close it without saving them?");
  EXPECT_TRUE(Boxes().Shown().back().type & MB_DEFBUTTON2);
  for (const char* number : {"X1", "X2"})
    EXPECT_NE(FindFileWindow(Client(), number), nullptr) << number;
  auto* front = dynamic_cast<RespaWindow*>(FindFileWindow(Client(), "X2")->GetClientWindow());
  char typed[64] = "";
  front->records[0]->GetString(2, typed, sizeof typed);
  EXPECT_STREQ(typed, "Typed Before Exit");
  EngineTestFillDisk(nullptr, 0);
  ASSERT_TRUE(CloseApp());
  PumpUntilIdle();
  ExpectEverythingSavedAndFreed();
}

/* The disk fills up at each change the two windows' saves make, one Exit per change: the
   program ends only with both files saved whole; until then every Exit is refused with the
   question and both windows keep their edits. */
TEST_F(ShutdownTest, ExitOnADiskThatFillsAtAnyChangeEndsOnlyWithEverythingSaved) {
  RespaWindow* views[2];
  for (int i = 0; i < 2; ++i)
    views[i] =
        dynamic_cast<RespaWindow*>(FindFileWindow(Client(), i ? "X2" : "X1")->GetClientWindow());
  auto text = [](long run) { return "Exit " + std::to_string(run); };
  auto edit = [&](long run) {
    for (RespaWindow* view : views) view->records[0]->SetString(12, text(run).c_str());
  };
  // The first save writes every record a new file made; the ones after, what changed.
  for (RespaWindow* view : views) ASSERT_TRUE(view->SaveFile());
  edit(0);
  const long before = EngineTestWriteCount();
  for (RespaWindow* view : views) ASSERT_TRUE(view->SaveFile());
  const long changes = EngineTestWriteCount() - before;
  long endedAt = 0;
  for (long at = 1; at <= changes && !endedAt; ++at) {
    edit(at);
    Boxes().Clear();
    EngineTestFullDiskAtChange(at);
    const bool closed = CloseApp();
    EngineTestFullDiskAtChange(0);
    if (closed) {
      endedAt = at;
      break;
    }
    ASSERT_FALSE(Boxes().Shown().empty());
    ASSERT_TRUE(Boxes().Shown().back().type & MB_YESNO) << "disk full at change " << at;
    for (RespaWindow* view : views) {
      char kept[64] = "";
      view->records[0]->GetString(12, kept, sizeof kept);
      ASSERT_EQ(kept, text(at)) << view->fileNumber << ", disk full at change " << at;
    }
  }
  if (!endedAt) ASSERT_TRUE(CloseApp());
  PumpUntilIdle();
  const long last = endedAt ? endedAt : changes;
  EXPECT_EQ(Stored("X1", 12), text(last));
  EXPECT_EQ(Stored("X2", 12), text(last));
  EXPECT_GT(last, 1);
  std::printf(
      "File Exit: %ld changes; the disk full at each, Exit was refused and told until change %ld\n",
      changes, last);
}

/* The user's Yes is the one way to close over a failed save: the front window's typed edit
   is gone, the other file saved. */
TEST_F(ShutdownTest, ClosingWithoutSavingTakesTheUsersYes) {
  EngineTestFillDisk("BUYER", 0);
  Boxes().OnShow([this](const MessageBoxRequest& box) {
    if (box.type & MB_YESNO) {
      EngineTestFillDisk(nullptr, 0);  // room again for the second window's save
      Boxes().QueueAnswer(IDYES);
    }
  });
  ASSERT_TRUE(CloseApp());
  PumpUntilIdle();
  EXPECT_TRUE(quitSeen_);
  EXPECT_EQ(Stored("X2", 2), "");  // made blank when the file was opened
  EXPECT_EQ(Stored("X1", 12), "Second Buyer");
}

}  // namespace
