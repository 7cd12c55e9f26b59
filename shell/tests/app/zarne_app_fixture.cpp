/*
** The application fixture.
*/
#include "zarne_app_fixture.h"

#include "platform/framework/frame.h"
#include "platform/framework/mdi.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/key_readiness.h"
#include "platform/testing/synthetic_input.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_manager.h"
#include "shell/shell_ids.h"
#include "shell/zarne_mdi_client.h"

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <sstream>

// Replaces any earlier application, runs its start-up, then drains the queue so a quit posted by a
// failed start-up is already recorded when the test looks.
void ZarneAppTest::StartApp() {
  app_ = std::make_unique<ZarneApp>();
  app_->InitInstance();
  PumpUntilIdle();
}

int ZarneAppTest::PumpUntilIdle() {
  MSG msg;
  // The guard caps one pump at 100000 messages, so a message that keeps reposting itself cannot
  // hang the test.
  for (int guard = 0; guard < 100000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
    // WM_QUIT is only recorded, never dispatched, and draining goes on; quitCode_ stays -1 when no
    // quit came.
    if (msg.message == WM_QUIT) {
      quitSeen_ = true;
      quitCode_ = static_cast<int>(msg.wParam);
      continue;
    }
    // A message the application handles itself skips translation and dispatch.
    if (app_ && app_->ProcessAppMsg(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // Runs once per pump, after the queue is empty.
  TApplication::DeleteCondemned();
  return quitCode_;
}

ZarneMDIClient* ZarneAppTest::Client() const {
  return Frame() ? static_cast<ZarneMDIClient*>(Frame()->GetClientWindow()) : nullptr;
}

void ZarneAppTest::FileCommandByKeys(char letter, const std::string& number) {
  DialogDriver driver;
  // The handler captures number by reference, so the driver and number must outlive the pump
  // below.
  driver.OnDialog(IDD_FILEDLG, [&](HWND dialog) {
    SetFocus(FindControl(dialog, 101));
    TypeIntoDialog(dialog, number);
    PressDialogKey(dialog, VK_RETURN);
    // Cancel keeps a refused number from leaving a modal dialog open.
    if (IsWindowVisible(dialog)) PressButton(dialog, IDCANCEL);
  });
  FileMenuKeys(letter);
  PumpUntilIdle();
  EXPECT_EQ(driver.Pending(), 0u) << "the file dialog did not open";
}

void ZarneAppTest::FileMenuKeys(char letter) {
  std::string missed = PressMenuKeys(Frame()->HWindow, 'F', letter, [&] { PumpUntilIdle(); });
  if (!missed.empty()) ADD_FAILURE() << "the keys for File|" << letter << " went astray " << missed;
}

// With no frame there is nothing to refuse, so true; otherwise false means a question kept the
// frame.
bool ZarneAppTest::CloseApp() {
  if (!Frame() || !Frame()->HWindow) return true;
  Frame()->CloseWindow();
  PumpUntilIdle();
  return !Frame() || !Frame()->HWindow;
}

void ZarneAppTest::TearDown() {
  if (app_) {
    // Closing before deleting mirrors the program's end; a refusal is ignored here.
    CloseApp();
    app_.reset();
  }
  GuiTest::TearDown();
}

bool ZarneAppTest::FrameShown() const {
  return Frame() && Frame()->HWindow && IsWindowVisible(Frame()->HWindow);
}

std::vector<std::string> ZarneAppTest::BoxTexts() {
  std::vector<std::string> texts;
  for (const MessageBoxRequest& box : Boxes().Shown()) texts.push_back(box.text);
  return texts;
}

std::string ZarneAppTest::ReadHostFile(const std::string& path) const {
  // A missing file yields an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void ZarneAppTest::WriteHostFile(const std::string& path, const std::string& bytes) const {
  // Missing parent directories are made first; an existing file is overwritten.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

void ZarneAppTest::WriteIni(const std::string& text) const {
  WriteHostFile(Root() + "/windows/zarne.ini", text);
}
