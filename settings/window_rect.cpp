/*
 * Reads the rectangle to keep for a window and decides whether a kept one may place a window
 * again. Both work on plain screen coordinates.
 */
#include "window_rect.h"

#include <win32/user.h>
#include <win32/window_placement.h>

#include <algorithm>

bool KeptWindowRect(HWND window, RECT* rect) {
  WINDOWPLACEMENT placement{};
  // GetWindowPlacement needs the length set before the call.
  placement.length = sizeof placement;
  if (!rect || !::IsWindow(window) || !::GetWindowPlacement(window, &placement)) return false;
  const bool minimised = ::IsIconic(window) != FALSE;
  const bool maximised = ::IsZoomed(window) != FALSE;
  // A minimised or maximised window gives its normal rectangle, not the one it fills now.
  if (minimised || maximised) *rect = placement.rcNormalPosition;
  else ::GetWindowRect(window, rect);
  // A minimised window counts as maximised if restoring it would maximise it.
  return maximised || (minimised && (placement.flags & WPF_RESTORETOMAXIMIZED));
}

bool IsUsableWindowRect(const RECT& rect) {
  const long minWidth = ::GetSystemMetrics(SM_CXMINTRACK), minHeight = ::GetSystemMetrics(SM_CYMINTRACK);
  const long width = static_cast<long>(rect.right) - rect.left, height = static_cast<long>(rect.bottom) - rect.top;
  if (width < minWidth || height < minHeight) return false;
  const long screenWidth = ::GetSystemMetrics(SM_CXSCREEN), screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  // Clips to the screen: on a width of 1920, left 1800 and right 2600 show 120 columns. A
  // rectangle wholly outside gives zero or less and fails.
  const long shownWidth = std::min<long>(rect.right, screenWidth) - std::max<long>(rect.left, 0);
  const long shownHeight = std::min<long>(rect.bottom, screenHeight) - std::max<long>(rect.top, 0);
  return shownWidth >= minWidth && shownHeight >= minHeight;
}
