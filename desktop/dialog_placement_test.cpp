/*
** Where a dialog opens on a real desktop and what its title bar shows: centred on the window
** it belongs to, and a narrow dialog's caption shown whole by the window manager, every word
** of it (an elided caption, "Amortizer - R...ly Payments", runs words together).
*/
#include "desktop/screen_checks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

/* The runs of columns of the title bar that hold the title's white text, a gap of more than
   four columns ending a run: one run per word. */
std::vector<Box> TitleWords(const Screenshot& shot, const WindowPlace& place) {
  std::vector<Box> words;
  for (int x = place.x; x < place.x + place.width; ++x) {
    bool text = false;
    for (int y = place.OuterTop(); y < place.y && !text; ++y) text = shot.At(x, y) == 0xFFFFFF;
    if (!text) continue;
    if (!words.empty() && x - words.back().right <= 4) words.back().right = x + 1;
    else words.push_back({x, place.OuterTop(), x + 1, place.y});
  }
  return words;
}

int WordCount(const std::string& text) {
  int count = 0;
  bool inWord = false;
  for (char c : text) {
    if (c != ' ' && !inWord) ++count;
    inWord = c != ' ';
  }
  return count;
}

TEST(DesktopDialogPlacement, TheAmortizerOpensCentredOnTheFrameWithItsWholeCaption) {
  Desktop desktop(true);
  long frame = desktop.StartProgram();
  ASSERT_NE(frame, 0);
  // Tools has no letter of its own: Options, then one menu to the right, then Amortization.
  ASSERT_TRUE(MenuKeys(desktop, "alt+o"));
  ASSERT_TRUE(MenuKeys(desktop, "Right"));
  desktop.Key("a");
  const std::string caption = "Amortizer - Regular Monthly Payments";
  long dialog = WaitForActive(desktop, "^" + caption + "$");
  ASSERT_NE(dialog, 0) << desktop.ProgramLog();

  WindowPlace owner = desktop.Place(frame), placed = desktop.Place(dialog);
  auto centreX = [](const WindowPlace& p) {
    return p.OuterLeft() + (p.frameLeft + p.width + p.frameRight) / 2;
  };
  auto centreY = [](const WindowPlace& p) {
    return p.OuterTop() + (p.frameTop + p.height + p.frameBottom) / 2;
  };
  // The desktop's frame around each window differs a little from the program's idea of it.
  EXPECT_LE(std::abs(centreX(placed) - centreX(owner)), 12)
      << "dialog at " << placed.OuterLeft() << "," << placed.OuterTop();
  EXPECT_LE(std::abs(centreY(placed) - centreY(owner)), 24)
      << "dialog at " << placed.OuterLeft() << "," << placed.OuterTop();

  std::vector<Box> words;
  bool whole = desktop.WaitUntil([&] {
    words = TitleWords(desktop.Shoot(), placed);
    return static_cast<int>(words.size()) == WordCount(caption);
  });
  desktop.Shoot("amortizer-centred");
  EXPECT_TRUE(whole) << words.size() << " words in the title bar of " << WordCount(caption);
}

}  // namespace
