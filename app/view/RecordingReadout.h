// What the free-cursor read-out appends while the input is recorded to a
// file: the seconds recorded and the size of the file's data.
#pragma once

#include <string>

// " (%d sec. %0.1f MB) ", or with KB up to 1 MB of data.
std::string RecordingSizeText(long long frames, int sampleRate, bool stereo, int pcmBits);
