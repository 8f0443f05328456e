// The block types of both processors, the notch counts and the crossover
// edge maps (one byte per output position: high nibble the band or point
// whose high-pass is the output's lower edge, low nibble the one whose
// low-pass is its upper edge).
#include "dbx_catalogue.h"

#include <algorithm>
#include <initializer_list>

namespace dbx {

// Channel numbers run over the inputs first and then the outputs, so the first output is channel 4
// on the 480 and channel 2 on the 240.
const ModelTraits k480 = {true, 4, 8};
const ModelTraits k240 = {false, 2, 4};

namespace {

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }
bool OneOf(int v, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), v) != list.end(); }

// One crossover type's map; points counts its crossover points or its bands, whichever its family
// has.
struct EdgeMapEntry {
  int type;
  int points;
  // Positions left out of an initializer are 0, so an output beyond those a type serves reads as
  // having no edges.
  uint8_t bytes[8];
};

// A nibble of 0 means no edge on that side. Type 39 has two points: 0x20 starts the first output
// at point 2 with no upper edge, 0x12 runs the second from point 1 up to point 2, and 0x01 ends
// the third at point 1 with no lower edge.
const EdgeMapEntry k480Maps[] = {
    {37, 1, {0x11}},
    {38, 1, {0x10, 0x01}},
    {39, 2, {0x20, 0x12, 0x01}},
    {40, 3, {0x30, 0x23, 0x12, 0x01}},
    {41, 1, {0x11, 0x11}},
    {42, 1, {0x10, 0x10, 0x01}},
    {43, 1, {0x10, 0x10, 0x01, 0x01}},
    {44, 2, {0x20, 0x20, 0x12, 0x12, 0x01}},
    {45, 2, {0x20, 0x20, 0x12, 0x12, 0x01, 0x01}},
    {47, 3, {0x30, 0x30, 0x23, 0x23, 0x12, 0x01}},
    {48, 3, {0x30, 0x30, 0x23, 0x23, 0x12, 0x12, 0x01}},
    {49, 3, {0x30, 0x30, 0x23, 0x23, 0x12, 0x12, 0x01, 0x01}},
    {52, 1, {0x11, 0x11, 0x11}},
    {53, 1, {0x10, 0x10, 0x10, 0x01}},
    {55, 2, {0x20, 0x20, 0x20, 0x12, 0x01}},
    {56, 1, {0x10, 0x10, 0x10, 0x01, 0x01, 0x01}},
    {57, 2, {0x20, 0x20, 0x12, 0x12, 0x10, 0x01}},
    {58, 2, {0x20, 0x20, 0x20, 0x12, 0x12, 0x12, 0x01}},
    {60, 3, {0x30, 0x30, 0x23, 0x23, 0x20, 0x12, 0x01}},
    {61, 2, {0x20, 0x20, 0x20, 0x12, 0x12, 0x02, 0x01, 0x01}},
    {62, 2, {0x20, 0x20, 0x12, 0x01}},
    {63, 3, {0x30, 0x30, 0x30, 0x23, 0x23, 0x23, 0x12, 0x01}},
    {64, 1, {0x11, 0x11, 0x11, 0x11}},
    {65, 2, {0x11, 0x22}},
    {66, 1, {0x10, 0x10, 0x10, 0x10, 0x01, 0x01, 0x01, 0x01}},
    {87, 3, {0x11, 0x22, 0x33}},
    {88, 4, {0x11, 0x22, 0x33, 0x44}},
    {89, 2, {0x11, 0x11, 0x22, 0x22}},
    {90, 3, {0x11, 0x11, 0x22, 0x22, 0x33, 0x33}},
    {91, 4, {0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0x44, 0x44}},
};

const EdgeMapEntry k240Maps[] = {
    {135, 1, {0x11}},
    {136, 2, {0x11, 0x22}},
    {137, 1, {0x11, 0x11}},
    {138, 3, {0x11, 0x22, 0x33}},
    {139, 1, {0x11, 0x11, 0x11}},
    {140, 4, {0x11, 0x22, 0x33, 0x44}},
    {141, 1, {0x11, 0x11, 0x11, 0x11}},
    {142, 1, {0x11, 0x11}},
    {143, 2, {0x11, 0x11, 0x22}},
    {144, 2, {0x11, 0x11, 0x22, 0x22}},
    {145, 3, {0x11, 0x11, 0x22, 0x33}},
};

// Null for a type without a map, which includes some types that SlotOfType calls crossovers, so
// callers must test the result.
const EdgeMapEntry* MapOf(const ModelTraits& traits, uint8_t type) {
  if (traits.is480) {
    for (const auto& e : k480Maps)
      if (e.type == type) return &e;
  } else {
    for (const auto& e : k240Maps)
      if (e.type == type) return &e;
  }
  return nullptr;
}

}  // namespace

// Sorts a block into the channel slot it fills. The type numbers belong to the model: apart from
// 115 to 118, which are outputs on both, the two sets do not overlap. Unlisted numbers, among them
// 255 for an unused block, give kNone.
Slot SlotOfType(const ModelTraits& traits, uint8_t type) {
  const int t = type;
  if (traits.is480) {
    if (In(t, 0, 3) || t == 84) return Slot::kInput;
    if (In(t, 4, 7)) return Slot::kGraphic;
    if (OneOf(t, {71, 73, 74, 75})) return Slot::kHouse;
    if (In(t, 67, 70)) return Slot::kShow;
    if (In(t, 8, 11)) return Slot::kParametric;
    if (In(t, 14, 32)) return Slot::kNotch;
    if (In(t, 33, 36)) return Slot::kDelay;
    // 81, 83, 85 and 86 are crossovers without an edge map, so FamilyOf gives kNone for them and
    // CrossoverPoints 0.
    if (In(t, 37, 45) || In(t, 47, 49) || t == 52 || t == 53 || In(t, 55, 58) || In(t, 60, 66) || t == 81 ||
        t == 83 || In(t, 85, 91))
      return Slot::kCrossover;
    if (OneOf(t, {72, 82, 92, 101})) return Slot::kOutParametric;
    if (In(t, 103, 106)) return Slot::kDynamics;
    if (In(t, 111, 114)) return Slot::kOutDelay;
    if (In(t, 115, 122)) return Slot::kOutput;
    return Slot::kNone;
  }
  if (t == 123) return Slot::kInput;
  if (t == 124 || t == 125) return Slot::kGraphic;
  if (t == 126 || t == 127) return Slot::kParametric;
  if (t == 128 || t == 129) return Slot::kDelay;
  // Only 135 to 145 have an edge map; 130 to 134 fill the slot but have no edges to look up.
  if (In(t, 130, 145)) return Slot::kCrossover;
  if (In(t, 146, 149)) return Slot::kOutParametric;
  if (In(t, 150, 153)) return Slot::kDynamics;
  if (In(t, 154, 157)) return Slot::kOutDelay;
  if (In(t, 115, 118)) return Slot::kOutput;
  return Slot::kNone;
}

// Each run of notch types counts up from 1, so type 23 gives 23 - 20 = 3. Types 14, 20, 26 and 30
// also sit in the notch slot but give 0, as does any type outside it.
int NotchCount(uint8_t type) {
  if (In(type, 15, 19)) return type - 14;
  if (In(type, 21, 25)) return type - 20;
  if (In(type, 27, 29)) return type - 26;
  if (type == 31 || type == 32) return type - 30;
  return 0;
}

// The band-pass types are listed by hand and tested first, because they have maps too; any other
// type with a map counts as shared-point. A type added to a map table therefore becomes
// shared-point unless it is listed here as well.
CrossoverFamily FamilyOf(const ModelTraits& traits, uint8_t type) {
  if (traits.is480) {
    if (OneOf(type, {37, 41, 52, 64, 65, 87, 88, 89, 90, 91})) return CrossoverFamily::kBandPass;
  } else if (OneOf(type, {135, 137, 139, 141, 142})) {
    return CrossoverFamily::kBandPass;
  }
  return MapOf(traits, type) ? CrossoverFamily::kSharedPoint : CrossoverFamily::kNone;
}

// The position is bounded by the eight bytes of an entry, not by the outputs the type serves; the
// unused positions hold 0, the same answer as for a type without a map.
uint8_t EdgeMapByte(const ModelTraits& traits, uint8_t type, int position) {
  const EdgeMapEntry* map = MapOf(traits, type);
  if (!map || position < 0 || position >= 8) return 0;
  return map->bytes[position];
}

int CrossoverPoints(const ModelTraits& traits, uint8_t type) {
  const EdgeMapEntry* map = MapOf(traits, type);
  return map ? map->points : 0;
}

}  // namespace dbx
