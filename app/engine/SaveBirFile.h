// The view's "Save Impulse Response" as an impulse file of the room-acoustics program.
#pragma once

// Writes the impulse-response wave file as that file; 1, or 0 after "Error saving file".
int saveBirFile(const char* wavePath, const char* birPath);
