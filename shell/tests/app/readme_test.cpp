/*
** The README against the program: the directory a first start makes, the folder File Print
** puts its PDF files in, and each way the README names to open help, all read from the README
** itself and checked on a first start as a new user meets them. Linux names are
** case-sensitive: a folder named in another case is not there.
*/
#include "zarne_app_fixture.h"

#include "platform/framework/frame.h"
#include "platform/testing/common_dialog_answers.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/synthetic_input.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_manager.h"
#include "platform/user/win_help.h"
#include "statement/hud1_print_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ReadmeTest : public ZarneAppTest {
 protected:
  std::string Readme() const { return ReadHostFile(README_FILE); }

  /* The first match's group 1 of the pattern in the README, whole lines joined by blanks. */
  std::string Find(const std::string& pattern) const {
    std::string text = std::regex_replace(Readme(), std::regex("\\s*\n\\s*"), " ");
    std::smatch match;
    return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : std::string();
  }

  std::vector<std::string> PdfFilesIn(const std::string& directory) const {
    std::vector<std::string> files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(directory, ignored))
      if (entry.path().extension() == ".pdf") files.push_back(entry.path().filename());
    return files;
  }
};

/* A key as the README writes it ("F1", "Ctrl+F10"): its virtual key and modifiers. */
struct NamedKey {
  std::string name;
  int virtualKey = 0;
  Qt::KeyboardModifiers modifiers;
};

std::vector<NamedKey> KeysNamedIn(const std::string& sentence) {
  std::vector<NamedKey> keys;
  std::regex key("\\b((?:(?:Ctrl|Alt|Shift)\\+)*)(F[0-9]{1,2}|[A-Z])\\b");
  for (std::sregex_iterator it(sentence.begin(), sentence.end(), key), end; it != end; ++it) {
    std::string prefix = (*it)[1].str(), last = (*it)[2].str();
    // A capital letter on its own is a word ("A", "I"), not a key.
    if (prefix.empty() && last.size() == 1) continue;
    NamedKey named{it->str(), 0, Qt::NoModifier};
    named.virtualKey = last.size() > 1 ? VK_F1 + std::stoi(last.substr(1)) - 1 : last[0];
    if (prefix.find("Ctrl+") != std::string::npos) named.modifiers |= Qt::ControlModifier;
    if (prefix.find("Alt+") != std::string::npos) named.modifiers |= Qt::AltModifier;
    if (prefix.find("Shift+") != std::string::npos) named.modifiers |= Qt::ShiftModifier;
    keys.push_back(named);
  }
  return keys;
}

TEST_F(ReadmeTest, ItsFoldersAndHelpKeysAreWhatAFirstStartDoes) {
  std::string zarneDir = Find("create `C:\\\\([A-Za-z]+)`");
  std::string printouts = Find("documents go to PDF files in `([^`]+)`");
  std::string help = Find("([^.]*[Hh]elp[^.]*opens the help pages[^.]*)\\.");
  ASSERT_FALSE(zarneDir.empty()) << "the README names no directory a first start makes";
  ASSERT_FALSE(printouts.empty()) << "the README names no folder for printouts";
  ASSERT_FALSE(help.empty()) << "the README does not say how help opens";

  StartApp();
  EXPECT_TRUE(fs::is_directory(Root() + "/drive_c/" + zarneDir))
      << "the first start made no drive_c/" << zarneDir;

  FileCommandByKeys('N', "R1");
  DialogDriver driver;
  driver.OnDialog(IDD_HUD1_PRINT_OPTIONS, [](HWND dialog) { PressButton(dialog, IDOK); });
  CommonDialogAnswers answers;
  answers.ChoosePrinter("PDF");
  SetFocus(Frame()->HWindow);
  PressKey('F', Qt::AltModifier);
  PressKey('P');
  PumpUntilIdle();
  EXPECT_EQ(PdfFilesIn(Root() + "/" + printouts).size(), 1u)
      << "File Print put no PDF file in " << printouts << "\n"
      << ::testing::PrintToString(BoxTexts());

  std::vector<std::string> opened;
  HelpFileOpener previous = SetHelpFileOpener([&](const std::string& path) {
    opened.push_back(fs::path(path).filename());
    return true;
  });
  for (const NamedKey& key : KeysNamedIn(help)) {
    opened.clear();
    SetFocus(Frame()->HWindow);
    PressKey(key.virtualKey, key.modifiers);
    PumpUntilIdle();
    EXPECT_EQ(opened, std::vector<std::string>{"zarne.html"}) << key.name << " opened no help";
  }
  if (help.find("Help menu") != std::string::npos) {
    opened.clear();
    SetFocus(Frame()->HWindow);
    PressKey('H', Qt::AltModifier);
    PressKey('Z');  // "Using &Zarne"
    PumpUntilIdle();
    EXPECT_EQ(opened, std::vector<std::string>{"zarne.html"}) << "the Help menu opened no help";
  }
  SetHelpFileOpener(previous);
}

}  // namespace
