// The device overlay's arrays start empty; its data sets live as long as the graph.
#include "DeviceOverlay.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "FilterResponse.h"

DeviceOverlay::DeviceOverlay() {
  for (auto& channel : markers)
    for (Markers& m : channel) {
      std::fill(std::begin(m.freq), std::end(m.freq), TQ_NO_DATA);
      std::fill(std::begin(m.gain), std::end(m.gain), TQ_NO_DATA);
      m.set = WGDefineDataSetPtr("", m.freq, m.gain, kFilters);
    }
  for (auto& channel : edges)
    for (Edges& e : channel) {
      std::fill(std::begin(e.freq), std::end(e.freq), TQ_NO_DATA);
      std::fill(std::begin(e.height), std::end(e.height), TQ_NO_DATA);
      e.set = WGDefineDataSetPtr("", e.freq, e.height, kEdges);
    }
}

DeviceOverlay::~DeviceOverlay() {
  for (auto& channel : markers)
    for (Markers& m : channel)
      if (m.set) WGFreeDataSet(m.set, 0);
  for (auto& channel : edges)
    for (Edges& e : channel)
      if (e.set) WGFreeDataSet(e.set, 0);
  for (int i = 0; i < kCurves; ++i) {
    if (curveSet[i]) WGFreeDataSet(curveSet[i], 0);
    std::free(curve[i]);
  }
}

DeviceOverlay::Kind DeviceOverlay::KindOf(int code) {
  namespace fr = filter_response;
  if (code & fr::kHighShelf) return kHighShelf;
  if (code & fr::kLowShelf) return kLowShelf;
  // Edges carried as filters take the other kind, as do unknown codes.
  if (code & (fr::kHighPassEdge | fr::kLowPassEdge)) return kOther;
  if (code & fr::kBell) return kBell;
  return kOther;
}
