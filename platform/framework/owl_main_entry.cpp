/*
** The program entry of a framework application: main hands its arguments to OwlMain once
** the entry's checks (program_entry.h) pass and the application object is made.
*/
#include "platform/framework/application.h"
#include "platform/framework/program_entry.h"
#include "platform/kernel/heap_policy.h"
#include "platform/user/window_object.h"

#include <clocale>
#include <cstdio>

namespace {

/* The toolkit's application object sets the C library's locale from the desktop. Numbers
   are put back to the "C" forms at once, so that no library the program calls reads or
   writes 1234,50: a second guard, since the program's own conversions never ask the
   locale. */
int RunWithCNumbers(int argc, char* argv[]) {
  SettleHeapPolicy();  // before the application object takes its blocks
  EnsureWindowSystem();
  std::setlocale(LC_NUMERIC, "C");
  return OwlMain(argc, argv);
}

}  // namespace

int main(int argc, char* argv[]) { return EnterProgram(argc, argv, RunWithCNumbers, stderr); }
