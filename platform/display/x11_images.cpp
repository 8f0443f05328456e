// Surface pixels put on X drawables, through a shared segment or the connection.
#include "x11_images.h"

#include "x11_errors.h"

#include <win32/surface.h>

#include <X11/Xutil.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace w32d {

namespace {

// Asks the server to attach the segment and waits for its answer: false when it refused.
bool AttachSegment(::Display *dpy, XShmSegmentInfo *segment) {
  Status sent = 0;
  const bool passed = X11Try(dpy, [&] { sent = XShmAttach(dpy, segment); });
  return sent && passed;
}

// The id of a segment that no longer exists: a server asked to attach it refuses.
int GoneSegmentId() {
  const int id = shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
  if (id >= 0) shmctl(id, IPC_RMID, nullptr);
  return id;
}

bool LittleEndianHost() {
  const uint16_t probe = 1;
  uint8_t first;
  std::memcpy(&first, &probe, 1);
  return first == 1;
}

// A channel value 0..255 placed in the bits of its mask.
unsigned long Scaled(unsigned value, unsigned long mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const unsigned long top = mask >> shift;
  return ((value * top + 127) / 255) << shift;
}

}  // namespace

X11Images::X11Images(::Display *dpy, int screen)
    : dpy_(dpy), screen_(screen), visual_(DefaultVisual(dpy, screen)), depth_(DefaultDepth(dpy, screen)) {
  const char *choice = std::getenv("KA_X11_SHM");
  const bool off = choice && std::strcmp(choice, "off") == 0;
  refuse_ = choice && std::strcmp(choice, "refuse") == 0;
  shm_ = !off && XShmQueryExtension(dpy_);
}

X11Images::~X11Images() { releaseSegment(); }

void X11Images::put(Drawable target, GC gc, W32Surface *s, const RECT &part) {
  const int left = std::max<int>(0, part.left), top = std::max<int>(0, part.top);
  const int right = std::min<int>(W32SurfaceWidth(s), part.right);
  const int bottom = std::min<int>(W32SurfaceHeight(s), part.bottom);
  const int w = right - left, h = bottom - top;
  if (w <= 0 || h <= 0) return;
  if (!shm_ && depth_ >= 24) {
    // Through the connection straight from the surface's rows, when they are in the screen's format.
    XImage *whole = XCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                                 reinterpret_cast<char *>(W32SurfacePixels(s)),
                                 static_cast<unsigned>(W32SurfaceWidth(s)), static_cast<unsigned>(W32SurfaceHeight(s)),
                                 32, W32SurfaceStride(s) * 4);
    if (whole) {
      const bool native = nativeLayout(whole);
      if (native)
        XPutImage(dpy_, target, gc, whole, left, top, left, top, static_cast<unsigned>(w), static_cast<unsigned>(h));
      whole->data = nullptr;  // the pixels belong to the surface
      XDestroyImage(whole);
      if (native) {
        XFlush(dpy_);
        return;
      }
    }
  }
  bool inSegment = false;
  XImage *img = makeImage(w, h, &inSegment);
  if (!img) return;
  fill(img, s, left, top);
  if (inSegment) {
    XShmPutImage(dpy_, target, gc, img, 0, 0, left, top, static_cast<unsigned>(w), static_cast<unsigned>(h), False);
    img->data = nullptr;  // the segment stays
  } else {
    XPutImage(dpy_, target, gc, img, 0, 0, left, top, static_cast<unsigned>(w), static_cast<unsigned>(h));
  }
  XFlush(dpy_);
  XDestroyImage(img);
}

XImage *X11Images::makeImage(int w, int h, bool *inSegment) {
  *inSegment = false;
  if (shm_) {
    XImage *img = XShmCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &segment_,
                                  static_cast<unsigned>(w), static_cast<unsigned>(h));
    if (img) {
      if (char *at = segmentSpace(static_cast<size_t>(img->bytes_per_line) * static_cast<size_t>(h))) {
        img->data = at;
        *inSegment = true;
        return img;
      }
      XDestroyImage(img);
    }
  }
  XImage *img = XCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                             static_cast<unsigned>(w), static_cast<unsigned>(h), BitmapPad(dpy_), 0);
  if (!img) return nullptr;
  img->data = static_cast<char *>(std::malloc(static_cast<size_t>(img->bytes_per_line) * static_cast<size_t>(h)));
  if (!img->data) {
    XDestroyImage(img);
    return nullptr;
  }
  return img;
}

// Room for `bytes` in the segment that no put the server may still be reading uses. The puts take
// the segment one after the other from its start; only when one does not fit in what is left does
// the program wait for the server to have read them all, and starts over. nullptr when there is no
// segment.
char *X11Images::segmentSpace(size_t bytes) {
  if (!ensureSegment(bytes)) return nullptr;
  if (segmentBytes_ - segmentUsed_ < bytes) {
    if (segmentUsed_ > 0) XSync(dpy_, False);
    segmentUsed_ = 0;
  }
  char *at = segment_.shmaddr + segmentUsed_;
  constexpr size_t kAlign = 64;
  segmentUsed_ = std::min(segmentBytes_, segmentUsed_ + (bytes + kAlign - 1) / kAlign * kAlign);
  return at;
}

// A segment of at least `bytes`, attached on both sides; false (and shared memory given up) when
// there can be none.
bool X11Images::ensureSegment(size_t bytes) {
  if (segment_.shmaddr && segmentBytes_ >= bytes) return true;
  releaseSegment();
  // One segment serves every window: at least the whole screen, so that it is seldom made again.
  const size_t screenBytes = static_cast<size_t>(DisplayWidth(dpy_, screen_)) *
                             static_cast<size_t>(DisplayHeight(dpy_, screen_)) * 4;
  const size_t size = std::max(bytes, screenBytes);
  const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
  void *addr = id >= 0 ? shmat(id, nullptr, 0) : reinterpret_cast<void *>(-1);
  bool attached = false;
  if (addr != reinterpret_cast<void *>(-1)) {
    segment_.shmid = refuse_ ? GoneSegmentId() : id;
    segment_.shmaddr = static_cast<char *>(addr);
    segment_.readOnly = True;  // the server only reads it
    attached = AttachSegment(dpy_, &segment_);
    segment_.shmid = id;
  }
  // Marked for removal now: it goes when both sides have let it go, even if the program is killed.
  if (id >= 0) shmctl(id, IPC_RMID, nullptr);
  if (!attached) {
    if (addr != reinterpret_cast<void *>(-1)) shmdt(addr);
    segment_ = XShmSegmentInfo{};
    shm_ = false;
    std::fprintf(stderr, "the X server takes no shared-memory images; they go through the connection\n");
    return false;
  }
  segmentBytes_ = size;
  segmentUsed_ = 0;
  return true;
}

void X11Images::releaseSegment() {
  if (!segment_.shmaddr) return;
  XShmDetach(dpy_, &segment_);
  XSync(dpy_, False);
  shmdt(segment_.shmaddr);
  segment_ = XShmSegmentInfo{};
  segmentBytes_ = segmentUsed_ = 0;
}

// Whether the image's pixels are laid out as a surface's: 32 bits 0x00RRGGBB in the host's order.
bool X11Images::nativeLayout(const XImage *img) const {
  return img->bits_per_pixel == 32 && img->byte_order == (LittleEndianHost() ? LSBFirst : MSBFirst) &&
         (visual_->c_class == TrueColor || visual_->c_class == DirectColor) && visual_->red_mask == 0xFF0000 &&
         visual_->green_mask == 0xFF00 && visual_->blue_mask == 0xFF;
}

void X11Images::fill(XImage *img, W32Surface *s, int left, int top) {
  const uint32_t *pixels = W32SurfacePixels(s);
  const int stride = W32SurfaceStride(s);
  const int w = img->width, h = img->height;
  if (nativeLayout(img)) {
    for (int y = 0; y < h; ++y)
      std::memcpy(img->data + static_cast<size_t>(y) * static_cast<size_t>(img->bytes_per_line),
                  pixels + static_cast<size_t>(top + y) * static_cast<size_t>(stride) + static_cast<size_t>(left),
                  static_cast<size_t>(w) * 4);
    return;
  }
  uint32_t lastColour = 0;
  unsigned long lastPixel = nativePixel(0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t colour = pixels[(top + y) * stride + left + x] & 0xFFFFFF;
      if (colour != lastColour) {
        lastColour = colour;
        lastPixel = nativePixel(colour);
      }
      XPutPixel(img, x, y, lastPixel);
    }
}

// The screen's pixel for a colour 0xRRGGBB.
unsigned long X11Images::nativePixel(uint32_t rgb) {
  const unsigned r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  if (visual_->c_class == TrueColor || visual_->c_class == DirectColor)
    return Scaled(r, visual_->red_mask) | Scaled(g, visual_->green_mask) | Scaled(b, visual_->blue_mask);
  if (cube_.empty()) allocateCube();
  auto level = [](unsigned v) { return (v * (kCubeSide - 1) + 127) / 255; };
  return cube_[(level(r) * kCubeSide + level(g)) * kCubeSide + level(b)];
}

// Six levels of each primary from the default colormap; an entry it cannot
// give falls to black or white, whichever is nearer.
void X11Images::allocateCube() {
  const Colormap map = DefaultColormap(dpy_, screen_);
  cube_.assign(kCubeSide * kCubeSide * kCubeSide, BlackPixel(dpy_, screen_));
  for (int i = 0; i < static_cast<int>(cube_.size()); ++i) {
    XColor c{};
    c.red = static_cast<unsigned short>(i / (kCubeSide * kCubeSide) * 65535 / (kCubeSide - 1));
    c.green = static_cast<unsigned short>(i / kCubeSide % kCubeSide * 65535 / (kCubeSide - 1));
    c.blue = static_cast<unsigned short>(i % kCubeSide * 65535 / (kCubeSide - 1));
    c.flags = DoRed | DoGreen | DoBlue;
    const bool light = c.red + c.green + c.blue > 3 * 32767;
    cube_[static_cast<size_t>(i)] =
        XAllocColor(dpy_, map, &c) ? c.pixel : (light ? WhitePixel(dpy_, screen_) : BlackPixel(dpy_, screen_));
  }
}

}  // namespace w32d
