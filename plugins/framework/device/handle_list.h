// The handle lists a device hands to the host (filters, edges).
#pragma once

#include <algorithm>
#include <vector>

#include "device_object.h"

namespace plugin {

// Hands list to the host: its first handle (null when it is empty) and its count; either may be null.
inline HRESULT HandOutList(std::vector<EqFilterHandle>& list, EqFilterHandle** handles, DWORD* count) {
  if (handles) *handles = list.empty() ? nullptr : list.data();
  if (count) *count = static_cast<DWORD>(list.size());
  return S_OK;
}

// Hands the one handle at kept to the host (it must outlive the call); either pointer may be null.
inline HRESULT HandOutOne(EqFilterHandle* kept, EqFilterHandle** handles, DWORD* count) {
  if (handles) *handles = kept;
  if (count) *count = 1;
  return S_OK;
}

// Orders list by the frequency device.GetFreq answers; equal frequencies keep their order.
template <class Device>
void SortByFrequency(std::vector<EqFilterHandle>& list, Device& device) {
  std::stable_sort(list.begin(), list.end(), [&device](EqFilterHandle a, EqFilterHandle b) {
    float fa = 0, fb = 0;
    device.GetFreq(&fa, a);
    device.GetFreq(&fb, b);
    return fa < fb;
  });
}

// A value slot's answer (GetFreq, GetGain, GetBandwidth, GetFilterType): -1 when out is null or the
// argument's handle is not valid(h); else *out = read(h).
template <class Value, class Valid, class Read>
HRESULT ReadHandleValue(Value* out, LONG argument, Valid valid, Read read) {
  const int h = DeviceObject::HandleOf(argument);
  if (!out || !valid(h)) return -1;
  *out = read(h);
  return S_OK;
}

}  // namespace plugin
