/*
** A name typed on a German keyboard (the X server's layout "de", LANG=de_DE.UTF-8) through the
** real program: the letters a US keyboard lacks reach the statement's field as real key
** presses, and File|Exit stores them in Windows-1252, as another station reads them.
*/
#include "desktop/screen_checks.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopKeyboard, LettersOfAGermanKeyboardAreTypedAndStored) {
  Desktop desktop(true);
  int status = -1;
  desktop.Run({"setxkbmap", "de"}, &status);
  ASSERT_EQ(status, 0) << "setxkbmap could not set the German layout";
  desktop.SetProgramLanguage("de_DE.UTF-8");
  long frame = desktop.StartProgram();
  ASSERT_NE(frame, 0);
  ASSERT_TRUE(NewFileByKeys(desktop, frame, "K1"));
  // ü and ß are keys of their own on this layout: xdotool presses them, not a borrowed key.
  desktop.Type("J\u00fcrgen Wei\u00df");
  ASSERT_TRUE(MenuKeys(desktop, "alt+f"));
  desktop.Key("x");
  EXPECT_TRUE(desktop.WaitUntil([&] { return !desktop.ProgramRunning(); }));
  EXPECT_EQ(desktop.ProgramExitCode(), 0) << desktop.ProgramLog();
  const std::string database = desktop.DataRoot() + "/drive_c/ZARNE";
  // By the code page's table: ü is FC, ß is DF.
  EXPECT_EQ(desktop.Run({TABLE_READER, database, "BUYER", "K1", "2", "s"}), "J\xFCrgen Wei\xDF\n");
}

}  // namespace
