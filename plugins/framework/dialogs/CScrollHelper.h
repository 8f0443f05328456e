// The scroller of a plug-in's resizable windows (the EQ window and the System
// Control windows): when the window is smaller than its contents it shows
// scroll bars and moves the contents with them. Sizes are given in a mapping
// mode's logical units and kept in pixels.
#pragma once

#include <afx/CSize.h>
#include <afx/CWnd.h>

class CScrollHelper {
public:
  CScrollHelper() = default;

  // Remembers the owner; gives it a default size (10 x 10) when none is set.
  void AttachWnd(CWnd* owner);
  void SetScrollSizes(int mapMode, SIZE total, SIZE page = {0, 0}, SIZE line = {0, 0});
  // A scroll-bar code in the low byte (horizontal) and the high byte
  // (vertical), as a window's scroll message gives it; TRUE when it moved.
  BOOL OnScroll(UINT code, UINT position, BOOL doScroll = TRUE);
  BOOL OnScrollBy(SIZE distance, BOOL doScroll = TRUE);
  // A WM_MOUSEWHEEL's turn (positive away from the user): the contents move
  // up or down three lines a notch, at most a page; TRUE when they moved.
  BOOL OnWheel(int delta);
  // Shows, hides and ranges the bars for the owner's present size.
  void UpdateBars();

  void GetScrollBarSizes(SIZE* size) const;
  BOOL GetTrueClientSize(SIZE* client, SIZE* barSizes) const;
  void GetScrollBarState(SIZE client, SIZE* needs, SIZE* range, POINT* position, BOOL insideClient) const;
  POINT GetDeviceScrollPosition() const;
  void ScrollToDevicePosition(POINT position);
  void GetScrollPosition(int* x, int* y) const;
  void ScrollTo(int x, int y) { ScrollToDevicePosition({x, y}); }

  SIZE TotalDeviceSize() const { return m_totalDevice; }

private:
  int ScrollLimit(int bar) const;
  bool CanScroll(int bar) const;

  CWnd* m_owner = nullptr;
  int m_mapMode = 0;
  SIZE m_totalLogical = {0, 0};
  SIZE m_totalDevice = {0, 0};
  SIZE m_pageDevice = {0, 0};
  SIZE m_lineDevice = {0, 0};
  bool m_updating = false;
};
