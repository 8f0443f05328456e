// What the wave-in devices accept: the highest sample rate and bit depth,
// found with format queries (no device is opened for recording).
#pragma once

#include <win32/types.h>

// The highest of 48000, 44100, 32000, 22050 and 16000 Hz that the device
// accepts with two channels of `bits`, each rate asked as an extensible format
// and then as plain PCM; 11025 when none is accepted.
int MaxSampleRate(UINT device, int bits = 16);
// The highest of 24, 20, 18 and 16 bits the device accepts at the rate (asked
// the same way); 8 when none is accepted.
int MaxBitsPerSample(UINT device, int rate);
