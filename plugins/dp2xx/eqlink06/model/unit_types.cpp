/*
 * Looks up the fixed table of unit types by code or exact name; the search misses with an entry
 * that has no channels and template 0, or with code 0.
 */
#include "unit_types.h"

namespace dp2xx {

namespace {
constexpr UnitType kTypes[] = {
    {kTypeDP200, "DP200", 2, 4, 357}, {kTypeDP202, "DP202", 0, 2, 356}, {kTypeMX8600, "MX8600", 2, 4, 357},
    {kTypeDP224, "DP224", 2, 4, 357}, {kTypeDP226, "DP226", 2, 6, 129},
};
constexpr UnitType kUnknown = {0, "Unknown Device", 0, 0, 0};
}  // namespace

const UnitType& TypeOf(int code) {
  for (const UnitType& type : kTypes)
    if (type.code == code) return type;
  return kUnknown;
}

int TypeCodeOf(const std::string& name) {
  for (const UnitType& type : kTypes)
    if (name == type.name) return type.code;
  return 0;
}

}  // namespace dp2xx
