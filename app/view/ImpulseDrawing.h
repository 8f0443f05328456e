// What the refresh draws on the impulse graphs beside the axes: the
// read-outs over the impulse, the impulse itself, and its markers.
#pragma once

#include <win32/types.h>

#include <string>

class Graphs;

namespace impulse_drawing {

// The four read-out texts of a decay measured from (x1 ms, y1 dB) to (x2, y2):
// the headline's companions "(Δt sec, ΔL dB)", the slope and the decay time.
struct DecayTexts {
  std::string span, slope, decay;
};
DecayTexts DecayReadout(double x1, double y1, double x2, double y2);

// The headline "IMPULSE" and the decay read-outs (main graph), or a blank
// headline (overview), then the impulse envelope.
void DrawReadoutsAndImpulse(Graphs* g, HDC dc);
// The markers: delay presets, time window and decay line on the main graph;
// the zoom markers and the dragged range on the overview.
void DrawMarkers(Graphs* g, HDC dc);

}  // namespace impulse_drawing
