// Pixels of a surface put on an X drawable. A local server that offers the
// MIT-SHM extension reads them from a memory segment both sides share; when
// it has no such extension or refuses the segment (a remote server), they go
// through the connection. On a screen of fewer than 24 bits each pixel goes
// through the visual (its masks on a true-colour screen, a colour cube in the
// default colormap on a palette screen).
//
// KA_X11_SHM=off keeps the images off shared memory; KA_X11_SHM=refuse
// offers the server a segment it cannot attach, as a remote server would
// refuse one (the way to see the fallback on a local server).
//
// A put does not wait for the server: the puts take the segment one after
// the other, and the program waits for the server only when the next one no
// longer fits behind them.
#pragma once

#include <win32/types.h>

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <vector>

struct W32Surface;

namespace w32d {

class X11Images {
 public:
  X11Images(::Display *dpy, int screen);
  ~X11Images();
  X11Images(const X11Images &) = delete;
  X11Images &operator=(const X11Images &) = delete;

  // Shows `part` of the surface (surface coordinates) at the same place in the drawable.
  void put(Drawable target, GC gc, W32Surface *surface, const RECT &part);
  // Whether images go through shared memory now (it may stop after a refused segment).
  bool shared() const { return shm_; }

 private:
  // An image of w x h pixels in the screen's format whose data the caller fills: in the shared
  // segment when it can be, else in memory of its own (freed with the image).
  XImage *makeImage(int w, int h, bool *inSegment);
  char *segmentSpace(size_t bytes);
  bool ensureSegment(size_t bytes);
  void releaseSegment();
  void fill(XImage *img, W32Surface *surface, int left, int top);
  bool nativeLayout(const XImage *img) const;
  unsigned long nativePixel(uint32_t rgb);
  void allocateCube();

  ::Display *dpy_;
  int screen_;
  Visual *visual_;
  int depth_;
  bool shm_ = false;
  bool refuse_ = false;  // KA_X11_SHM=refuse
  XShmSegmentInfo segment_{};
  size_t segmentBytes_ = 0;
  size_t segmentUsed_ = 0;  // bytes from the segment's start that puts since the last wait took
  static constexpr int kCubeSide = 6;
  std::vector<unsigned long> cube_;  // palette screens: the colour cube's pixels
};

}  // namespace w32d
