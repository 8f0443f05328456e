// The mouse on a graph that shows the external device's filters: a click
// selects the nearest filter or edge, Shift+click moves a flat filter to the
// mouse or adds one there, and a drag that starts on the selected handle
// moves it; the release sends the filter to the device.
#include <CTqeqHost.h>
#include <KaAppServices.h>
#include <plugins/eq_device.h>
#include <tqlog.h>
#include <win32/user.h>

#include <cmath>

#include "Graphs.h"
#include "Page1.h"

namespace {

KaAppServices* App() { return KaApp(); }

// Null in the linear transfer display or without a current device type; the handlers below treat
// both as having no filters to work on.
DeviceType* OperableType() {
  KaAppServices* app = App();
  return app->m_bLinearTransfer ? nullptr : app->EqHost()->m_pCurrentType;
}

// Reads the stored WORD as signed, so that 0xFFFF comes back as -1 for no selection.
short Selection() { return static_cast<short>(App()->EqHost()->m_selectedFilter); }

// The bandwidth of a filter added with the mouse (octaves).
constexpr float kAddedBandwidth = 0.33f;

}  // namespace

// Static entry point for the mouse callback. The cast is unchecked and requires the registered
// object to be a Graphs.
void Graphs::MouseThunk(GraphObject* self, HWND hwnd, UINT message, int x, int y, WPARAM flags) {
  static_cast<Graphs*>(self)->OnMouse(hwnd, message, x, y, flags);
}

void Graphs::OnMouse(HWND hwnd, UINT message, int x, int y, WPARAM flags) {
  switch (message) {
    case WM_LBUTTONDOWN:
      // Ctrl+click places the locked cursors.
      if ((flags & MK_CONTROL) && page) {
        page->ControlClick(0);
        break;
      }
      OnLButtonDown(hwnd, (flags & MK_SHIFT) != 0, (flags & MK_CONTROL) != 0, x, y);
      break;
    case WM_LBUTTONUP:
      // The impulse display gets the release first; a filter drag ends only if that display did
      // not use it.
      if (!OnImpulseButtonUp()) OnLButtonUp();
      break;
    case WM_LBUTTONDBLCLK:
      if (!(flags & MK_CONTROL) && !IsPhase()) OnDoubleClick(hwnd);
      break;
    case WM_MOUSEMOVE:
      // Runs on the first move after the mouse entered. The flag is cleared again by
      // WM_MOUSELEAVE, which lets the next entry start a new watch.
      if (!leaveTracking) {
        if (page && page->graph1 == this) StartLeaveWatch(hwnd);
        leaveTracking = 1;
      }
      // A button released outside the window may send no message here, so a move without the left
      // button ends whatever drag is still open.
      if (!(flags & MK_LBUTTON)) EndReleasedDrags();
      if (filterDrag) {
        if (!(flags & MK_LBUTTON)) OnLButtonUp();
        else DragFilter();
      }
      if (CKaView* view = CKaView::GetView()) {
        view->InvalidateExtent();
        if (!view->mouseQuiet && page) {
          page->TrackMouse(1);
          view->updateReadout();
          view->cursorChanged(0, 0, 0, App()->m_bShowCursorAlways);
        }
      }
      break;
    case WM_MOUSELEAVE:
      leaveTracking = 0;
      // The print's dialogs over the graph, or the preview in its place: the
      // view watches the mouse again after them.
      if (CKaView* view = CKaView::GetView(); view && (view->printCommand || view->printing)) break;
      App()->ClearGraphCursors();
      break;
    default:
      break;
  }
}

// Finds the nearest handle of the current channel by distance in pixels, so the scaling of the
// axes does not matter. There is no upper limit on the distance, and of two equally near handles
// the first one stays. With onlyLevelZero, only filters at a level of exactly 0 are considered and
// edges are left out.
bool Graphs::FindFilterHandle(double x, double y, short* handle, bool onlyLevelZero) {
  POINT mouse{};
  if (!WGEngToPixel(graph, xAxis, x, yAxis, y, &mouse)) return false;
  double best = 0;
  bool found = false;
  auto consider = [&](double fx, double fy, int h) {
    if (fy == TQ_NO_DATA || fx == TQ_NO_DATA || (onlyLevelZero && fy != 0)) return;
    POINT p{};
    if (!WGEngToPixel(graph, xAxis, fx, yAxis, fy, &p)) return;
    const double d = std::hypot(double(p.x - mouse.x), double(p.y - mouse.y));
    if (!found || d < best) {
      best = d;
      found = true;
      *handle = static_cast<short>(h);
    }
  };
  for (const DeviceOverlay::Slot& slot : overlay.slots[DeviceOverlay::kCurrent]) {
    if (slot.handle < 0) continue;
    const DeviceOverlay::Markers& m = overlay.markers[DeviceOverlay::kCurrent][DeviceOverlay::KindOf(slot.type)];
    consider(m.freq[slot.index], m.gain[slot.index], slot.handle);
  }
  if (!onlyLevelZero)
    for (const DeviceOverlay::Edges& e : overlay.edges[DeviceOverlay::kCurrent])
      for (int i = 0; i < DeviceOverlay::kEdges; ++i) consider(e.freq[i], e.height[i], e.handle[i]);
  return found;
}

// A plain click selects, and Shift+click moves or adds a filter. updateFilters then redraws, and
// only a plain click can go on to start a drag.
void Graphs::OnLButtonDown(HWND hwnd, bool shift, bool ctrl, int px, int py) {
  KaAppServices* app = App();
  if (ctrl || IsPhase() || ImpulseMouseBlocked()) return;
  if (IsImpulseMain() || IsImpulseOverview()) {
    OnImpulseButtonDown(shift);
    return;
  }
  DeviceType* type = OperableType();
  if (!app->IsEqCurveShown() || !type) return;
  double x = 0, y = 0;
  if (!WGGetMousePos(graph, xAxis, yAxis, &x, &y)) return;
  double xmin = 0, xmax = 0;
  GetXRange(&xmin, &xmax);
  // The limits are sorted first, so an axis that runs from high to low works too.
  if (x < std::min(xmin, xmax) || x > std::max(xmin, xmax)) return;
  IEqDevice* device = type->device.get();
  // Turns a height on the graph into a device gain: on an inverted display a click at +3 sends -3,
  // which updateFilters draws at +3 again.
  const double sign = app->m_eqInverted ? -1.0 : 1.0;
  short handle = -1;
  if (!shift) {
    if (FindFilterHandle(x, y, &handle, false)) {
      app->EqHost()->m_selectedFilter = static_cast<WORD>(handle);
      device->SelectFilter(handle);
    }
  } else if (FindFilterHandle(x, y, &handle, true)) {
    // A filter at level 0 is reused before a new one is added; AddFilter is called only when there
    // is none.
    app->EqHost()->m_selectedFilter = static_cast<WORD>(handle);
    device->SelectFilter(handle);
    device->SetFreq(handle, static_cast<float>(x));
    device->SetGain(handle, static_cast<float>(sign * y));
  } else if (device->AddFilter(static_cast<float>(x), static_cast<float>(sign * y), kAddedBandwidth) < 0) {
    app->AppMessageBox("No filters available.");
  }
  // Has to run before the drag test: it confirms the selection and sets handleX and handleY, on
  // which the box below is centred.
  updateFilters(device, type->crossover.get(), type->device2.get(), 1, 1);
  if (shift || Selection() < 0) return;

  // A drag starts on the selected handle: its box, widened away from where
  // the marker's shape points, holds the mouse.
  RECT client{};
  ::GetClientRect(hwnd, &client);
  if (client.right <= 0 || client.bottom <= 0 || handleX == TQ_NO_DATA) return;
  POINT at{};
  if (!WGEngToPixel(graph, xAxis, handleX, yAxis, handleY, &at)) return;
  // Positions become fractions of the client area. In a window of 800 by 400 the margin of 0.02 is
  // 16 pixels across and 8 down, on either side.
  const double hx = double(at.x) / client.right, hy = double(at.y) / client.bottom;
  double box[4] = {hx - 0.02, hy - 0.02, hx + 0.02, hy + 0.02};
  for (int e = 0; e < DeviceOverlay::kEdgeKinds; ++e) {
    const DeviceOverlay::Edges& set = overlay.edges[DeviceOverlay::kCurrent][e];
    for (int i = 0; i < DeviceOverlay::kEdges; ++i)
      if (set.freq[i] == handleX && set.height[i] == handleY && set.handle[i] == Selection()) {
        // One row for each edge kind, with the reach to the left, top, right and bottom. In a
        // window 800 pixels wide, the first row reaches 40 pixels to the left but only 8 to the
        // right.
        static const double kWiden[DeviceOverlay::kEdgeKinds][4] = {
            {0.05, 0.03, 0.01, 0.03}, {0.01, 0.03, 0.05, 0.03}, {0.03, 0.05, 0.03, 0.01}};
        box[0] = hx - kWiden[e][0];
        box[1] = hy - kWiden[e][1];
        box[2] = hx + kWiden[e][2];
        box[3] = hy + kWiden[e][3];
      }
  }
  const double mx = double(px) / client.right, my = double(py) / client.bottom;
  if (mx > box[0] && mx < box[2] && my > box[1] && my < box[3]) {
    filterDrag = 1;
    // Local mode lasts for the whole drag and is switched off again in OnLButtonUp.
    device->SetLocal(1);
  }
}

// Sends the mouse position to the selected filter on every move and redraws from what the device
// then reports, not from the mouse position itself.
void Graphs::DragFilter() {
  DeviceType* type = OperableType();
  const short handle = Selection();
  if (!type || handle < 0) return;
  double x = 0, y = 0;
  if (!WGGetMousePos(graph, xAxis, yAxis, &x, &y)) return;
  const double sign = App()->m_eqInverted ? -1.0 : 1.0;
  type->device->SetFreq(handle, static_cast<float>(x));
  type->device->SetGain(handle, static_cast<float>(sign * y));
  updateFilters(type->device.get(), type->crossover.get(), type->device2.get(), 1, 1);
}

void Graphs::OnLButtonUp() {
  if (!filterDrag) return;
  // Cleared before anything else, so the drag also ends when the device has gone meanwhile and the
  // method returns early.
  filterDrag = 0;
  DeviceType* type = OperableType();
  if (!type || !App()->IsEqCurveShown()) return;
  // Local mode is switched off first, then the filter is sent once with its final values.
  type->device->SetLocal(0);
  type->device->SendFilter(Selection());
}
