/*
** The system "combobox" class, built of real child windows so that each part behaves as its
** own class does and can be subclassed: an "edit" field (simple and drop-down kinds), a
** "listbox" (below the field for the simple kind; for the drop-down kinds a borderless list
** floating above the dialog, shown without taking the activation) and a face that paints the
** frame, the drop-down button and, for a drop-down list, the selected text.
** Notifications follow the platform's order: CBN_DROPDOWN before the list shows; a mouse
** choice ends with CBN_SELENDOK, CBN_CLOSEUP, then CBN_SELCHANGE; keys change the selection
** with CBN_SELCHANGE at once; typing sends CBN_EDITUPDATE then CBN_EDITCHANGE.
*/
#include "platform/user/combobox_control.h"

#include "platform/gdi/gdi_surface.h"
#include "platform/user/control_input.h"
#include "platform/user/edit_control.h"
#include "platform/user/input.h"
#include "platform/user/listbox_control.h"
#include "platform/user/message_queue.h"
#include "platform/user/system_classes.h"
#include "platform/user/system_info.h"
#include "platform/user/text_1252.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_class.h"
#include "platform/user/window_manager.h"
#include "platform/user/window_messages.h"
#include "platform/user/window_object.h"
#include "platform/user/window_widgets.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace {

// Per-combo state, owned by the Combos map and keyed by the combo's handle. It is made at
// WM_NCCREATE and freed at WM_NCDESTROY, so it exists for every message in between. The edit and
// list handles are those of the child parts it creates; a drop-down list has no edit, and a simple
// combo has no face.
struct ComboState {
  HWND hwnd = nullptr;
  HWND edit = nullptr;
  HWND list = nullptr;
  WNDPROC editProc = nullptr;  // the edit's own procedure under the combo's subclass
  QPointer<QWidget> face;
  QPointer<QObject> outsideWatch;  // while dropped: a click elsewhere closes the list
  // The low two style bits, set in OnCreate; a zero there is taken as CBS_SIMPLE.
  DWORD kind = CBS_SIMPLE;
  // Font height plus 8 (FieldHeightFor). For the drop-down kinds it is also the combo window's own
  // height.
  int fieldHeight = 0;
  int droppedHeight = 0;  // the whole height the template gave: field and list
  bool dropped = false;
  bool choseWhileDropped = false;  // a click changed the selection; CBN_SELCHANGE follows the close
  bool hasFocus = false;
  bool extendedUI = false;
  // A counter, not a flag: each place that sets the edit's text raises it and lowers it again only
  // if the combo still exists afterwards.
  int quiet = 0;  // the combo itself is setting the edit's text: no CBN_EDIT* for it
  HFONT font = nullptr;
};

// A function-local static, so the map is built on first use. Erasing an entry destroys its
// ComboState.
std::map<HWND, std::unique_ptr<ComboState>>& Combos() {
  static std::map<HWND, std::unique_ptr<ComboState>> combos;
  return combos;
}

// A null answer means the combo was never made here or has gone through WM_NCDESTROY. A
// notification handler may destroy the combo, and that frees its state. So code that sends a
// message looks the state up again by handle before touching it, rather than keep using the old
// reference.
ComboState* StateOf(HWND hwnd) {
  auto it = Combos().find(hwnd);
  return it == Combos().end() ? nullptr : it->second.get();
}

// Walks every live combo, so its cost grows with their number. It answers null for an edit that no
// combo holds.
ComboState* StateOfEdit(HWND edit) {
  for (auto& [hwnd, state] : Combos())
    if (state->edit == edit) return state.get();
  return nullptr;
}

// Sends the parent a WM_COMMAND carrying the control ID in the low word, the code in the high word
// and the combo's handle as lParam. A combo without a parent sends nothing.
void Notify(HWND hwnd, int code) {
  if (HWND parent = GetParent(hwnd))
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), static_cast<WORD>(code)),
                reinterpret_cast<LPARAM>(hwnd));
}

// The button is as wide as a system vertical scroll bar.
int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

// A negative length (an index out of range) gives an empty string. The buffer has one extra byte
// for the terminator that LB_GETTEXT writes; it is trimmed off afterwards.
std::string ItemText(const ComboState& s, int index) {
  LRESULT length = SendMessage(s.list, LB_GETTEXTLEN, index, 0);
  if (length < 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessage(s.list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

int CurrentIndex(const ComboState& s) {
  return static_cast<int>(SendMessage(s.list, LB_GETCURSEL, 0, 0));
}

/* The edit field (or the face of a drop-down list) shows the list's selection. */
void ShowSelectionText(ComboState& s) {
  // With no selection (index -1) the field is emptied.
  int index = CurrentIndex(s);
  std::string text = index >= 0 ? ItemText(s, index) : std::string();
  if (s.edit) {
    // Raising quiet makes the edit's EN_UPDATE and EN_CHANGE for this text reach OnEditChanged and
    // stop there, so no CBN_EDIT* goes out.
    ++s.quiet;
    SetWindowText(s.edit, text.c_str());
    // If the combo was destroyed during SetWindowText, s no longer exists and is left untouched.
    if (StateOf(s.hwnd)) {
      --s.quiet;
      // Selects the whole text, from 0 to the end (-1).
      SendMessage(s.edit, EM_SETSEL, 0, -1);
    }
  }
  if (s.face) s.face->update();
}

/* ---- the face: frame, button and the drop-down list's text ---- */

class ComboFace : public QWidget {
 public:
  ComboFace(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  // For the editable kinds, the edit child lies over the text area, so only the frame and button
  // are drawn. A drop-down list also gets its selected item as the label, decoded from
  // Windows-1252.
  void paintEvent(QPaintEvent*) override {
    ComboState* s = StateOf(hwnd_);
    if (!s) return;
    QStylePainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = s->kind != CBS_DROPDOWNLIST;
    option.frame = true;
    // An open list draws the button pressed.
    if (s->dropped) option.state |= QStyle::State_On | QStyle::State_Sunken;
    if (s->hasFocus) option.state |= QStyle::State_HasFocus;
    if (!IsWindowEnabled(hwnd_)) option.state &= ~QStyle::State_Enabled;
    if (s->kind == CBS_DROPDOWNLIST) {
      int index = CurrentIndex(*s);
      option.currentText = index >= 0 ? DecodeWindows1252(ItemText(*s, index)) : QString();
    }
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (s->kind == CBS_DROPDOWNLIST) painter.drawControl(QStyle::CE_ComboBoxLabel, option);
  }

 private:
  HWND hwnd_;
};

/* ---- dropping and closing the list ---- */

void CloseList(ComboState& s, bool accepted, bool byUser);

// True when the widget is the window's frame or lies inside it. Null for either side gives false.
bool IsWidgetOf(HWND hwnd, QWidget* widget) {
  WindowPtr window = FindWindowObject(hwnd);
  QWidget* frame = window ? static_cast<QWidget*>(window->frame.data()) : nullptr;
  return frame && widget && (widget == frame || frame->isAncestorOf(widget));
}

/* While the list is down, a press anywhere but on the combo box or its list closes the list
** and goes no further, as the platform's combo box, holding the mouse, does. */
class OutsideClickWatch : public QObject {
 public:
  OutsideClickWatch(HWND combo, QObject* parent) : QObject(parent), combo_(combo) {}

 protected:
  // Installed on the whole application, so it sees presses on every widget. Answering true
  // swallows the press, so the click that closes the list does nothing else.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
      return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    ComboState* s = StateOf(combo_);
    if (!s || !widget || IsWidgetOf(combo_, widget) || IsWidgetOf(s->list, widget)) return false;
    // Closes as a cancel by the user, so the parent receives CBN_SELENDCANCEL and then
    // CBN_CLOSEUP.
    CloseList(*s, false, true);
    return true;
  }

 private:
  HWND combo_;
};

// Always removes an existing watcher first, so a combo never has more than one. deleteLater is
// used because this runs from inside the watcher's own eventFilter when an outside click closes
// the list; deleting it there would destroy the object whose method is still running.
void WatchOutsideClicks(ComboState& s, bool watch) {
  if (s.outsideWatch) {
    qApp->removeEventFilter(s.outsideWatch);
    s.outsideWatch->deleteLater();
    s.outsideWatch = nullptr;
  }
  if (watch && qApp) {
    s.outsideWatch = new OutsideClickWatch(s.hwnd, qApp);
    qApp->installEventFilter(s.outsideWatch);
  }
}

void Drop(ComboState& s) {
  // A simple combo's list is always shown, so there is nothing to drop. Dropping twice does
  // nothing.
  if (s.dropped || s.kind == CBS_SIMPLE) return;
  HWND hwnd = s.hwnd;
  Notify(hwnd, CBN_DROPDOWN);  // the parent may fill the list now
  // The CBN_DROPDOWN handler may destroy the combo or its list, so both are checked again.
  ComboState* still = StateOf(hwnd);
  if (!still || !IsWindow(still->list)) return;
  RECT field{};
  GetWindowRect(hwnd, &field);
  // The list gets the height the template gave below the field, but at least one item plus 2 for
  // its border. Example: droppedHeight 120 and fieldHeight 24 give 96. After a font change leaves
  // droppedHeight at 24 with items 16 high, the list is 18 high.
  int itemHeight = static_cast<int>(SendMessage(still->list, LB_GETITEMHEIGHT, 0, 0));
  int height = std::max(still->droppedHeight - still->fieldHeight, itemHeight + 2);
  still->dropped = true;
  still->choseWhileDropped = false;
  WatchOutsideClicks(*still, true);
  // GetWindowRect gives screen coordinates, which is what the popup list is placed in. It opens
  // right under the field and as wide as it. SWP_NOACTIVATE keeps the dialog active.
  SetWindowPos(still->list, HWND_TOPMOST, field.left, field.bottom, RectWidth(field), height,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  int current = CurrentIndex(*still);
  // Scrolls so that the selected item is the first one shown.
  if (current >= 0) SendMessage(still->list, LB_SETTOPINDEX, current, 0);
  if (still->face) still->face->update();
}

/* `byUser`: the user ended the drop (CBN_SELENDOK or CBN_SELENDCANCEL first). */
void CloseList(ComboState& s, bool accepted, bool byUser) {
  // dropped is cleared before any notification. A handler that asks to close the list again, say
  // by CB_SHOWDROPDOWN, then returns at once.
  if (!s.dropped) return;
  HWND hwnd = s.hwnd;
  s.dropped = false;
  WatchOutsideClicks(s, false);
  // The flag is read and reset before notifying, because the state may be gone afterwards.
  bool chose = s.choseWhileDropped;
  s.choseWhileDropped = false;
  if (byUser) Notify(hwnd, accepted ? CBN_SELENDOK : CBN_SELENDCANCEL);
  ComboState* still = StateOf(hwnd);
  if (!still) return;
  ShowWindow(still->list, SW_HIDE);
  if (still->face) still->face->update();
  Notify(hwnd, CBN_CLOSEUP);
  // A selection made with the mouse while the list was open is reported only now, after
  // CBN_CLOSEUP.
  if (chose && StateOf(hwnd)) Notify(hwnd, CBN_SELCHANGE);
}

void ToggleDrop(ComboState& s) {
  // Closing this way counts as a cancel by the user.
  if (s.dropped) CloseList(s, false, true);
  else Drop(s);
}

/* Arrow keys and their kin move the selection and tell the parent at once. */
bool MoveSelection(ComboState& s, int vk) {
  int count = static_cast<int>(SendMessage(s.list, LB_GETCOUNT, 0, 0));
  if (count <= 0) return false;
  int current = CurrentIndex(s);
  int itemHeight = std::max(static_cast<int>(SendMessage(s.list, LB_GETITEMHEIGHT, 0, 0)), 1);
  // A page is one row less than the rows the dropped list shows, never below 1. Example: 120
  // dropped, 24 field and items 16 high give 96 / 16 - 1 = 5.
  int page = std::max((s.droppedHeight - s.fieldHeight) / itemHeight - 1, 1);
  int target;
  switch (vk) {
    case VK_UP: target = current - 1; break;
    // With no selection, Down selects the first item.
    case VK_DOWN: target = current < 0 ? 0 : current + 1; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    case VK_PRIOR: target = current - page; break;
    case VK_NEXT: target = current + page; break;
    default: return false;
  }
  // Clamping keeps Up on the first item in place; from no selection (-1), Up would give -2 and
  // becomes 0.
  target = std::clamp(target, 0, count - 1);
  if (target == current) return true;
  SendMessage(s.list, LB_SETCURSEL, target, 0);
  ShowSelectionText(s);
  if (StateOf(s.hwnd)) Notify(s.hwnd, CBN_SELCHANGE);
  return true;
}

/* The keys a combo box takes for itself, whether they reached its edit or the combo. */
bool OnComboKey(ComboState& s, UINT message, int vk) {
  bool alt = message == WM_SYSKEYDOWN;
  // Alt+Up and Alt+Down always toggle the list. F4 toggles it only when extended UI is off.
  if ((vk == VK_F4 && !alt && !s.extendedUI) || (alt && (vk == VK_DOWN || vk == VK_UP))) {
    ToggleDrop(s);
    return true;
  }
  if (alt) return false;
  if (s.dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
    // Enter accepts (CBN_SELENDOK) and Esc cancels (CBN_SELENDCANCEL).
    CloseList(s, vk == VK_RETURN, true);
    return true;
  }
  // In extended UI, Down on a closed drop-down combo opens the list instead of moving the
  // selection.
  if (vk == VK_DOWN && s.extendedUI && !s.dropped && s.kind != CBS_SIMPLE) {
    Drop(s);
    return true;
  }
  // Home and End belong to the field when there is one.
  if (s.edit && (vk == VK_HOME || vk == VK_END)) return false;
  // Any key that no case above took goes here, so the arrows, Page Up and Page Down move the
  // selection.
  return MoveSelection(s, vk);
}

/* In a drop-down list a typed character selects the next item that begins with it. */
void OnListChar(ComboState& s, WPARAM ch) {
  // Control characters such as backspace, Enter and Esc select nothing. Only the low byte of the
  // character is searched for.
  if (ch < 0x20) return;
  char text[2] = {static_cast<char>(ch), 0};
  // LB_FINDSTRING starts after the given index and wraps around. Pressing the same letter again
  // therefore steps through the items that begin with it.
  int found = static_cast<int>(
      SendMessage(s.list, LB_FINDSTRING, CurrentIndex(s), reinterpret_cast<LPARAM>(text)));
  if (found < 0 || found == CurrentIndex(s)) return;
  SendMessage(s.list, LB_SETCURSEL, found, 0);
  ShowSelectionText(s);
  if (StateOf(s.hwnd)) Notify(s.hwnd, CBN_SELCHANGE);
}

/* The combo's subclass of its edit: the arrows, F4, and Enter and Esc on an open list. */
LRESULT CALLBACK ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  // An edit no longer held by any combo (after WM_NCDESTROY) falls back to default handling.
  ComboState* s = StateOfEdit(edit);
  if (!s) return DefWindowProc(edit, message, wParam, lParam);
  WNDPROC base = s->editProc;
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (OnComboKey(*s, message, static_cast<int>(wParam))) return 0;
      break;
    case WM_CHAR:
      // While the list is open, Enter and Esc characters never reach the edit.
      if (s->dropped && (wParam == '\r' || wParam == 0x1B)) return 0;
      break;
    case WM_GETDLGCODE: {
      LRESULT code = CallWindowProc(base, edit, message, wParam, lParam);
      // While dropped, the edit asks for all keys, so the dialog does not take Enter and Esc for
      // its default and cancel buttons.
      return s->dropped ? code | DLGC_WANTALLKEYS : code;
    }
    default: break;
  }
  return CallWindowProc(base, edit, message, wParam, lParam);
}

std::string TextOfEdit(const ComboState& s) {
  // The length is asked first so that the buffer fits; the terminator's byte is trimmed off
  // afterwards.
  int length = GetWindowTextLength(s.edit);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowText(s.edit, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

/* Typing in the field: the parent hears of it, and a visible list follows the text. */
void OnEditChanged(ComboState& s, WORD code) {
  // Text set by the combo itself is not the user's edit and is not reported.
  if (s.quiet) return;
  HWND hwnd = s.hwnd;
  if (code == EN_UPDATE) {
    Notify(hwnd, CBN_EDITUPDATE);
    return;
  }
  Notify(hwnd, CBN_EDITCHANGE);
  ComboState* still = StateOf(hwnd);
  // The list follows the typing only while it can be seen: when it is open, or always for a simple
  // combo.
  if (!still || !(still->dropped || still->kind == CBS_SIMPLE)) return;
  std::string text = TextOfEdit(*still);
  // The selection goes to the first item that begins with the typed text. Empty text, or a prefix
  // that no item has, gives -1 and clears the selection.
  int found =
      text.empty()
          ? -1
          : static_cast<int>(SendMessage(still->list, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(text.c_str())));
  SendMessage(still->list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

void OnFocusGained(ComboState& s) {
  // Both the combo's WM_SETFOCUS and its edit's EN_SETFOCUS lead here; hasFocus makes the parent
  // get CBN_SETFOCUS only once.
  if (s.hasFocus) return;
  s.hasFocus = true;
  if (s.face) s.face->update();
  Notify(s.hwnd, CBN_SETFOCUS);
}

/* Focus moving inside the combo (to its edit) is no loss. */
void OnFocusLost(ComboState& s) {
  HWND now = GetFocus();
  // Focus passing between the combo and its edit is ignored.
  if (!s.hasFocus || now == s.hwnd || (now && IsChild(s.hwnd, now))) return;
  HWND hwnd = s.hwnd;
  // Losing the focus cancels an open list, as if the user had closed it.
  CloseList(s, false, true);
  ComboState* still = StateOf(hwnd);
  if (!still) return;
  still->hasFocus = false;
  if (still->face) still->face->update();
  Notify(hwnd, CBN_KILLFOCUS);
}

LRESULT OnChildCommand(ComboState& s, WPARAM wParam, LPARAM lParam) {
  auto child = reinterpret_cast<HWND>(lParam);
  WORD code = HIWORD(wParam);
  if (child == s.edit) {
    // Edit notifications are turned into the combo's own, and the edit's focus counts as the
    // combo's.
    if (code == EN_CHANGE || code == EN_UPDATE) OnEditChanged(s, code);
    else if (code == EN_SETFOCUS) OnFocusGained(s);
    else if (code == EN_KILLFOCUS) OnFocusLost(s);
    return 0;
  }
  if (child != s.list) return 0;
  if (code == LBN_SELCHANGE) {
    // The field always follows the list's selection, whether or not the list is open.
    ShowSelectionText(s);
    if (!StateOf(s.hwnd)) return 0;
    if (s.dropped) s.choseWhileDropped = true;  // told when the list closes
    else Notify(s.hwnd, CBN_SELCHANGE);
  } else if (code == LBN_DBLCLK && s.kind == CBS_SIMPLE) {
    Notify(s.hwnd, CBN_DBLCLK);
  }
  return 0;
}

/* ---- building and laying out ---- */

int FieldHeightFor(HFONT font) {
  // Eight pixels are added to the font's height, leaving room for the frame and the edit's inset.
  // Example: a font 16 high gives a field 24 high.
  QFontMetrics metrics(GdiFontToQFont(font));
  return metrics.height() + 8;
}

void LayOut(ComboState& s) {
  RECT client{};
  GetClientRect(s.hwnd, &client);
  int width = RectWidth(client), height = RectHeight(client);
  // A simple combo stacks its edit over its list, and the list takes whatever height is left.
  if (s.kind == CBS_SIMPLE) {
    if (s.edit) MoveWindow(s.edit, 0, 0, width, s.fieldHeight, TRUE);
    if (s.list)
      MoveWindow(s.list, 0, s.fieldHeight, width, std::max(height - s.fieldHeight, 0), TRUE);
    return;
  }
  if (s.face) s.face->setGeometry(0, 0, width, height);
  // The edit is inset 3 pixels on each side and leaves the button's width and 2 more pixels free
  // at the right. Example: width 120 with a 17-wide button gives an edit 98 wide.
  if (s.edit)
    MoveWindow(s.edit, 3, 3, std::max(width - ButtonWidth() - 5, 0), std::max(height - 6, 0), TRUE);
}

HWND CreateEditPart(ComboState& s, DWORD style, int width) {
  // Only a simple combo's edit has a border; for the other kinds the face draws the frame.
  DWORD editStyle = WS_CHILD | WS_VISIBLE | (s.kind == CBS_SIMPLE ? WS_BORDER : 0);
  if (style & CBS_AUTOHSCROLL) editStyle |= ES_AUTOHSCROLL;
  if (style & CBS_UPPERCASE) editStyle |= ES_UPPERCASE;
  if (style & CBS_LOWERCASE) editStyle |= ES_LOWERCASE;
  HWND edit = CreateWindowEx(0, "edit", "", editStyle, 0, 0, width, s.fieldHeight, s.hwnd,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(COMBO_EDIT_ID)), nullptr,
                             nullptr);
  if (!edit) return nullptr;
  // s.edit is set before the subclass goes in so that ComboEditProc finds the state through
  // StateOfEdit. The edit's own procedure is kept in editProc for it to call on.
  s.edit = edit;
  s.editProc = reinterpret_cast<WNDPROC>(
      SetWindowLong(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ComboEditProc)));
  return edit;
}

HWND CreateListPart(ComboState& s, DWORD style, int width, int height) {
  // The owner-draw bits are copied as they stand, since the CBS_ and LBS_ bits are the same.
  DWORD listStyle =
      WS_BORDER | WS_VSCROLL | LBS_NOTIFY | ((style & CBS_SORT) ? LBS_SORT : 0) |
      (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) |  // the same bits as LBS_
      ((style & CBS_HASSTRINGS) ? LBS_HASSTRINGS : 0);
  HWND list;
  if (s.kind == CBS_SIMPLE) {
    // A simple combo's list is a visible child under the field.
    list = CreateWindowEx(0, "listbox", "", listStyle | WS_CHILD | WS_VISIBLE, 0, s.fieldHeight,
                          width, std::max(height - s.fieldHeight, 0), s.hwnd,
                          reinterpret_cast<HMENU>(static_cast<intptr_t>(COMBO_LIST_ID)), nullptr,
                          nullptr);
  } else {
    // Floats above the dialog, owned by it, and never takes the activation.
    list = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "listbox", "",
                          listStyle | WS_POPUP, 0, 0, width, std::max(height - s.fieldHeight, 0),
                          s.hwnd, nullptr, nullptr, nullptr);
  }
  if (!list) return nullptr;
  // Ties the list to this combo.
  SetListBoxOwnerCombo(list, s.hwnd);
  s.list = list;
  return list;
}

LRESULT OnCreate(HWND hwnd, const CREATESTRUCT* cs) {
  ComboState* s = StateOf(hwnd);
  // Without state or create data, creation fails (-1).
  if (!s || !cs) return -1;
  s->kind = static_cast<DWORD>(cs->style) & 3;
  if (s->kind == 0) s->kind = CBS_SIMPLE;
  // The default font sets the field height until WM_SETFONT comes.
  s->fieldHeight = FieldHeightFor(nullptr);
  // The template's height for a drop-down combo covers field and list together; it is kept as the
  // dropped height.
  s->droppedHeight = cs->cy;
  if (s->kind != CBS_SIMPLE) {
    WindowPtr window = FindWindowObject(hwnd);
    // The face is made before the edit. lower() then puts it beneath the edit in the stacking
    // order.
    auto* face = new ComboFace(hwnd, window ? window->clientWidget.data() : nullptr);
    InstallControlInput(hwnd, face);
    face->show();
    s->face = face;
  }
  if (s->kind != CBS_DROPDOWNLIST && !CreateEditPart(*s, static_cast<DWORD>(cs->style), cs->cx))
    return -1;
  if (s->face) s->face->lower();  // the field lies on the face
  if (!StateOf(hwnd) || !CreateListPart(*s, static_cast<DWORD>(cs->style), cs->cx, cs->cy))
    return -1;
  // This shrinks the window to the field's height. KeepFieldHeight leaves droppedHeight alone
  // here, since the new height already equals the field's.
  if (s->kind != CBS_SIMPLE)
    SetWindowPos(hwnd, nullptr, 0, 0, cs->cx, s->fieldHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (ComboState* still = StateOf(hwnd)) LayOut(*still);
  return 0;
}

void SetFont(ComboState& s, HFONT font, BOOL redraw) {
  // The font is handed to every part so the face, edit and list all draw with it.
  s.font = font;
  if (s.face) s.face->setFont(GdiFontToQFont(font));
  if (s.edit) SendMessage(s.edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
  if (s.list) SendMessage(s.list, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
  int height = FieldHeightFor(font);
  if (height == s.fieldHeight) return;
  // fieldHeight is updated before SetWindowPos so that KeepFieldHeight sees the new height as the
  // field's and does not overwrite droppedHeight.
  s.fieldHeight = height;
  RECT window{};
  GetWindowRect(s.hwnd, &window);
  if (s.kind != CBS_SIMPLE)
    SetWindowPos(s.hwnd, nullptr, 0, 0, RectWidth(window), height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (ComboState* still = StateOf(s.hwnd)) LayOut(*still);
}

/* A drop-down combo keeps its field's height; a new height given it is the dropped height. */
void KeepFieldHeight(ComboState& s, WINDOWPOS* pos) {
  // Example: moving a drop-down combo whose field is 24 high to a height of 150 records 150 as the
  // dropped height and keeps the window 24 high. A move without resizing changes nothing.
  if (!pos || s.kind == CBS_SIMPLE || (pos->flags & SWP_NOSIZE) || pos->cy == s.fieldHeight) return;
  s.droppedHeight = pos->cy;
  pos->cy = s.fieldHeight;
}

/* Text messages: the edit field's text, or a drop-down list's selected item. */
LRESULT TextMessage(ComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  if (s.edit) {
    // Setting the text is not the user's edit: no CBN_EDITUPDATE or CBN_EDITCHANGE.
    HWND hwnd = s.hwnd;
    // The matching decrement is skipped if the combo was destroyed during the send.
    if (message == WM_SETTEXT) ++s.quiet;
    LRESULT result = SendMessage(s.edit, message, wParam, lParam);
    if (message == WM_SETTEXT && StateOf(hwnd)) {
      --s.quiet;
      // The text is also stored on the combo window itself.
      DefWindowProc(hwnd, message, wParam, lParam);
    }
    return result;
  }
  int index = CurrentIndex(s);
  std::string text = index >= 0 ? ItemText(s, index) : std::string();
  switch (message) {
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(text.size());
    case WM_GETTEXT: {
      auto buffer = reinterpret_cast<LPSTR>(lParam);
      if (!buffer || wParam == 0) return 0;
      // Copies at most wParam - 1 characters and then the terminator. Example: a buffer of 5 and
      // the item "Monday" give "Mond" and return 4.
      size_t length = std::min(text.size(), static_cast<size_t>(wParam) - 1);
      std::memcpy(buffer, text.data(), length);
      buffer[length] = 0;
      return static_cast<LRESULT>(length);
    }
    // Only WM_SETTEXT reaches this branch. It needs an exact match and answers CB_ERR when no item
    // has that text.
    default: {  // WM_SETTEXT selects the item of that text, if there is one
      int found = static_cast<int>(
          SendMessage(s.list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam));
      if (found < 0) return CB_ERR;
      SendMessage(s.list, LB_SETCURSEL, found, 0);
      ShowSelectionText(s);
      return TRUE;
    }
  }
}

LRESULT SetCurSel(ComboState& s, int index) {
  // An index the list refuses leaves no selection at all, and the call answers CB_ERR.
  LRESULT result = SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  if (result == LB_ERR) SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  ShowSelectionText(s);
  return result == LB_ERR ? CB_ERR : result;
}

LRESULT EditSelection(ComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  // A drop-down list has no edit, so it has no edit selection.
  if (!s.edit) return CB_ERR;
  if (message == CB_GETEDITSEL) return SendMessage(s.edit, EM_GETSEL, wParam, lParam);
  // The start is in the low word and the end in the high word. Both are sign-extended, so 0xFFFF
  // becomes -1, as EM_SETSEL expects for "to the end".
  SendMessage(s.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
              static_cast<LPARAM>(static_cast<SHORT>(HIWORD(lParam))));
  return TRUE;
}

/* CB_ messages that are the list's own under another name. */
UINT ListMessageFor(UINT message) {
  switch (message) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETCURSEL: return LB_GETCURSEL;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
    case CB_DIR: return LB_DIR;
    // Zero marks a message that is not the list's.
    default: return 0;
  }
}

LRESULT ComboMessage(ComboState& s, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (UINT listMessage = ListMessageFor(message))
    return SendMessage(s.list, listMessage, wParam, lParam);
  switch (message) {
    case CB_RESETCONTENT:
      SendMessage(s.list, LB_RESETCONTENT, 0, 0);
      // An edit is emptied once the list has no selection left; a drop-down list only repaints its
      // face.
      if (s.edit) ShowSelectionText(s);
      else if (s.face) s.face->update();
      return CB_OKAY;
    case CB_SETCURSEL: return SetCurSel(s, static_cast<int>(static_cast<INT_PTR>(wParam)));
    case CB_SELECTSTRING: {
      // A prefix search that starts after the item at wParam.
      LRESULT found = SendMessage(s.list, LB_FINDSTRING, wParam, lParam);
      if (found == LB_ERR) return CB_ERR;
      return SetCurSel(s, static_cast<int>(found));
    }
    case CB_LIMITTEXT:
      if (s.edit) SendMessage(s.edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_GETEDITSEL:
    case CB_SETEDITSEL: return EditSelection(s, message, wParam, lParam);
    case CB_SHOWDROPDOWN:
      if (wParam) Drop(s);
      else CloseList(s, false, false);
      return TRUE;
    case CB_GETDROPPEDSTATE: return s.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect) return CB_ERR;
      GetWindowRect(hwnd, rect);
      // Spans from the combo's top edge down by the dropped height, in screen coordinates, and
      // never less than the field's height.
      rect->bottom = rect->top + std::max(s.droppedHeight, s.fieldHeight);
      return CB_OKAY;
    }
    case CB_GETITEMHEIGHT:
      return static_cast<int>(static_cast<INT_PTR>(wParam)) == -1
                 ? s.fieldHeight - 6
                 : SendMessage(s.list, LB_GETITEMHEIGHT, 0, 0);
    case CB_SETITEMHEIGHT:
      // The field's height comes only from the font, so a request to set it succeeds without
      // effect.
      if (static_cast<int>(static_cast<INT_PTR>(wParam)) == -1) return CB_OKAY;
      return SendMessage(s.list, LB_SETITEMHEIGHT, 0, lParam) == LB_ERR ? CB_ERR : CB_OKAY;
    case CB_SETEXTENDEDUI: s.extendedUI = wParam != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return s.extendedUI ? TRUE : FALSE;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

LRESULT OnMouseDown(ComboState& s, HWND hwnd, LPARAM lParam) {
  // Focus comes first. Its notifications may destroy the combo, so the state is looked up again.
  if (GetFocus() != hwnd && !(s.edit && GetFocus() == s.edit)) SetFocus(hwnd);
  ComboState* still = StateOf(hwnd);
  if (!still) return 0;
  RECT client{};
  GetClientRect(hwnd, &client);
  // Sign-extended, so a press left of the client area has a negative x.
  int x = static_cast<SHORT>(LOWORD(lParam));
  // The button is the rightmost ButtonWidth() + 2 pixels. Example: client width 120 and a 17-wide
  // button give x >= 101.
  bool onButton = x >= client.right - ButtonWidth() - 2;
  // A drop-down list toggles on a press anywhere, a drop-down combo only on its button, and a
  // simple combo never.
  if (still->kind == CBS_DROPDOWNLIST || (still->kind == CBS_DROPDOWN && onButton))
    ToggleDrop(*still);
  return 0;
}

/* The state of a combo box being made. WS_VSCROLL and WS_HSCROLL are for its list: the combo
   itself shows no bars. */
void BeginCombo(HWND hwnd) {
  // Runs at WM_NCCREATE, so the state exists before WM_CREATE and every message after it.
  auto state = std::make_unique<ComboState>();
  state->hwnd = hwnd;
  Combos()[hwnd] = std::move(state);
  // The scroll bar bits stay in the create data for CreateListPart to pass on, but are cleared
  // from the combo's own style.
  SetWindowLong(hwnd, GWL_STYLE, GetWindowLong(hwnd, GWL_STYLE) & ~(WS_VSCROLL | WS_HSCROLL));
}

/* A disabled or hidden combo box keeps no list open. */
void OnEnable(ComboState& s, bool enabled) {
  HWND hwnd = s.hwnd;
  // The list is closed without CBN_SELENDCANCEL, since the user did not end the drop.
  if (!enabled) CloseList(s, false, false);
  if (ComboState* still = StateOf(hwnd)) {
    if (still->edit) EnableWindow(still->edit, enabled);
    if (still->face) still->face->update();
  }
}

/* The focus goes to the edit field, all its text selected, where there is one. */
void OnSetFocus(ComboState& s) {
  HWND hwnd = s.hwnd;
  if (s.edit) {
    // The edit's EN_SETFOCUS then reaches OnFocusGained through WM_COMMAND. Its text is selected
    // only if the focus did arrive there.
    SetFocus(s.edit);
    if (ComboState* still = StateOf(hwnd); still && GetFocus() == still->edit)
      SendMessage(still->edit, EM_SETSEL, 0, -1);
  } else {
    OnFocusGained(s);
  }
}

}  // namespace

LRESULT CALLBACK ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The state is made here, before DefWindowProc handles the message.
  if (message == WM_NCCREATE) {
    BeginCombo(hwnd);
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  ComboState* s = StateOf(hwnd);
  // Messages that come before WM_NCCREATE or after WM_NCDESTROY get only default handling.
  if (!s) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: return OnCreate(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_DESTROY:
      // A popup list is not a child and would outlive the combo, so it is destroyed here. A simple
      // combo's list, being a child, goes with the combo.
      if (IsWindow(s->list) && !IsChild(hwnd, s->list)) DestroyWindow(s->list);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
      // Removes the application-wide watcher before the state is freed.
      WatchOutsideClicks(*s, false);
      Combos().erase(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_WINDOWPOSCHANGING:
      KeepFieldHeight(*s, reinterpret_cast<WINDOWPOS*>(lParam));
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SIZE:
      DefWindowProc(hwnd, message, wParam, lParam);
      // Layout needs an edit or a face. The edit and face only exist after OnCreate, and a simple
      // combo's edit is made there too.
      if (ComboState* still = StateOf(hwnd); still && (still->edit || still->face)) LayOut(*still);
      return 0;
    case WM_SETFONT:
      SetFont(*s, reinterpret_cast<HFONT>(wParam), static_cast<BOOL>(lParam));
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    // Reports the background as erased without painting it; the face paints opaquely over the
    // whole area.
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: OnEnable(*s, wParam != 0); return 0;
    case WM_SHOWWINDOW:
      if (!wParam) CloseList(*s, false, false);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SETFOCUS: OnSetFocus(*s); return 0;
    case WM_KILLFOCUS: OnFocusLost(*s); return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      auto* msg = reinterpret_cast<const MSG*>(lParam);
      // Only while the list is open does the dialog hand Enter and Esc to the combo instead of
      // using them itself.
      if (s->dropped && msg && msg->message == WM_KEYDOWN &&
          (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (OnComboKey(*s, message, static_cast<int>(wParam))) return 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR:
      // Other kinds type into their edit; characters that reach the combo itself are dropped.
      if (s->kind == CBS_DROPDOWNLIST) OnListChar(*s, wParam);
      return 0;
    case WM_LBUTTONDOWN:
    // A double click is handled as a second press, which toggles the list again.
    case WM_LBUTTONDBLCLK: return OnMouseDown(*s, hwnd, lParam);
    case WM_COMMAND: return OnChildCommand(*s, wParam, lParam);
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return TextMessage(*s, message, wParam, lParam);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      // The combo's parent chooses its parts' colours.
      if (HWND parent = GetParent(hwnd)) return SendMessage(parent, message, wParam, lParam);
      return 0;
    default: return ComboMessage(*s, hwnd, message, wParam, lParam);
  }
}

HWND ComboBoxListWindow(HWND combo) {
  ComboState* s = StateOf(combo);
  return s ? s->list : nullptr;
}

HWND ComboBoxEditWindow(HWND combo) {
  ComboState* s = StateOf(combo);
  return s ? s->edit : nullptr;
}

// A pick that lands on no item leaves the list open. One on an item closes it with CBN_SELENDOK,
// then CBN_CLOSEUP, then CBN_SELCHANGE if the click changed the selection.
void ComboListPicked(HWND combo, bool onItem) {
  ComboState* s = StateOf(combo);
  if (!s || !s->dropped || !onItem) return;
  CloseList(*s, true, true);
}

void RegisterComboBoxClass() {
  WNDCLASS combo{};
  // CS_DBLCLKS makes double clicks arrive as WM_LBUTTONDBLCLK.
  combo.style = CS_DBLCLKS | CS_PARENTDC;
  combo.lpfnWndProc = ComboBoxWindowProc;
  combo.cbWndExtra = 8;
  combo.hCursor = LoadCursor(nullptr, IDC_ARROW);
  combo.lpszClassName = "ComboBox";
  RegisterSystemClass(&combo);
}
