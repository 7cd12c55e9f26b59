/*
** BUYER.DB and ACCOUNT.DB cut short, emptied or replaced by another program under the running
** program, with a statement window holding an edit not yet saved: the next command that
** needs the table (File New, Disburse) gets a box naming the table as the program names it
** and saying what happened; nothing ends the program, and the open window keeps its edit.
*/
#include "zarne_app_fixture.h"

#include "filenumber/file_windows.h"
#include "platform/framework/mdi.h"
#include "platform/testing/dialog_driver.h"
#include "platform/user/window_manager.h"
#include "shell/shell_ids.h"
#include "shell/zarne_mdi_client.h"
#include "statement/one_controls.h"
#include "statement/respa_window.h"

#include <filesystem>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

enum class Change { kCut, kEmptied, kReplaced };

struct Case {
  const char* table;
  Change change;
  const char* box;  // what a box says
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.table << " " << c.box; }

class TableCutTest : public ZarneAppTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    ZarneAppTest::SetUp();
    StartApp();
    ASSERT_TRUE(app_->StartedUp());
    OpenFileWindow(Client(), "X1");
    PumpUntilIdle();
    TMDIChild* child = FindFileWindow(Client(), "X1");
    ASSERT_NE(child, nullptr);
    view_ = dynamic_cast<RespaWindow*>(child->GetClientWindow());
    SetFocus(view_->editLine->HWindow);
    TypeText("Typed Before The Cut");
    PumpUntilIdle();
    Boxes().Clear();
  }

  /* What another program does to the table's file, by its name. */
  void ChangeUnderneath(const std::string& table, Change change) {
    const std::string path = ZarneDir() + "/" + table + ".DB";
    switch (change) {
      case Change::kCut: ASSERT_EQ(truncate(path.c_str(), 4096), 0); break;
      case Change::kEmptied: ASSERT_EQ(truncate(path.c_str(), 0), 0); break;
      case Change::kReplaced:
        // Another table's file copied over it under its name.
        fs::copy_file(ZarneDir() + "/BANK.DB", path + ".tmp");
        fs::rename(path + ".tmp", path);
        break;
    }
  }

  /* The command that needs the table next. */
  void UseTable(const std::string& table) {
    if (table == "BUYER") {
      FileCommandByKeys('N', "X2");
      return;
    }
    DialogDriver driver;
    driver.OnDialog(20900, [](HWND dialog) { PressButton(dialog, IDOK); });
    SendMessage(Frame()->HWindow, WM_COMMAND, CM_DISBURSE, 0);
    PumpUntilIdle();
  }

  RespaWindow* view_ = nullptr;
};

TEST_P(TableCutTest, TheBoxNamesTheTableAndWhatHappenedAndTheOpenWindowKeepsItsEdit) {
  ChangeUnderneath(GetParam().table, GetParam().change);
  UseTable(GetParam().table);
  const std::string named =
      std::string("Table C:\\ZARNE\\") + GetParam().table + ": " + GetParam().box;
  bool told = false;
  for (const std::string& text : BoxTexts()) told = told || text.find(named) != std::string::npos;
  EXPECT_TRUE(told) << ::testing::PrintToString(BoxTexts());
  ASSERT_EQ(FindFileWindow(Client(), "X1"), view_->Parent);
  EXPECT_EQ(view_->editLine->GetWindowText(), "Typed Before The Cut");
  EXPECT_TRUE(FrameShown());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TableCutTest,
    ::testing::Values(Case{"BUYER", Change::kCut, "The file was cut short by another program"},
                      Case{"BUYER", Change::kEmptied, "The file was emptied by another program"},
                      Case{"BUYER", Change::kReplaced, "The file was replaced by another program"},
                      Case{"ACCOUNT", Change::kCut, "The file was cut short by another program"},
                      Case{"ACCOUNT", Change::kEmptied, "The file was emptied by another program"},
                      Case{"ACCOUNT", Change::kReplaced,
                           "The file was replaced by another program"}),
    [](const ::testing::TestParamInfo<Case>& info) {
      const char* change = info.param.change == Change::kCut       ? "Cut"
                           : info.param.change == Change::kEmptied ? "Emptied"
                                                                   : "Replaced";
      return std::string(info.param.table) + change;
    });

}  // namespace
