// Scroll bars: the values of window scroll bars and scroll-bar controls, their geometry, drawing and tracking.
#pragma once

#include "controls_internal.h"

namespace w32c {

struct ScrollState {
  int min = 0, max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  bool shown = true;
  bool disabled = false;
};

// The state of a window bar (SB_HORZ/SB_VERT) or of a control (SB_CTL); created on first use.
ScrollState &ScrollStateOf(HWND hwnd, int bar);
void ForgetScrollStates(HWND hwnd);

// Parts of a bar for hit testing and drawing.
enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };
struct ScrollGeometry {
  RECT bar, up, down, thumb;
  bool vertical;
};
ScrollGeometry ScrollGeometryOf(const RECT &bar, bool vertical, const ScrollState &s);
ScrollPart ScrollHit(const ScrollGeometry &g, POINT p);
void DrawScrollBar(HDC dc, const ScrollGeometry &g, const ScrollState &s, ScrollPart pressed, bool enabled);
// The position the thumb stands for when its leading edge is at `offset` along the shaft.
int ScrollPosFromThumb(const ScrollGeometry &g, const ScrollState &s, int offset);

// Window bars: their rectangle in window coordinates (empty when the style has no such bar).
RECT WindowBarRect(HWND hwnd, int bar);
// Window scroll bars through the DefWindowProc hook: drawing on WM_NCPAINT, tracking on WM_NCLBUTTONDOWN.
void PaintWindowBars(HWND hwnd);
bool StartWindowBarTracking(HWND hwnd, int hit, LPARAM screenPoint);
// Mouse messages while a window bar is tracked; true when they were taken.
bool ContinueWindowBarTracking(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace w32c
