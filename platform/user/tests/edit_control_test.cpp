/*
 * Tests for the edit control, driven through the WindowTest fixture. Each test creates edit
 * windows under the fixture's top window and drives them with simulated keys, clicks or messages.
 * It then checks the text, the selection, the EN_ notifications in the message log, the beep count
 * or the painted pixels. The subclass procedures share two globals, gEditProc and gSubclassSaw. A
 * test must point gEditProc at the procedure being wrapped before its subclass gets a message, and
 * must clear gSubclassSaw before it reads it.
 */
#include "platform/user/tests/window_test_fixture.h"

#include "platform/kernel/global_memory.h"
#include "platform/testing/screenshot.h"
#include "platform/user/key_mapping.h"
#include "platform/user/window_object.h"
#include "platform/user/window_widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>

#include <cstring>

using EditControl = WindowTest;

namespace {

// Makes a visible, bordered 150 x 24 child at (10,10). The id travels in the HMENU slot as the
// control id, and cls lets a test create windows of a superclass.
HWND CreateEdit(HWND parent, int id, DWORD style = 0, LPCSTR cls = "edit", LPCSTR text = "") {
  return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, 150, 24, parent,
                      reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

std::string TextOf(HWND hwnd) {
  // Tests only read texts that fit in 256 bytes, terminator included; GetWindowText cuts off
  // anything longer.
  char buffer[256];
  GetWindowText(hwnd, buffer, sizeof buffer);
  return buffer;
}

// Keeps only the WM_COMMAND messages sent to parent whose lParam is this edit, and takes the
// notification code from the high word of wParam. The codes keep the order in which they were
// logged.
std::vector<WORD> Notifications(HWND parent, HWND edit) {
  std::vector<WORD> codes;
  for (const auto& m : LoggedOf(WM_COMMAND))
    if (m.hwnd == parent && reinterpret_cast<HWND>(m.lParam) == edit)
      codes.push_back(HIWORD(m.wParam));
  return codes;
}

// The procedure each subclass forwards to through CallWindowProc. It is null until a test sets it,
// so it must be set before the subclass is installed.
WNDPROC gEditProc = nullptr;
// What the subclass procedures recorded: keyboard messages for TabEatingSubclass, and WM_KEYDOWN
// key codes in the Ctrl+Up test.
std::vector<UINT> gSubclassSaw;

/* A subclass that takes Tab for itself and upper-cases typed letters. */
LRESULT CALLBACK TabEatingSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Records every keyboard-range message before any filtering, so a test can check the order in
  // which they arrive.
  if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) gSubclassSaw.push_back(msg);
  // A Tab character is swallowed: returning 0 without calling the edit procedure means it is never
  // inserted. The parent learns of it through a posted WM_USER + 1 carrying the control id.
  if (msg == WM_CHAR && wParam == '\t') {
    PostMessage(GetParent(hwnd), WM_USER + 1, GetDlgCtrlID(hwnd), 0);
    return 0;
  }
  // Only WM_CHAR is changed; 32 is the ASCII distance between the cases, so 'a' (97) becomes 'A'
  // (65).
  if (msg == WM_CHAR && wParam >= 'a' && wParam <= 'z') wParam -= 32;
  return CallWindowProc(gEditProc, hwnd, msg, wParam, lParam);
}

}  // namespace

TEST_F(EditControl, TypingReachesTheEditAndNotifiesTheParent) {
  HWND top = TopWindow();
  HWND edit = CreateEdit(top, 101);
  ASSERT_NE(edit, nullptr);
  SetFocus(edit);
  // Taking the focus alone sends exactly one notification. The log is then cleared so the count
  // below sees only the typing.
  EXPECT_EQ(Notifications(top, edit), std::vector<WORD>{EN_SETFOCUS});
  MessageLog().clear();
  TypeText("Hi 5");
  EXPECT_EQ(TextOf(edit), "Hi 5");
  EXPECT_EQ(GetWindowTextLength(edit), 4);
  std::vector<WORD> codes = Notifications(top, edit);
  // One EN_CHANGE per typed character, four for "Hi 5".
  EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 4);
  // Left puts the caret before '5' and Backspace deletes the space, so "Hi 5" becomes "Hi5". Home
  // and Delete then remove the 'H'.
  PressKey(VK_LEFT);
  PressKey(VK_BACK);
  EXPECT_EQ(TextOf(edit), "Hi5");
  PressKey(VK_HOME);
  PressKey(VK_DELETE);
  EXPECT_EQ(TextOf(edit), "i5");
  MessageLog().clear();
  SetFocus(top);
  EXPECT_EQ(Notifications(top, edit), std::vector<WORD>{EN_KILLFOCUS});
}

TEST_F(EditControl, SelectionLimitAndReplacementFollowTheMessages) {
  HWND top = TopWindow();
  HWND edit = CreateEdit(top, 101, 0, "edit", "abcdef");
  EXPECT_EQ(TextOf(edit), "abcdef");
  // Selects "bcd". EM_GETSEL writes both ends through its pointers and also returns them packed as
  // low and high word.
  SendMessage(edit, EM_SETSEL, 1, 4);
  DWORD start = 0, end = 0;
  LRESULT both = SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                             reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(end, 4u);
  EXPECT_EQ(both, MAKELRESULT(1, 4));
  // "bcd" is replaced by "XY", leaving "aXYef".
  SendMessage(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("XY"));
  EXPECT_EQ(TextOf(edit), "aXYef");
  // An end of -1 selects everything, and the end is then reported as the length, 5.
  SendMessage(edit, EM_SETSEL, 0, -1);
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(end, 5u);
  // The limit is 6 with 5 characters present and the caret at the end. '1' fills the last place;
  // '2' is refused with one EN_MAXTEXT and one beep.
  SendMessage(edit, EM_LIMITTEXT, 6, 0);
  EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 6);
  SendMessage(edit, EM_SETSEL, 5, 5);
  SetFocus(edit);
  MessageLog().clear();
  int beeps = MessageBeepCount();
  TypeText("12");
  EXPECT_EQ(TextOf(edit), "aXYef1");
  std::vector<WORD> codes = Notifications(top, edit);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 1);
  EXPECT_EQ(MessageBeepCount(), beeps + 1);
  // Setting the text ignores the limit, as on the original platform.
  SetWindowText(edit, "longer than six");
  EXPECT_EQ(TextOf(edit), "longer than six");
}

TEST_F(EditControl, SubclassSeesKeysFirstAndDefaultHandlingDoesTheEditing) {
  HWND top = TopWindow();
  HWND edit = CreateEdit(top, 101);
  // SetWindowLong returns the procedure it replaced, which must be the built-in EditWindowProc. It
  // is stored in gEditProc before any key arrives, because the subclass forwards through it.
  gEditProc = reinterpret_cast<WNDPROC>(
      SetWindowLong(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(TabEatingSubclass)));
  ASSERT_EQ(gEditProc, EditWindowProc);
  gSubclassSaw.clear();
  SetFocus(edit);
  TypeText("ab");
  PressKey(VK_TAB);
  // Both letters reach the edit upper-cased by the subclass, and the Tab is never inserted.
  EXPECT_EQ(TextOf(edit), "AB");
  EXPECT_EQ(MessagesOf(top, {WM_USER + 1}).size(), 1u);  // the subclass's own Tab handling
  // The first three entries belong to the 'a' key. The subclass sees its key-down, character and
  // key-up in that order.
  std::vector<UINT> firstKey(gSubclassSaw.begin(), gSubclassSaw.begin() + 3);
  EXPECT_EQ(firstKey, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
}

TEST_F(EditControl, SuperclassBuiltFromTheEditClassInfoBehavesAsAnEdit) {
  WNDCLASS wc{};
  // GetClassInfo copies the edit class. Swapping in the subclass procedure and a new name turns
  // the copy into a superclass.
  ASSERT_TRUE(GetClassInfo(nullptr, "edit", &wc));
  EXPECT_EQ(wc.lpfnWndProc, EditWindowProc);
  EXPECT_TRUE(wc.style & CS_PARENTDC);
  gEditProc = wc.lpfnWndProc;
  wc.lpfnWndProc = TabEatingSubclass;
  wc.style = (wc.style | CS_GLOBALCLASS) & ~CS_PARENTDC;
  wc.lpszClassName = "tsedit";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND top = TopWindow();
  HWND edit = CreateEdit(top, 7, 0, "tsedit", "start");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(TextOf(edit), "start");
  char name[16];
  GetClassName(edit, name, sizeof name);
  EXPECT_STREQ(name, "tsedit");
  SetFocus(edit);
  // Selecting all and typing replaces "start", and the forwarded procedure upper-cases the letter.
  SendMessage(edit, EM_SETSEL, 0, -1);
  TypeText("x");
  EXPECT_EQ(TextOf(edit), "X");
  EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0),
            DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
  // The window goes first because UnregisterClass fails while windows of the class still exist.
  DestroyWindow(top);
  EXPECT_TRUE(UnregisterClass("tsedit", nullptr));
}

TEST_F(EditControl, MultiLineTextUsesCrLfAndClicksReachTheProcedure) {
  HWND top = TopWindow();
  HWND edit = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 200, 80, top,
                           reinterpret_cast<HMENU>(5), nullptr, nullptr);
  SetWindowText(edit, "one\r\ntwo");
  // CR LF counts as two characters, so "one\r\ntwo" is 8 long and its second line starts at 3 + 2
  // = 5. Selecting 5 to 8 covers "two".
  EXPECT_EQ(GetWindowTextLength(edit), 8);
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 1, 0), 5);
  SendMessage(edit, EM_SETSEL, 5, 8);
  DWORD start = 0, end = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 5u);
  EXPECT_EQ(end, 8u);
  std::vector<UINT> seen;
  gEditProc = reinterpret_cast<WNDPROC>(GetWindowLong(edit, GWL_WNDPROC));
  // A captureless lambda cannot reach seen, so it goes through a static pointer. Unary + turns the
  // lambda into a plain function pointer for SetWindowLong.
  static std::vector<UINT>* clicks;
  clicks = &seen;
  SetWindowLong(edit, GWL_WNDPROC,
                reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                  if (m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDOWN || m == WM_LBUTTONDOWN)
                    clicks->push_back(m);
                  return CallWindowProc(gEditProc, h, m, w, l);
                }));
  DoubleClick(edit, 5, 5);
  Click(edit, 5, 5, Qt::RightButton);
  // A double click arrives as a button-down followed by a double-click message, before the
  // right-button press.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN}));
  EXPECT_EQ(GetFocus(), edit);  // the click focused the edit
}

// Every Windows-1252 byte the caller stored comes back as it was, in both kinds of edit:
// the no-break space (0xA0) is not a space, and line ends stay CR LF.
TEST_F(EditControl, TextComesBackByteForByte) {
  HWND top = TopWindow();
  HWND multi = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 200, 80, top,
                            reinterpret_cast<HMENU>(6), nullptr, nullptr);
  HWND single = CreateEdit(top, 7);
  const std::string stored =
      "Lot\xA0"
      "7 caf\xE9 \x80"
      "5\r\nBlock\xA0"
      "B";
  for (HWND edit : {multi, single}) {
    // The single-line edit is given only the first line, without the CR LF.
    const std::string expected = edit == multi ? stored
                                               : "Lot\xA0"
                                                 "7 caf\xE9 \x80"
                                                 "5";
    SetWindowText(edit, expected.c_str());
    char back[64] = {};
    GetWindowText(edit, back, sizeof back);
    EXPECT_EQ(std::string(back), expected);
    EXPECT_EQ(GetWindowTextLength(edit), static_cast<int>(expected.size()));
  }
  char line[32] = {};
  *reinterpret_cast<WORD*>(line) = sizeof line;
  LRESULT copied = SendMessage(multi, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line));
  EXPECT_EQ(std::string(line, static_cast<size_t>(copied)),
            "Block\xA0"
            "B");
}

// The letter keys of a German or French keyboard have no key of the US layout; Qt names them
// by their character. Their characters arrive in Windows-1252 (by the code page's table:
// ä E4, é E9, ß DF, € 80), and their key releases come without text, as X reports them.
TEST_F(EditControl, KeysOfOtherLayoutsTypeTheirCharacters) {
  HWND top = TopWindow();
  HWND edit = CreateEdit(top, 8);
  SetFocus(edit);
  // Pending messages are processed so the focus has reached the edit's widget before events are
  // sent to it directly.
  ProcessPendingMessages();
  QWidget* widget = FindWindowObject(edit)->clientWidget.data();
  ASSERT_NE(widget, nullptr);
  const std::pair<int, QString> keys[] = {{Qt::Key_Adiaeresis, QStringLiteral("\u00e4")},
                                          {Qt::Key_Eacute, QStringLiteral("\u00e9")},
                                          {Qt::Key_ssharp, QStringLiteral("\u00df")},
                                          {0x20AC, QStringLiteral("\u20ac")}};
  for (const auto& [key, text] : keys) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    // Each release carries empty text, as the file's opening comment for this test describes.
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString());
    QApplication::sendEvent(widget, &release);
  }
  ProcessPendingMessages();
  EXPECT_EQ(TextOf(edit), "\xE4\xE9\xDF\x80");
  // Every press has its release: no key is left down for GetKeyState to report.
  EXPECT_EQ(LoggedOf(WM_KEYDOWN).size(), LoggedOf(WM_KEYUP).size());
  // GetKeyState is negative for a key held down; VK_OEM_8 must not be left held.
  EXPECT_GE(GetKeyState(VK_OEM_8), 0);
}

TEST_F(EditControl, CopyAndPasteGoThroughTheClipboard) {
  HWND top = TopWindow();
  HWND source = CreateEdit(top, 1, 0, "edit", "copy me");
  HWND target = CreateEdit(top, 2);
  // Selects "copy" and copies it. Ctrl+V in the focused target then pastes it.
  SendMessage(source, EM_SETSEL, 0, 4);
  SendMessage(source, WM_COPY, 0, 0);
  SetFocus(target);
  PressKey('V', Qt::ControlModifier);
  EXPECT_EQ(TextOf(target), "copy");
  // The clipboard is read back directly. GlobalLock gives the text, and the block is unlocked and
  // the clipboard closed afterwards.
  ASSERT_TRUE(OpenClipboard(top));
  HANDLE block = GetClipboardData(CF_TEXT);
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "copy");
  GlobalUnlock(block);
  CloseClipboard();
}

TEST_F(EditControl, StylesShapeWhatTypingAndSettingTextDo) {
  HWND top = TopWindow();
  HWND number = CreateEdit(top, 1, ES_NUMBER);
  HWND upper = CreateEdit(top, 2, ES_UPPERCASE);
  HWND readOnly = CreateEdit(top, 3, ES_READONLY, "edit", "fixed");
  HWND multi = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 40, 100, 40, top,
                            reinterpret_cast<HMENU>(4), nullptr, nullptr);
  int beeps = MessageBeepCount();
  SetFocus(number);
  // ES_NUMBER drops the 'a' with one beep and keeps "42".
  TypeText("4a2");
  EXPECT_EQ(TextOf(number), "42");
  EXPECT_EQ(MessageBeepCount(), beeps + 1);
  SetFocus(upper);
  TypeText("abc");
  EXPECT_EQ(TextOf(upper), "ABC");
  SetFocus(readOnly);
  TypeText("x");
  // A read-only edit refuses both the typed letter and Backspace.
  PressKey(VK_BACK);
  EXPECT_EQ(TextOf(readOnly), "fixed");
  // Setting the text notifies a single-line edit's parent, not a multi-line one's.
  MessageLog().clear();
  SetWindowText(upper, "set");
  SetWindowText(multi, "set");
  EXPECT_EQ(Notifications(top, upper), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
  EXPECT_TRUE(Notifications(top, multi).empty());
  SetFocus(multi);
  // End and Return put a CR LF after "set" in the multi-line edit.
  PressKey(VK_END);
  PressKey(VK_RETURN);
  TypeText("x");
  EXPECT_EQ(TextOf(multi), "set\r\nx");
}

TEST_F(EditControl, EnterInAMultiLineEditThatCannotScrollDownIsRefusedWhenTheLineWouldNotFit) {
  HWND top = TopWindow();
  // One line high, as the statement's edit line: 60 x 24 pixels with a border.
  HWND oneLine =
      CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_MULTILINE, 0,
                   0, 60, 24, top, reinterpret_cast<HMENU>(1), nullptr, nullptr);
  HWND growing = CreateWindow(
      "edit", "",
      WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0, 30, 60,
      24, top, reinterpret_cast<HMENU>(2), nullptr, nullptr);
  HWND tall =
      CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_MULTILINE, 0,
                   60, 60, 200, top, reinterpret_cast<HMENU>(3), nullptr, nullptr);
  SetFocus(oneLine);
  // At 24 pixels with a border and without ES_AUTOVSCROLL, this edit holds one line. Return is
  // refused with a beep, so "3" joins the first line.
  TypeText("12");
  int beeps = MessageBeepCount();
  PressKey(VK_RETURN);
  TypeText("3");
  EXPECT_EQ(TextOf(oneLine), "123");
  EXPECT_EQ(MessageBeepCount(), beeps + 1);
  EXPECT_EQ(SendMessage(oneLine, EM_GETLINECOUNT, 0, 0), 1);
  SetFocus(growing);
  TypeText("12");
  PressKey(VK_RETURN);
  TypeText("3");
  EXPECT_EQ(TextOf(growing), "12\r\n3");
  SetFocus(tall);
  TypeText("a");
  PressKey(VK_RETURN);
  TypeText("b");
  EXPECT_EQ(TextOf(tall), "a\r\nb");
  // The beep count still shows only that one refusal: the growing and the tall edits accepted
  // Return.
  EXPECT_EQ(MessageBeepCount(), beeps + 1);
}

TEST_F(EditControl, CtrlEnterIsALineFeedThatOnlyAMultiLineEditTakes) {
  HWND top = TopWindow();
  HWND single = CreateEdit(top, 1);
  HWND multi =
      CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL, 0,
                   40, 150, 80, top, reinterpret_cast<HMENU>(2), nullptr, nullptr);
  SetFocus(single);
  TypeText("ab");
  PressKey(VK_RETURN, Qt::ControlModifier);
  TypeText("c");
  // The single-line edit drops Ctrl+Enter and keeps "abc".
  EXPECT_EQ(TextOf(single), "abc");
  SetFocus(multi);
  TypeText("ab");
  PressKey(VK_RETURN, Qt::ControlModifier);
  TypeText("c");
  EXPECT_EQ(TextOf(multi), "ab\r\nc");
  // A key message no real event made gets the same character from the key states.
  EXPECT_EQ(CharFromVirtualKey(VK_RETURN, false, true, false), 0x0A);
  EXPECT_EQ(CharFromVirtualKey(VK_RETURN, false, false, false), 0x0D);
}

// A key the edit's Qt widget ignores (Ctrl+Up on the first line of a multi-line edit) ends with
// the edit's default handling: it is not handed back up as new input, which the edit would
// receive and replay again without end.
TEST_F(EditControl, AKeyTheEditIgnoresEndsThereAndComesBackNoMore) {
  HWND top = TopWindow();
  HWND edit = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 200, 80, top,
                           reinterpret_cast<HMENU>(6), nullptr, nullptr);
  SetWindowText(edit, "one\r\ntwo");
  // With the caret at the start of the first line, Ctrl+Up has nowhere to go and the widget
  // ignores it.
  SendMessage(edit, EM_SETSEL, 0, 0);
  SetFocus(edit);
  gSubclassSaw.clear();
  gEditProc = reinterpret_cast<WNDPROC>(GetWindowLong(edit, GWL_WNDPROC));
  SetWindowLong(edit, GWL_WNDPROC,
                reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                  if (m == WM_KEYDOWN) gSubclassSaw.push_back(static_cast<UINT>(w));
                  return CallWindowProc(gEditProc, h, m, w, l);
                }));
  PressKey(VK_UP, Qt::ControlModifier);
  // Bounded: a key handed back as new input would keep the queue busy for ever.
  MSG msg;
  // Dispatches at most 200 messages, so the test ends even if a key kept coming back.
  for (int i = 0; i < 200 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
    DispatchMessage(&msg);
  int ups = 0;
  for (UINT key : gSubclassSaw) ups += key == VK_UP;
  // Exactly one VK_UP key-down reached the procedure; a key replayed as new input would add more.
  EXPECT_EQ(ups, 1);
  // Puts the edit's own procedure back after the test.
  SetWindowLong(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(gEditProc));
}

// A multi-line edit shows its selection only while it has the focus; taking the focus away
// and giving it back before a paint leaves the selection showing.
TEST_F(EditControl, AMultiLineSelectionShowsOnlyWithTheFocus) {
  HWND top = TopWindow();
  // Wide glyphs give the selection enough pixels to count.
  HWND edit = CreateEdit(top, 7, ES_MULTILINE | ES_AUTOHSCROLL, "edit", "WWWW WWWW");
  const QRgb highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight).rgb();
  // Counts pixels exactly equal to the active highlight colour in a grab of the edit.
  auto highlighted = [&] {
    QImage shown = GrabWindow(edit).convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) count += shown.pixel(x, y) == highlight;
    return count;
  };
  SendMessage(edit, EM_SETSEL, 0, -1);
  // All the text is selected, but without the focus no pixel is highlighted.
  EXPECT_EQ(highlighted(), 0);
  SetFocus(edit);
  EXPECT_GT(highlighted(), 50);
  SetFocus(top);
  EXPECT_EQ(highlighted(), 0);
  // The focus goes away and comes back with no paint in between, and the selection must show
  // again.
  SetFocus(edit);
  SetFocus(top);
  SetFocus(edit);
  EXPECT_GT(highlighted(), 50);
}
