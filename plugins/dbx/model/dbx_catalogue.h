// What the block types of the dbx processors are, and the crossover edge maps.
#pragma once

#include <cstdint>

#include "dbx_model.h"

namespace dbx {

enum class CrossoverFamily { kNone, kBandPass, kSharedPoint };

int NotchCount(uint8_t type);
CrossoverFamily FamilyOf(const ModelTraits& traits, uint8_t type);
// The edge map byte of a crossover type at an output position; 0 for none.
uint8_t EdgeMapByte(const ModelTraits& traits, uint8_t type, int position);
// Crossover points (shared-point family) or bands (band-pass family) of a type.
int CrossoverPoints(const ModelTraits& traits, uint8_t type);

}  // namespace dbx
