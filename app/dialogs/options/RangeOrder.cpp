#include "RangeOrder.h"

#include <win32/controls.h>

bool RangeInOrder(COptionsHost& host, double min, double max, const char* message) {
  if (min < max) return true;
  host.Message(message, MB_OK);
  return false;
}
