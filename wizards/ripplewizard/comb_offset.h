// The time offset between two signal arrivals and the comb it makes.
#pragma once

// The offset typed in ms: read as a C decimal number, kept within
// 0.01 ... 500 ms; text that is no finite number counts as 0.01 ms.
float ParseCombOffset(const char* text);
