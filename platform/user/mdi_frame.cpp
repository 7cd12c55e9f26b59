/*
** The default procedures of an MDI frame and of its children, and the MDI keyboard
** shortcuts (Ctrl+F4 close, Ctrl+F5 restore, Ctrl+F6 next, Ctrl+F10 maximise).
*/
#include "platform/user/mdi_client.h"
#include "platform/user/mdi_internal.h"

#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_manager.h"
#include "platform/user/window_object.h"
#include "platform/user/window_styles.h"

#include <set>

namespace {

/* The child whose window-menu entry has this id. */
HWND ChildOfMenuId(const MdiClientState& state, UINT id) {
  // Ids below idFirstChild belong to other commands and match no child. For example, with
  // idFirstChild 100, id 102 maps to created[2] only if created holds at least three children;
  // otherwise it gives nullptr.
  if (id < state.idFirstChild) return nullptr;
  size_t index = id - state.idFirstChild;
  return index < state.created.size() ? state.created[index] : nullptr;
}

LRESULT ChildSysCommand(HWND child, MdiClientState* state, WPARAM wParam, LPARAM lParam) {
  if (!state) return DefWindowProc(child, WM_SYSCOMMAND, wParam, lParam);
  // The low four bits of a system command are cleared, so only the SC_ code is matched.
  switch (wParam & 0xFFF0) {
    // Closing goes through WM_CLOSE, so the child's own handler can still refuse.
    // DefMDIChildProc's WM_CLOSE then asks the client to destroy the child.
    case SC_CLOSE: SendMessage(child, WM_CLOSE, 0, 0); return 0;
    case SC_MAXIMIZE:
      // Maximise, restore and next are sent to the client, which rearranges its children.
      SendMessage(state->client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
      return 0;
    case SC_RESTORE:
      SendMessage(state->client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0);
      return 0;
    case SC_NEXTWINDOW:
      SendMessage(state->client, WM_MDINEXT, reinterpret_cast<WPARAM>(child), 0);
      return 0;
    default: return DefWindowProc(child, WM_SYSCOMMAND, wParam, lParam);
  }
}

/* Children being shown from hidden: showing one activates it (ShowWindow on a visible
** window also carries SWP_SHOWWINDOW, so WM_SHOWWINDOW marks the real change). */
std::set<HWND>& ChildrenBeingShown() {
  // One set is shared by every child. An entry lasts from a showing WM_SHOWWINDOW until that
  // child's next WM_WINDOWPOSCHANGED or WM_DESTROY.
  static std::set<HWND> children;
  return children;
}

/* Position, size and show changes: the client's lists, stacking and the frame's title. */
void ChildMovedOrShown(HWND child, const WINDOWPOS* pos) {
  MdiClientState* state = MdiClientOfChild(child);
  // The mark is erased before the null checks, so it never outlives one position change, even
  // without a client.
  bool beingShown = ChildrenBeingShown().erase(child) > 0;
  if (!state || !pos) return;
  // Only a real hidden-to-visible change without SWP_NOACTIVATE activates the child. That path
  // returns early and skips the stacking restore below.
  if (beingShown && (pos->flags & SWP_SHOWWINDOW) && !(pos->flags & SWP_NOACTIVATE) &&
      state->active != child) {
    MdiActivate(*state, child);
    return;
  }
  // Any z-order change reapplies the client's stacking order.
  if (!(pos->flags & SWP_NOZORDER)) MdiRestoreChildOrder(*state);
}

}  // namespace

LRESULT DefMDIChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  MdiClientState* state = MdiClientOfChild(child);
  switch (message) {
    case WM_CLOSE:
      if (state) {
        // With a client, closing means asking the client to destroy the child. Without one,
        // WM_CLOSE falls through to DefWindowProc.
        SendMessage(state->client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
        return 0;
      }
      break;
    case WM_SYSCOMMAND: return ChildSysCommand(child, state, wParam, lParam);
    case WM_CHILDACTIVATE:
    case WM_SETFOCUS:
      // A child that is already active is not activated again.
      if (state && state->active != child) MdiActivate(*state, child);
      return 0;
    case WM_SETTEXT: {
      // The text is stored first, so the frame title and window menu are built from the new text.
      // The client is fetched again rather than the earlier pointer reused.
      LRESULT result = DefWindowProc(child, message, wParam, lParam);
      if ((state = MdiClientOfChild(child))) {
        MdiUpdateFrameTitle(*state);
        MdiRefreshWindowMenu(*state);
      }
      return result;
    }
    case WM_SIZE: {
      LRESULT result = DefWindowProc(child, message, wParam, lParam);
      if ((state = MdiClientOfChild(child))) {
        // A child maximised while inactive becomes the active one. The client is looked up again
        // after MdiActivate, before the title is updated.
        if (wParam == SIZE_MAXIMIZED && state->active != child) MdiActivate(*state, child);
        if ((state = MdiClientOfChild(child))) MdiUpdateFrameTitle(*state);
      }
      return result;
    }
    case WM_WINDOWPOSCHANGED: {
      LRESULT result = DefWindowProc(child, message, wParam, lParam);
      ChildMovedOrShown(child, reinterpret_cast<const WINDOWPOS*>(lParam));
      return result;
    }
    case WM_SHOWWINDOW:
      // Only the showing form (wParam nonzero) is marked, and only for a child of a client.
      if (wParam && state) ChildrenBeingShown().insert(child);
      break;
    case WM_DESTROY:
      ChildrenBeingShown().erase(child);
      // The client drops the child from its lists before default destruction.
      if (state) MdiForgetChild(*state, child);
      break;
    default: break;
  }
  return DefWindowProc(child, message, wParam, lParam);
}

LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  MdiClientState* state = FindMdiClient(client);
  if (!state) return DefWindowProc(frame, message, wParam, lParam);
  switch (message) {
    case WM_COMMAND:
      // A zero high word marks a menu command. A minimised child is restored first, then
      // activated.
      if (HIWORD(wParam) == 0) {
        if (HWND child = ChildOfMenuId(*state, LOWORD(wParam))) {
          if (IsIconic(child))
            SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0);
          SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
          return 0;
        }
      }
      break;
    case WM_SIZE: {
      RECT area;
      GetClientRect(frame, &area);
      // GetClientRect's left and top are zero, so right and bottom are the width and height the
      // client fills.
      MoveWindow(client, 0, 0, area.right, area.bottom, TRUE);
      return 0;
    }
    case WM_SETFOCUS: SetFocus(client); return 0;
    case WM_SETTEXT:
      // While composingTitle is set, the frame is writing its composed title, and the text passes
      // straight to DefWindowProc.
      if (!state->composingTitle) {
        // The text set is the frame's own title; the child's part is added back to it.
        state->titleComposed = false;
        LRESULT result = DefWindowProc(frame, message, wParam, lParam);
        if ((state = FindMdiClient(client))) MdiUpdateFrameTitle(*state);
        return result;
      }
      break;
    default: break;
  }
  return DefWindowProc(frame, message, wParam, lParam);
}

BOOL TranslateMDISysAccel(HWND client, LPMSG msg) {
  MdiClientState* state = FindMdiClient(client);
  if (!state || !msg || !state->active) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  // Ctrl must be down. Bit 29 of lParam (the context code, set with Alt) excludes Alt
  // combinations.
  if (!(GetKeyState(VK_CONTROL) & 0x8000) || (msg->lParam & (1 << 29))) return FALSE;
  if (!IsWindowEnabled(state->active)) return FALSE;
  bool backwards = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  switch (msg->wParam) {
    // Sent as system commands, so ChildSysCommand routes them through the client.
    case VK_F4: SendMessage(state->active, WM_SYSCOMMAND, SC_CLOSE, 0); return TRUE;
    case VK_F5: SendMessage(state->active, WM_SYSCOMMAND, SC_RESTORE, 0); return TRUE;
    case VK_F10: SendMessage(state->active, WM_SYSCOMMAND, SC_MAXIMIZE, 0); return TRUE;
    case VK_F6:
    // Ctrl+Tab works like Ctrl+F6; Shift sends lParam 1, which steps backwards. TRUE tells the
    // caller the key was consumed.
    case VK_TAB: SendMessage(client, WM_MDINEXT, 0, backwards ? 1 : 0); return TRUE;
    default: return FALSE;
  }
}
