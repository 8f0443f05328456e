// The HLS conversions (0..240 scale) under the names the display controls
// use; the chart library holds the one implementation.
#pragma once
#include <tqchart.h>

namespace kadialogs {
using ::HLStoRGB;
using ::RGBtoHLS;
}  // namespace kadialogs
