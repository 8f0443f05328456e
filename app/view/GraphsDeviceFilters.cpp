// The external device's filters drawn over a magnitude or device-control
// graph: markers for every filter and crossover edge of the current and the
// linked channel, the selected filter's own curve and the composite curve.
#include <CTqeqHost.h>
#include <KaAppServices.h>
#include <KaAppPeers.h>
#include <KaFrameServices.h>
#include <plugins/eq_device.h>
#include <tqlog.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "FilterResponse.h"
#include "Graphs.h"

namespace {

KaAppServices* App() { return KaApp(); }

using Overlay = DeviceOverlay;

// Marker objects of the graph: linked filter kinds, linked edges, current
// filter kinds, the selection marker, current edges.
constexpr int kLinkedKindMarker = 0, kLinkedEdgeMarker = 4, kCurrentKindMarker = 7, kSelectionMarker = 11,
              kCurrentEdgeMarker = 12;
// Indexed by Overlay::Kind together with the size table below. updateFilters gives the selection
// marker the type and size of the selected filter's kind from these two.
constexpr int kKindMarkerType[Overlay::kKinds] = {4, 25, 24, 21};
constexpr int kKindMarkerSize[Overlay::kKinds] = {4, 8, 8, 6};
// The same pair for crossover edges, in the order of the edge kinds.
constexpr int kEdgeMarkerType[Overlay::kEdgeKinds] = {22, 23, 3};
constexpr int kEdgeMarkerSize[Overlay::kEdgeKinds] = {10, 10, 8};
// The bandwidth a plug-in reports for an edge whose gain is its marker height.
constexpr float kEdgeGainIsHeight = -1236.0f;

// What was last drawn, shared by both graphs: when it changes, menus and
// buttons follow.
struct DrawnState {
  int selection = 0;
  // Index 0 counts the current channel's filters and 1 the linked channel's; edges follow at 2 +
  // channel * 3 + edge kind.
  int counts[8] = {};
  bool operator==(const DrawnState&) const = default;
};
DrawnState s_lastDrawn;

// A handle list fetched from the plug-in, cut to what the overlay holds.
struct HandleList {
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  // A null list counts as empty whatever its count says. The minimum is taken while the count is
  // still unsigned, so a huge one cannot turn negative in the cast.
  int Count(int limit) const { return handles ? static_cast<int>(std::min<DWORD>(count, limit)) : 0; }
};

// True only with a current device type and outside the linear transfer display. updateFilters
// relies on it before it goes through m_pCurrentType.
bool DeviceOperationsAllowed() {
  KaAppServices* app = App();
  return app->EqHost()->m_pCurrentType && !app->m_bLinearTransfer;
}

// Reads one property through a pointer to the getter. The value starts at 0, which is what the
// caller gets if the getter writes nothing.
double Value(HRESULT (IEqDevice::*get)(float*, LONG), IEqDevice* device, EqFilterHandle handle) {
  float v = 0;
  (device->*get)(&v, handle);
  return v;
}

}  // namespace

// Brings one response buffer up to date and owns its memory through *curve. A result of 1 covers
// an unused entry too, whose buffer is released and set to null, so callers have to test the
// pointer and not only the result. After 0 the pointer is null as well.
int Graphs::computeFilterResponse(double frequency, double gain, double bandwidth, int typeCode, double** curve,
                                  IEqDevice2* device2) {
  if (frequency == TQ_NO_DATA || gain == TQ_NO_DATA) {
    if (*curve) _log(128, "myfree: p=%x\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(*curve)));
    std::free(*curve);
    *curve = nullptr;
    return 1;
  }
  // The buffer is allocated once and then reused, so a data set defined over it keeps pointing at
  // the same memory while the values change.
  if (!*curve) {
    *curve = static_cast<double*>(std::calloc(kResponsePoints, sizeof(double)));
    _log(128, "myalloc: p=%x size=%lu\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(*curve)),
         static_cast<unsigned long>(kResponsePoints * sizeof(double)));
    if (!*curve) return 0;
  }
  // A negative type code yields a flat curve, which adds nothing to the composite.
  if (typeCode < 0) {
    std::fill(*curve, *curve + kResponsePoints, 0.0);
    return 1;
  }
  if (!device2) return 1;
  // The device's own calculation comes first. Only a result of exactly 0 counts, so a success code
  // such as S_FALSE also goes on to the local calculation.
  if (device2->ComputeResponse(frequency, gain, bandwidth, static_cast<DWORD>(typeCode), kResponsePoints, responseX,
                               curve) == 0 && *curve)
    return 1;
  if (filter_response::Compute(frequency, gain, bandwidth, typeCode, responseX, kResponsePoints, *curve)) return 1;
  // A buffer that could not be filled is released, so that the composite skips it instead of
  // adding old values.
  std::free(*curve);
  *curve = nullptr;
  return 0;
}

// Reads the filters and edges from the device into the overlay, settles which one is selected,
// recomputes the changed curves and their sum, and reconnects the plots. The order matters: the
// curves are computed from the marker values placed earlier, and the selection decides which of
// them is visible.
void Graphs::updateFilters(IEqDevice* device, IEqCrossover* crossover, IEqDevice2* device2, int show, int redraw) {
  if (!IsMagnitude() && !IsDeviceControl()) return;
  KaAppServices* app = App();
  CTqeqHost& host = *app->EqHost();
  const bool inverted = app->m_eqInverted != 0;
  // With inversion on, gains are drawn mirrored: a device gain of +6 appears at -6. The mouse
  // methods apply the same sign when they send a level back.
  const double sign = inverted ? -1.0 : 1.0;

  bool programRead = false;
  HandleList filters;
  // A negative result from IsActive hides the overlay just as a missing interface does, whatever
  // the caller asked for.
  if (!device || !crossover || device->IsActive() < 0) {
    show = 0;
  } else if (device->IsProgramPending() < 0) {
    // Handles are fetched only when IsProgramPending returns a negative value. Otherwise the lists
    // stay empty, and the markers are cleared by the code below.
    programRead = true;
    device->GetFilters(&filters.handles, &filters.count);
  }
  _log(128, "Graphs::updateFilters num=%d\n", filters.Count(Overlay::kFilters));

  // The selection is stored as a WORD; the cast to short turns 0xFFFF back into -1, meaning none.
  const int previous = static_cast<short>(host.m_selectedFilter);
  // Stays -1 unless the previous handle turns up again in the current channel, so a filter that
  // has gone also loses its selection.
  int selection = -1;
  handleX = handleY = TQ_NO_DATA;
  DrawnState drawn;

  if (show) {
    // Filters of both channels into their kinds' marker sets.
    auto placeFilters = [&](int channel, const HandleList& list, bool select) {
      // Markers are grouped by kind while slots keep the device's order. For filters of kinds 0,
      // 1, 0 the entries are 0, 0 and 1; slot.index remembers them, so that a slot can find its
      // frequency and gain again.
      int used[Overlay::kKinds] = {};
      const int n = list.Count(Overlay::kFilters);
      for (int i = 0; i < n; ++i) {
        const EqFilterHandle handle = list.handles[i];
        // Stays 0 when the device has no second interface to ask.
        DWORD type = 0;
        if (device2) device2->GetFilterType(&type, handle);
        const Overlay::Kind kind = Overlay::KindOf(static_cast<int>(type));
        Overlay::Markers& m = overlay.markers[channel][kind];
        Overlay::Slot& slot = overlay.slots[channel][i];
        const int entry = used[kind]++;
        slot.index = entry;
        slot.type = static_cast<int>(type);
        m.freq[entry] = Value(&IEqDevice::GetFreq, device, handle);
        m.gain[entry] = sign * Value(&IEqDevice::GetGain, device, handle);
        slot.bandwidth = Value(&IEqDevice::GetBandwidth, device, handle);
        slot.handle = handle;
        if (select && previous >= 0 && previous == handle) {
          selection = handle;
          handleX = m.freq[entry];
          handleY = m.gain[entry];
          WGChangeMarkerType(graph, handlePlot[kSelectionMarker], kKindMarkerType[kind], kKindMarkerSize[kind], 0);
        }
      }
      // Entries beyond those used are set to no data, so that markers from an earlier, longer list
      // do not remain on the graph.
      for (int k = 0; k < Overlay::kKinds; ++k) {
        std::fill(overlay.markers[channel][k].freq + used[k], overlay.markers[channel][k].freq + Overlay::kFilters,
                  TQ_NO_DATA);
        std::fill(overlay.markers[channel][k].gain + used[k], overlay.markers[channel][k].gain + Overlay::kFilters,
                  TQ_NO_DATA);
      }
      for (int i = n; i < Overlay::kFilters; ++i) overlay.slots[channel][i] = Overlay::Slot{};
      return n;
    };
    drawn.counts[0] = placeFilters(Overlay::kCurrent, filters, true);
    HandleList linked;
    if (programRead) device->GetLinkedFilters(&linked.handles, &linked.count);
    // The linked channel is drawn but cannot be selected, hence false.
    drawn.counts[1] = placeFilters(Overlay::kLinked, linked, false);

    // Crossover edges of both channels.
    using Fetch = HRESULT (IEqCrossover::*)(EqFilterHandle**, DWORD*);
    // The order of the getters must match the edge kinds, as the loop below uses the same index
    // for the getter, the overlay set and the marker tables.
    const Fetch current[Overlay::kEdgeKinds] = {&IEqCrossover::GetUpperEdge, &IEqCrossover::GetLowerEdge,
                                                &IEqCrossover::GetOtherEdges};
    const Fetch linkedFetch[Overlay::kEdgeKinds] = {&IEqCrossover::GetLinkedUpperEdge,
                                                    &IEqCrossover::GetLinkedLowerEdge,
                                                    &IEqCrossover::GetLinkedOtherEdges};
    for (int channel = Overlay::kCurrent; channel <= Overlay::kLinked; ++channel) {
      for (int e = 0; e < Overlay::kEdgeKinds; ++e) {
        HandleList list;
        if (programRead) {
          if (crossover) (crossover->*(channel == Overlay::kCurrent ? current : linkedFetch)[e])(&list.handles, &list.count);
          else if (e == Overlay::kOtherEdge)
            (channel == Overlay::kCurrent ? device->GetEdges(&list.handles, &list.count)
                                          : device->GetLinkedEdges(&list.handles, &list.count));
        }
        overlay.edgeHeight = app->GetTransferLabelY();
        Overlay::Edges& set = overlay.edges[channel][e];
        const int n = list.Count(Overlay::kEdges);
        for (int i = 0; i < n; ++i) {
          const EqFilterHandle handle = list.handles[i];
          float bandwidth = 0;
          device->GetBandwidth(&bandwidth, handle);
          set.freq[i] = Value(&IEqDevice::GetFreq, device, handle);
          set.height[i] = sign * (bandwidth == kEdgeGainIsHeight ? Value(&IEqDevice::GetGain, device, handle)
                                                                 : overlay.edgeHeight);
          set.bandwidth[i] = bandwidth;
          DWORD type = 0;
          // Types are read for the current channel only, since only its edges get response curves.
          if (device2 && channel == Overlay::kCurrent) device2->GetFilterType(&type, handle);
          set.type[i] = static_cast<int>(type);
          set.handle[i] = handle;
          if (channel == Overlay::kCurrent && previous >= 0 && previous == handle) {
            selection = handle;
            handleX = set.freq[i];
            handleY = set.height[i];
            WGChangeMarkerType(graph, handlePlot[kSelectionMarker], kEdgeMarkerType[e], kEdgeMarkerSize[e], 0);
          }
        }
        // Unused entries get no data and handle -1. FindFilterHandle skips the coordinates, and
        // computeFilterResponse releases the curve that belonged to the entry.
        for (int i = n; i < Overlay::kEdges; ++i) {
          set.freq[i] = set.height[i] = TQ_NO_DATA;
          set.type[i] = 0;
          set.bandwidth[i] = 0;
          set.handle[i] = -1;
        }
        drawn.counts[2 + channel * 3 + e] = n;
      }
    }
  } else {
    // A hidden overlay has its plots moved to the empty set as well as being switched off further
    // down.
    for (WORD plot : handlePlot) WGReconnectDataSet(graph, plot, emptySet);
    for (WORD plot : deviceCurvePlot) WGReconnectDataSet(graph, plot, emptySet);
    WGReconnectDataSet(graph, responsePlot, emptySet);
  }
  // Device and host both receive the selection that was confirmed above. As a WORD, -1 becomes
  // 0xFFFF, which the next call reads back as none.
  if (DeviceOperationsAllowed()) host.m_pCurrentType->device->SelectFilter(selection);
  host.m_selectedFilter = static_cast<WORD>(selection);

  if (show) {
    // The composite starts flat for every device: one without the curve
    // interface keeps it so, and nothing of the device before stays in it.
    std::fill(responseY, responseY + kResponsePoints, 0.0);
    if (!device2) {
      for (WORD plot : deviceCurvePlot) WGReconnectDataSet(graph, plot, emptySet);
    } else {
      // Recomputes a curve only when its frequency, gain, type or bandwidth differs from the
      // cached values, so dragging one filter leaves the other curves alone. A failure resets the
      // cache, and the missing curve makes the next update try again.
      auto refresh = [&](int c, double f, double g, int type, double bandwidth) {
        Overlay::Cache& cache = overlay.cache[c];
        if (overlay.curve[c] && cache.freq == f && cache.gain == g && cache.type == type &&
            cache.bandwidth == bandwidth)
          return;
        if (computeFilterResponse(f, g, bandwidth, type, &overlay.curve[c], device2))
          cache = {f, g, type, bandwidth};
        else
          cache = Overlay::Cache{};
      };
      for (int i = 0; i < Overlay::kFilters; ++i) {
        // The gain found through the slot already carries the inversion sign, so the curve is
        // drawn the same way up as its marker.
        const Overlay::Slot& slot = overlay.slots[Overlay::kCurrent][i];
        const Overlay::Markers& m = overlay.markers[Overlay::kCurrent][Overlay::KindOf(slot.type)];
        refresh(i, m.freq[slot.index], m.gain[slot.index], slot.type, slot.bandwidth);
      }
      for (int e = 0; e < Overlay::kEdgeKinds; ++e)
        for (int i = 0; i < Overlay::kEdges; ++i) {
          const Overlay::Edges& set = overlay.edges[Overlay::kCurrent][e];
          // Curves are numbered with the filters first, then the edges kind by kind. With kEdges
          // at 4, edge 2 of kind 1 is curve kFilters + 6.
          refresh(Overlay::kFilters + e * Overlay::kEdges + i, set.freq[i], set.height[i], set.type[i],
                  set.bandwidth[i]);
        }
      // The composite is the sum of every filter's and edge's response; only
      // the selected one's own curve is visible.
      for (int c = 0; c < Overlay::kCurves; ++c) {
        // Reverses that numbering: 6 / 4 gives kind 1 and 6 % 4 gives edge 2. The handle is needed
        // to recognise the selected curve.
        const int handle = c < Overlay::kFilters
                               ? overlay.slots[Overlay::kCurrent][c].handle
                               : overlay.edges[Overlay::kCurrent][(c - Overlay::kFilters) / Overlay::kEdges]
                                     .handle[(c - Overlay::kFilters) % Overlay::kEdges];
        double* curve = overlay.curve[c];
        if (!curve) {
          // No data set may keep pointing at a freed buffer.
          if (overlay.curveSet[c]) WGFreeDataSet(overlay.curveSet[c], 0);
          overlay.curveSet[c] = 0;
          WGReconnectDataSet(graph, deviceCurvePlot[c], emptySet);
          continue;
        }
        for (int k = 0; k < kResponsePoints; ++k) responseY[k] += curve[k];
        // The set is defined once for each buffer and kept. It stays usable until the buffer is
        // released, when the branch above frees it in the same update.
        if (!overlay.curveSet[c]) overlay.curveSet[c] = WGDefineDataSetPtr("", responseX, curve, kResponsePoints);
        const bool selected = selection >= 0 && handle == selection;
        WGReconnectDataSet(graph, deviceCurvePlot[c], selected && overlay.curveSet[c] ? overlay.curveSet[c] : emptySet);
      }
    }
    // The setting hides the composite only; the markers and the selected filter's curve stay
    // connected.
    WGReconnectDataSet(graph, responsePlot, app->m_bShowEqCurve ? responseSet : emptySet);
    if (app->Frame()) app->Frame()->SetEqStatus();
    for (int k = 0; k < Overlay::kKinds; ++k) {
      WGReconnectDataSet(graph, handlePlot[kLinkedKindMarker + k], overlay.markers[Overlay::kLinked][k].set);
      WGReconnectDataSet(graph, handlePlot[kCurrentKindMarker + k], overlay.markers[Overlay::kCurrent][k].set);
    }
    for (int e = 0; e < Overlay::kEdgeKinds; ++e) {
      WGReconnectDataSet(graph, handlePlot[kLinkedEdgeMarker + e], overlay.edges[Overlay::kLinked][e].set);
      WGReconnectDataSet(graph, handlePlot[kCurrentEdgeMarker + e], overlay.edges[Overlay::kCurrent][e].set);
    }
    WGReconnectDataSet(graph, handlePlot[kSelectionMarker], handleSet);
  }

  for (WORD plot : handlePlot) WGShowObject(graph, plot, show);
  for (WORD plot : deviceCurvePlot) WGShowObject(graph, plot, show);
  WGShowObject(graph, responsePlot, show);

  drawn.selection = selection;
  // Only a new selection or a changed count refreshes the controls; moving a filter changes
  // neither, so a drag does not trigger this each time.
  if (!(drawn == s_lastDrawn)) {
    s_lastDrawn = drawn;
    app->m_pPeers->RefreshBarControls();
  }
  InvalidateViewExtent();
  if (redraw) {
    // A timer tick waiting behind this redraw runs now rather than late.
    KaFrameServices* frame = app->Frame();
    CKaView* view = CKaView::GetView();
    // RemoveTimerMessage takes the waiting tick out of the queue, so the tick has to be run here
    // or it would be lost. When nothing is running, the view still gets its own update afterwards.
    if (frame && frame->RemoveTimerMessage() && (app->m_bRunning || app->m_bEqMode)) {
      frame->DoTimerTick();
      if (!app->m_bRunning && view) view->Update(1);
    } else if (view) {
      view->Update(1);
    }
    if (frame) frame->SetEqStatus();
  }
}
