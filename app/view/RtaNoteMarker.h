// The note marker of the frequency graphs: with the piano option on and the
// free cursor on the graph, the musical note nearest to the cursor's
// frequency is boxed at the bottom of the plot, with a tick at the note's
// frequency. Not in impulse mode, nor while graph 1 shows a history display.
#pragma once

#include <win32/gdi.h>

#include <optional>

class Graphs;
class KaAppServices;

// Draws the marker into the graph's drawing surface dc; the logical top of the box when it
// is drawn (the box reaches down to the plot's bottom).
std::optional<LONG> DrawRtaNoteMarker(Graphs* g, HDC dc, KaAppServices& app);
