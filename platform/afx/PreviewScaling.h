// Scaling a printed page's pixels to the size the preview shows it at.
#pragma once

#include <cstdint>

namespace afx_internal {

// Writes src (sw x sh pixels, 0x00RRGGBB, rows srcStride pixels apart) scaled
// to dst (dw x dh, rows dstStride apart). Shrinking averages every source
// pixel a destination pixel covers, so thin lines stay visible as lighter
// ones; enlarging repeats pixels.
void ScalePixels(const uint32_t* src, int sw, int sh, int srcStride, uint32_t* dst, int dw, int dh, int dstStride);

}  // namespace afx_internal
