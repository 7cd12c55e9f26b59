/*
** Virtual-key codes and the mouse key-state flags, as on the original platform: window
** procedures compare wParam of WM_KEYDOWN with these numbers, and GetKeyState takes them.
*/
#ifndef ZARNE_PLATFORM_USER_VIRTUAL_KEYS_H
#define ZARNE_PLATFORM_USER_VIRTUAL_KEYS_H

/* The mouse buttons have key codes too, so GetKeyState can be asked about them. */
#define VK_LBUTTON    0x01
#define VK_RBUTTON    0x02
#define VK_CANCEL     0x03
#define VK_MBUTTON    0x04
#define VK_BACK       0x08
#define VK_TAB        0x09
#define VK_CLEAR      0x0C
#define VK_RETURN     0x0D
/* These three name a modifier on either side of the keyboard; VK_LSHIFT through VK_RMENU, from
   0xA0 to 0xA5, name one side each. */
#define VK_SHIFT      0x10
#define VK_CONTROL    0x11
#define VK_MENU       0x12
#define VK_PAUSE      0x13
#define VK_CAPITAL    0x14
#define VK_ESCAPE     0x1B
/* Letters and digits have no names here. On the original platform their codes are the ASCII codes
   of '0'–'9' and 'A'–'Z', which fit the unused gap from 0x30 to 0x5A. */
#define VK_SPACE      0x20
#define VK_PRIOR      0x21
#define VK_NEXT       0x22
#define VK_END        0x23
#define VK_HOME       0x24
#define VK_LEFT       0x25
#define VK_UP         0x26
#define VK_RIGHT      0x27
#define VK_DOWN       0x28
#define VK_SELECT     0x29
#define VK_PRINT      0x2A
#define VK_SNAPSHOT   0x2C
#define VK_INSERT     0x2D
#define VK_DELETE     0x2E
#define VK_HELP       0x2F
#define VK_LWIN       0x5B
#define VK_RWIN       0x5C
#define VK_APPS       0x5D
/* Only the ends of the keypad digits are named. The codes run without a gap, so keypad digit n is
   VK_NUMPAD0 + n; for example, 7 is 0x67. */
#define VK_NUMPAD0    0x60
#define VK_NUMPAD9    0x69
#define VK_MULTIPLY   0x6A
#define VK_ADD        0x6B
#define VK_SEPARATOR  0x6C
#define VK_SUBTRACT   0x6D
#define VK_DECIMAL    0x6E
#define VK_DIVIDE     0x6F
/* The function keys run without a gap, so Fn is VK_F1 + n - 1; for example, F10 is 0x79. */
#define VK_F1         0x70
#define VK_F2         0x71
#define VK_F3         0x72
#define VK_F4         0x73
#define VK_F5         0x74
#define VK_F6         0x75
#define VK_F7         0x76
#define VK_F8         0x77
#define VK_F9         0x78
#define VK_F10        0x79
#define VK_F11        0x7A
#define VK_F12        0x7B
#define VK_NUMLOCK    0x90
#define VK_SCROLL     0x91
#define VK_LSHIFT     0xA0
#define VK_RSHIFT     0xA1
#define VK_LCONTROL   0xA2
#define VK_RCONTROL   0xA3
#define VK_LMENU      0xA4
#define VK_RMENU      0xA5
#define VK_OEM_1      0xBA
#define VK_OEM_PLUS   0xBB
#define VK_OEM_COMMA  0xBC
#define VK_OEM_MINUS  0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2      0xBF
#define VK_OEM_3      0xC0
#define VK_OEM_4      0xDB
#define VK_OEM_5      0xDC
#define VK_OEM_6      0xDD
#define VK_OEM_7      0xDE
#define VK_OEM_8      0xDF

/* Key-state flags in wParam of mouse messages */
#define MK_LBUTTON 0x0001
/* Each flag is a single bit, so wParam can hold several at once: the left button held with Shift
   gives 0x0005. */
#define MK_RBUTTON 0x0002
#define MK_SHIFT   0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

#endif
