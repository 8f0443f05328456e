// Update regions, WM_PAINT, WM_ERASEBKGND and device contexts of windows.
#include "internal.h"
#include "region_bridge.h"

#include <win32/gdi.h>
#include <win32/surface.h>

#include <algorithm>
#include <map>

using namespace w32u;

namespace {

// Tracks what each window has to redraw and hands out device contexts for drawing it. Invalidate
// gathers update regions and pending flags; FindPaintMessage makes a WM_PAINT from them on demand,
// and BeginPaint takes them over and clears them. A window draws on the surface of its top-level
// window, so regions move from client or screen coordinates to surface coordinates before they
// clip a DC. Drawing reaches the screen when ReleaseDC presents the part that was touched, so each
// DC obtained has to be released.
struct DcRecord {
  HWND hwnd = nullptr;        // NULL: the screen
  HWND top = nullptr;
  RECT bounds{};              // surface coordinates drawing can reach (the clip's box)
};

// Allocated once and not freed, so no destructor runs at process exit while another thread might
// still be using it. The map below is kept the same way.
std::mutex &DcLock() {
  static std::mutex *m = new std::mutex;
  return *m;
}
// Read and changed only with DcLock held.
std::map<HDC, DcRecord> &Dcs() {
  static auto *m = new std::map<HDC, DcRecord>;
  return *m;
}

POINT SurfaceOrigin(Window *top) { return WindowOriginOnScreen(top); }

// With the top-level window at (100, 200), the screen point (130, 250) becomes (30, 50) on its
// surface.
RECT ToSurface(Window *top, RECT screen) {
  POINT o = SurfaceOrigin(top);
  return RectOffset(screen, -o.x, -o.y);
}

// The screen as a surface: what GetDC(NULL) draws on and reads from.
W32Surface *ScreenSurface() {
  // Created at the first call with the screen size of that moment, then shared by later calls. If
  // creation gives null, the next call tries again.
  static W32Surface *s = nullptr;
  if (!s) {
    SIZE size = ScreenSize();
    s = W32CreateSurface(size.cx, size.cy);
  }
  return s;
}

// Both the origin and the clip are in surface coordinates. Gives null when the top-level window
// has no surface yet.
HDC MakeDc(Window *w, POINT surfaceOrigin, const RectRegion &clip) {
  Window *top = TopLevelOf(w);
  if (!top || !top->surface) return nullptr;
  HRGN rgn = MakeHrgn(clip);
  HDC dc = W32CreateSurfaceDC(top->surface, surfaceOrigin, rgn);
  if (rgn) DeleteObject(rgn);
  if (!dc) return nullptr;
  std::lock_guard<std::mutex> lock(DcLock());
  // The clip's box is kept so that ReleaseDC can limit what it presents. A DC without a record
  // would be turned away there and not deleted.
  Dcs()[dc] = DcRecord{w->handle, top->handle, clip.bounds()};
  return dc;
}

// Where the client area of w begins on the shared surface; added to client coordinates it gives
// surface coordinates.
POINT ClientSurfaceOrigin(Window *w) {
  Window *top = TopLevelOf(w);
  POINT c = ClientOriginOnScreen(w), o = SurfaceOrigin(top);
  return POINT{c.x - o.x, c.y - o.y};
}

// Invalidates `region` (client coordinates of w) in w and, as the flags say, in its children.
void Invalidate(Window *w, const RectRegion &region, UINT flags) {
  RECT client{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  RectRegion r = region;
  r.intersect(client);
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    if (flags & RDW_INVALIDATE) {
      w->update.add(r);
      // An empty region asks for no erase, but a frame request below stands even then, so the
      // frame can be redrawn alone.
      if ((flags & RDW_ERASE) && !r.empty()) w->erasePending = true;
      if (flags & RDW_FRAME) w->framePending = true;
    }
    if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
    if (flags & RDW_VALIDATE) {
      w->update.subtract(r);
      // Validating only a part keeps the erase pending for what is left of the region.
      if (w->update.empty()) w->erasePending = false;
      if (flags & RDW_NOFRAME) w->framePending = false;
    }
    if (flags & RDW_NOERASE) w->erasePending = false;
    if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
  }
  // With neither children flag given, the parent's style decides: a parent without WS_CLIPCHILDREN
  // paints over its children, so they have to be drawn again too.
  bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
  if (children) {
    std::vector<Window *> kids = w->children;
    for (Window *c : kids) {
      if (!(c->style & WS_VISIBLE)) continue;
      RectRegion part = region;
      // A child's rectangles are in its parent's client coordinates. For a region
      // (50,50)-(100,100), a child at (40,40)-(80,80) and its client area from (42,42), the part
      // is (50,50)-(80,80), which the offset turns into (8,8)-(38,38).
      part.intersect(c->rect);
      if (part.empty()) continue;
      part.offset(-c->client.left, -c->client.top);
      UINT f = flags;
      // The client region cannot express damage to the child's border or caption, so a frame that
      // the region touches is marked by flag.
      if ((flags & RDW_INVALIDATE) && !EqualRect(&c->rect, &c->client)) {
        RectRegion frame(c->rect);
        frame.subtract(c->client);
        frame.intersect(region);
        if (!frame.empty()) f |= RDW_FRAME;
      }
      Invalidate(c, part, f);
    }
  }
  // The owner may be asleep waiting for messages and would not notice the new region. The current
  // thread finds it at its own next message check.
  if (w->queue && w->threadId != CurrentThreadId()) w->queue->wake();
}

RectRegion RegionArgument(Window *w, const RECT *rect) {
  if (rect) return RectRegion(*rect);
  return RectRegion(RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top});
}

// A pending frame counts by itself, since BeginPaint is what sends WM_NCPAINT for it.
bool NeedsPaint(const Window *w) { return !w->update.empty() || w->internalPaint || w->framePending; }

// Searches depth first, a parent before its children. A hidden window rules out its whole subtree,
// but one that fails the thread or filter test is still searched below. A window between
// BeginPaint and EndPaint is passed over.
Window *FindPaintable(Window *w, DWORD thread, HWND filter) {
  if (!(w->style & WS_VISIBLE) || ((w->style & WS_MINIMIZE) && !ShowsMinimizedCaption(w))) return nullptr;
  if (w->threadId == thread && NeedsPaint(w) && !w->inPaint && MatchesFilter(filter, w->handle)) return w;
  if (w->style & WS_MINIMIZE) return nullptr;  // its caption alone shows
  for (Window *c : w->children)
    if (Window *found = FindPaintable(c, thread, filter)) return found;
  return nullptr;
}

void EraseNow(Window *w, HDC dc) {
  if (!w->erasePending) return;
  // Cleared before the message goes out, so that an erase requested by the handler itself is kept
  // for later.
  w->erasePending = false;
  SendTo(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
}

// Sends WM_PAINT to w when it needs painting, then does the same for its children when asked.
void UpdateTree(HWND h, bool children) {
  auto w = FindWindowRecord(h);
  if (!w || !IsShownOnScreen(w.get())) return;
  if (NeedsPaint(w.get()) && !w->inPaint) {
    w->internalPaint = false;
    SendTo(w.get(), WM_PAINT, 0, 0);
  }
  // The WM_PAINT handler may have destroyed the window, so the handle is tested again before its
  // children are visited.
  if (!children || !IsWindow(h)) return;
  // Handles are copied first because painting one child can remove or reorder the others; a handle
  // that is gone by its turn is dropped at the top of the call.
  std::vector<HWND> kids;
  for (Window *c : w->children) kids.push_back(c->handle);
  for (HWND k : kids) UpdateTree(k, true);
}

}  // namespace

namespace w32u {

// A child of a class with CS_PARENTDC draws with its parent's clipping, unless
// clipping is asked for: the style is ignored when the parent clips its
// children or keeps its own or a class device context, and when the child
// clips its children or siblings.
bool UsesParentDc(const Window *w) {
  // Only the clipping is borrowed: BeginPaint and GetDCEx still put the origin at the child's own
  // corner.
  if (!w->cls || !(w->cls->style & CS_PARENTDC) || !w->parent || w->parent->desktop) return false;
  if (w->style & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS)) return false;
  const Window *p = w->parent;
  if (p->style & WS_CLIPCHILDREN) return false;
  if (p->cls && (p->cls->style & (CS_OWNDC | CS_CLASSDC))) return false;
  return true;
}

// The result is in surface coordinates: the window or client rectangle, cut to the client area of
// each ancestor below the desktop, less the siblings above and, if asked, the children.
RectRegion VisibleRegion(Window *w, bool wholeWindow, bool clipChildren, bool clipSiblings) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  Window *top = TopLevelOf(w);
  // A child that is hidden, or inside a hidden child, has nothing on the
  // screen: what is drawn through its DC would land on what stands there now
  // (another window of the same top-level window, e.g. a view put in its place).
  for (Window *x = w; x && x != top && !x->desktop; x = x->parent)
    if (!(x->style & WS_VISIBLE)) return RectRegion();
  RectRegion r(ToSurface(top, wholeWindow ? WindowRectOnScreen(w) : ClientRectOnScreen(w)));
  for (Window *a = w->parent; a && !a->desktop; a = a->parent) r.intersect(ToSurface(top, ClientRectOnScreen(a)));
  // Each level up to the top-level window is checked, since something above an ancestor covers w
  // as well. The caller decides for w itself, each ancestor's own style for the rest. Other
  // top-level windows are not subtracted, as they have surfaces of their own.
  for (Window *x = w; x && x->parent && !x->parent->desktop; x = x->parent) {
    bool clip = x == w ? clipSiblings : (x->style & WS_CLIPSIBLINGS) != 0;
    if (!clip) continue;
    for (Window *s : x->parent->children) {
      // The list runs from the top of the z-order down, so only siblings before x cover it. For
      // children A, B, C and x = B, only A is subtracted.
      if (s == x) break;
      if (s->style & WS_VISIBLE) r.subtract(ToSurface(top, WindowRectOnScreen(s)));
    }
  }
  // The children of a minimised window do not show: its caption is all of it.
  if (clipChildren && !(w->style & WS_MINIMIZE))
    for (Window *c : w->children)
      if (c->style & WS_VISIBLE) r.subtract(ToSurface(top, WindowRectOnScreen(c)));
  return r;
}

void InvalidateWindow(Window *w, const RECT *clientRect, UINT flags) { Invalidate(w, RegionArgument(w, clientRect), flags); }

// `oldScreen` is the place the window left, in screen coordinates. The parent and all its children
// there are drawn again, then the window at its new place; a top-level window has no parent to
// repair.
void InvalidateAfterMove(Window *w, const RECT &oldScreen) {
  Window *p = w->parent;
  if (p && !p->desktop && IsShownOnScreen(p)) {
    POINT o = ClientOriginOnScreen(p);
    RectRegion uncovered(RectOffset(oldScreen, -o.x, -o.y));
    Invalidate(p, uncovered, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
  if (!IsShownOnScreen(w)) return;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    // The flags passed below cover client areas only, so the window's own frame is marked here.
    w->framePending = true;
  }
  Invalidate(w, RegionArgument(w, nullptr), RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void ForgetPaintState(Window *w) {
  w->update.clear();
  w->erasePending = w->framePending = w->internalPaint = false;
}

bool FindPaintMessage(ThreadQueue &q, HWND filter, bool remove, MSG *out) {
  // The whole tree is searched under the table lock: no window procedure runs meanwhile, and the
  // records cannot go while they are looked at. Every message check of the thread asks this.
  Window *found = nullptr;
  // Only the handle is used once the lock is released, as the record may go after that.
  HWND hwnd = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    for (Window *t : Desktop()->children)
      if ((found = FindPaintable(t, q.threadId(), filter)) != nullptr) break;
    if (!found) return false;
    hwnd = found->handle;
    // An update region keeps producing WM_PAINT until it is validated, but a paint that is only
    // internal is used up when its message is removed. Otherwise a handler that does not call
    // BeginPaint would get it again without end. A peek leaves it pending.
    if (remove && found->update.empty() && !found->framePending) found->internalPaint = false;
  }
  *out = MSG{hwnd, WM_PAINT, 0, 0, MessageTime(), {}};
  GetCursorPos(&out->pt);
  return true;
}

void ResizeSurface(Window *top) {
  // At least one pixel each way, so a window of zero size still has a surface to make a DC on.
  int cx = std::max<int>(1, top->rect.right - top->rect.left);
  int cy = std::max<int>(1, top->rect.bottom - top->rect.top);
  if (!top->surface) top->surface = W32CreateSurface(cx, cy);
  else if (W32SurfaceWidth(top->surface) != cx || W32SurfaceHeight(top->surface) != cy) W32ResizeSurface(top->surface, cx, cy);
}

// A null rectangle presents the whole surface; a given one is cut to the surface's size first.
void PresentTopLevel(Window *top, const RECT *surfaceRect) {
  if (!top || !top->surface) return;
  RECT all{0, 0, W32SurfaceWidth(top->surface), W32SurfaceHeight(top->surface)};
  RECT r = surfaceRect ? RectIntersection(*surfaceRect, all) : all;
  if (!RectEmpty(r)) DisplayPresent(top, r);
}

}  // namespace w32u

BOOL InvalidateRect(HWND hwnd, const RECT *rect, BOOL erase) {
  if (!hwnd) return RedrawWindow(nullptr, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0) | RDW_ALLCHILDREN);
  Window *w = GetWindowRecord(hwnd);
  if (!w) return FALSE;
  InvalidateWindow(w, rect, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
  return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  Window *w = GetWindowRecord(hwnd);
  if (!w) return FALSE;
  Invalidate(w, region ? FromHrgn(region) : RegionArgument(w, nullptr), RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT *rect) {
  Window *w = GetWindowRecord(hwnd);
  if (!w) return FALSE;
  // Children keep their own update regions. Without a rectangle the pending erase and internal
  // paint are cancelled as well; a pending frame stays.
  Invalidate(w, RegionArgument(w, rect), RDW_VALIDATE | RDW_NOCHILDREN | (rect ? 0 : RDW_NOERASE));
  if (!rect) w->internalPaint = false;
  return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN region) {
  Window *w = GetWindowRecord(hwnd);
  if (!w) return FALSE;
  Invalidate(w, region ? FromHrgn(region) : RegionArgument(w, nullptr), RDW_VALIDATE | RDW_NOCHILDREN);
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!GetWindowRecord(hwnd)) return FALSE;
  // Sends WM_PAINT directly to the window procedures, before this returns, rather than through the
  // message queue.
  UpdateTree(hwnd, true);
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT *rect, HRGN region, UINT flags) {
  if (!hwnd) {
    // Handles are gathered under the lock and used after it is released, because the redraw can
    // run window procedures that change the list.
    std::vector<HWND> tops;
    {
      std::lock_guard<std::recursive_mutex> lock(TableLock());
      for (Window *t : Desktop()->children)
        if (t->threadId == CurrentThreadId()) tops.push_back(t->handle);
    }
    for (HWND t : tops) RedrawWindow(t, nullptr, nullptr, flags | RDW_FRAME);
    return TRUE;
  }
  Window *w = GetWindowRecord(hwnd);
  if (!w) return FALSE;
  // Regions change before any painting, so one call can both invalidate and update. With
  // RDW_UPDATENOW alone, only what was already pending is painted.
  if (flags & (RDW_INVALIDATE | RDW_VALIDATE | RDW_INTERNALPAINT | RDW_NOINTERNALPAINT | RDW_NOERASE)) {
    RectRegion r = region ? FromHrgn(region) : RegionArgument(w, rect);
    Invalidate(w, r, flags);
  }
  bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
  if (flags & RDW_UPDATENOW) {
    UpdateTree(hwnd, children);
  } else if ((flags & RDW_ERASENOW) && w->erasePending) {
    // Erases without a WM_PAINT: the update region stays, and the later BeginPaint has no erase
    // left to send.
    HDC dc = GetDCEx(hwnd, nullptr, 0);
    if (dc) {
      EraseNow(w, dc);
      ReleaseDC(hwnd, dc);
    }
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  Window *w = GetWindowRecord(hwnd);
  if (!w) return FALSE;
  RECT b = w->update.bounds();
  if (rect) *rect = b;
  // The erase is clipped to the visible part of the update region. The region itself is not
  // consumed, only the erase request.
  if (erase && w->erasePending && !w->update.empty()) {
    RectRegion clip = VisibleRegion(w, false, (w->style & WS_CLIPCHILDREN) != 0, (w->style & WS_CLIPSIBLINGS) != 0);
    RectRegion upd = w->update;
    POINT o = ClientSurfaceOrigin(w);
    upd.offset(o.x, o.y);
    clip.intersect(upd);
    if (HDC dc = MakeDc(w, o, clip)) {
      EraseNow(w, dc);
      ReleaseDC(hwnd, dc);
    }
  }
  return !RectEmpty(b);
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase) {
  Window *w = GetWindowRecord(hwnd);
  if (!w || !region) return 0;  // ERROR
  // The call is made for its erase; the rectangle is not used.
  RECT dummy;
  GetUpdateRect(hwnd, &dummy, erase);
  return SetHrgn(region, w->update);
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  Window *w = GetWindowRecord(hwnd);
  if (!w || !ps) return nullptr;
  // The frame goes first, outside the update region's clip. Its handler runs program code that may
  // destroy the window, hence the test after it.
  if (w->framePending) {
    w->framePending = false;
    SendTo(w, WM_NCPAINT, 1, 0);
    if (!IsWindow(hwnd)) return nullptr;
  }
  RectRegion update;
  bool erase;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    // Region and flags are taken in one step under the lock: what Invalidate adds from another
    // thread lands in this paint or the next, and is not lost between.
    update = w->update;
    w->update.clear();
    w->internalPaint = false;
    erase = w->erasePending;
    w->erasePending = false;
  }
  POINT origin = ClientSurfaceOrigin(w);
  bool parentDc = UsesParentDc(w);
  RectRegion clip = parentDc ? VisibleRegion(w->parent, false, false, (w->parent->style & WS_CLIPSIBLINGS) != 0)
                             : VisibleRegion(w, false, (w->style & WS_CLIPCHILDREN) != 0, (w->style & WS_CLIPSIBLINGS) != 0);
  RectRegion upd = update;
  upd.offset(origin.x, origin.y);
  clip.intersect(upd);
  HDC dc = MakeDc(w, origin, clip);
  *ps = PAINTSTRUCT{};
  ps->hdc = dc;
  // Client coordinates, taken before clipping, so it may be larger than what the DC lets through
  // where other windows cover it.
  ps->rcPaint = update.bounds();
  ps->fErase = FALSE;
  // Set before the erase message, so that no second WM_PAINT is sent to this window meanwhile. It
  // stays set until EndPaint, and until then FindPaintable skips the window.
  w->inPaint = true;
  if (erase && dc) ps->fErase = SendTo(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT *ps) {
  auto w = FindWindowRecord(hwnd);
  if (w) w->inPaint = false;
  if (ps && ps->hdc) ReleaseDC(hwnd, ps->hdc);
  return TRUE;
}

HDC GetDCEx(HWND hwnd, HRGN clipRgn, DWORD flags) {
  if (!hwnd) {
    W32Surface *s = ScreenSurface();
    HDC dc = s ? W32CreateSurfaceDC(s, POINT{0, 0}, nullptr) : nullptr;
    if (dc) {
      std::lock_guard<std::mutex> lock(DcLock());
      // An empty record lets ReleaseDC recognise the DC and delete it; without a top-level window
      // there is nothing to present.
      Dcs()[dc] = DcRecord{};
    }
    return dc;
  }
  Window *w = GetWindowRecord(hwnd);
  if (!w) return nullptr;
  if (w->desktop) return GetDCEx(nullptr, clipRgn, flags);
  bool whole = (flags & DCX_WINDOW) != 0;
  Window *clipOwner = w;
  if ((flags & DCX_PARENTCLIP) || (!whole && UsesParentDc(w)))
    clipOwner = w->parent && !w->parent->desktop ? w->parent : w;
  bool clipChildren = (flags & DCX_CLIPCHILDREN) || (clipOwner->style & WS_CLIPCHILDREN);
  bool clipSiblings = (flags & DCX_CLIPSIBLINGS) || (clipOwner->style & WS_CLIPSIBLINGS);
  // Cutting out the parent's children would also cut out w, which is the one about to draw.
  if (clipOwner != w) clipChildren = false;
  RectRegion clip = VisibleRegion(clipOwner, whole && clipOwner == w, clipChildren, clipSiblings);
  Window *top = TopLevelOf(w);
  POINT origin = whole ? [&] {
    POINT a = WindowOriginOnScreen(w), o = SurfaceOrigin(top);
    return POINT{a.x - o.x, a.y - o.y};
  }() : ClientSurfaceOrigin(w);
  if (clipRgn && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
    RectRegion extra = FromHrgn(clipRgn);
    // The caller's region is relative to the DC's origin, while the clip is in surface
    // coordinates.
    extra.offset(origin.x, origin.y);
    if (flags & DCX_INTERSECTRGN) clip.intersect(extra);
    else clip.subtract(extra);
  }
  return MakeDc(w, origin, clip);
}

HDC GetDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, 0); }

HDC GetWindowDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, DCX_WINDOW); }

int ReleaseDC(HWND hwnd, HDC dc) {
  (void)hwnd;
  DcRecord rec;
  {
    std::lock_guard<std::mutex> lock(DcLock());
    auto it = Dcs().find(dc);
    if (it == Dcs().end()) return 0;
    // Taken out of the map under the lock, so a second release of the same DC finds nothing and
    // returns 0 instead of deleting it twice.
    rec = it->second;
    Dcs().erase(it);
  }
  // Only what was drawn through the DC goes to the screen; a DC that drew nothing shows nothing.
  RECT drawn;
  // Has to be read before the DC is deleted on the next line.
  const bool any = W32TakeDrawnBounds(dc, &drawn);
  W32DeleteSurfaceDC(dc);
  if (rec.top && any) {
    // Looked up again by handle, since the window may have been destroyed while the DC was out.
    auto top = FindWindowRecord(rec.top);
    RECT part = RectIntersection(drawn, rec.bounds);
    if (top && !RectEmpty(part)) PresentTopLevel(top.get(), &part);
  }
  return 1;
}

// Null both for an unknown DC and for one on the screen.
HWND WindowFromDC(HDC dc) {
  std::lock_guard<std::mutex> lock(DcLock());
  auto it = Dcs().find(dc);
  return it == Dcs().end() ? nullptr : it->second.hwnd;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT *scroll, const RECT *clip) {
  Window *w = GetWindowRecord(hwnd);
  if (!w) return FALSE;
  if (!scroll) {
    // Children move with the contents.
    std::vector<HWND> kids;
    for (Window *c : w->children) kids.push_back(c->handle);
    for (HWND k : kids) {
      auto c = FindWindowRecord(k);
      if (!c) continue;
      // Child positions are in the parent's client coordinates: a child at left 10 with dx = -15
      // goes to -5. It moves without redrawing because the area is invalidated below.
      SetWindowPos(k, nullptr, c->rect.left + dx, c->rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
  }
  // The contents are drawn again rather than copied: the whole scrolled area becomes invalid.
  RECT area = scroll ? *scroll : RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  if (clip) area = RectIntersection(area, *clip);
  // Children are included even when the window clips them, since they were moved without being
  // redrawn.
  InvalidateWindow(w, &area, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  return TRUE;
}
