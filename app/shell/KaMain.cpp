// The program ka: the application object and the entry point.
#include "KaApp.h"

// The one application object of the program.
CKaApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
