// The input meters' peak of a block of samples.
#pragma once

// The largest distance of x[0] .. x[n - 1] from dc, at least 0.0000316f; when
// a sample's magnitude reaches fullScale, *clipped is set and the peak is
// fullScale. NaN samples are passed over.
double samplePeak(const double* x, int n, double dc, double fullScale, bool* clipped);
