/*
 * Reports a frame count above the host's maximum, then lowers the caller's variable, the field on
 * screen and the remembered text together, so that all three agree when it returns false.
 */
#include "HistoryFrames.h"

#include <win32/controls.h>
#include <win32/user.h>

#include <cstdio>

bool HistoryFramesFit(COptionsHost& host, PageFields& fields, HWND page, int id, int& frames) {
  const int most = host.MaxHistoryFrames();
  if (frames <= most) return true;
  char text[120];
  std::snprintf(text, sizeof text, "The maximum number of frames that can be displayed using the current plot size is %d.",
                most);
  host.Message(text, MB_OK);
  frames = most;
  ::SetDlgItemInt(page, id, static_cast<UINT>(most), TRUE);
  fields.Keep(page, {id});
  return false;
}
