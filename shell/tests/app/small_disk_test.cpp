/*
** A disk that is really full: the tables on a small file system of their own (a tmpfs mounted
** in this test's own mount namespace), filled to the last byte by another file. File Save is
** told and keeps the edit in the window, File Exit is refused with the question, and once the
** other file is gone Exit saves the edit. Skipped where no mount can be made.
*/
#include "zarne_app_fixture.h"

#include "filenumber/file_windows.h"
#include "platform/framework/mdi.h"
#include "platform/user/window_manager.h"
#include "shell/zarne_mdi_client.h"
#include "statement/one_controls.h"
#include "statement/respa_window.h"
#include "tableaccess/engine_session.h"
#include "tableaccess/px_record.h"
#include "tableaccess/px_table.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <sched.h>
#include <sys/mount.h>

namespace {

namespace fs = std::filesystem;

class SmallDiskTest : public ZarneAppTest {
 protected:
  void TearDown() override {
    ZarneAppTest::TearDown();
    if (mounted_) umount(Small().c_str());
  }
  std::string Small() const { return Root() + "/small"; }

  bool MountSmallDisk() {
    fs::create_directories(Small());
    mounted_ = unshare(CLONE_NEWNS) == 0 &&
               mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount("tmpfs", Small().c_str(), "tmpfs", 0, "size=4m") == 0;
    return mounted_;
  }

  /* Another file takes every byte left, until the disk refuses its writes. */
  void FillTheDisk() {
    std::FILE* filler = std::fopen((Small() + "/filler").c_str(), "wb");
    ASSERT_NE(filler, nullptr);
    std::setvbuf(filler, nullptr, _IONBF, 0);
    const std::string block(512, 'x');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {}
    std::fclose(filler);
    ASSERT_EQ(fs::space(Small()).available, 0u);
  }

  std::string StoredName(const char* number) {
    PXInit();
    PXOpenDatabase();
    PXSetDirectory(Small().c_str());
    std::string text = "<none>";
    {
      TPXTable buyer("BUYER", 0);
      TPXRecord record(&buyer, false);
      record.SetString(1, number);
      if (record.Seek(0, 0) && record.Read(0)) {
        char value[64] = "";
        record.GetString(2, value, sizeof value);
        text = value;
      }
    }
    PXExit();
    return text;
  }

  bool mounted_ = false;
};

TEST_F(SmallDiskTest, AFullDiskIsToldAndTheEditKeptUntilThereIsRoom) {
  if (!MountSmallDisk()) GTEST_SKIP() << "no mount of its own here";
  WriteIni("[System]\r\nDirDatabase=" + Small() + "\r\n");
  StartApp();
  ASSERT_TRUE(app_->StartedUp());
  OpenFileWindow(Client(), "S1");
  PumpUntilIdle();
  TMDIChild* child = FindFileWindow(Client(), "S1");
  ASSERT_NE(child, nullptr);
  auto* view = dynamic_cast<RespaWindow*>(child->GetClientWindow());
  SetFocus(view->editLine->HWindow);
  TypeText("Typed On A Full Disk");
  PumpUntilIdle();
  FillTheDisk();
  Boxes().Clear();

  EXPECT_FALSE(view->SaveFile());
  EXPECT_FALSE(Boxes().Shown().empty()) << "a failed save was not told";
  EXPECT_FALSE(CloseApp());  // the question's default button keeps the window
  ASSERT_FALSE(Boxes().Shown().empty());
  const std::string question = Boxes().Shown().back().text;
  EXPECT_EQ(question.rfind("File [S1] could not be saved: ", 0), 0u) << question;
  char kept[64] = "";
  view->records[0]->GetString(2, kept, sizeof kept);
  EXPECT_STREQ(kept, "Typed On A Full Disk");

  fs::remove(Small() + "/filler");
  ASSERT_TRUE(CloseApp());
  PumpUntilIdle();
  EXPECT_EQ(StoredName("S1"), "Typed On A Full Disk");
  std::printf("A real full disk (tmpfs of 4 MB): the save was refused and told: %s\n",
              question.c_str());
}

}  // namespace
