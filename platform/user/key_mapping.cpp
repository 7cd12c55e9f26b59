/*
** Key mapping between Qt and virtual-key codes (US layout: shifted symbols map to the key
** that carries them, as the original platform's WM_KEYDOWN reports the key, not the symbol).
*/
#include "platform/user/key_mapping.h"

#include "platform/user/virtual_keys.h"

#include <cctype>
#include <utility>

namespace {

// Each pair links a Qt key to the virtual key that carries it, so one key code can appear several
// times (Tab and Backtab, ';' and ':'). Both directions scan this table in order, so a reverse
// lookup returns the first entry, e.g. VK_OEM_1 gives Qt::Key_Semicolon.
const std::pair<int, int> kNamedKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

/* The keypad's own codes, when Qt reports a key with the keypad modifier. */
int KeypadKey(int qtKey) {
  // Qt's digit keys are consecutive, so Qt::Key_7 gives VK_NUMPAD0 + 7. Any key not listed returns
  // 0, and the caller then falls back to the ordinary mapping.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return VK_NUMPAD0 + (qtKey - Qt::Key_0);
  switch (qtKey) {
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Period: return VK_DECIMAL;
    case Qt::Key_Slash: return VK_DIVIDE;
    default: return 0;
  }
}

// Indexed by digit value: '3' - '0' = 3 picks '#', and index 0 is ')' because the 0 key carries
// it.
const char kShiftedDigits[] = ")!@#$%^&*(";

// This undoes the symbol pairs of kNamedKeys for the OEM keys. An unknown code returns 0, meaning
// no character.
int OemChar(int vk, bool shift) {
  switch (vk) {
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_OEM_3: return shift ? '~' : '`';
    case VK_OEM_4: return shift ? '{' : '[';
    case VK_OEM_5: return shift ? '|' : '\\';
    case VK_OEM_6: return shift ? '}' : ']';
    case VK_OEM_7: return shift ? '"' : '\'';
    default: return 0;
  }
}

}  // namespace

int VirtualKeyFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  // The keypad is checked first so that keypad digits and operators get the keypad's own codes,
  // not the main row's.
  if (modifiers & Qt::KeypadModifier) {
    if (int keypad = KeypadKey(qtKey)) return keypad;
  }
  // Both letter cases arrive as the same Qt key, so the result is always the upper-case code.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
  // F1 to F24 are consecutive on both sides, e.g. Qt::Key_F5 gives VK_F1 + 4.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + (qtKey - Qt::Key_F1);
  for (const auto& [qt, vk] : kNamedKeys)
    if (qt == qtKey) return vk;
  // A character key of another layout (a German or French keyboard's letters, the euro): Qt
  // names it by its character. It still has to reach the program, or its character is lost.
  if (qtKey > 0 && qtKey <= 0x10FFFF) return VK_OEM_8;
  // Zero, negative and out-of-range values have no key.
  return 0;
}

int QtKeyFromVirtualKey(int virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') return Qt::Key_A + (virtualKey - 'A');
  if (virtualKey >= '0' && virtualKey <= '9') return Qt::Key_0 + (virtualKey - '0');
  // VK_F1 + 23 is F24, the same range as the forward mapping.
  if (virtualKey >= VK_F1 && virtualKey <= VK_F1 + 23) return Qt::Key_F1 + (virtualKey - VK_F1);
  // Keypad digits come back as plain Qt digit keys with no keypad flag, so a round trip does not
  // restore them.
  if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
    return Qt::Key_0 + (virtualKey - VK_NUMPAD0);
  // The digit range above is matched first, so the shifted-digit entries ('!' to '1' and so on)
  // never answer here.
  for (const auto& [qt, vk] : kNamedKeys)
    if (vk == virtualKey) return qt;
  return Qt::Key_unknown;
}

// VK_PRIOR through VK_DOWN covers Page Up, Page Down, End, Home and the four arrows, a contiguous
// block of codes.
bool IsExtendedKey(int vk) {
  return (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE ||
         vk == VK_DIVIDE || vk == VK_NUMLOCK;
}

int CharFromVirtualKey(int vk, bool shift, bool control, bool capsLock) {
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl with a letter gives its control code, e.g. Ctrl+C gives 'C' - 'A' + 1 = 3, whatever the
    // state of Shift or Caps Lock.
    if (control) return vk - 'A' + 1;
    // Shift and Caps Lock cancel each other: with both on, the letter comes out lower case.
    bool upper = shift != capsLock;
    return upper ? vk : std::tolower(vk);
  }
  if (control) return vk == VK_RETURN ? 0x0A : 0;  // Ctrl+Enter is a line feed
  if (vk >= '0' && vk <= '9') return shift ? kShiftedDigits[vk - '0'] : vk;
  // Keypad digits ignore Shift.
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
  switch (vk) {
    case VK_BACK: return 0x08;
    case VK_TAB: return 0x09;
    case VK_RETURN: return 0x0D;
    case VK_ESCAPE: return 0x1B;
    case VK_SPACE: return ' ';
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    // Any remaining code is passed to OemChar, which returns 0 when it has no character for it.
    default: return OemChar(vk, shift);
  }
}
