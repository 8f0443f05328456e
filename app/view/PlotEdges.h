// Where a graph's plot area ends inside its graph window, as fractions of the
// window: the room left of it and below it holds the axis labels and titles.
//
// On a screen narrower than 1280 pixels (800 x 600, 1024 x 768) the graph
// texts are large beside the page (the chart library sizes its fonts by the
// screen's height), so the plot area leaves them more room there: at the usual
// fractions the vertical title would stand left of the window and the
// horizontal title below it.
#pragma once

#include <win32/types.h>

struct GrDesc;

namespace plot_edges {

// Whether the plot areas take the compact fractions below: on the 800-pixel
// layout and on any screen narrower than 1280 pixels.
bool Compact(bool is800Wide);

// The left edge; the view zoomed gives the bars' room to the graphs.
double Left(bool zoomed, bool compact);
// The bottom of a plot area that has its graph window to itself.
double Bottom(bool compact);
// The bottom of the upper pane's plot area (its window is the page's upper half).
double UpperBottom(bool compact);

// The plot rectangle in the graph window's pixels, its right and bottom edges
// included: all a refresh changes on the screen.
RECT PlotPixels(GrDesc* desc);

}  // namespace plot_edges
