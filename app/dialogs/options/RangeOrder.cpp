/*
 * Passes a pair only when min is strictly below max, so 50 and 50 are refused.
 */
#include "RangeOrder.h"

#include <win32/controls.h>

bool RangeInOrder(COptionsHost& host, PageFields& fields, HWND page, const RangeFields& range, const char* message) {
  if (range.min < range.max) return true;
  host.Message(message, MB_OK);
  fields.GiveBackFocused(page, {range.minId, range.maxId});
  return false;
}
