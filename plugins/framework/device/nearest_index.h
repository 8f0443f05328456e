// The nearest index of a value table: walks up from lo while the table's
// value does not exceed v; a value exactly half-way between two entries
// takes the upper index; below the table gives lo, above it hi.
#pragma once

namespace plugin {

template <class Value>
int NearestIndex(float v, int lo, int hi, Value value) {
  int i = lo;
  while (i <= hi && !(value(i) > v)) ++i;
  if (i == lo) return lo;
  if (i > hi) return hi;
  return (v - value(i - 1) >= value(i) - v) ? i : i - 1;
}

}  // namespace plugin
