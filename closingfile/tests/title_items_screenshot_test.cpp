// Pictures of the title-item dialogs as a user sees them, written beside the tests' build
// files: Requirements with both lists filled and a row selected, the item dialog confirming
// a deletion, and Exceptions after a load.
#include "closingfile/tests/title_items_support.h"

#include "platform/user/winuser.h"
#include "tableaccess/px_record.h"

namespace {

// Every picture goes to the one directory named by CLOSINGFILE_OUTPUT_DIR at build time, so a test
// only chooses the file name.
std::string Picture(const std::string& name) {
  return std::string(CLOSINGFILE_OUTPUT_DIR) + "/" + name;
}

// Adds nothing to TitleItemsTest; it only gives the screenshot tests their own fixture name while
// sharing its set-up and tear-down.
class TitleItemScreenshotTest : public TitleItemsTest {};

TEST_F(TitleItemScreenshotTest, RequirementsDeleteModeAndExceptionsAfterALoad) {
  // Fills both Requirements lists so the picture shows rows in each: three items of type 1A and
  // two of 1B, with different policy codes.
  PutItem(kFile, "1A", 700000.1, "Record the warranty deed from the sellers to the buyers.");
  PutItem(kFile, "1A", 700000.2, "Record the mortgage to the lender.\x0BBook and page to follow.",
          "L");
  PutItem(kFile, "1A", 700000.3, "Satisfaction of the prior mortgage.", "O");
  PutItem(kFile, "1B", 700000.1, "Payment of the 2026 taxes.");
  PutItem(kFile, "1B", 700000.2, "Survey showing no encroachments.", "O");
  bool savedList = false, savedItem = false, savedExceptions = false;
  RunCommand(CM_REQUIREMENTS, 20700, [&](HWND dialog) {
    ClickRow(FindControl(dialog, 101), 1);
    // Registered before Alt+E so it runs when that key opens the item dialog for the selected row;
    // Escape then closes that dialog.
    driver.OnDialog(kTitleItemTemplate, [&](HWND item) {
      // Lets pending messages be handled so the dialog has painted before it is captured.
      Pump();
      savedItem = SaveWindowScreenshot(item, Picture("title_item_delete.png"));
      PressDialogKey(item, VK_ESCAPE);
    });
    Pump();
    savedList = SaveWindowScreenshot(dialog, Picture("requirements.png"));
    PressDialogKey(dialog, 'E', Qt::AltModifier);
    PressButton(dialog, IDOK);
  });
  // The buyer record gets a name before the load because the set's last entry refers to |B1NAME|.
  view->records[kBuyerTable]->SetString(2, "Pat Payer");
  // Entries are split by two blank lines, giving four entries; the size check at the end counts
  // them in type 2.
  std::string set = WriteFile("standard.B2",
                              "Rights of parties in possession.\r\n\r\n\r\n"
                              "Easements not shown by the public records.\r\n\r\n\r\n"
                              "Taxes for the year of closing, a lien not yet payable.\r\n\r\n\r\n"
                              "Mortgage given by |B1NAME| to the lender.");
  // Queued ahead of Alt+X so the file dialog that key opens is answered with this set.
  files.ChooseFiles({set});
  RunCommand(CM_EXCEPTIONS, 20800, [&](HWND dialog) {
    PressDialogKey(dialog, 'X', Qt::AltModifier);
    Pump();
    savedExceptions = SaveWindowScreenshot(dialog, Picture("exceptions_loaded.png"));
    PressButton(dialog, IDOK);
  });
  // The flags are set inside the dialog scripts, so they are checked only after both commands have
  // returned.
  EXPECT_TRUE(savedList);
  EXPECT_TRUE(savedItem);
  EXPECT_TRUE(savedExceptions);
  EXPECT_EQ(Stored(kFile, "2").size(), 4u);
}

}  // namespace
