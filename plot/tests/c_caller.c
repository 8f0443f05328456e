/* The interface header compiles as C and its functions link from C. */
#include <string.h>
#include <tqchart.h>

int CallFromC(void) {
  double lo = 0.5, hi = 20000;
  ScaleLog(&lo, &hi);
  if (lo != 1.0) return 1;
  if (strcmp(ftoa(1234.5, 2, 1), "1.23x103") != 0) return 2;
  if (WGCreateShadeColor(0x102030) != 0x081018) return 3;
  if (GetDevDesc() == NULL) return 4;
  return 0;
}
