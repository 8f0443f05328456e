// The sample application as a program.
#include <afx/CWinApp.h>

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
