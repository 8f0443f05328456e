// A fresh program of a layout in a configuration, with the stereo link on.
#pragma once

#include <program_image.h>

inline dms::Program LinkedProgram(const dms::Layout& layout, int configuration) {
  dms::Program p(layout);
  p.Reset();
  p.image[layout.configuration] = static_cast<uint8_t>(configuration);
  p.image[layout.link] = 1;
  return p;
}
