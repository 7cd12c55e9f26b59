/*
** Linked into the test programs that run again under other desktops' locales (label locale):
** the program takes the locale of its environment before any test, as the toolkit does when
** the real program makes its application object, so a test program without windows is held
** to the same desktop as one with them.
*/
#include <clocale>

namespace {

// Owner: platform/testing.
const bool gTakesTheDesktopLocale = std::setlocale(LC_ALL, "") != nullptr;

}  // namespace
