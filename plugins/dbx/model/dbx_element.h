// The words of one filter or crossover edge of a channel, as the model's
// operations find them in the image.
#pragma once

#include "dbx_catalogue.h"
#include "dbx_model.h"

namespace dbx {

struct DeviceModel::Element {
  enum Kind { kGraphic, kBell, kShelf, kNotch, kEdge, kHighPass } kind = kBell;
  int block = kNoBlock;
  int band = 0;  // graphic: ISO index
  int freqWord = -1, gainWord = -1, widthWord = -1;
  bool adaptive = false;
  // Edges.
  bool upper = false;
  CrossoverFamily family = CrossoverFamily::kNone;
  int point = 0;  // band (band-pass) or point (shared-point), from 1
  int orderWord = -1, shapeWord = -1;
};

}  // namespace dbx
