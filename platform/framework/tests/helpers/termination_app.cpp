/*
** A framework program for the termination tests. It prints "ready" once its main window
** exists, "can-close" when the application is asked to close and "ended <code>" after its
** message loop. Given "stubborn", its close handler prints "closing" and then never returns,
** as a close that waits on something forever. Given "modal", it opens a dialog over its frame
** and from that dialog a desktop message box, prints "box-open" from inside the box's loop,
** and "box-ended <answer>" and "dialog-ended <result>" as each returns to its caller.
*/
#include "platform/framework/application.h"
#include "platform/framework/dialog.h"
#include "platform/framework/frame.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

constexpr int kBareDialog = 130;  // IDD_BARE of framework_test.rc
constexpr UINT kRunDialog = 901;
constexpr UINT kOpenBox = 902;
constexpr UINT kBoxOpen = 903;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

/* The dialog's caller and the box's caller both go on using their windows after the call
   returns, as the program's commands do. */
class BoxDialog : public TDialog {
 public:
  explicit BoxDialog(TWindow* parent) : TDialog(parent, kBareDialog) {}
  void SetupWindow() override {
    TDialog::SetupWindow();
    PostMessage(WM_COMMAND, kOpenBox, 0);
  }
  LRESULT EvCommand(UINT id, HWND control, UINT notifyCode) override {
    if (id == kBoxOpen) {
      Say("box-open");
      return 0;
    }
    if (id != kOpenBox) return TDialog::EvCommand(id, control, notifyCode);
    PostMessage(WM_COMMAND, kBoxOpen, 0);  // taken from within the box's loop
    int answer = QtMessageBoxPresenter({HWindow, "Still here?", "Termination", MB_OKCANCEL});
    Say("box-ended " + std::to_string(answer) + (IsWindow() ? "" : " (dialog gone)"));
    return 0;
  }
};

class ModalFrame : public TFrameWindow {
 public:
  ModalFrame() : TFrameWindow(nullptr, "Termination") {}
  LRESULT EvCommand(UINT id, HWND control, UINT notifyCode) override {
    if (id != kRunDialog) return TFrameWindow::EvCommand(id, control, notifyCode);
    BoxDialog dialog(this);
    int result = dialog.Execute();
    Say("dialog-ended " + std::to_string(result) + (IsWindow() ? "" : " (frame gone)"));
    return 0;
  }
};

class TerminationApp : public TApplication {
 public:
  explicit TerminationApp(const std::string& mode) : TApplication("Termination"), mode_(mode) {}
  void InitMainWindow() override {
    if (mode_ == "modal") SetMainWindow(new ModalFrame);
    else TApplication::InitMainWindow();
  }
  void InitInstance() override {
    TApplication::InitInstance();
    Say("ready");
    if (mode_ == "modal") PostMessage(GetMainWindow()->HWindow, WM_COMMAND, kRunDialog, 0);
  }
  bool CanClose() override {
    Say("can-close");
    if (mode_ == "stubborn") {
      Say("closing");
      for (;;) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        usleep(10000);
      }
    }
    return TApplication::CanClose();
  }

 private:
  std::string mode_;
};

}  // namespace

int OwlMain(int argc, char* argv[]) {
  TerminationApp app(argc > 1 ? argv[1] : "plain");
  int code = app.Run();
  std::printf("ended %d\n", code);
  std::fflush(stdout);
  return code;
}
