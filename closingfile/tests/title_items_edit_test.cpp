// Add, Modify and Delete on the title-item lists, driven as a user drives them: Alt+mnemonics,
// typed text, Ctrl+Enter for a line break, Enter for OK, clicks on grid rows. Records are read
// back by a record of the test's own.
#include "closingfile/tests/title_items_support.h"

#include "grid/tessel_codes.h"
#include "platform/framework/mdi.h"
#include "platform/user/button_control.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/winuser.h"
#include "statement/one_controls.h"
#include "tableaccess/px_record.h"
#include "tableaccess/value_forms.h"

#include <cstring>

namespace {

// Reads the window's title into a 128-byte buffer, so a caption of 128 characters or more comes
// back cut to 127. The captions compared in these tests are shorter than that.
std::string Caption(HWND window) {
  char text[128] = "";
  GetWindowText(window, text, sizeof text);
  return text;
}

// True only for BST_CHECKED, so a button in the indeterminate state counts as unchecked.
bool Checked(HWND dialog, int id) {
  return SendMessage(FindControl(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Reads the item dialog's text edit through WM_GETTEXT into a 40000-byte buffer. That is more than
// the 16383 characters the edit is shown to hold, so the buffer never cuts the result.
std::string ItemText(HWND dialog) {
  std::vector<char> text(40000, '\0');
  SendMessage(FindControl(dialog, IDC_TITLEITEM_TEXT), WM_GETTEXT, text.size(),
              reinterpret_cast<LPARAM>(text.data()));
  return text.data();
}

/* Tab from the policy buttons to the text, as a user reaches it. */
void TabToText(HWND item) {
  // One Tab must carry focus from the policy buttons to the text edit. The assertion fails the
  // test here, rather than letting later typing land in the wrong control.
  PressDialogKey(item, VK_TAB);
  ASSERT_EQ(GetFocus(), FindControl(item, IDC_TITLEITEM_TEXT));
}

// Adds nothing to TitleItemsTest; it only gives these tests their own fixture name over the shared
// setup.
class TitleItemEditTest : public TitleItemsTest {};

TEST_F(TitleItemEditTest, AddStoresThePackedTextWithAFreshKeyAndAppendsTheRow) {
  // An existing item, so the added one must come second both in the store and in the grid.
  PutItem(kFile, "1A", 700000.25, "older item");
  double earlier = MakeTimeKey();
  std::string caption;
  bool bothProposed = false;
  std::vector<TTitleItemRow> rows;
  // The item-dialog handler is registered before Alt+A, so it is waiting when the item dialog
  // opens inside the key press.
  RunCommand(CM_REQUIREMENTS, 20700, [&](HWND dialog) {
    driver.OnDialog(kTitleItemTemplate, [&](HWND item) {
      caption = Caption(item);
      bothProposed = Checked(item, IDC_TITLEITEM_BOTH) && !Checked(item, IDC_TITLEITEM_OWNER) &&
                     !Checked(item, IDC_TITLEITEM_LOAN);
      // The template's "&Text" button stays hidden: its mnemonic reaches nothing.
      EXPECT_FALSE(IsWindowVisible(FindControl(item, 301)));
      // Alt+T has no visible target, and the dialog must stay open after it.
      PressDialogKey(item, 'T', Qt::AltModifier);
      EXPECT_TRUE(IsWindowVisible(item));
      TabToText(item);
      TypeIntoDialog(item, "Record the deed");
      PressDialogKey(item, VK_RETURN, Qt::ControlModifier);
      TypeIntoDialog(item, "in Book 4");
      // Alt+O picks the owner policy, which replaces the Both proposed for an Add and is stored as
      // "O".
      PressDialogKey(item, 'O', Qt::AltModifier);
      PressDialogKey(item, VK_RETURN);
    });
    PressDialogKey(dialog, 'A', Qt::AltModifier);
    // Rows are read while the list dialog is still open, after Add has appended to grid 101.
    rows = Rows(FindControl(dialog, 101));
    PressButton(dialog, IDOK);
  });
  EXPECT_EQ(caption, "Add Recording Requirement");
  EXPECT_TRUE(bothProposed);
  // Stored gives this file's items of one type ("1A" is the recording list) in key order.
  std::vector<StoredItem> stored = Stored(kFile, "1A");
  ASSERT_EQ(stored.size(), 2u);
  const StoredItem& added = stored[1];
  EXPECT_EQ(added.text, "Record the deed\x0Bin Book 4");
  EXPECT_EQ(added.policy, "O");
  EXPECT_EQ(added.file, kFile);
  EXPECT_GT(added.seq, earlier);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_STREQ(rows[1].Text, "Record the deed\x0Bin Book 4");
  EXPECT_EQ(rows[1].Seq, added.seq);
  EXPECT_STREQ(rows[1].Policy, "O");
  // Type "1B" is the other requirements list; the Add on the recording list must not touch it.
  EXPECT_TRUE(Stored(kFile, "1B").empty());
  EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(TitleItemEditTest, AddOnTheOtherListAndTheExceptionsStoresTheirTypes) {
  RunCommand(CM_REQUIREMENTS, 20700, [&](HWND dialog) {
    driver.OnDialog(kTitleItemTemplate, [&](HWND item) {
      EXPECT_EQ(Caption(item), "Add Other Requirement");
      TabToText(item);
      TypeIntoDialog(item, "Pay the taxes");
      PressDialogKey(item, 'L', Qt::AltModifier);
      PressDialogKey(item, VK_RETURN);
    });
    PressDialogKey(dialog, 'D', Qt::AltModifier);  // A&dd of the other list
    PressButton(dialog, IDOK);
  });
  RunCommand(CM_EXCEPTIONS, 20800, [&](HWND dialog) {
    driver.OnDialog(kTitleItemTemplate, [&](HWND item) {
      EXPECT_EQ(Caption(item), "Add Exception");
      TabToText(item);
      TypeIntoDialog(item, "Easements of record");
      PressDialogKey(item, VK_RETURN);
    });
    PressDialogKey(dialog, 'A', Qt::AltModifier);
    PressButton(dialog, IDOK);
  });
  ASSERT_EQ(Stored(kFile, "1B").size(), 1u);
  EXPECT_EQ(Stored(kFile, "1B")[0].policy, "L");
  ASSERT_EQ(Stored(kFile, "2").size(), 1u);
  EXPECT_EQ(Stored(kFile, "2")[0].text, "Easements of record");
  EXPECT_EQ(Stored(kFile, "2")[0].policy, "B");
  EXPECT_TRUE(Stored(kFile, "1A").empty());
}

TEST_F(TitleItemEditTest, AnEmptyAddOrACancelStoresNothingAndAPasteIsCutToTheLimit) {
  std::vector<std::string> rowsAfter;
  RunCommand(CM_REQUIREMENTS, 20700, [&](HWND dialog) {
    // Enter on an empty text: this first Add must store nothing and add no row.
    driver.OnDialog(kTitleItemTemplate, [&](HWND item) { PressDialogKey(item, VK_RETURN); });
    PressDialogKey(dialog, 'A', Qt::AltModifier);
    driver.OnDialog(kTitleItemTemplate, [&](HWND item) {
      TabToText(item);
      TypeIntoDialog(item, "typed then cancelled");
      // Escape cancels, discarding the typed text.
      PressDialogKey(item, VK_ESCAPE);
    });
    PressDialogKey(dialog, 'A', Qt::AltModifier);
    // Neither the empty Add nor the cancelled one left a row.
    EXPECT_EQ(Send(FindControl(dialog, 101), TSM_GETROWCOUNT), 0);
    driver.OnDialog(kTitleItemTemplate, [&](HWND item) {
      TabToText(item);
      // 20000 characters on the clipboard as CF_TEXT. That is more than the edit accepts, so the
      // paste is cut.
      std::string pasted(20000, 'p');
      ASSERT_TRUE(OpenClipboard(item));
      EmptyClipboard();
      // The size + 1 bytes hold the terminating NUL that CF_TEXT expects.
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, pasted.size() + 1);
      std::memcpy(GlobalLock(block), pasted.c_str(), pasted.size() + 1);
      GlobalUnlock(block);
      SetClipboardData(CF_TEXT, block);
      CloseClipboard();
      PressDialogKey(item, 'V', Qt::ControlModifier);
      PressDialogKey(item, VK_RETURN);
    });
    PressDialogKey(dialog, 'A', Qt::AltModifier);
    rowsAfter = RowTexts(FindControl(dialog, 101));
    PressButton(dialog, IDOK);
  });
  std::vector<StoredItem> stored = Stored(kFile, "1A");
  ASSERT_EQ(stored.size(), 1u);
  // The paste is cut to 16382 stored characters.
  EXPECT_EQ(stored[0].text, std::string(16382, 'p'));
  ASSERT_EQ(rowsAfter.size(), 1u);
  // The grid row holds only the first 80 characters of the stored text.
  EXPECT_EQ(rowsAfter[0], std::string(80, 'p'));
}

TEST_F(TitleItemEditTest, ModifyAndDeleteWithoutASelectedRowSayWhatIsMissing) {
  PutItem(kFile, "1A", 700000.5, "kept");
  RunCommand(CM_REQUIREMENTS, 20700, [&](HWND dialog) {
    // Alt+M is Modify and Alt+E is Delete; both are pressed with no row selected.
    PressDialogKey(dialog, 'M', Qt::AltModifier);
    PressDialogKey(dialog, 'E', Qt::AltModifier);  // D&elete
    PressButton(dialog, IDOK);
  });
  RunCommand(CM_EXCEPTIONS, 20800, [&](HWND dialog) {
    PressDialogKey(dialog, 'M', Qt::AltModifier);
    PressButton(dialog, IDOK);
  });
  // Three boxes: Modify and Delete on the requirements dialog, and Modify on the exceptions
  // dialog.
  ASSERT_EQ(Boxes().Shown().size(), 3u);
  for (const MessageBoxRequest& box : Boxes().Shown()) {
    EXPECT_EQ(box.text, "You must first select a title insurance item.");
    EXPECT_EQ(box.caption, "Zarne Message");
    EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
  }
  // No item dialog was opened for the missing selection.
  EXPECT_TRUE(driver.Opened().size() == 2u);  // only the two list dialogs opened
  ASSERT_EQ(Stored(kFile, "1A").size(), 1u);
  EXPECT_EQ(Stored(kFile, "1A")[0].text, "kept");
}

TEST_F(TitleItemEditTest, ModifyShowsTheStoredItemAndWritesBackWhatChanged) {
  PutItem(kFile, "1A", 700000.5, "first");
  // A second item with the loan policy and a packed line break, so Modify must show both.
  PutItem(kFile, "1A", 700000.75, "Line one\x0BLine two", "L");
  bool loanShown = false, othersOff = false;
  std::string shownText, caption;
  TTitleItemRow row{};
  RunCommand(CM_REQUIREMENTS, 20700, [&](HWND dialog) {
    HWND grid = FindControl(dialog, 101);
    // Selects the second row, the item with key 700000.75.
    ClickRow(grid, 1);
    driver.OnDialog(kTitleItemTemplate, [&](HWND item) {
      caption = Caption(item);
      loanShown = Checked(item, IDC_TITLEITEM_LOAN);
      othersOff = !Checked(item, IDC_TITLEITEM_BOTH) && !Checked(item, IDC_TITLEITEM_OWNER);
      shownText = ItemText(item);
      TabToText(item);
      // Ctrl+End moves the caret to the end of the text, so " more" is appended rather than
      // inserted.
      PressDialogKey(item, VK_END, Qt::ControlModifier);
      TypeIntoDialog(item, " more");
      PressDialogKey(item, VK_RETURN);
    });
    PressDialogKey(dialog, 'M', Qt::AltModifier);
    row = Rows(grid)[1];
    PressButton(dialog, IDOK);
  });
  EXPECT_EQ(caption, "Modify Recording Requirement");
  EXPECT_TRUE(loanShown);
  EXPECT_TRUE(othersOff);
  EXPECT_EQ(shownText, "Line one\r\nLine two");
  std::vector<StoredItem> stored = Stored(kFile, "1A");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1].text, "Line one\x0BLine two more");
  EXPECT_EQ(stored[1].policy, "L");
  // Modify writes back under the item's own key and takes no fresh one.
  EXPECT_EQ(stored[1].seq, 700000.75);
  EXPECT_STREQ(row.Text, "Line one\x0BLine two more");
  EXPECT_EQ(row.Seq, 700000.75);
  EXPECT_EQ(stored[0].text, "first");
}

TEST_F(TitleItemEditTest, AnUnknownPolicyShowsNoButtonAndSavesBoth) {
  // "X" is none of B, O or L, so no policy button can be shown checked.
  PutItem(kFile, "2", 700000.5, "odd letter", "X");
  bool noneOn = false;
  RunCommand(CM_EXCEPTIONS, 20800, [&](HWND dialog) {
    ClickRow(FindControl(dialog, 101), 0);
    driver.OnDialog(kTitleItemTemplate, [&](HWND item) {
      noneOn = !Checked(item, IDC_TITLEITEM_BOTH) && !Checked(item, IDC_TITLEITEM_OWNER) &&
               !Checked(item, IDC_TITLEITEM_LOAN);
      // OK with no button chosen stores the policy as "B".
      PressDialogKey(item, VK_RETURN);
    });
    PressDialogKey(dialog, 'M', Qt::AltModifier);
    PressButton(dialog, IDOK);
  });
  EXPECT_TRUE(noneOn);
  ASSERT_EQ(Stored(kFile, "2").size(), 1u);
  EXPECT_EQ(Stored(kFile, "2")[0].policy, "B");
  EXPECT_EQ(Stored(kFile, "2")[0].text, "odd letter");
}

TEST_F(TitleItemEditTest, DeleteShowsTheItemDisabledAndRemovesItOnlyOnOk) {
  PutItem(kFile, "1B", 700000.5, "stays");
  PutItem(kFile, "1B", 700000.75, "goes\x0Bsoon", "O");
  bool disabled = false;
  std::string shownText, caption;
  std::vector<std::string> afterCancel, afterOk;
  RunCommand(CM_REQUIREMENTS, 20700, [&](HWND dialog) {
    // Grid 301 is the other requirements list, type "1B".
    HWND grid = FindControl(dialog, 301);
    ClickRow(grid, 1);
    driver.OnDialog(kTitleItemTemplate, [&](HWND item) { PressDialogKey(item, VK_ESCAPE); });
    PressDialogKey(dialog, 'L', Qt::AltModifier);  // De&lete of the other list
    afterCancel = RowTexts(grid);
    driver.OnDialog(kTitleItemTemplate, [&](HWND item) {
      caption = Caption(item);
      // Starts true and ANDs in each control's disabled state, so one enabled control makes the
      // result false.
      disabled = true;
      for (int id :
           {IDC_TITLEITEM_BOTH, IDC_TITLEITEM_OWNER, IDC_TITLEITEM_LOAN, IDC_TITLEITEM_TEXT})
        disabled = disabled && !IsWindowEnabled(FindControl(item, id));
      shownText = ItemText(item);
      PressDialogKey(item, VK_RETURN);
    });
    // Selects the second row again before the Delete that is confirmed.
    ClickRow(grid, 1);
    PressDialogKey(dialog, 'L', Qt::AltModifier);
    afterOk = RowTexts(grid);
    PressButton(dialog, IDOK);
  });
  EXPECT_EQ(caption, "Delete Other Requirement");
  EXPECT_TRUE(disabled);
  EXPECT_EQ(shownText, "goes\x0Bsoon");
  EXPECT_EQ(afterCancel, (std::vector<std::string>{"stays", "goes\x0Bsoon"}));
  EXPECT_EQ(afterOk, (std::vector<std::string>{"stays"}));
  EXPECT_EQ(Texts(Stored(kFile, "1B")), (std::vector<std::string>{"stays"}));
}

TEST_F(TitleItemEditTest, ATextLongerThanTheEditOnceUnpackedIsCutAsShown) {
  // 16000 stored bytes with 1600 packed line breaks: 17600 characters with CR LF.
  std::string packed;
  // Each pass adds 9 letters and one 0x0B. 1600 passes make 16000 bytes, and each 0x0B grows to CR
  // LF when shown.
  for (int i = 0; i < 1600; ++i) packed += "abcdefghi\x0B";
  PutItem(kFile, "1A", 700000.5, packed);
  size_t shown = 0;
  RunCommand(CM_REQUIREMENTS, 20700, [&](HWND dialog) {
    ClickRow(FindControl(dialog, 101), 0);
    driver.OnDialog(kTitleItemTemplate, [&](HWND item) {
      shown = ItemText(item).size();
      PressDialogKey(item, VK_RETURN);
    });
    PressDialogKey(dialog, 'M', Qt::AltModifier);
    PressButton(dialog, IDOK);
  });
  // Of the 17600 unpacked characters, the edit holds only 16383.
  EXPECT_EQ(shown, 16383u);
  // What OK stores: the first 16382 characters as shown, each CR LF packed again. Worked by
  // hand: 16382 = 1489 * 11 + 3, so 1489 whole lines ("abcdefghi" CR LF) and "abc".
  std::string expected;
  for (int i = 0; i < 1489; ++i) expected += "abcdefghi\x0B";
  expected += "abc";
  ASSERT_EQ(Stored(kFile, "1A").size(), 1u);
  EXPECT_EQ(Stored(kFile, "1A")[0].text, expected);
}

TEST_F(TitleItemEditTest, TheCommandsCommitTheFieldBeingTypedFirst) {
  // The buyer's name typed into the statement but not yet committed reaches the loaded
  // item's merge, and stays in the window's record.
  EditField(view, 102);
  // Selects all of the edit line, so the typed name replaces what is there.
  view->editLine->SetSelection(0, static_cast<UINT>(-1));
  TypeText("Typed Buyer");
  Pump();
  // |B1NAME| in the item file is merged from the buyer record's name. The commands must commit the
  // edit first, or the merge would miss the typed name.
  std::string path = WriteFile("buyer.B2", "Vesting in |B1NAME|");
  // Queues the path as the answer of the next open dialog.
  files.ChooseFiles({path});
  RunCommand(CM_EXCEPTIONS, 20800, [&](HWND dialog) {
    // Button 100 loads items into the exceptions list from the chosen file.
    PressButton(dialog, 100);
    PressButton(dialog, IDOK);
  });
  EXPECT_EQ(Texts(Stored(kFile, "2")), (std::vector<std::string>{"Vesting in Typed Buyer"}));
  char name[64] = "";
  // Field 2 of the buyer record now holds the committed name.
  view->records[kBuyerTable]->GetString(2, name, sizeof name);
  EXPECT_STREQ(name, "Typed Buyer");
  EXPECT_EQ(EditText(view), "Typed Buyer");
}

TEST_F(TitleItemEditTest, TheFramesMenuCommandsReachTheFrontFile) {
  // As the menu sends them: to the frame, which hands them down the focus chain.
  driver.OnDialog(20700, [&](HWND dialog) { PressButton(dialog, IDOK); });
  driver.OnDialog(20800, [&](HWND dialog) { PressButton(dialog, IDOK); });
  // Focus on the view, so the command handed down the frame's focus chain reaches this file's
  // window.
  SetFocus(view->HWindow);
  frame->SendMessage(WM_COMMAND, CM_REQUIREMENTS);
  frame->SendMessage(WM_COMMAND, CM_EXCEPTIONS);
  Pump();
  EXPECT_EQ(driver.Opened(), (std::vector<std::string>{"Requirements", "Exceptions"}));
  // Zero pending means both queued handlers were used.
  EXPECT_EQ(driver.Pending(), 0u);
}

}  // namespace
