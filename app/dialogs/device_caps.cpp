/*
 * Reads a device context's colour limits, to classify it as low-colour or to log them.
 */
#include "device_caps.h"

#include <tqlog.h>

int IsLowColorDevice(HDC dc) {
  if (!dc) return 1;
  // NUMCOLORS is -1 above 8 bits per pixel, so such devices reach the depth test: 32 bits x 1
  // plane = 32, more than 4.
  if (GetDeviceCaps(dc, NUMCOLORS) > 20) return 0;
  if (GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) > 4) return 0;
  if (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) {
    if (GetDeviceCaps(dc, SIZEPALETTE) > 16 || GetDeviceCaps(dc, COLORRES) > 4) return 0;
  }
  return 1;
}

void LogDeviceCaps(HDC dc) {
  if (!dc) {
    _log(128, "odev diag: bad DC\n");
    return;
  }
  // The palette figures are valid only with RC_PALETTE, so -1 is logged otherwise.
  bool palette = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;
  _log(128, "odev-diag: bp %d, np %d, nc %d, sp %d, nr %d, cr %d\n", GetDeviceCaps(dc, BITSPIXEL),
       GetDeviceCaps(dc, PLANES), GetDeviceCaps(dc, NUMCOLORS), palette ? GetDeviceCaps(dc, SIZEPALETTE) : -1,
       palette ? GetDeviceCaps(dc, NUMRESERVED) : -1, palette ? GetDeviceCaps(dc, COLORRES) : -1);
}
