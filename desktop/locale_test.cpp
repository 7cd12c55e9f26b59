/*
** An amount typed on a German desktop (LANG=de_DE.UTF-8, where numbers read 1.234,50), through
** the real program: 1234.50 typed into the contract sales price and left with Tab is painted
** with the very pixels it gets under LANG=C, answered 1,234.50 to a DDE request, printed
** 1,234.50 on the PDF and stored as 1234.50. The field's box comes from the statement's own
** field layout, laid at the one place of the frame where the layout's boxes show painted; the
** DDE answer then confirms the amount went into that field and no other.
*/
#include "desktop/screen_checks.h"
#include "hudform/field_layout.h"

#include "hud_field_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kFieldGrey = 0xC0C0C0;  // the ground of a field without the edit line

/* Where the form's origin lies on the screen, how many fields' boxes showed there, and how
   many at the next best place. */
struct FormPlace {
  int x = 0, y = 0;
  int matched = 0;
  int runnerUp = 0;
};

Box ScreenBox(const hudform::FieldRect& rect, const FormPlace& form) {
  return Box{form.x + rect.left, form.y + rect.top, form.x + rect.right, form.y + rect.bottom};
}

/* A field's box painted at exactly this place: grey inside its frame at two opposite corners,
   and not grey just outside it. One pixel off, a framed box fails at one of the two sides. */
bool PaintedAt(const Screenshot& shot, const Box& box) {
  if (box.left < 1 || box.top < 1 || box.right >= shot.width || box.bottom >= shot.height)
    return false;
  return shot.At(box.left + 1, box.top + 1) == kFieldGrey &&
         shot.At(box.right - 2, box.bottom - 2) == kFieldGrey &&
         shot.At(box.left - 1, box.top + 1) != kFieldGrey &&
         shot.At(box.right, box.bottom - 2) != kFieldGrey;
}

/* The form's origin inside the frame's client area (below the menu bar and the tool bar): the
   place where the most of the layout's field boxes show as painted boxes. */
FormPlace FindForm(const Screenshot& shot, const WindowPlace& frame) {
  FormPlace best;
  for (int y = frame.y; y < frame.y + 200; ++y)
    for (int x = frame.x - 8; x < frame.x + 64; ++x) {
      int matched = 0;
      for (const hudform::StatementField& field : hudform::StatementFields())
        matched += PaintedAt(shot, ScreenBox(field.rect, FormPlace{x, y}));
      if (matched > best.matched) best = FormPlace{x, y, matched, best.matched};
      else if (matched > best.runnerUp) best.runnerUp = matched;
    }
  return best;
}

const hudform::StatementField* LayoutField(int id) {
  for (const hudform::StatementField& field : hudform::StatementFields())
    if (field.id == id) return &field;
  return nullptr;
}

/* What one run of the program made of the typed price. */
struct TypedPrice {
  Box box;                       // the field's box on the screen
  std::vector<uint32_t> pixels;  // its pixels once the edit line left it
  std::string answered;          // a DDE request of the field
  std::string printed;           // the PDF's amount on the field's line
  std::string stored;            // the table's value, as another station reads it
};

class DesktopLocale : public ::testing::Test {
 protected:
  /* The whole road under one desktop language: a new file, the price typed, the statement
     printed to PDF, File|Exit; the screen kept as locale-<language>.png. */
  TypedPrice TypePriceUnder(const std::string& language) {
    TypedPrice typed;
    Desktop desktop(true);
    desktop.SetProgramLanguage(language);
    // No "HUD-1 Print Options" question: File|Print goes straight to the printer dialog.
    long frame = desktop.StartProgramWithIni("[HUD1Options]\r\nPrintOptions=0\r\n");
    EXPECT_NE(frame, 0) << desktop.ProgramLog();
    if (!frame || !NewFileByKeys(desktop, frame, "L1")) return typed;
    typed.box = PriceBox(desktop, desktop.Place(frame));
    if (typed.box.Empty()) return typed;
    TypeIntoBox(desktop, typed.box, "1234.50");
    Screenshot shown =
        desktop.StableShot(typed.box.left, typed.box.top, typed.box.right, typed.box.bottom);
    desktop.Shoot("locale-" + language);
    for (int y = typed.box.top; y < typed.box.bottom; ++y)
      for (int x = typed.box.left; x < typed.box.right; ++x) typed.pixels.push_back(shown.At(x, y));
    typed.answered = Request(desktop, "A101");
    typed.printed = PrintedAmount(desktop, language, "101. Contract sales price", "401.");
    typed.stored = StoredAfterExit(desktop);
    return typed;
  }

  /* The contract sales price's box, once the form shows its fields where the layout puts them
     and the price's own box among them. */
  Box PriceBox(Desktop& desktop, const WindowPlace& frame) {
    const hudform::StatementField* price = LayoutField(field_id::kA101_Line101);
    EXPECT_NE(price, nullptr) << "the layout has no contract sales price";
    if (!price) return Box{};
    FormPlace form;
    // Every empty field of the new file's statement shows at the form's place; a place a row
    // or two off matches only the rows that repeat, half of them at most.
    bool shown = desktop.WaitUntil([&] {
      Screenshot shot = desktop.Shoot();
      form = FindForm(shot, frame);
      return form.matched > 2 * form.runnerUp && PaintedAt(shot, ScreenBox(price->rect, form));
    });
    EXPECT_TRUE(shown) << "the form's fields never showed where the layout puts them; at best "
                       << form.matched << " at " << form.x << "," << form.y << ", next best "
                       << form.runnerUp;
    return shown ? ScreenBox(price->rect, form) : Box{};
  }

  /* Clicks into the box, waits for the edit line there, types and leaves with Tab; then waits
     for the field to be painted again in its grey box with text in it. */
  void TypeIntoBox(Desktop& desktop, const Box& box, const std::string& text) {
    Box inside{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    desktop.Click(box.MiddleX(), box.MiddleY());
    EXPECT_TRUE(desktop.WaitUntil([&] {
      return CountOf(desktop.Shoot(), inside, kFieldGrey) < inside.Pixels() / 2;
    })) << "no edit line came to the field";
    desktop.Type(text);
    desktop.Key("Tab");
    EXPECT_TRUE(desktop.WaitUntil([&] {
      Screenshot now = desktop.Shoot();
      return CountOf(now, inside, kFieldGrey) > inside.Pixels() / 2 && TextPixels(now, inside) > 20;
    })) << "the typed amount was not painted in the field";
  }

  static std::string Request(Desktop& desktop, const std::string& item) {
    std::string root = desktop.DataRoot();
    std::string runtime = root.substr(0, root.find_last_of('/')) + "/run";
    std::string text = desktop.Run({"env", "XDG_RUNTIME_DIR=" + runtime, "ZARNE_ROOT=" + root,
                                    ZDDE_PROGRAM, "request", "Zarne", "Current", item});
    return text.substr(0, text.find('\n'));
  }

  /* File|Print to the PDF file; the amount pdftotext lays out between the line's label and
     the next label on that line. The PDF is kept beside the pictures. */
  static std::string PrintedAmount(Desktop& desktop, const std::string& language,
                                   const std::string& label, const std::string& next) {
    if (!MenuKeys(desktop, "alt+f")) return "";
    desktop.Key("p");
    if (!WaitForActive(desktop, "Print")) return "";
    desktop.Key("Return");
    long told = WaitForActive(desktop, "Printed to a File");
    if (!told) return "";
    desktop.Key("Return");
    EXPECT_TRUE(desktop.WaitForWindowGone(told));
    std::vector<fs::path> pdfs;
    for (const auto& entry : fs::recursive_directory_iterator(desktop.DataRoot()))
      if (entry.path().extension() == ".pdf") pdfs.push_back(entry.path());
    EXPECT_EQ(pdfs.size(), 1u);
    if (pdfs.size() != 1) return "";
    fs::copy_file(pdfs[0], Desktop::ShotsDirectory() + "/locale-" + language + ".pdf",
                  fs::copy_options::overwrite_existing);
    std::istringstream lines(desktop.Run({"pdftotext", "-layout", pdfs[0].string(), "-"}));
    for (std::string line; std::getline(lines, line);) {
      size_t at = line.find(label);
      if (at == std::string::npos) continue;
      std::istringstream rest(line.substr(at + label.size(), line.find(next) - at - label.size()));
      std::string amount;
      rest >> amount;
      return amount;
    }
    ADD_FAILURE() << "no line " << label << " on the PDF";
    return "";
  }

  /* File|Exit saves the file; another station then reads the price from the table. */
  static std::string StoredAfterExit(Desktop& desktop) {
    if (!MenuKeys(desktop, "alt+f")) return "";
    desktop.Key("x");
    EXPECT_TRUE(desktop.WaitUntil([&] { return !desktop.ProgramRunning(); }));
    EXPECT_EQ(desktop.ProgramExitCode(), 0) << desktop.ProgramLog();
    std::string database = desktop.DataRoot() + "/drive_c/ZARNE";
    return desktop.Run(
        {TABLE_READER, database, "SUMMARY1", "L1", std::to_string(field_number::kA101), "d"});
  }
};

TEST_F(DesktopLocale, APriceTypedOnAGermanDesktopIsPaintedPrintedAndStoredAsUnderC) {
  TypedPrice plain = TypePriceUnder("C");
  if (HasFailure()) return;
  TypedPrice german = TypePriceUnder("de_DE.UTF-8");
  // By hand: 1234.50 written in the United States' form, and stored as the double 1234.5.
  for (const TypedPrice* typed : {&plain, &german}) {
    EXPECT_EQ(typed->answered, "1,234.50");
    EXPECT_EQ(typed->printed, "1,234.50");
    EXPECT_EQ(typed->stored, "1234.500000\n");
  }
  ASSERT_EQ(german.box.left, plain.box.left);
  ASSERT_EQ(german.box.top, plain.box.top);
  EXPECT_TRUE(german.pixels == plain.pixels)
      << "the price is painted otherwise than under LANG=C; see locale-de_DE.UTF-8.png";
}

}  // namespace
