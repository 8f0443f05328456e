#include "SaveBirFile.h"

#include <KaApp.h>

#include "bir_export.h"

int saveBirFile(const char* wavePath, const char* birPath) {
  if (writeBirFile(wavePath, birPath)) return 1;
  if (auto* app = static_cast<CKaApp*>(AfxGetApp())) app->AppMessageBox("Error saving file");
  return 0;
}
