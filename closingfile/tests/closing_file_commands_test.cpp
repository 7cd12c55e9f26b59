/*
** The statement window's seven closing-file commands on a real open file: typed text of a
** statement field is committed first and survives, the written fields repaint, OK posts
** where another program sees it, Cancel changes nothing, a part that could not be read brings
** no value of an earlier file; and the tracking descriptions shared between programs.
*/
#include "closingfile/agent_dialogs.h"
#include "closingfile/party_dialogs.h"
#include "closingfile/property_dialog.h"
#include "closingfile/schedule_a_dialog.h"
#include "closingfile/tests/closing_file_test_support.h"
#include "closingfile/tracking_dialog.h"
#include "platform/framework/scroller.h"
#include "platform/testing/other_programs.h"
#include "platform/user/winuser.h"
#include "statement/field_engine.h"
#include "statement/one_controls.h"
#include "tableaccess/field_list.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"
#include "tableaccess/px_table.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <QImage>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

/* The first edited statement field on a record field, or null. */
TFieldNode* FieldOn(int table, int number) {
  // Walks gRespaFieldList from its head and returns the first node on the given table and field
  // whose displayKind lies in kFieldKindText..kFieldKindDate; nodes of other kinds on the same
  // field are passed over.
  for (TFieldNode* field = gRespaFieldList.head; field; field = field->next)
    if (field->tableIndex == table && field->fieldNumber == number &&
        field->displayKind >= kFieldKindText && field->displayKind <= kFieldKindDate)
      return field;
  return nullptr;
}

// Wraps a value in single quotes so that a path or key with spaces stays one argument of the shell
// command.
std::string Quote(const std::string& text) { return "'" + text + "'"; }

// Writes two upper-case hex digits per byte, so "AB" becomes "4142"; the probe's output is
// compared in this form, which keeps texts with spaces or CR LF on one line.
std::string Hex(const std::string& text) {
  std::string hex;
  char pair[3];
  for (unsigned char c : text) {
    std::snprintf(pair, sizeof pair, "%02X", c);
    hex += pair;
  }
  return hex;
}

class ClosingFileCommandsTest : public ClosingFileTest {
 protected:
  /* What another program reads from the tables: s<n>, l<n> or d<n> per field. */
  std::vector<std::string> OtherProgramReads(const std::string& table, const std::string& number,
                                             const std::vector<std::string>& fields) {
    // Builds "probe root read TABLE number" followed by one field spec per argument; the checks
    // below expect one output line per requested field, in the order asked.
    std::string command = std::string(CLOSING_FILE_PROBE) + " " + Quote(Root()) + " read " + table +
                          " " + Quote(number);
    for (const std::string& field : fields) command += " " + field;
    return ProgramLines(command);
  }
  /* Selects the field, types into the edit line and leaves it uncommitted. */
  void TypeUncommitted(RespaWindow* view, TFieldNode* field, const std::string& text) {
    // A failing ASSERT in a void helper leaves only the helper, and the caller goes on unless it
    // checks for a fatal failure.
    ASSERT_NE(field, nullptr);
    EditField(view, field->fieldId);
    ASSERT_TRUE(EditShown(view));
    // Selects the whole edit line so the typed text replaces the shown value instead of adding to
    // it.
    view->editLine->SetSelection(0, static_cast<UINT>(-1));
    TypeText(text);
    // Pumping delivers the keystrokes to the edit line, but focus never leaves the field, so the
    // text stays uncommitted.
    Pump();
  }
  /* The field's place in the window as painted now. */
  QImage FieldImage(RespaWindow* view, const TFieldNode* field) {
    QImage window = GrabWindow(view->HWindow);
    // Field rectangles are in document coordinates, so the scroll position times its unit is
    // subtracted: a field at top 900 with YPos 20 and YUnit 15 is cut from y 600.
    int x = field->left - static_cast<int>(view->Scroller->XPos * view->Scroller->XUnit);
    int y = field->top - static_cast<int>(view->Scroller->YPos * view->Scroller->YUnit);
    return window.copy(x, y, field->right - field->left, field->bottom - field->top);
  }
};

// Each command must see the field's typed, uncommitted text, store it on OK and leave the edit
// line on the same field.
TEST_F(ClosingFileCommandsTest, TypedTextReachesEachDialogAndSurvives) {
  struct Case {
    int command, templateId, table, field, control;
    const char* typed;
    const char* shown;
  };
  // A control of 0 marks the buyer and seller lists, which are checked through their preview text;
  // Schedule A shows the typed 777 as "777.00".
  const Case cases[] = {
      {CM_BUYERS, kBuyersTemplate, kBuyerTable, 2, 0, "Typed Buyer", "Typed Buyer"},
      {CM_SELLERS, kSellersTemplate, kSellerTable, 2, 0, "Typed Seller", "Typed Seller"},
      {CM_LENDER, kLenderTemplate, kLenderTable, 5, 101, "Typed Bank", "Typed Bank"},
      {CM_SETTLEMENTAGENT, kSagentTemplate, kSagentTable, 2, 101, "Typed Agent", "Typed Agent"},
      {CM_PROPERTY, kPropertyTemplate, kPropertyTable, 2, 107, "9 Typed Rd", "9 Typed Rd"},
      {CM_SCHEDULEA, kScheduleATemplate, kExpense3Table, 28, 114, "777", "777.00"},
  };
  RespaWindow* view = OpenFile("CMD-1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Schedule A's amount is found by id 495 rather than by FieldOn, and the asserts confirm that
    // it sits on EXPENSE3 field 28.
    TFieldNode* field = c.table == kExpense3Table ? Field(495) : FieldOn(c.table, c.field);
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->tableIndex, c.table);
    ASSERT_EQ(field->fieldNumber, c.field);
    TypeUncommitted(view, field, c.typed);
    std::string shown;
    driver.OnDialog(c.templateId, [&](HWND dialog) {
      if (c.control) {
        shown = ControlTextOf(dialog, c.control);
        // Return is pressed with focus on the checked control, except in Schedule A, where focus
        // moves to control 101 first.
        FocusControl(dialog, c.table == kExpense3Table ? 101 : c.control);
      } else {
        // The party lists show the field in their preview, and Return is pressed with focus on OK.
        shown = ControlTextOf(dialog, IDC_PARTYLIST_PREVIEW);
        FocusControl(dialog, IDOK);
      }
      PressDialogKey(dialog, VK_RETURN);
    });
    Command(view, c.command);
    EXPECT_EQ(driver.Pending(), 0u);
    // For the party lists only the start of the preview is compared with the typed name.
    if (c.control) EXPECT_EQ(shown, c.shown);
    else EXPECT_EQ(shown.substr(0, std::string(c.shown).size()), c.shown);
    // Re-edited from the record: the edit line shows the stored value.
    EXPECT_TRUE(EditShown(view));
    // The command ends with the same field back in the edit line.
    EXPECT_EQ(view->currentField, field);
    // The money field is stored as a double, so the typed 777 reads back as 777.0.
    if (c.table == kExpense3Table) EXPECT_DOUBLE_EQ(TableDouble(c.table, "CMD-1", c.field), 777.0);
    else EXPECT_EQ(TableText(c.table, "CMD-1", c.field), c.typed);
  }
}

// The tracking command leaves the edit line alone: the typed name is still there after OK and
// reaches the table only with Save.
TEST_F(ClosingFileCommandsTest, TrackingLeavesTypedTextOfOtherFieldsToTheEditLine) {
  RespaWindow* view = OpenFile("CMD-2");
  TFieldNode* name = FieldOn(kBuyerTable, 2);
  TypeUncommitted(view, name, "Still Typed");
  driver.OnDialog(kTrackingTemplate, [&](HWND dialog) { PressDialogKey(dialog, VK_RETURN); });
  Command(view, CM_FILETRACKING);
  EXPECT_EQ(EditText(view), "Still Typed");
  Save(view);
  EXPECT_EQ(TableText(kBuyerTable, "CMD-2", 2), "Still Typed");
}

/* One command's run: the record fields its dialog changes and how the script changes them. */
struct RepaintCase {
  int command;
  int templateId;
  int table;
  // Field numbers on table that the script overwrites.
  std::vector<int> fields;
  // Runs while the dialog is up, fills its controls and accepts.
  std::function<void(HWND)> script;
};

TEST_F(ClosingFileCommandsTest, WrittenFieldsRepaintWithTheirNewValues) {
  // Seven W's, unlike every "Old" value put below, so both the formatted text and the painted
  // pixels of each written field must change.
  const std::string wide = "WWWWWWW";
  // Returns a script that types wide into each id, moves focus to okFrom and presses Return.
  auto typeAll = [&](std::vector<int> ids, int okFrom) {
    // The script runs after typeAll has returned, so ids and okFrom are held by copy.
    return [=, this](HWND dialog) {
      for (int id : ids) TypeInto(dialog, id, wide);
      FocusControl(dialog, okFrom);
      PressDialogKey(dialog, VK_RETURN);
    };
  };
  // The one-party script is registered before Alt+1 opens that dialog from the list; it fills four
  // controls and accepts, and then the estate text is typed and the list accepted.
  auto party = [&](HWND dialog) {
    driver.OnDialog(kBuyerSellerTemplate, [&](HWND one) {
      for (int id : {101, 102, 107, 108}) TypeInto(one, id, wide);
      PressDialogKey(one, VK_RETURN);
    });
    PressDialogKey(dialog, '1', Qt::AltModifier);
    TypeInto(dialog, IDC_PARTYLIST_ESTATE, wide);
    PressDialogKey(dialog, VK_RETURN);
  };
  const RepaintCase cases[] = {
      {CM_BUYERS, kBuyersTemplate, kBuyerTable, {2, 3, 8, 9, 42}, party},
      {CM_SELLERS, kSellersTemplate, kSellerTable, {2, 3, 8, 9, 42}, party},
      {CM_LENDER,
       kLenderTemplate,
       kLenderTable,
       {5, 6, 7, 8, 9, 10, 12, 13},
       typeAll({101, 102, 103, 104, 105, 106, 107, 108}, 101)},
      {CM_SETTLEMENTAGENT,
       kSagentTemplate,
       kSagentTable,
       {2, 3, 4, 5},
       typeAll({101, 200, 107, 108}, 101)},
      {CM_PROPERTY, kPropertyTemplate, kPropertyTable, {2, 3}, typeAll({107, 108}, 107)},
  };
  // Every written field starts with a known old value, so the new value and the repaint can both
  // be seen.
  PutRecord(kBuyerTable, "CMD-3", {{2, "Old"}, {3, "Old"}, {8, "Old"}, {9, "Old"}, {42, "old"}});
  PutRecord(kSellerTable, "CMD-3", {{2, "Old"}, {3, "Old"}, {8, "Old"}, {9, "Old"}, {42, "old"}});
  PutRecord(kLenderTable, "CMD-3", {{5, "Old Bank"}, {12, "1 Old St"}, {13, "Oldtown"}});
  PutRecord(kSagentTable, "CMD-3", {{2, "Old"}, {3, "Old"}, {4, "Old"}, {5, "Old"}});
  PutRecord(kPropertyTable, "CMD-3", {{2, "Old"}, {3, "Old"}});
  RespaWindow* view = OpenFile("CMD-3");
  for (const RepaintCase& c : cases) {
    SCOPED_TRACE(c.command);
    // True for a node on this case's table whose field number is one the dialog writes.
    auto written = [&](const TFieldNode* field) {
      if (field->tableIndex != c.table) return false;
      for (int number : c.fields)
        if (field->fieldNumber == number) return true;
      return false;
    };
    std::vector<TFieldNode*> fields;
    for (TFieldNode* field = gRespaFieldList.head; field; field = field->next)
      if (written(field)) fields.push_back(field);
    ASSERT_FALSE(fields.empty());
    // Scrolls to the first written field; only fields visible after that are compared, and at
    // least one must be.
    ScrollFieldIntoView(view, fields.front());
    Pump();
    std::vector<TFieldNode*> shown;
    std::vector<QImage> before;
    for (TFieldNode* field : fields) {
      if (!IsFieldVisible(view, field)) continue;
      shown.push_back(field);
      before.push_back(FieldImage(view, field));
    }
    ASSERT_FALSE(shown.empty());
    driver.OnDialog(c.templateId, c.script);
    Command(view, c.command);
    EXPECT_EQ(driver.Pending(), 0u);
    for (size_t i = 0; i < shown.size(); ++i) {
      char text[256] = "";
      // Formats the field as the window shows it; the check is that the wide text is contained,
      // not that it is equal.
      FormatFieldText(view, shown[i], text, sizeof text, 0);
      EXPECT_NE(std::string(text).find(wide), std::string::npos) << shown[i]->name << ": " << text;
      // The pixels in the field's place must differ from those captured before the command.
      EXPECT_NE(FieldImage(view, shown[i]), before[i]) << shown[i]->name << " was not repainted";
    }
  }
  // Schedule A: the two policy amounts.
  std::vector<QImage> before;
  // Both amounts are scrolled to in turn, and the assert then requires both to be on screen at
  // once.
  for (int id : {495, 497}) {
    ScrollFieldIntoView(view, Field(id));
    Pump();
  }
  ASSERT_TRUE(IsFieldVisible(view, Field(495)) && IsFieldVisible(view, Field(497)));
  for (int id : {495, 497}) before.push_back(FieldImage(view, Field(id)));
  AnswerCommand(view, CM_SCHEDULEA, kScheduleATemplate, {{107, "8888888"}, {114, "7777777"}},
                VK_RETURN, 101);
  for (int i = 0; i < 2; ++i) {
    int id = i == 0 ? 495 : 497;
    EXPECT_NE(FieldImage(view, Field(id)), before[i]) << id << " was not repainted";
  }
}

// Each command's OK is checked from outside: after Save, a separate probe program must read each
// stored value from the tables.
TEST_F(ClosingFileCommandsTest, AnotherProgramReadsWhatEachDialogStored) {
  RespaWindow* view = OpenFile("CMD-4");
  driver.OnDialog(kBuyersTemplate, [&](HWND dialog) {
    // The one-party script is registered first, so that Alt+1 in the list finds it.
    driver.OnDialog(kBuyerSellerTemplate, [&](HWND party) {
      TypeInto(party, 101, "Pat Buyer");
      TypeInto(party, 118, "111-22-3333");
      PressDialogKey(party, VK_RETURN);
    });
    PressDialogKey(dialog, '1', Qt::AltModifier);
    TypeInto(dialog, IDC_PARTYLIST_ESTATE, "husband and wife");
    PressDialogKey(dialog, VK_RETURN);
  });
  Command(view, CM_BUYERS);
  AnswerCommand(view, CM_LENDER, kLenderTemplate, {{101, "First Bank"}}, VK_RETURN);
  AnswerCommand(view, CM_SETTLEMENTAGENT, kSagentTemplate, {{200, "Title Co"}}, VK_RETURN);
  driver.OnDialog(kPropertyTemplate, [&](HWND dialog) {
    // The first Return stays in control 180 as a line break, as the stored "Lot 1\r\nBlock 2"
    // shows; the second Return, after the tax year, accepts the dialog.
    TypeInto(dialog, 180, "Lot 1");
    PressDialogKey(dialog, VK_RETURN);
    TypeIntoDialog(dialog, "Block 2");
    TypeInto(dialog, 301, "2004");
    PressDialogKey(dialog, VK_RETURN);
  });
  Command(view, CM_PROPERTY);
  AnswerCommand(view, CM_SCHEDULEA, kScheduleATemplate, {{105, "2/16/03"}, {114, "2500"}},
                VK_RETURN, 101);
  AnswerCommand(view, CM_FILETRACKING, kTrackingTemplate, {{301, "6/1/04"}}, VK_RETURN);
  // Tracking's dates reach the table with the window's save.
  EXPECT_NE(OtherProgramReads("SAGENT", "CMD-4", {"l17"}), (std::vector<std::string>{"731733"}));
  Save(view);
  // Hex compares the exact bytes, including any line break inside a stored text.
  EXPECT_EQ(OtherProgramReads("BUYER", "CMD-4", {"s2", "s42"}),
            (std::vector<std::string>{Hex("Pat Buyer"), Hex("husband and wife")}));
  EXPECT_EQ(OtherProgramReads("LENDER", "CMD-4", {"s5"}),
            (std::vector<std::string>{Hex("First Bank")}));
  // The 111-22-3333 typed into party control 118 is expected in SAGENT field 12, next to the
  // agent's name in field 3.
  EXPECT_EQ(OtherProgramReads("SAGENT", "CMD-4", {"s3", "s12", "l17"}),
            (std::vector<std::string>{Hex("Title Co"), Hex("111-22-3333"), "731733"}));
  // The tax year "2004" is stored as a number, which the probe's d spec prints with two decimals.
  EXPECT_EQ(OtherProgramReads("PROPERTY", "CMD-4", {"s6", "d8"}),
            (std::vector<std::string>{Hex("Lot 1\r\nBlock 2"), "2004.00"}));
  EXPECT_EQ(OtherProgramReads("TITLEA", "CMD-4", {"l6"}), (std::vector<std::string>{"731262"}));
  EXPECT_EQ(OtherProgramReads("EXPENSE3", "CMD-4", {"d28"}), (std::vector<std::string>{"2500.00"}));
}

// Escape on three dialogs must leave each buffer as it was, and after Save each table as well.
TEST_F(ClosingFileCommandsTest, CancelChangesNeitherTableNorBuffer) {
  PutRecord(kPropertyTable, "CMD-5", {{2, "12 Oak St"}});
  // Table 9 gets only its double field 28, set to 100.
  PutValues(9, "CMD-5", {}, {}, {{28, 100.0}});
  PutValues(kSagentTable, "CMD-5", {}, {{17, 731733}});
  RespaWindow* view = OpenFile("CMD-5");
  AnswerCommand(view, CM_PROPERTY, kPropertyTemplate, {{107, "Other St"}}, VK_ESCAPE);
  AnswerCommand(view, CM_SCHEDULEA, kScheduleATemplate, {{114, "999"}}, VK_ESCAPE);
  AnswerCommand(view, CM_FILETRACKING, kTrackingTemplate, {{301, "1/1/05"}}, VK_ESCAPE);
  // Read from the view's buffers before Save, so any change Cancel made there would show here.
  EXPECT_EQ(BufferText(view, kPropertyTable, 2), "12 Oak St");
  EXPECT_EQ(BufferLong(view, kSagentTable, 17), 731733);
  double amount = 0;
  view->records[9]->GetDouble(28, amount);
  EXPECT_DOUBLE_EQ(amount, 100.0);
  Save(view);
  EXPECT_EQ(TableText(kPropertyTable, "CMD-5", 2), "12 Oak St");
  EXPECT_DOUBLE_EQ(TableDouble(9, "CMD-5", 28), 100.0);
  EXPECT_EQ(TableLong(kSagentTable, "CMD-5", 17), 731733);
}

// A file whose lender record cannot be read must show blank controls rather than the values an
// earlier file passed through the same dialog.
TEST_F(ClosingFileCommandsTest, UnreadablePartsBringNothingOfAnEarlierFile) {
  PutRecord(kLenderTable, "CMD-6", {{5, "Earlier Bank"}, {11, "Earlier estate"}, {15, "11111"}});
  RespaWindow* earlier = OpenFile("CMD-6");
  // The earlier file's lender dialog is opened and accepted, so its values pass through the dialog
  // before this file's turn.
  driver.OnDialog(kLenderTemplate, [&](HWND dialog) { PressDialogKey(dialog, VK_RETURN); });
  Command(earlier, CM_LENDER);
  CloseFile(earlier);
  // This file's lender buffer is damaged: a record of the nine-field PROPERTY table stands
  // in for it, so LENDER fields 11-16 cannot be read.
  PutRecord(kLenderTable, "CMD-7", {{5, "This Bank"}});
  RespaWindow* view = OpenFile("CMD-7");
  TPXRecord* lender = view->records[kLenderTable];
  TPXRecord damaged(gTables[kPropertyTable], true);
  // Cleared, with only its key field set to this file's number.
  damaged.Clear();
  damaged.SetString(1, "CMD-7");
  view->records[kLenderTable] = &damaged;
  // "unset" differs from the expected "", so a script that never ran fails the check.
  std::string estate = "unset", zip = "unset";
  driver.OnDialog(kLenderTemplate, [&](HWND dialog) {
    estate = ControlTextOf(dialog, 193);
    zip = ControlTextOf(dialog, 110);
    PressDialogKey(dialog, VK_RETURN);
  });
  // Clears the shown message boxes so the check below sees only those raised by this command.
  Boxes().Clear();
  Command(view, CM_LENDER);
  // The real record goes back before any check or Save, because damaged is a local and the view
  // must write its own record.
  view->records[kLenderTable] = lender;
  EXPECT_EQ(estate, "");
  EXPECT_EQ(zip, "");
  // The failed reads were reported by the table layer; nothing was written over them.
  EXPECT_FALSE(Boxes().Shown().empty());
  Save(view);
  // Neither "Earlier estate" nor "11111" reaches this file, and the readable field 5 keeps its
  // value.
  EXPECT_EQ(TableText(kLenderTable, "CMD-7", 11), "");
  EXPECT_EQ(TableText(kLenderTable, "CMD-7", 15), "");
  EXPECT_EQ(TableText(kLenderTable, "CMD-7", 5), "This Bank");

  // Tracking dates that cannot be read show blank and are not stored blank on OK.
  PutValues(kSagentTable, "CMD-8", {{23, "KEEP"}}, {{17, 731733}, {18, 731734}});
  view = OpenFile("CMD-8");
  TPXRecord* agent = view->records[kSagentTable];
  // The same PROPERTY-table record now replaces the agent record, so tracking fields 17 and 18
  // cannot be read.
  view->records[kSagentTable] = &damaged;
  std::string fileOpen = "unset";
  driver.OnDialog(kTrackingTemplate, [&](HWND dialog) {
    fileOpen = ControlTextOf(dialog, 301);
    PressDialogKey(dialog, VK_RETURN);
  });
  Command(view, CM_FILETRACKING);
  view->records[kSagentTable] = agent;
  EXPECT_EQ(fileOpen, "");
  Save(view);
  // The stored dates and field 23 keep their values after Save, because the blank controls were
  // not written back.
  EXPECT_EQ(TableLong(kSagentTable, "CMD-8", 17), 731733);
  EXPECT_EQ(TableLong(kSagentTable, "CMD-8", 18), 731734);
  EXPECT_EQ(TableText(kSagentTable, "CMD-8", 23), "KEEP");
}

/* ---- The tracking descriptions between programs ---------------------------------------- */

class TrackingProgramsTest : public ClosingFileTest {
 protected:
  // Makes drive_c/zarnedb under the test root and sets gDatabaseDir to C:\ZARNEDB, so Ini() names
  // the zarnesys.ini that the programs write.
  void SetUp() override {
    ClosingFileTest::SetUp();
    ASSERT_EQ(mkdir(PathInRoot("drive_c").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(PathInRoot("drive_c/zarnedb").c_str(), 0755), 0);
    std::snprintf(gDatabaseDir, sizeof gDatabaseDir, "C:\\ZARNEDB");
  }
  std::string Ini() { return PathInRoot("drive_c/zarnedb/zarnesys.ini"); }
  std::string Probe(const std::string& arguments) {
    // The probe gets the quoted database directory first, then the action and its arguments.
    return std::string(CLOSING_FILE_PROBE) + " " + Quote(gDatabaseDir) + " " + arguments;
  }
};

// The descriptions are saved from inside the dialog: although it closes with Escape, a second
// program reads back six labels, "Appraisal" first and "Loan ref" last.
TEST_F(TrackingProgramsTest, ASecondProgramShowsTheSavedDescriptions) {
  RespaWindow* view = OpenFile("TP-1");
  driver.OnDialog(kTrackingTemplate, [&](HWND dialog) {
    PressDialogKey(dialog, 'S', Qt::AltModifier);
    TypeInto(dialog, 402, "Appraisal");
    TypeInto(dialog, 410, "Loan ref");
    PressDialogKey(dialog, 'S', Qt::AltModifier);
    PressDialogKey(dialog, VK_ESCAPE);
  });
  Command(view, CM_FILETRACKING);
  EXPECT_EQ(ProgramLines(Probe("labels")),
            (std::vector<std::string>{"Appraisal", "", "", "", "", "Loan ref"}));
}

// Two probes each save 40 rounds at the same time; afterwards the text before [Tracking] must be
// byte for byte as written, and the section must hold six lines, one per key.
TEST_F(TrackingProgramsTest, TwoProgramsSavingAtOnceLoseNoLine) {
  std::string others = "; kept comment\r\n[Other]\r\nKey=value\r\n";
  // The section starts with only one key, so the other five must come from the saves.
  WriteFile(Ini(), others + "[Tracking]\r\nTrackDesc2=start\r\n");
  std::vector<std::string> first, second;
  // Each probe reports "saved 40" once all of its rounds are written.
  std::thread a([&] { first = ProgramLines(Probe("save A 40")); });
  std::thread b([&] { second = ProgramLines(Probe("save B 40")); });
  a.join();
  b.join();
  EXPECT_EQ(first, (std::vector<std::string>{"saved 40"}));
  EXPECT_EQ(second, (std::vector<std::string>{"saved 40"}));
  std::string text = ReadFile(Ini());
  ASSERT_EQ(text.substr(0, others.size()), others);
  std::string rest = text.substr(others.size());
  // 12 is the length of "[Tracking]\r\n": ten characters plus CR LF.
  ASSERT_EQ(rest.substr(0, 12), "[Tracking]\r\n");
  rest = rest.substr(12);
  const char* keys[6] = {"TrackDesc2", "TrackDesc3", "TrackDesc4",
                         "TrackDesc6", "TrackDesc7", "TrackDescRef1"};
  // Six lines, each key once with a value one of the programs wrote for that row.
  std::vector<std::string> lines;
  // Splits on CR LF; any text after the last CR LF, with no terminator, fails the assert.
  for (size_t at = 0; at < rest.size();) {
    size_t end = rest.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(rest.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 6u);
  for (int row = 0; row < 6; ++row) {
    std::string prefix = std::string(keys[row]) + "=";
    int found = 0;
    for (const std::string& line : lines) {
      // rfind from position 0 can match only at the start, so this is a prefix test for the key.
      if (line.rfind(prefix, 0) != 0) continue;
      ++found;
      std::string value = line.substr(prefix.size());
      char program = 0;
      int round = -1, at = -1;
      // A value reads as program, round and row, so "B 39 5" is program B's round 39 for row 5,
      // and it must sit under the key of that row.
      ASSERT_EQ(std::sscanf(value.c_str(), "%c %d %d", &program, &round, &at), 3) << value;
      EXPECT_TRUE(program == 'A' || program == 'B') << value;
      EXPECT_TRUE(round >= 0 && round < 40) << value;
      EXPECT_EQ(at, row) << value;
    }
    // Each key must appear exactly once among the six lines.
    EXPECT_EQ(found, 1) << keys[row];
  }
}

}  // namespace
