#include "PlotEdges.h"

namespace plot_edges {

double Left(bool zoomed, bool compact) {
  if (compact) return zoomed ? 0.10 : 0.12;
  return zoomed ? 0.07 : 0.09;
}

double Bottom(bool compact) { return compact ? 0.86 : 0.9; }

double UpperBottom(bool compact) { return compact ? 0.73 : 0.79; }

}  // namespace plot_edges
