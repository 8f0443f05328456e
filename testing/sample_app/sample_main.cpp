// The sample application as a program.
#include "SampleApp.h"

int main(int argc, char** argv) {
  SampleApp().m_bOleServer = TRUE;
  return AfxWinMain(argc, argv);
}
