// The program ka: the application object and the entry point.
#include "KaApp.h"

#include <win32/user.h>

// The one application object of the program.
CKaApp theApp;

// A run whose X server went away ends with 1, however orderly its close.
int main(int argc, char** argv) {
  const int code = AfxWinMain(argc, argv);
  return code == 0 && W32DisplayLost() ? 1 : code;
}
