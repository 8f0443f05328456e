// Resource types and names: an integer id or a string.
#pragma once

#include <win32/types.h>

#include <string>

namespace w32res {

struct ResourceId {
  bool named = false;
  WORD ordinal = 0;      // when !named
  std::u16string name;   // when named
};

// The id a caller means by a MAKEINTRESOURCE value, a "#123" string or a
// name. FALSE for NULL and for an empty name, which name nothing.
bool ResourceIdFromArgument(LPCSTR argument, ResourceId &id);

// Integer ids match by value, names without regard to ASCII case.
bool SameResourceId(const ResourceId &stored, const ResourceId &wanted);

}  // namespace w32res
