/*
** Captions on a real desktop: a box the program gives no caption of its own shows the
** program's name, "Zarne", as the window manager's title.
*/
#include "desktop/screen_checks.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopCaptions, AnUncaptionedBoxShowsTheProgramsName) {
  Desktop desktop(true);
  long frame = desktop.StartProgram();
  ASSERT_NE(frame, 0);
  // Accounting, Reports, File Balance asks "Suppress zero balances?" in a box without a caption.
  // Reports is the menu's last item, reached by going up from the first. File Balance asks its
  // question after the range dialog's OK.
  ASSERT_TRUE(MenuKeys(desktop, "alt+a"));
  ASSERT_TRUE(MenuKeys(desktop, "Up"));
  ASSERT_TRUE(MenuKeys(desktop, "Right"));
  desktop.Key("f");
  long range = WaitForActive(desktop, "Report Range");
  ASSERT_NE(range, 0);
  // The dialog has the keyboard once it is active and done painting.
  WindowPlace place = desktop.Place(range);
  desktop.StableShot(place.x, place.y, place.x + place.width, place.y + place.height);
  desktop.Key("Return");
  auto titled = [&](const std::string& title) {
    int count = 0;
    for (long window : desktop.Stacking()) count += desktop.Title(window) == title;
    return count;
  };
  bool asked = desktop.WaitUntil([&] { return titled("Zarne") == 2; });
  desktop.Shoot("file-balance-question");
  EXPECT_TRUE(asked) << titled("Zarne") << " windows titled Zarne, " << titled("zarne")
                     << " titled zarne";
  EXPECT_EQ(titled("zarne"), 0);
  desktop.Key("n");
}

}  // namespace
