// The impulse-response file of the room-acoustics program: a 30-byte header,
// then the chunks "BIRF" (a 302-byte information record), "TEXT" and "DATA"
// (every sample as a 32-bit float, twice), written from a mono wave file.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kBirHeaderBytes = 30;
constexpr size_t kBirChunkHeaderBytes = 20;
constexpr size_t kBirInfoBytes = 302;
constexpr char kBirText[] = "VEL Quentro Impulse";

// Writes the file; false when the wave file is not a readable mono file or
// the output cannot be written (a partly written output is removed).
bool writeBirFile(const char* wavePath, const char* birPath);
