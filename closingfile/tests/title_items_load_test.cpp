// Loading title items from item-set files chosen in the open dialog: the split into items,
// the merge of fields and prompts, the order of several files, and files that cannot be
// opened or read. Every expected item list below was worked out by hand from the split rules
// (skip white space and control bytes; collect to the end, to CR LF CR LF CR LF or to 16382
// bytes; CR LF packs to 0x0B; other control bytes but TAB and 0x0B go; trailing white space
// goes).
#include "closingfile/tests/title_items_support.h"

#include "grid/tessel_codes.h"
#include "platform/kernel/paths.h"
#include "platform/user/common_dialogs.h"
#include "platform/user/winuser.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Strings = std::vector<std::string>;

// Load queues the chosen files, opens the list dialog and presses a load button. It then reads the
// grid's rows before OK stores them. The rows always come from grid 101, so a load through another
// button leaves rows holding the recording list.
class TitleItemLoadTest : public TitleItemsTest {
 protected:
  /* Chooses the files (host paths) in the next open dialog and presses the load button of
     the Requirements dialog's recording list (or another button and dialog). */
  void Load(const Strings& paths, int command = CM_REQUIREMENTS, int templateId = 20700,
            int button = 100) {
    // The paths must be queued before the command, since the open dialog appears inside the button
    // press.
    files.ChooseFiles(paths);
    RunCommand(command, templateId, [&](HWND dialog) {
      PressButton(dialog, button);
      rows = RowTexts(FindControl(dialog, 101));
      PressButton(dialog, IDOK);
    });
  }
  Strings rows;
};

TEST_F(TitleItemLoadTest, TheRequestCarriesTheListsFilterTheDatabaseFolderAndMultipleSelection) {
  // One cancel for each of the three load presses below, in order.
  files.CancelFileDialog();
  files.CancelFileDialog();
  files.CancelFileDialog();
  RunCommand(CM_REQUIREMENTS, 20700, [&](HWND dialog) {
    PressDialogKey(dialog, 'R', Qt::AltModifier);
    PressDialogKey(dialog, 'H', Qt::AltModifier);
    PressButton(dialog, IDOK);
  });
  RunCommand(CM_EXCEPTIONS, 20800, [&](HWND dialog) {
    // Alt+X is the exceptions list's load button.
    PressDialogKey(dialog, 'X', Qt::AltModifier);
    PressButton(dialog, IDOK);
  });
  ASSERT_EQ(files.FileRequests().size(), 3u);
  using Filters = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(files.FileRequests()[0].filters,
            (Filters{{"Rec. Req. (*.B1A)", "*.B1A"}, {"AllFiles (*.*)", "*.*"}}));
  EXPECT_EQ(files.FileRequests()[1].filters,
            (Filters{{"Other Req. (*.B1B)", "*.B1B"}, {"AllFiles (*.*)", "*.*"}}));
  EXPECT_EQ(files.FileRequests()[2].filters,
            (Filters{{"Exception files (*.B2)", "*.B2"}, {"AllFiles (*.*)", "*.*"}}));
  for (const FileDialogRequest& request : files.FileRequests()) {
    // Each open dialog starts in the database folder, given in its Windows path form.
    EXPECT_EQ(request.initialDirectory, WindowsPathFromHostPath(gDatabaseDir));
    EXPECT_TRUE(request.flags & OFN_ALLOWMULTISELECT);
    EXPECT_TRUE(request.flags & OFN_FILEMUSTEXIST);
    EXPECT_FALSE(request.save);
  }
  // A cancelled open dialog stores nothing.
  EXPECT_TRUE(AllStored().empty());
}

TEST_F(TitleItemLoadTest, TheSplitRulesGiveTheItemsWorkedOutByHand) {
  // The explicit length keeps the NUL bytes, which would otherwise end the string. The split rules
  // drop the NULs together with 0x7F.
  std::string nulAndDelete(
      "ab\0cd\x7F"
      "ef",
      9);
  Strings paths = {
      WriteFile("parts.B1A", "A\r\nB\r\n\r\n\r\nC"),
      WriteFile("blank.B1A", "\r\n\r\n \r\n\t\r\n\r\n\r\n"),
      WriteFile("empty.B1A", ""),
      WriteFile("spaces.B1A", "  \r\n\r\n  First item  \t\r\n\r\n\r\n\r\n  Second\r\n\r\n"),
      WriteFile("controls.B1A", nulAndDelete + "\x01g\th\x0Bi\x1F"),
      WriteFile("high.B1A", "caf\xE9 \xA7 5\xFF"),
      WriteFile("lf.B1A", "one\ntwo\n\n\nthree\n"),
  };
  Load(paths);
  // A bare LF is a control byte and is dropped, so lf.B1A joins into one item. Bytes above 0x7F
  // stay. blank.B1A and empty.B1A give no item.
  Strings expected = {
      "A\x0B"
      "B",
      "C",
      "First item",
      "Second",
      "abcdefg\th\x0Bi",
      "caf\xE9 \xA7 5\xFF",
      "onetwothree"};
  std::vector<StoredItem> stored = Stored(kFile, "1A");
  EXPECT_EQ(Texts(stored), expected);
  EXPECT_EQ(rows, expected);
  // Items from all seven files get rising keys in load order.
  EXPECT_TRUE(KeysRise(stored));
  // Loaded items always take the policy "B".
  for (const StoredItem& item : stored) EXPECT_EQ(item.policy, "B");
  EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(TitleItemLoadTest, LongRunsAreCutAt16382CollectedBytes) {
  // 20000 letters: the cut at 16382 ends the first item, and the remaining 3618 start the next.
  std::string run = std::string(16382, 'a') + std::string(3618, 'b');
  // 16381 letters, then a line break packed as the 16382nd byte: the cut falls on it.
  std::string onBreak = std::string(16381, 'c') + "\r\nD";
  Load({WriteFile("run.B1A", run), WriteFile("break.B1A", onBreak)});
  Strings expected = {std::string(16382, 'a'), std::string(3618, 'b'), std::string(16381, 'c'),
                      "D"};
  EXPECT_EQ(Texts(Stored(kFile, "1A")), expected);
  ASSERT_EQ(rows.size(), 4u);
  // The grid shows only the first 80 characters of the long item.
  EXPECT_EQ(rows[0], std::string(80, 'a'));
}

TEST_F(TitleItemLoadTest, ItemsMergeTheFilesFieldsAndAskForPrompts) {
  view->records[kBuyerTable]->SetString(2, "Pat Payer");
  std::string shownCaption;
  // The first prompt records the dialog's caption and answers "7" in control 180.
  driver.OnDialog(20904, [&](HWND prompt) {
    shownCaption.resize(300);
    shownCaption.resize(GetWindowText(prompt, shownCaption.data(), 300));
    SetControlText(prompt, 180, "7");
    PressButton(prompt, IDOK);
  });
  // The second prompt is cancelled, and its field is merged as "____".
  driver.OnDialog(20904, [&](HWND prompt) { PressButton(prompt, IDCANCEL); });
  // "||" gives a literal bar. The unclosed "|marker" is dropped, and the space before it goes as
  // trailing white space.
  std::string path = WriteFile(
      "merge.B2",
      "Deed to |B1NAME| || heirs\r\n\r\n\r\nLot |?Which lot?| of |?Which block?|\r\n\r\n\r\nOpen |marker");
  Load({path}, CM_EXCEPTIONS, 20800, 100);
  EXPECT_EQ(Texts(Stored(kFile, "2")),
            (Strings{"Deed to Pat Payer | heirs", "Lot 7 of ____", "Open"}));
  // The prompt's caption is the Windows path of the file being loaded.
  EXPECT_EQ(shownCaption, WindowsPathFromHostPath(path));
  EXPECT_EQ(driver.Pending(), 0u);
}

TEST_F(TitleItemLoadTest, SeveralFilesLoadInTheAnswersOrderAfterTheItemsAlreadyListed) {
  PutItem(kFile, "1B", 700000.5, "listed before");
  Strings two = {WriteFile("one.B1B", "one-1\r\n\r\n\r\none-2"), WriteFile("two.B1B", "two-1")};
  // Button 300 loads into the other requirements list, type "1B".
  Load(two, CM_REQUIREMENTS, 20700, 300);
  Strings three = {WriteFile("c.B1B", "c"), WriteFile("a.B1B", "a"), WriteFile("b.B1B", "b")};
  // Chosen as c, a, b; the items must load in that order and are not sorted by name.
  files.ChooseFiles(three);
  RunCommand(CM_REQUIREMENTS, 20700, [&](HWND dialog) {
    PressDialogKey(dialog, 'H', Qt::AltModifier);
    rows = RowTexts(FindControl(dialog, 301));
    PressButton(dialog, IDOK);
  });
  Strings expected = {"listed before", "one-1", "one-2", "two-1", "c", "a", "b"};
  std::vector<StoredItem> stored = Stored(kFile, "1B");
  EXPECT_EQ(Texts(stored), expected);
  EXPECT_EQ(rows, expected);
  EXPECT_TRUE(KeysRise(stored));
  EXPECT_TRUE(Stored(kFile, "1A").empty());
}

/* A file that no program can open, even one with every permission: a socket. */
std::string MakeUnopenable(const std::string& path) {
  if (geteuid() != 0) {
    std::ofstream(path) << "never read";
    std::filesystem::permissions(path, std::filesystem::perms::none);
    return path;
  }
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
  // Closing the descriptor leaves the socket's file in place at the path.
  close(fd);
  return path;
}

TEST_F(TitleItemLoadTest, AFileThatCannotBeOpenedEndsTheLoadAndKeepsWhatCameBefore) {
  std::string first = WriteFile("first.B1A", "kept 1\r\n\r\n\r\nkept 2");
  std::string second = MakeUnopenable(PathInRoot("locked.B1A"));
  std::string third = WriteFile("third.B1A", "never loaded");
  // The unopenable second file ends the load, so the third is never read.
  Load({first, second, third});
  EXPECT_EQ(Texts(Stored(kFile, "1A")), (Strings{"kept 1", "kept 2"}));
  EXPECT_EQ(rows, (Strings{"kept 1", "kept 2"}));
  ASSERT_EQ(Boxes().Shown().size(), 1u);
  EXPECT_EQ(Boxes().Shown()[0].text, "Could not open file.");
  EXPECT_EQ(Boxes().Shown()[0].caption, "TWWFile Error");
}

TEST_F(TitleItemLoadTest, AFileWithoutALengthIsNotReadAndNothingIsStored) {
  std::string huge = PathInRoot("huge.B1A");
  std::ofstream(huge) << "x";
  // The file is sparse, so its 3 GiB size costs little disk. That size is expected to make the
  // read fail before any item is stored.
  std::filesystem::resize_file(huge, 3ull << 30);  // sparse: 3 GiB of holes
  Load({huge});
  EXPECT_TRUE(AllStored().empty());
  EXPECT_TRUE(rows.empty());
  ASSERT_EQ(Boxes().Shown().size(), 1u);
  EXPECT_EQ(Boxes().Shown()[0].text, "Could not read file.");
  EXPECT_EQ(Boxes().Shown()[0].caption, "TWWFile Error");
  EXPECT_EQ(Boxes().Shown()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
  // Removes the 3 GiB file after the checks.
  std::filesystem::remove(huge);
}

TEST_F(TitleItemLoadTest, APathLongerThanTheBufferCountsAsAFileThatCannotBeOpened) {
  // The folder's Windows path with the name passes 259 characters; the host path is fine.
  std::string folder = PathInRoot("deep");
  while (WindowsPathFromHostPath(folder).size() < 250) folder += "/" + std::string(20, 'd');
  std::filesystem::create_directories(folder);
  std::string a = folder + "/first-of-the-two.B1A", b = folder + "/second-of-the-two.B1A";
  std::ofstream(a) << "deep item";
  std::ofstream(b) << "deep item 2";
  ASSERT_GT(WindowsPathFromHostPath(a).size(), 259u);
  // The first path already fails to open and ends the load, so one box is shown and the second
  // file is never tried.
  Load({a, b});
  EXPECT_TRUE(AllStored().empty());
  ASSERT_EQ(Boxes().Shown().size(), 1u);
  EXPECT_EQ(Boxes().Shown()[0].text, "Could not open file.");
}

TEST_F(TitleItemLoadTest, BinaryBytesLoadWithoutHarm) {
  std::string bytes;
  // Because 7 is odd, c * 7 + round runs through all 256 byte values in each round, giving 16384
  // bytes in all.
  for (int round = 0; round < 64; ++round)
    for (int c = 0; c < 256; ++c) bytes += static_cast<char>((c * 7 + round) & 0xFF);
  Load({WriteFile("binary.B1A", bytes)});
  std::vector<StoredItem> stored = Stored(kFile, "1A");
  EXPECT_FALSE(stored.empty());
  for (const StoredItem& item : stored) {
    EXPECT_LE(item.text.size(), 16382u);
    // Only bytes of 0x20 and above, TAB and 0x0B survive the split rules.
    for (unsigned char c : item.text) EXPECT_TRUE(c >= 0x20 || c == '\t' || c == 0x0B) << int(c);
  }
  EXPECT_EQ(rows.size(), stored.size());
}

TEST_F(TitleItemLoadTest, AChoiceOfManyFilesFitsTheAnswer) {
  // Twenty names of 40 characters: an answer of more than 800 bytes, past a 260-byte buffer.
  Strings paths, expected;
  for (int n = 0; n < 20; ++n) {
    char name[64];
    // Each name is written with a two-digit number in front, so the twenty paths stay distinct and
    // in order.
    std::snprintf(name, sizeof name, "%02d-a-rather-long-requirement-set-name.B1A", n);
    paths.push_back(WriteFile(name, "item from " + std::string(name)));
    expected.push_back("item from " + std::string(name));
  }
  Load(paths);
  // All twenty items load in the order the paths were chosen, with no message box.
  EXPECT_EQ(Texts(Stored(kFile, "1A")), expected);
  EXPECT_TRUE(Boxes().Shown().empty());
}

}  // namespace
