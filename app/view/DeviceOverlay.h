// What one graph keeps of the external device's filters: marker arrays per
// filter kind and channel, the filter slots in the plug-in's order, the
// crossover edges, and one response curve per current-channel filter and
// edge with the values it was computed from.
#pragma once

#include <tqchart.h>

class DeviceOverlay {
public:
  static constexpr int kFilters = 50;
  static constexpr int kEdges = 10;
  static constexpr int kPoints = 1600;
  enum Channel { kCurrent, kLinked };
  enum Kind { kBell, kHighShelf, kLowShelf, kOther, kKinds };
  enum EdgeKind { kUpper, kLower, kOtherEdge, kEdgeKinds };
  static constexpr int kCurves = kFilters + kEdgeKinds * kEdges;

  DeviceOverlay();
  ~DeviceOverlay();
  DeviceOverlay(const DeviceOverlay&) = delete;
  DeviceOverlay& operator=(const DeviceOverlay&) = delete;

  // The marker kind of a type code.
  static Kind KindOf(int typeCode);

  struct Markers {
    double freq[kFilters];
    double gain[kFilters];
    int set = 0;
  };
  struct Slot {
    int index = kFilters - 1;
    int type = 0;
    double bandwidth = 0;
    int handle = -1;
  };
  struct Edges {
    double freq[kEdges];
    double height[kEdges];
    int type[kEdges] = {};
    double bandwidth[kEdges] = {};
    int handle[kEdges] = {};
    int set = 0;
  };
  // The values a curve was computed from; no data when it has none.
  struct Cache {
    double freq = TQ_NO_DATA, gain = TQ_NO_DATA;
    int type = 0;
    double bandwidth = 0;
  };

  Markers markers[2][kKinds];
  Slot slots[2][kFilters];
  Edges edges[2][kEdgeKinds];
  double* curve[kCurves] = {};
  int curveSet[kCurves] = {};
  Cache cache[kCurves];
  double edgeHeight = 0;
};
