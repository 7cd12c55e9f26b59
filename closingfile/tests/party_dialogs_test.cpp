/*
** Buyers, sellers and the party dialog, run through the statement window's commands over a
** real open file; what they stored is read back from the tables after the window's save.
*/
#include "closingfile/party_dialogs.h"
#include "closingfile/tests/closing_file_test_support.h"
#include "platform/user/winuser.h"

#include <string>
#include <vector>

namespace {

/* Party n's ten fields as the record orders them, each text distinct. */
std::vector<std::pair<int, std::string>> PartyValues(char side, int n) {
  // The prefix is the side letter and the party number, so seller 3 gives "S3"; every text built
  // here starts with it, which keeps all forty party fields of a side distinct.
  std::string p = std::string(1, side) + std::to_string(n);
  // The last two entries stay empty because the state and zip texts are built separately below,
  // not from a part name.
  const char* parts[10] = {"name", "suffix", "sigA", "titA", "sigB",
                           "titB", "street", "city", "",     ""};
  std::vector<std::pair<int, std::string>> values;
  // Party n's fields start at 2 + 10 * (n - 1): party 1 fills fields 2 to 11, seller 3 fields 22
  // to 31 and party 4 fields 32 to 41, leaving field 42 for the estate.
  int b = 2 + 10 * (n - 1);
  for (int k = 0; k < 8; ++k) values.emplace_back(b + k, p + " " + parts[k]);
  values.emplace_back(b + 8, p + "S");  // state: 3 characters
  // The zip joins "9000", the party number and the side letter, so seller 3 gets "90003S".
  values.emplace_back(b + 9, "9000" + std::to_string(n) + std::string(1, side));
  return values;
}

// Builds a whole side record: the four parties in fields 2 to 41, then the estate phrase in field
// 42.
std::vector<std::pair<int, std::string>> SideValues(char side, const std::string& estate) {
  std::vector<std::pair<int, std::string>> values;
  for (int n = 1; n <= 4; ++n)
    for (auto& v : PartyValues(side, n)) values.push_back(v);
  values.emplace_back(42, estate);
  return values;
}

// Tax ids go in the agent table, sellers in fields 8 to 11 and buyers in 12 to 15, so seller 3's
// "S-TAX-3" lands in field 10.
std::vector<std::pair<int, std::string>> TaxIds() {
  std::vector<std::pair<int, std::string>> values;
  for (int n = 1; n <= 4; ++n) {
    values.emplace_back(7 + n, "S-TAX-" + std::to_string(n));
    values.emplace_back(11 + n, "B-TAX-" + std::to_string(n));
  }
  return values;
}

/* The edit of each of a party's ten record fields, in record order. */
constexpr int kPartyEdits[10] = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110};

class PartyDialogsTest : public ClosingFileTest {
 protected:
  // The records are written before the file opens, so the dialogs load these values; the two sides
  // get different estates, so a swapped side shows up in the comparison.
  RespaWindow* OpenWithParties(const std::string& buyerEstate = "husband and wife",
                               const std::string& sellerEstate = "tenants in common") {
    PutRecord(kBuyerTable, "P-1", SideValues('B', buyerEstate));
    PutRecord(kSellerTable, "P-1", SideValues('S', sellerEstate));
    PutRecord(kSagentTable, "P-1", TaxIds());
    return OpenFile("P-1");
  }
  // Compares each expected field with the stored text, skipping fields from skipFirst to skipLast;
  // the defaults 0 and -1 make that range empty, so nothing is skipped.
  void ExpectUnchanged(int table, const std::vector<std::pair<int, std::string>>& values,
                       int skipFirst = 0, int skipLast = -1) {
    for (const auto& [field, text] : values) {
      if (field >= skipFirst && field <= skipLast) continue;
      EXPECT_EQ(TableText(table, "P-1", field), text) << "table " << table << " field " << field;
    }
  }
};

TEST_F(PartyDialogsTest, SellerThreeEditsItsOwnFieldsOnly) {
  RespaWindow* view = OpenWithParties();
  std::vector<std::string> shown;
  std::string caption;
  // The party handler is queued inside the sellers handler, before Alt+3 is pressed, so it is
  // waiting when that key opens the party dialog.
  driver.OnDialog(kSellersTemplate, [&](HWND sellers) {
    driver.OnDialog(kBuyerSellerTemplate, [&](HWND party) {
      caption = CaptionOf(party);
      // The ten field edits and tax id edit 118 are read before any typing, to check what the
      // dialog loaded for seller 3.
      for (int id : kPartyEdits) shown.push_back(ControlTextOf(party, id));
      shown.push_back(ControlTextOf(party, 118));
      // Sixty 'n' and an "X" are typed; the stored name must be the sixty 'n' alone.
      TypeInto(party, 101, std::string(60, 'n') + "X");  // the 61st is refused
      TypeInto(party, 102, "new suffix");
      TypeInto(party, 103, "new sig1");
      TypeInto(party, 104, "new title1");
      TypeInto(party, 105, "new sig2");
      TypeInto(party, 106, "new title2");
      TypeInto(party, 107, "1 New Road");
      TypeInto(party, 108, "Newtown");
      TypeInto(party, 109, "fla");  // a 4th would be refused; upper-cased
      // Retyping with a fourth letter checks the three-character limit; the stored state is "FLA".
      TypeInto(party, 109, "flaX");
      TypeInto(party, 110, "33333-4444");
      // Sixteen characters are typed; the first fourteen, "ab-12345678901", are kept and stored
      // upper-cased in tax field 10.
      TypeInto(party, 118, "ab-123456789012Z");  // 14 kept, upper-cased
      PressDialogKey(party, VK_RETURN);
    });
    // Alt+3 presses the third party's button, which opens the party dialog for seller 3.
    PressDialogKey(sellers, '3', Qt::AltModifier);
    // The party's button keeps the focus (Enter would press it again): on to the estate.
    FocusControl(sellers, IDC_PARTYLIST_ESTATE);
    PressDialogKey(sellers, VK_RETURN);
  });
  // The command runs the sellers dialog and the queued handlers run inside it; the tables are read
  // only after it returns.
  Command(view, CM_SELLERS);
  // No queued handler is left over, so both dialogs did come up.
  EXPECT_EQ(driver.Pending(), 0u);
  EXPECT_EQ(caption, "Seller 3");
  std::vector<std::string> expected;
  for (auto& [field, text] : PartyValues('S', 3)) expected.push_back(text);
  expected.push_back("S-TAX-3");
  EXPECT_EQ(shown, expected);
  // The name slot is null because the name is checked separately, against the 60 kept characters.
  const char* typed[10] = {nullptr,      "new suffix", "new sig1", "new title1", "new sig2",
                           "new title2", "1 New Road", "Newtown",  "FLA",        "33333-4444"};
  EXPECT_EQ(TableText(kSellerTable, "P-1", 22), std::string(60, 'n'));
  // typed[k] lines up with record field 22 + k, covering seller 3's suffix through zip.
  for (int k = 1; k < 10; ++k) EXPECT_EQ(TableText(kSellerTable, "P-1", 22 + k), typed[k]) << k;
  EXPECT_EQ(TableText(kSagentTable, "P-1", 10), "AB-12345678901");
  // Everything else as it was: the other sellers, the estate, all buyers, the other tax ids.
  ExpectUnchanged(kSellerTable, SideValues('S', "tenants in common"), 22, 31);
  ExpectUnchanged(kBuyerTable, SideValues('B', "husband and wife"));
  // Only tax field 10 is skipped, the one seller 3's dialog changed.
  ExpectUnchanged(kSagentTable, TaxIds(), 10, 10);
}

// Opens and OKs each buyer's party dialog without typing, then checks that the save left all three
// records as seeded.
TEST_F(PartyDialogsTest, UntouchedOkStoresEveryPartyFieldUnchanged) {
  RespaWindow* view = OpenWithParties();
  for (int n = 1; n <= 4; ++n) {
    // n is copied into the handler so each pass presses its own buyer's digit.
    driver.OnDialog(kBuyersTemplate, [&, n](HWND buyers) {
      driver.OnDialog(kBuyerSellerTemplate, [&](HWND party) { PressDialogKey(party, VK_RETURN); });
      // '0' + n gives the digits '1' to '4', the Alt keys of the four party buttons.
      PressDialogKey(buyers, '0' + n, Qt::AltModifier);
      FocusControl(buyers, IDC_PARTYLIST_ESTATE);
      PressDialogKey(buyers, VK_RETURN);
    });
    Command(view, CM_BUYERS);
  }
  EXPECT_EQ(driver.Pending(), 0u);
  EXPECT_TRUE(driver.Unanswered().empty());
  ExpectUnchanged(kBuyerTable, SideValues('B', "husband and wife"));
  ExpectUnchanged(kSellerTable, SideValues('S', "tenants in common"));
  ExpectUnchanged(kSagentTable, TaxIds());
}

// One case of the signature preview: the six texts typed into edits 101 to 106, then what the
// preview must show.
struct SignatureCase {
  const char* name;
  const char* suffix;
  const char* sig1;
  const char* title1;
  const char* sig2;
  const char* title2;
  // Expected: texts of 111, 114, 117 and visibility of 112, 113, 115, 116.
  const char* partyLine;
  const char* signer1;
  const char* signer2;
  bool by1, line1, by2, line2;
};

TEST_F(PartyDialogsTest, SignaturePreviewFollowsEachBranch) {
  // The cases cover every field filled; a name with a first signer only, where the party line is
  // the bare name and the second block hides; no signers, where the party line is empty and the
  // first signer line is the name without its suffix; and a second signer with no first, which is
  // dropped.
  const SignatureCase cases[] = {
      {"Acme Trust", "Trustee", "Al Smith", "President", "Bea Jones", "Secretary",
       "Acme Trust, Trustee", "Al Smith, President", "Bea Jones, Secretary", true, true, true,
       true},
      {"Acme Trust", "", "Al Smith", "", "", "", "Acme Trust", "Al Smith", "", true, true, false,
       false},
      {"Ann Lee", "Jr.", "", "", "", "", "", "Ann Lee", "", false, true, false, false},
      {"Ann Lee", "", "", "", "Bea Jones", "Wife", "", "Ann Lee", "", false, true, false, false},
  };
  RespaWindow* view = OpenWithParties();
  std::string shot;
  driver.OnDialog(kBuyersTemplate, [&](HWND buyers) {
    driver.OnDialog(kBuyerSellerTemplate, [&](HWND party) {
      // All cases run in one party dialog, so each starts from the texts the previous case left.
      for (const SignatureCase& c : cases) {
        SCOPED_TRACE(c.partyLine);
        const char* texts[6] = {c.name, c.suffix, c.sig1, c.title1, c.sig2, c.title2};
        for (int i = 0; i < 6; ++i) {
          // An empty value is reached by typing "x" and deleting it with Backspace, so the edit
          // ends empty through a keystroke even if the previous case had already left it empty.
          if (texts[i][0]) TypeInto(party, 101 + i, texts[i]);
          else {
            TypeInto(party, 101 + i, "x");
            FocusControl(party, 101 + i);
            PressDialogKey(party, VK_BACK);
          }
        }
        EXPECT_EQ(ControlTextOf(party, 111), c.partyLine);
        EXPECT_EQ(ControlTextOf(party, 114), c.signer1);
        EXPECT_EQ(ControlTextOf(party, 117), c.signer2);
        EXPECT_EQ(ControlVisible(party, 112), c.by1);
        EXPECT_EQ(ControlVisible(party, 113), c.line1);
        EXPECT_EQ(ControlVisible(party, 115), c.by2);
        EXPECT_EQ(ControlVisible(party, 116), c.line2);
        // Only the first case, with two signers, is captured as an image.
        if (&c == &cases[0]) shot = Shot(party, "party_dialog_two_signers");
      }
      // Escape cancels the party dialog and then the buyers dialog, so the buyers table must stay
      // as seeded.
      PressDialogKey(party, VK_ESCAPE);
    });
    PressDialogKey(buyers, '1', Qt::AltModifier);
    PressDialogKey(buyers, VK_ESCAPE);
  });
  Command(view, CM_BUYERS);
  EXPECT_EQ(driver.Pending(), 0u);
  // Cancel in the party dialog wrote nothing.
  ExpectUnchanged(kBuyerTable, SideValues('B', "husband and wife"));
  EXPECT_FALSE(shot.empty());
}

/* The rows a static's text wraps to in its own font, and the rows its box shows. */
std::pair<int, int> RowsNeededAndShown(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  RECT box;
  GetClientRect(item, &box);
  std::string text = ControlTextOf(dialog, id);
  HDC dc = GetDC(item);
  // The control's own font is selected into its device context so the measurement matches what the
  // control draws; the old object goes back before the context is released.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(item, WM_GETFONT, 0, 0)));
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  // Width is the client width and height 0; DT_CALCRECT with DT_WORDBREAK grows the bottom to the
  // wrapped height without drawing.
  RECT needed{0, 0, box.right, 0};
  DrawText(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(item, dc);
  // Integer division by the row height: with a 13-pixel font, a 40-pixel box shows 3 rows and a
  // text 26 pixels high needs 2.
  return {needed.bottom / metrics.tmHeight, box.bottom / metrics.tmHeight};
}

TEST_F(PartyDialogsTest, SignaturePreviewShowsLongNamesWhole) {
  // A company with its state of organisation, and the longest texts the edits take.
  const char* cases[][6] = {
      {"Acme Holdings LLC", "a Florida limited liability company", "Jonathan Q. Smithfield",
       "Managing Member", "Margaret A. Whitfield-Brown", "Authorized Signatory"},
      {"Southeastern Regional Holdings and Investment Partners, LLC",
       "a Delaware limited liability company, authorized in Florida",
       "Christopher Alexander Montgomery", "Chief Executive Officer",
       "Elizabeth Katherine Worthington", "Assistant Secretary"},
  };
  RespaWindow* view = OpenWithParties();
  driver.OnDialog(kBuyersTemplate, [&](HWND buyers) {
    driver.OnDialog(kBuyerSellerTemplate, [&](HWND party) {
      for (const auto& texts : cases) {
        for (int i = 0; i < 6; ++i) TypeInto(party, 101 + i, texts[i]);
        SCOPED_TRACE(ControlTextOf(party, 111));
        // Each of the three statics must hold at least one row and need no more rows than its box
        // shows.
        for (int id : {111, 114, 117}) {
          auto [needed, shown] = RowsNeededAndShown(party, id);
          EXPECT_GE(needed, 1) << id;
          EXPECT_LE(needed, shown) << "static " << id << " cuts " << ControlTextOf(party, id);
        }
        if (&texts == &cases[0]) Shot(party, "party_dialog_long_names");
      }
      // The taller lines still stand apart: party line, "By:" and signer, twice, top to bottom.
      int bottom = 0;
      for (int id : {111, 113, 114, 116, 117}) {
        RECT r;
        GetWindowRect(GetDlgItem(party, id), &r);
        EXPECT_GE(r.top, bottom) << id;
        bottom = r.bottom;
      }
      PressDialogKey(party, VK_ESCAPE);
    });
    PressDialogKey(buyers, '1', Qt::AltModifier);
    PressDialogKey(buyers, VK_ESCAPE);
  });
  Command(view, CM_BUYERS);
  EXPECT_EQ(driver.Pending(), 0u);
}

TEST_F(PartyDialogsTest, EstatePreviewFromListAndFromTyping) {
  // The buyers' estate is stored empty, so the combo starts with no entry selected.
  RespaWindow* view = OpenWithParties("");
  std::string fromList, fromTyping, empty, longPreview;
  // estate75 is 75 characters, 70 'e' and "TAILX"; the "Z" added below makes 76.
  std::string estate75 = std::string(70, 'e') + "TAILX";
  driver.OnDialog(kBuyersTemplate, [&](HWND buyers) {
    empty = ControlTextOf(buyers, IDC_PARTYLIST_ESTATE);
    HWND combo = FindControl(buyers, IDC_PARTYLIST_ESTATE);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    FocusControl(buyers, IDC_PARTYLIST_ESTATE);
    // The first Down selects the first list phrase; the second moves to the next one, "tenants in
    // common".
    PressDialogKey(buyers, VK_DOWN);
    fromList = ControlTextOf(buyers, IDC_PARTYLIST_PREVIEW);
    PressDialogKey(buyers, VK_DOWN);
    std::string second = ControlTextOf(buyers, IDC_PARTYLIST_PREVIEW);
    // Each buyer is shown as "name, suffix", with commas between buyers, "and" before the last,
    // then a comma and the estate.
    EXPECT_EQ(second,
              "B1 name, B1 suffix, B2 name, B2 suffix, B3 name, B3 suffix and B4 name, "
              "B4 suffix, tenants in common");
    TypeInto(buyers, IDC_PARTYLIST_ESTATE, "as joint owners");
    fromTyping = ControlTextOf(buyers, IDC_PARTYLIST_PREVIEW);
    // The stored estate keeps all 75 characters, but the preview shows only the first 70 and drops
    // "TAILX".
    TypeInto(buyers, IDC_PARTYLIST_ESTATE, estate75 + "Z");  // the 76th is refused
    longPreview = ControlTextOf(buyers, IDC_PARTYLIST_PREVIEW);
    Shot(buyers, "buyers_with_preview");
    PressDialogKey(buyers, VK_RETURN);
  });
  Command(view, CM_BUYERS);
  std::string names =
      "B1 name, B1 suffix, B2 name, B2 suffix, B3 name, B3 suffix and B4 name, B4 suffix";
  EXPECT_EQ(empty, "");
  EXPECT_EQ(fromList, names + ", joint tenants with right of survivorship");
  EXPECT_EQ(fromTyping, names + ", as joint owners");
  EXPECT_EQ(longPreview, names + ", " + std::string(70, 'e'));
  EXPECT_EQ(TableText(kBuyerTable, "P-1", 42), estate75);
}

// A stored estate that begins like a list phrase, in any letter case, is shown and stored as that
// whole phrase; any other text is shown as stored.
TEST_F(PartyDialogsTest, StoredEstateShowsEmptyAsPhraseOrWhole) {
  struct Case {
    const char* stored;
    const char* shown;
    int selected;
  };
  const Case cases[] = {{"", "", -1},
                        {"TENANTS", "tenants in common", 1},
                        {"an unmarried w", "an unmarried woman", 5},
                        {"as joint owners", "as joint owners", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Only buyer 1's name and the estate are seeded, under the file's own number.
    PutRecord(kBuyerTable, "E-1", {{2, "Ann"}, {42, c.stored}});
    RespaWindow* view = OpenFile("E-1");
    std::string shown;
    LRESULT selection = 0, editSel = 0;
    driver.OnDialog(kBuyersTemplate, [&](HWND buyers) {
      shown = ControlTextOf(buyers, IDC_PARTYLIST_ESTATE);
      HWND combo = FindControl(buyers, IDC_PARTYLIST_ESTATE);
      selection = SendMessage(combo, CB_GETCURSEL, 0, 0);
      editSel = SendMessage(combo, CB_GETEDITSEL, 0, 0);
      // Focus goes to OK first, so Enter presses that button rather than acting inside the combo.
      FocusControl(buyers, IDOK);
      PressDialogKey(buyers, VK_RETURN);
    });
    Command(view, CM_BUYERS);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(selection, c.selected);
    // When the text is not a list entry, all of it is selected; CB_GETEDITSEL packs the start in
    // the low word and the end in the high word, so "as joint owners" gives MAKELONG(0, 15).
    if (c.selected < 0 && c.shown[0])
      EXPECT_EQ(editSel, MAKELONG(0, std::string(c.shown).size()));  // all of it selected
    EXPECT_EQ(TableText(kBuyerTable, "E-1", 42), c.shown);
    // The file is closed so the next pass opens E-1 again with that pass's record.
    CloseFile(view);
  }
}

// The party dialog's OK stores buyer 2's new name even though the buyers dialog is then cancelled;
// the typed estate is not stored.
TEST_F(PartyDialogsTest, CancelInBuyersKeepsTheConfirmedPartyAndDropsTheEstate) {
  RespaWindow* view = OpenWithParties();
  driver.OnDialog(kBuyersTemplate, [&](HWND buyers) {
    driver.OnDialog(kBuyerSellerTemplate, [&](HWND party) {
      TypeInto(party, 101, "Changed Name");
      PressDialogKey(party, VK_RETURN);
    });
    PressDialogKey(buyers, '2', Qt::AltModifier);
    // While the buyers dialog is still open, its preview already shows the confirmed name.
    EXPECT_EQ(ControlTextOf(buyers, IDC_PARTYLIST_PREVIEW),
              "B1 name, B1 suffix, Changed Name, B2 suffix, B3 name, B3 suffix and B4 name, "
              "B4 suffix, husband and wife");
    TypeInto(buyers, IDC_PARTYLIST_ESTATE, "an unmarried man and others");
    PressDialogKey(buyers, VK_ESCAPE);
  });
  Command(view, CM_BUYERS);
  // Field 12 is buyer 2's name: 2 + 10 * (2 - 1).
  EXPECT_EQ(TableText(kBuyerTable, "P-1", 12), "Changed Name");
  EXPECT_EQ(TableText(kBuyerTable, "P-1", 42), "husband and wife");
}

}  // namespace
