/*
** zarne32's application driven by keys from a program of its own.
*/
#include "acceptance/app_driving.h"

#include "filenumber/file_windows.h"
#include "platform/framework/frame.h"
#include "platform/framework/mdi.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/key_readiness.h"
#include "platform/testing/synthetic_input.h"
#include "platform/user/message_queue.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_manager.h"
#include "platform/user/winuser.h"
#include "shell/shell_ids.h"
#include "shell/zarne_app.h"
#include "shell/zarne_mdi_client.h"
#include "statement/respa_window.h"

#include <cstdio>

// Drains the queue without waiting. Each removed message goes to the app's own handler first and
// is translated and dispatched only when that handler returns false. WM_QUIT is skipped rather
// than ending the loop. The guard caps one call at 100000 messages, so a handler that keeps
// posting cannot spin here forever.
void PumpApp(ZarneApp& app) {
  MSG msg;
  for (int guard = 0; guard < 100000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
    if (msg.message == WM_QUIT) continue;
    if (app.ProcessAppMsg(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // Windows condemned while the messages ran are deleted only once the queue is drained.
  TApplication::DeleteCondemned();
}

void FileMenuByKeys(ZarneApp& app, char letter) {
  // The pump runs between keys so each menu can open before the next key. A non-empty result names
  // the keys that did not land.
  std::string missed =
      PressMenuKeys(app.GetMainWindow()->HWindow, 'F', letter, [&] { PumpApp(app); });
  if (!missed.empty())
    std::fprintf(stderr, "the keys for File|%c went astray %s\n", letter, missed.c_str());
  PumpApp(app);
}

RespaWindow* FileCommandByKeys(ZarneApp& app, char letter, const std::string& number) {
  {
    DialogDriver driver;
    // The inner block registers the handler before the menu opens and ends the driver before the
    // window lookup below.
    driver.OnDialog(IDD_FILEDLG, [&](HWND dialog) {
      SetFocus(FindControl(dialog, 101));
      TypeIntoDialog(dialog, number);
      PressDialogKey(dialog, VK_RETURN);
      // If Enter left the dialog open, Cancel closes it so the menu command cannot block.
      if (IsWindowVisible(dialog)) PressButton(dialog, IDCANCEL);
    });
    FileMenuByKeys(app, letter);
  }
  auto* client = static_cast<ZarneMDIClient*>(app.GetMainWindow()->GetClientWindow());
  // Gives null when no window has the number or its client is not a RespaWindow.
  TMDIChild* child = FindFileWindow(client, number.c_str());
  return child ? dynamic_cast<RespaWindow*>(child->GetClientWindow()) : nullptr;
}
