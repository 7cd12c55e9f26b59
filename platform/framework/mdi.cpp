/*
** The MDI frame, client and child over the windowing layer's MDI client class.
*/
#include "platform/framework/mdi.h"

#include "platform/user/window_class.h"
#include "platform/user/window_manager.h"
#include "platform/user/window_styles.h"

#include <cstring>
#include <strings.h>

/* ---- client ---- */

TMDIClient::TMDIClient(TModule* module) : TWindow(nullptr, nullptr, module) {
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL;
  Attr.X = Attr.Y = Attr.W = Attr.H = 0;
  Attr.Id = 0xFFFE;
}

// Returns at once when the window already exists. The CLIENTCREATESTRUCT, naming the window menu
// that lists the children and the command ID of the first child, reaches the creation through
// Attr.Param. Because it is a local, Attr.Param is cleared afterwards so that no pointer to it
// outlives this call.
bool TMDIClient::Create() {
  if (HWindow) return true;
  CLIENTCREATESTRUCT ccs{};
  ccs.hWindowMenu = WindowMenu;
  ccs.idFirstChild = kFirstChildCommand;
  Attr.Param = &ccs;
  bool created = TWindow::Create();
  Attr.Param = nullptr;
  return created;
}

// Maps the handle that WM_MDIGETACTIVE returns back to its framework object. The result is null
// when there is no client window, no active child, or a window that is not a TMDIChild.
TMDIChild* TMDIClient::GetActiveMDIChild() {
  if (!HWindow) return nullptr;
  auto active = reinterpret_cast<HWND>(::SendMessage(HWindow, WM_MDIGETACTIVE, 0, 0));
  return dynamic_cast<TMDIChild*>(TWindow::FromHandle(active));
}

// CanClose is asked once, of the client itself: a refusal leaves every child open. The children
// are copied before the walk because destroying a child may change the list being walked. Only
// TMDIChild windows that exist are destroyed; other children are left alone.
bool TMDIClient::CloseChildren() {
  if (!CanClose()) return false;
  std::vector<TWindow*> children(Children());
  for (TWindow* child : children)
    if (child->HWindow && dynamic_cast<TMDIChild*>(child)) child->Destroy();
  return true;
}

void TMDIClient::CascadeChildren() { SendMessage(WM_MDICASCADE, 0); }
// The tile value is MDITILE_VERTICAL or MDITILE_HORIZONTAL, passed on as WM_MDITILE's wParam.
void TMDIClient::TileChildren(int tile) { SendMessage(WM_MDITILE, static_cast<WPARAM>(tile)); }
void TMDIClient::ArrangeIcons() { SendMessage(WM_MDIICONARRANGE); }

// The base InitChild returns null, so this command does nothing unless a subclass makes a child.
void TMDIClient::CmCreateChild() {
  if (TMDIChild* child = InitChild()) child->Create();
}

// Cut, copy and paste reach only a focused window whose class is "edit", in any case. The
// 16-character buffer holds that name, and any other focus is ignored.
void TMDIClient::SendToFocusedEdit(UINT message) {
  HWND focus = ::GetFocus();
  if (!focus) return;
  char className[16] = "";
  ::GetClassName(focus, className, sizeof className);
  if (strcasecmp(className, "edit") == 0) ::SendMessage(focus, message, 0, 0);
}

// Cascade, tile, arrange and close-all are enabled only while an active child exists. Horizontal
// tiling and creating a child have no enabler.
DEFINE_RESPONSE_TABLE1(TMDIClient, TWindow)
EV_COMMAND(CM_CASCADECHILDREN, CmCascadeChildren), EV_COMMAND(CM_TILECHILDREN, CmTileChildren),
    EV_COMMAND(CM_TILECHILDRENHORIZ, CmTileChildrenHoriz),
    EV_COMMAND(CM_ARRANGEICONS, CmArrangeIcons), EV_COMMAND(CM_CLOSECHILDREN, CmCloseChildren),
    EV_COMMAND(CM_CREATECHILD, CmCreateChild), EV_COMMAND(CM_EDITCUT, CmEditCut),
    EV_COMMAND(CM_EDITCOPY, CmEditCopy), EV_COMMAND(CM_EDITPASTE, CmEditPaste),
    EV_COMMAND_ENABLE(CM_CASCADECHILDREN, CeChildrenPresent),
    EV_COMMAND_ENABLE(CM_TILECHILDREN, CeChildrenPresent),
    EV_COMMAND_ENABLE(CM_ARRANGEICONS, CeChildrenPresent),
    EV_COMMAND_ENABLE(CM_CLOSECHILDREN, CeChildrenPresent), END_RESPONSE_TABLE;

/* ---- frame ---- */

TMDIFrame::TMDIFrame(const char* title, TResId menuResId, TMDIClient& clientWnd, TModule* module)
    : TDecoratedFrame(nullptr, title, &clientWnd, false, module) {
  // A null menu resource leaves whatever menu the base frame set.
  if (!menuResId.IsNull()) Attr.Menu = menuResId;
}

LRESULT TMDIFrame::DefWindowProcFor(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!HWindow) return 0;
  HWND client = ClientWnd ? ClientWnd->HWindow : nullptr;
  // The decorations, not the MDI client, decide where the client goes.
  if (msg == WM_SIZE) return DefWindowProc(HWindow, msg, wParam, lParam);
  // Every other message goes to DefFrameProc with the client's handle, or null when there is no
  // client, so that the frame's MDI handling works.
  return DefFrameProc(HWindow, client, msg, wParam, lParam);
}

// A command goes to the active child's target first, then to the client, and to the base frame
// only when no client window exists.
HWND TMDIFrame::GetCommandTarget() {
  TMDIClient* client = GetClientWindow();
  if (client && client->HWindow) {
    if (TMDIChild* child = client->GetActiveMDIChild()) return child->GetCommandTarget();
    return client->HWindow;
  }
  return TDecoratedFrame::GetCommandTarget();
}

void TMDIFrame::EvCommandEnable(TCommandEnabler& enabler) {
  TMDIClient* client = GetClientWindow();
  UINT id = enabler.GetId();
  // The IDs from kFirstChildCommand up to 0x100 past it are the window-menu entries of the
  // children. For example, ID 0xFF02 with a child of that control ID is enabled, and checked if
  // that child is active. Other IDs, or an ID with no such child, fall back to the base.
  bool childEntry = id >= TMDIClient::kFirstChildCommand &&
                    id < TMDIClient::kFirstChildCommand + TMDIClient::kChildCommandCount;
  if (!childEntry || !client || !client->HWindow) {
    TDecoratedFrame::EvCommandEnable(enabler);
    return;
  }
  HWND child = ::GetDlgItem(client->HWindow, static_cast<int>(id));
  if (!child) {
    TDecoratedFrame::EvCommandEnable(enabler);
    return;
  }
  auto active = reinterpret_cast<HWND>(::SendMessage(client->HWindow, WM_MDIGETACTIVE, 0, 0));
  enabler.Enable(true);
  enabler.SetCheck(child == active ? TCommandEnabler::Checked : TCommandEnabler::Unchecked);
}

bool TMDIFrame::PreProcessMsg(MSG& msg) {
  TMDIClient* client = GetClientWindow();
  // System keys such as next-child and close-child are handled by the client before the frame's
  // own translation.
  if (client && client->HWindow && TranslateMDISysAccel(client->HWindow, &msg)) return true;
  return TDecoratedFrame::PreProcessMsg(msg);
}

TDecoratedMDIFrame::TDecoratedMDIFrame(const char* title, TResId menuResId, TMDIClient& clientWnd,
                                       bool, TModule* module)
    : TMDIFrame(title, menuResId, clientWnd, module) {}

/* ---- child ---- */

TMDIChild::TMDIChild(TMDIClient& parent, const char* title, TWindow* clientWnd, bool,
                     TModule* module)
    : TFrameWindow(&parent, title, clientWnd, false, module) {
  Attr.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_CAPTION |
               WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE;
  // CW_USEDEFAULT lets the MDI client choose each new child's place and size.
  Attr.X = Attr.Y = Attr.W = Attr.H = CW_USEDEFAULT;
  // A child the user closes is deleted by the framework once its window is gone.
  SetFlag(wfDeleteOnClose);
}

bool TMDIChild::Create() {
  if (HWindow) return true;
  // The child is made by sending WM_MDICREATE to the client, so the client window must already
  // exist and the class must register. A null title becomes empty, and Attr.Param travels as the
  // creation lParam.
  if (!Parent || !Parent->HWindow || !Register()) return false;
  MDICREATESTRUCT mcs{};
  mcs.szClass = GetClassName();
  mcs.szTitle = Title ? Title : "";
  mcs.hOwner = *GetModule();
  mcs.x = Attr.X;
  mcs.y = Attr.Y;
  mcs.cx = Attr.W;
  mcs.cy = Attr.H;
  mcs.style = Attr.Style;
  mcs.lParam = reinterpret_cast<LPARAM>(Attr.Param);
  HWND created = CreateBound([&] {
    return reinterpret_cast<HWND>(
        Parent->SendMessage(WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  });
  if (!created) return false;
  ApplyIcons();
  return true;
}

void TMDIChild::Destroy(int) {
  if (!HWindow) return;
  // When the client exists, WM_MDIDESTROY lets it update its window menu and activation. Otherwise
  // the window is destroyed directly.
  if (Parent && Parent->HWindow)
    Parent->SendMessage(WM_MDIDESTROY, reinterpret_cast<WPARAM>(HWindow));
  else ::DestroyWindow(HWindow);
}

HWND TMDIChild::GetCommandTarget() { return TFrameWindow::GetCommandTarget(); }

LRESULT TMDIChild::DefWindowProcFor(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!HWindow) return 0;
  // DefMDIChildProc gives the child its MDI default handling in place of plain DefWindowProc.
  return DefMDIChildProc(HWindow, msg, wParam, lParam);
}

void TMDIChild::EvMDIActivate(HWND hWndActivated, HWND hWndDeactivated) {
  DefaultProcessing();
  // The client window hears of its child's activation too (a view saves when it loses it).
  if (ClientWnd && ClientWnd->HWindow)
    ClientWnd->HandleMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWndDeactivated),
                             reinterpret_cast<LPARAM>(hWndActivated));
}

DEFINE_RESPONSE_TABLE1(TMDIChild, TFrameWindow)
EV_WM_MDIACTIVATE, END_RESPONSE_TABLE;
