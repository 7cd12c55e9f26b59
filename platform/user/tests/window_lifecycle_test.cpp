/*
 * Tests window creation and destruction through the WindowTest fixture. Each test makes windows
 * with TopWindow or ChildWindow and lets the fixture's RecordingProc log every message.
 * MessagesOf, LoggedOf and MessageLog then check what arrived and in what order. Hook() installs a
 * lambda that sees each message first, and a value it returns becomes the answer. ResetLog empties
 * the log, so a check sees only what followed it. The last three tests count
 * QApplication::allWidgets after PeekMessage pumps to check that the widgets of destroyed windows
 * are freed.
 */
#include "platform/user/tests/window_test_fixture.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstring>

using Lifecycle = WindowTest;

TEST_F(Lifecycle, CreationSendsNcCreateNcCalcSizeCreateSizeMoveInOrder) {
  HWND top = TopWindow(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(top, nullptr);
  // MessagesOf keeps only the listed messages that top received, in the order they came.
  std::vector<UINT> order =
      MessagesOf(top, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE});
  std::vector<UINT> expected{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE};
  EXPECT_EQ(order, expected);
  auto create = LoggedOf(WM_CREATE);
  ASSERT_EQ(create.size(), 1u);
  auto* cs = reinterpret_cast<CREATESTRUCT*>(create[0].lParam);
  (void)cs;  // only valid during the call; the order is what matters here
  char text[16];
  // GetWindowText answers the length without the terminator, so the fixture's "Top" gives 3.
  EXPECT_EQ(GetWindowText(top, text, sizeof text), 3);
  EXPECT_STREQ(text, "Top");
}

TEST_F(Lifecycle, DestructionSendsDestroyTopDownAndNcDestroyBottomUp) {
  HWND top = TopWindow();
  HWND child = ChildWindow(top, 1);
  HWND grandchild = ChildWindow(child, 2);
  // Creation messages are dropped here, so seen collects only what DestroyWindow sent.
  ResetLog();
  ASSERT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> seen;
  for (const auto& m : MessageLog())
    if (m.message == WM_DESTROY || m.message == WM_NCDESTROY) seen.push_back({m.hwnd, m.message});
  // WM_DESTROY is sent before recursing into children, so it runs top down. FreeWindow frees
  // children before sending WM_NCDESTROY, so that runs from the deepest window up.
  std::vector<std::pair<HWND, UINT>> expected{{top, WM_DESTROY},        {child, WM_DESTROY},
                                              {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY},
                                              {child, WM_NCDESTROY},    {top, WM_NCDESTROY}};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(grandchild));
  EXPECT_FALSE(DestroyWindow(top));  // twice: the platform's failure, no crash
}

TEST_F(Lifecycle, WindowDestroyingItselfInCreateGivesNull) {
  // Destroying the window inside WM_CREATE frees it while CreateWindowEx is still running.
  // CreateWindowEx finds no window object afterwards and answers null.
  Hook() = [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_CREATE) {
      DestroyWindow(hwnd);
      return 0;
    }
    return std::nullopt;
  };
  HWND top = TopWindow();
  EXPECT_EQ(top, nullptr);
  // A single WM_NCDESTROY shows the window was freed once, even though creation went on unwinding
  // after it.
  auto destroyed = LoggedOf(WM_NCDESTROY);
  ASSERT_EQ(destroyed.size(), 1u);
  EXPECT_FALSE(IsWindow(destroyed[0].hwnd));
}

TEST_F(Lifecycle, CreateAnsweringMinusOneOrNcCreateFalseFailsTheCreation) {
  Hook() = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Answering -1 to WM_CREATE makes SendCreationMessages call DestroyWindow, which is why one
    // WM_DESTROY is logged below.
    if (msg == WM_CREATE) return -1;
    return std::nullopt;
  };
  EXPECT_EQ(TopWindow(), nullptr);
  EXPECT_EQ(LoggedOf(WM_DESTROY).size(), 1u);
  ResetLog();
  Hook() = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // A FALSE WM_NCCREATE frees the window through FreeWindow alone. It gets WM_NCDESTROY, but
    // WM_CREATE and WM_DESTROY are never sent.
    if (msg == WM_NCCREATE) return FALSE;
    return std::nullopt;
  };
  EXPECT_EQ(TopWindow(), nullptr);
  EXPECT_TRUE(LoggedOf(WM_CREATE).empty());
  EXPECT_EQ(LoggedOf(WM_NCDESTROY).size(), 1u);
}

TEST_F(Lifecycle, BadInputGivesFailureValues) {
  EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                         nullptr),
            nullptr);
  // This number was never handed out as a window, so FindWindowObject fails for it and creation is
  // refused.
  EXPECT_EQ(ChildWindow(reinterpret_cast<HWND>(0x1234), 1), nullptr);  // unknown parent
  // A WS_CHILD window with no parent window is refused.
  EXPECT_EQ(
      CreateWindow("TestWindow", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  // Once stale is destroyed, every call below must give its failure value rather than touch freed
  // state.
  HWND stale = TopWindow();
  DestroyWindow(stale);
  EXPECT_EQ(SendMessage(stale, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessage(stale, WM_USER, 0, 0));
  EXPECT_EQ(GetWindowLong(stale, GWL_STYLE), 0);
  EXPECT_EQ(GetParent(stale), nullptr);
  RECT r{1, 1, 1, 1};
  EXPECT_FALSE(GetClientRect(stale, &r));
  EXPECT_FALSE(ShowWindow(stale, SW_SHOW));
  EXPECT_EQ(SetFocus(stale), nullptr);
  EXPECT_EQ(GetDC(stale), nullptr);
  EXPECT_EQ(BeginPaint(stale, nullptr), nullptr);
  EXPECT_FALSE(InvalidateRect(stale, nullptr, TRUE));
  // Starting with "x" lets the last check show that a failed GetWindowText still writes an empty
  // string.
  char name[8] = "x";
  EXPECT_EQ(GetClassName(stale, name, sizeof name), 0);
  EXPECT_EQ(GetWindowText(stale, name, sizeof name), 0);
  EXPECT_STREQ(name, "");
}

TEST_F(Lifecycle, ClassesRegisterOnceUnregisterOnlyWhenUnusedAndAnswerInfo) {
  WNDCLASS wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.cbWndExtra = 12;
  wc.style = CS_OWNDC | CS_DBLCLKS;
  wc.lpszClassName = "LifecycleClass";
  ATOM atom = RegisterClass(&wc);
  EXPECT_NE(atom, 0);
  // A second registration under a name already taken answers 0.
  EXPECT_EQ(RegisterClass(&wc), 0);  // taken
  // The lower-case name finds the class, so class lookup ignores case.
  HWND w = CreateWindow("lifecycleclass", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                        nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  char name[32];
  // 14 is the length of "LifecycleClass", which comes back in the case it was registered with.
  EXPECT_EQ(GetClassName(w, name, sizeof name), 14);
  EXPECT_STREQ(name, "LifecycleClass");
  EXPECT_FALSE(UnregisterClass("LifecycleClass", nullptr));  // a window still uses it
  WNDCLASS info{};
  ASSERT_TRUE(GetClassInfo(nullptr, "LifecycleClass", &info));
  EXPECT_EQ(info.cbWndExtra, 12);
  EXPECT_EQ(info.style, static_cast<UINT>(CS_OWNDC | CS_DBLCLKS));
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass("LifecycleClass", nullptr));
  EXPECT_FALSE(GetClassInfo(nullptr, "LifecycleClass", &info));
  // The atom outlives its class: once the class is unregistered, nothing answers to it and
  // creation fails.
  EXPECT_EQ(CreateWindow(MAKEINTATOM(atom), "", WS_OVERLAPPED, 0, 0, 5, 5, nullptr, nullptr,
                         nullptr, nullptr),
            nullptr);
}

TEST_F(Lifecycle, WindowLongsAndExtraWordsKeepFullPointers) {
  HWND w = TopWindow();
  // A value wider than 32 bits shows that a slot at offset 0 holds a whole LONG_PTR.
  LONG_PTR handle = static_cast<LONG_PTR>(0x123456789ABCLL);
  EXPECT_EQ(SetWindowLong(w, 0, handle), 0);
  EXPECT_EQ(GetWindowLong(w, 0), handle);
  EXPECT_EQ(SetWindowLong(w, 4, 77), 0);
  EXPECT_EQ(GetWindowLong(w, 4), 77);
  EXPECT_EQ(GetWindowLong(w, 8), 0);  // beyond cbWndExtra = 8
  EXPECT_EQ(SetWindowLong(w, 8, 5), 0);
  // The words at offsets 4 and 6 lie inside the long at 4. Writing 0xBEEF at 6 answers the old
  // word 0, because 77 sits entirely in the word at 4, and leaves that word at 77.
  EXPECT_EQ(SetWindowWord(w, 6, 0xBEEF), 0);
  EXPECT_EQ(GetWindowWord(w, 6), 0xBEEF);
  EXPECT_EQ(GetWindowWord(w, 4), 77);
  // GWL_USERDATA is a slot of its own, apart from the class's extra bytes.
  EXPECT_EQ(SetWindowLong(w, GWL_USERDATA, 42), 0);
  EXPECT_EQ(GetWindowLong(w, GWL_USERDATA), 42);
  HWND child = ChildWindow(w, 1234);
  // For a child window, the menuOrId argument becomes its id, so 1234 comes back from both GWL_ID
  // and GetDlgCtrlID.
  EXPECT_EQ(GetWindowLong(child, GWL_ID), 1234);
  EXPECT_EQ(GetDlgCtrlID(child), 1234);
  EXPECT_EQ(GetWindowLong(child, GWL_HWNDPARENT), reinterpret_cast<LONG_PTR>(w));
  DWORD style = static_cast<DWORD>(GetWindowLong(child, GWL_STYLE));
  EXPECT_TRUE(style & WS_CHILD);
  ResetLog();
  // Changing GWL_STYLE sends WM_STYLECHANGING and then WM_STYLECHANGED to the window.
  SetWindowLong(child, GWL_STYLE, style | WS_BORDER);
  EXPECT_EQ(MessagesOf(child, {WM_STYLECHANGING, WM_STYLECHANGED}),
            (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
  EXPECT_TRUE(GetWindowLong(child, GWL_STYLE) & WS_BORDER);
}

namespace {
// Holds the procedure the subclass replaced, so CountingSubclass can forward to it.
WNDPROC gPrevious = nullptr;
int gSubclassSeen = 0;
// Answers WM_USER + 9 itself with 9 and counts it. Every other message goes on to gPrevious.
LRESULT CALLBACK CountingSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_USER + 9) {
    ++gSubclassSeen;
    return 9;
  }
  return CallWindowProc(gPrevious, hwnd, msg, wParam, lParam);
}
}  // namespace

TEST_F(Lifecycle, SubclassingThroughGwlWndProcChainsToThePrevious) {
  HWND w = TopWindow();
  gPrevious = reinterpret_cast<WNDPROC>(
      SetWindowLong(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(CountingSubclass)));
  // SetWindowLong answers the old procedure, which is the class's RecordingProc.
  EXPECT_EQ(gPrevious, RecordingProc);
  EXPECT_EQ(SendMessage(w, WM_USER + 9, 0, 0), 9);
  EXPECT_EQ(gSubclassSeen, 1);
  ResetLog();
  SendMessage(w, WM_USER + 10, 0, 0);
  // WM_USER + 10 reaches RecordingProc only through CallWindowProc, so its being logged proves the
  // chain works.
  EXPECT_EQ(MessagesOf(w), std::vector<UINT>{WM_USER + 10});
}

TEST_F(Lifecycle, RegisteredMessagesShareOneNumberPerName) {
  UINT a = RegisterWindowMessage("CUSTCNTL_NOTIFY");
  // Registered message numbers start at 0xC000, above the fixed ones.
  EXPECT_GE(a, 0xC000u);
  // Names differing only in case share one number.
  EXPECT_EQ(RegisterWindowMessage("custcntl_notify"), a);
  EXPECT_NE(RegisterWindowMessage("Other"), a);
  // An empty name gets no number.
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

// A plain TEST with no fixture, so an application object may not exist yet; whether one did is
// recorded before GetClassInfo runs.
TEST(ClassesWithoutApplication, TheEditClassCanBeReadBeforeAnyApplicationExists) {
  bool hadApplication = QCoreApplication::instance() != nullptr;
  WNDCLASS wc{};
  ASSERT_TRUE(GetClassInfo(nullptr, "EDIT", &wc));
  EXPECT_EQ(wc.lpfnWndProc, EditWindowProc);
  EXPECT_STREQ(wc.lpszClassName, "EDIT");
  // A library reading the class at load time must not make the program's application object.
  if (!hadApplication) EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST_F(Lifecycle, AChildOfAWindowBeingDestroyedIsRefused) {
  HWND top = TopWindow();
  HWND child = ChildWindow(top, 1);
  HWND grandchild = ChildWindow(child, 2);
  // These are static so the lambda can use them while capturing only grandchild.
  static HWND created;
  static HWND parentOfNew;
  // Starting with a non-null value lets the check below prove that CreateWindow ran and answered
  // null.
  created = reinterpret_cast<HWND>(1);
  parentOfNew = top;
  Hook() = [grandchild](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // As an editor's grid stashes itself: a new child of the top window, from a grandchild's
    // last message.
    if (msg == WM_NCDESTROY && hwnd == grandchild)
      created =
          CreateWindow("static", "", WS_CHILD, 0, 0, 0, 0, parentOfNew, nullptr, nullptr, nullptr);
    return std::nullopt;
  };
  ASSERT_TRUE(DestroyWindow(top));
  // DestroyWindow marks top and every descendant as destroying before any message is sent. A
  // WS_CHILD window asked for under top is therefore refused.
  EXPECT_EQ(created, nullptr);
  Hook() = nullptr;
  // Ordinary creation is unchanged, also beside a sibling being destroyed.
  HWND again = TopWindow();
  HWND first = ChildWindow(again, 3);
  HWND second = ChildWindow(again, 4);
  EXPECT_NE(second, nullptr);
  // Destroying first marks only first and its children, so again still accepts a new child.
  ASSERT_TRUE(DestroyWindow(first));
  EXPECT_NE(ChildWindow(again, 5), nullptr);
}

/* The widgets of destroyed windows go once a loop of PeekMessage calls runs outside every
** window procedure, as they do under GetMessage: a pump that never waits keeps no dead ones. */
TEST_F(Lifecycle, APeekMessageLoopFreesTheWidgetsOfDestroyedWindows) {
  HWND top = TopWindow();
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  const auto before = QApplication::allWidgets().size();
  // Fifty rounds make a leak of even one widget per window show in the total.
  for (int i = 0; i < 50; ++i) {
    HWND child = ChildWindow(top, 100 + i);
    ASSERT_NE(child, nullptr);
    DestroyWindow(child);
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  // An equal count means each child's frame and client widgets were deleted at the pump after its
  // DestroyWindow.
  EXPECT_EQ(QApplication::allWidgets().size(), before);
}

/* A long task inside one window's procedure (a run of printouts, each with its own abort
** window) pumps with PeekMessage but never leaves the procedure: the widgets of the windows
** it destroyed go at its next pump all the same, or a run of thousands would keep them all. */
TEST_F(Lifecycle, APumpInsideAProcedureFreesTheWidgetsOfWindowsItDestroyed) {
  HWND top = TopWindow();
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  const auto before = QApplication::allWidgets().size();
  // Records the peak widget count seen across the rounds inside the procedure.
  qsizetype most = 0;
  Hook() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (hwnd != top || message != WM_USER) return std::nullopt;
    for (int i = 0; i < 50; ++i) {
      HWND popup = CreateWindow("TestWindow", "Printing", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20,
                                20, 200, 80, top, nullptr, nullptr, nullptr);
      HWND button = CreateWindow("TestWindow", "", WS_CHILD | WS_VISIBLE, 10, 10, 60, 20, popup,
                                 nullptr, nullptr, nullptr);
      // Answering 0 on a failed creation makes the ASSERT on SendMessage's answer report it.
      if (!popup || !button) return 0;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
      DestroyWindow(popup);
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
      most = std::max(most, QApplication::allWidgets().size());
    }
    return 1;
  };
  ASSERT_EQ(SendMessage(top, WM_USER, 0, 0), 1);
  Hook() = nullptr;
  // Each window is a frame and a client widget: one popup with its child at most, never more.
  EXPECT_LE(most, before + 4);
  EXPECT_EQ(QApplication::allWidgets().size(), before);
}

/* A window destroyed by its own procedure keeps its widgets while that procedure runs, even
** through a pump inside it, and loses them once it has returned. */
TEST_F(Lifecycle, AWindowDestroyedInItsOwnProcedureKeepsItsWidgetsUntilItReturns) {
  HWND top = TopWindow();
  HWND doomed = ChildWindow(top, 7);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  // Counted after doomed exists, so before includes its two widgets.
  const auto before = QApplication::allWidgets().size();
  qsizetype afterPump = 0;
  Hook() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (hwnd != doomed || message != WM_USER) return std::nullopt;
    DestroyWindow(hwnd);
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    afterPump = QApplication::allWidgets().size();
    return 1;
  };
  ASSERT_EQ(SendMessage(doomed, WM_USER, 0, 0), 1);
  Hook() = nullptr;
  // Equal to before: the pump inside doomed's own procedure kept its widgets.
  EXPECT_EQ(afterPump, before);
  EXPECT_FALSE(IsWindow(doomed));
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  // After the procedure has returned, one more pump deletes doomed's frame and client widget, two
  // fewer than before.
  EXPECT_EQ(QApplication::allWidgets().size(), before - 2);
}
