/*
 * Exports an impulse response and turns failure into a message box, given an application object.
 */
#include "SaveBirFile.h"

#include <KaAppServices.h>

#include "bir_export.h"

int saveBirFile(const char* wavePath, const char* birPath) {
  if (writeBirFile(wavePath, birPath)) return 1;
  if (KaAppServices* app = KaApp()) app->AppMessageBox("Error saving file");
  return 0;
}
