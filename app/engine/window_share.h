// The share of the data window's power response that falls between two offsets
// from a bin centre, for spreading a bin's power over narrow bands.
#pragma once

// a, b in bins, -12 <= a <= b <= 12.
double windowShare(double a, double b);
