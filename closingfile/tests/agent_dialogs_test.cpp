/*
** The lender and settlement agent dialogs through their commands: each control shows the
** field the dialog's table names for it, OK stores what the controls hold, Cancel nothing;
** and the Assigns list built from the stored text.
*/
#include "closingfile/agent_dialogs.h"
#include "closingfile/tests/closing_file_test_support.h"
#include "platform/user/winuser.h"
#include "tableaccess/px_record.h"

#include <map>
#include <string>
#include <vector>

namespace {

/* Control id -> record field, as the dialogs' tables pair them. */
const std::map<int, int> kLenderPairs = {{101, 5},  {102, 6},  {193, 11}, {103, 7},
                                         {104, 8},  {105, 9},  {106, 10}, {107, 12},
                                         {108, 13}, {109, 14}, {110, 15}};
// Control 118 pairs with field 16 here; the settlement agent test below expects text typed into it
// to be stored in upper case.
const std::map<int, int> kSagentPairs = {{101, 2}, {200, 3}, {107, 4}, {108, 5},
                                         {109, 6}, {110, 7}, {118, 16}};

/* A distinct text per field, short enough for the smallest (2 characters). */
std::string ValueOf(int field) {
  // Fields below 10 get an "F" prefix, so field 5 gives "F5" and field 12 gives "12"; every value
  // is two characters long and differs from the others.
  return field < 10 ? "F" + std::to_string(field) : std::to_string(field);
}

// Keyed by field rather than by control id, the shape PutRecord takes; the order follows the map's
// control ids.
std::vector<std::pair<int, std::string>> Values(const std::map<int, int>& pairs) {
  std::vector<std::pair<int, std::string>> values;
  for (auto [id, field] : pairs) values.emplace_back(field, ValueOf(field));
  return values;
}

// Reads every entry of the combo box in index order, each into its own 256-byte buffer.
std::vector<std::string> ListItems(HWND combo) {
  std::vector<std::string> items;
  int count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[256] = "";
    SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

class AgentDialogsTest : public ClosingFileTest {};

// Fields 16 and 2 have no control in kLenderPairs, and storing them too checks that OK leaves the
// fields it does not show as they were.
TEST_F(AgentDialogsTest, LenderControlsCarryTheirFieldsByName) {
  auto values = Values(kLenderPairs);
  values.emplace_back(16, "heirs and assigns");
  values.emplace_back(2, "Conventional");
  PutRecord(kLenderTable, "L-1", values);
  RespaWindow* view = OpenFile("L-1");
  std::map<int, std::string> shown;
  // The script is registered before Command opens the dialog and runs while it is up, recording
  // each control's text before Return accepts.
  driver.OnDialog(kLenderTemplate, [&](HWND dialog) {
    for (auto [id, field] : kLenderPairs) shown[id] = ControlTextOf(dialog, id);
    Shot(dialog, "lender");
    PressDialogKey(dialog, VK_RETURN);
  });
  Command(view, CM_LENDER);
  for (auto [id, field] : kLenderPairs) EXPECT_EQ(shown[id], ValueOf(field)) << id;
  for (auto& [field, text] : values)
    EXPECT_EQ(TableText(kLenderTable, "L-1", field), text) << field;

  // Typing into one control changes its field only.
  for (auto [id, field] : kLenderPairs) {
    // id = id gives the script its own copy of the loop's value, because the script runs later,
    // inside Command.
    driver.OnDialog(kLenderTemplate, [&, id = id](HWND dialog) {
      TypeInto(dialog, id, "T" + std::to_string(id));
      PressDialogKey(dialog, VK_RETURN);
    });
    Command(view, CM_LENDER);
    for (auto [otherId, otherField] : kLenderPairs) {
      std::string expected = otherId == id ? "T" + std::to_string(id) : ValueOf(otherField);
      // Control 109 keeps two characters, so "T109" typed into it is stored as "T1".
      if (otherId == 109) expected = otherId == id ? "T1" : expected;  // the state takes 2
      EXPECT_EQ(TableText(kLenderTable, "L-1", otherField), expected) << id << " -> " << otherId;
    }
    // Field 16 has no control, so no round of typing changes it.
    EXPECT_EQ(TableText(kLenderTable, "L-1", 16), "heirs and assigns");
    // Back to the distinct values for the next control.
    PutRecord(kLenderTable, "L-1", values);
    // Reopening makes the next round start from the reset record rather than from the view's
    // buffer.
    CloseFile(view);
    view = OpenFile("L-1");
  }
}

// The list holds the two fixed phrases, and any other stored text, even an empty one, is added as
// a third item and selected: stored "" gives {a, s, ""} with index 2 selected. A stored fixed
// phrase selects index 1, and the order of the two phrases depends on which one is stored.
TEST_F(AgentDialogsTest, AssignsListFromTheStoredText) {
  struct Case {
    std::string stored;
    std::vector<std::string> items;
    int selected;
  };
  const std::string a = "and/or assigns", s = "its successors and/or assigns";
  const Case cases[] = {{a, {s, a}, 1},
                        {"", {a, s, ""}, 2},
                        {s, {a, s}, 1},
                        {"heirs and assigns", {a, s, "heirs and assigns"}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    PutRecord(kLenderTable, "A-1", {{5, "Bank"}, {16, c.stored}});
    RespaWindow* view = OpenFile("A-1");
    std::vector<std::string> items;
    // Starts at a value no case expects, so a script that never ran cannot pass.
    LRESULT selected = -5;
    std::string text;
    driver.OnDialog(kLenderTemplate, [&](HWND dialog) {
      HWND combo = FindControl(dialog, IDC_LENDER_ASSIGNS);
      items = ListItems(combo);
      selected = SendMessage(combo, CB_GETCURSEL, 0, 0);
      text = ControlTextOf(dialog, IDC_LENDER_ASSIGNS);
      PressDialogKey(dialog, VK_RETURN);
    });
    Command(view, CM_LENDER);
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(text, c.stored);
    // OK with nothing typed writes the stored text back unchanged.
    EXPECT_EQ(TableText(kLenderTable, "A-1", 16), c.stored);
    CloseFile(view);
  }
}

TEST_F(AgentDialogsTest, TypedAssignsIsStoredAsItsFirstSixty) {
  PutRecord(kLenderTable, "A-2", {{5, "Bank"}});
  RespaWindow* view = OpenFile("A-2");
  std::string typed;
  // 75 letters cycling from a to z, so the 60 kept end at the 60th letter, "h" (59 % 26 = 7).
  for (int i = 0; i < 75; ++i) typed += static_cast<char>('a' + i % 26);
  AnswerCommand(view, CM_LENDER, kLenderTemplate, {{IDC_LENDER_ASSIGNS, typed}}, VK_RETURN);
  EXPECT_EQ(TableText(kLenderTable, "A-2", 16), typed.substr(0, 60));
}

// Fields 8 and 23 have no control in kSagentPairs and must survive OK, and "ab-1" typed into
// control 118 comes back as "AB-1".
TEST_F(AgentDialogsTest, SettlementAgentControlsCarryTheirFieldsByName) {
  auto values = Values(kSagentPairs);
  values.emplace_back(8, "S-TAX-1");
  values.emplace_back(23, "REF");
  PutRecord(kSagentTable, "G-1", values);
  RespaWindow* view = OpenFile("G-1");
  std::map<int, std::string> shown;
  driver.OnDialog(kSagentTemplate, [&](HWND dialog) {
    for (auto [id, field] : kSagentPairs) shown[id] = ControlTextOf(dialog, id);
    Shot(dialog, "settlement_agent");
    PressDialogKey(dialog, VK_RETURN);
  });
  Command(view, CM_SETTLEMENTAGENT);
  for (auto [id, field] : kSagentPairs) EXPECT_EQ(shown[id], ValueOf(field)) << id;
  for (auto& [field, text] : values)
    EXPECT_EQ(TableText(kSagentTable, "G-1", field), text) << field;

  // Only controls 200 and 118 are typed into; every other paired field must keep its distinct
  // value.
  AnswerCommand(view, CM_SETTLEMENTAGENT, kSagentTemplate, {{200, "Title Firm"}, {118, "ab-1"}},
                VK_RETURN);
  for (auto [id, field] : kSagentPairs) {
    std::string expected = id == 200 ? "Title Firm" : id == 118 ? "AB-1" : ValueOf(field);
    EXPECT_EQ(TableText(kSagentTable, "G-1", field), expected) << id;
  }
  EXPECT_EQ(TableText(kSagentTable, "G-1", 8), "S-TAX-1");
}

// Escape must leave the view's record buffers as they were, and after Save the tables too, even
// though text was typed into the controls first.
TEST_F(AgentDialogsTest, CancelChangesNeitherTableNorBuffer) {
  auto lender = Values(kLenderPairs);
  auto agent = Values(kSagentPairs);
  PutRecord(kLenderTable, "C-1", lender);
  PutRecord(kSagentTable, "C-1", agent);
  RespaWindow* view = OpenFile("C-1");
  AnswerCommand(view, CM_LENDER, kLenderTemplate,
                {{101, "Other Bank"}, {IDC_LENDER_ASSIGNS, "changed"}}, VK_ESCAPE);
  AnswerCommand(view, CM_SETTLEMENTAGENT, kSagentTemplate, {{101, "Other Agent"}}, VK_ESCAPE);
  char text[128];
  for (auto& [field, value] : lender) {
    // Reads the view's in-memory record, not the table, so this checks what Cancel left in the
    // buffer before anything is saved.
    view->records[kLenderTable]->GetString(field, text, sizeof text);
    EXPECT_EQ(text, value) << field;
  }
  // Control 101 pairs with agent field 2, whose "F2" must survive the typed "Other Agent".
  view->records[kSagentTable]->GetString(2, text, sizeof text);
  EXPECT_STREQ(text, "F2");
  Save(view);
  for (auto& [field, value] : lender) EXPECT_EQ(TableText(kLenderTable, "C-1", field), value);
  for (auto& [field, value] : agent) EXPECT_EQ(TableText(kSagentTable, "C-1", field), value);
}

}  // namespace
