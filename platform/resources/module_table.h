// The registered resource images of every loaded module.
#pragma once

#include "res_image.h"

#include <win32/types.h>

#include <vector>

namespace w32res {

// hModule, or the executable for NULL.
HMODULE ResolveModule(HMODULE hModule);

// The entry of the module with this type and name. With language 0 the
// program's language is preferred, then neutral ones, then any; otherwise
// the language must match. nullptr when there is none, with error set to
// the ERROR_RESOURCE_... code saying what is missing.
const ResourceEntry *FindEntry(HMODULE module, const ResourceId &type, const ResourceId &name, WORD language,
                               DWORD &error);

// Whether entry is one of the module's entries (a valid HRSRC of it).
bool IsEntryOf(HMODULE module, const ResourceEntry *entry);

// The module's entries of a type, in stored order. Entries stay valid while
// their image is registered. When there are none, error is set as for FindEntry.
std::vector<const ResourceEntry *> EntriesOfType(HMODULE module, const ResourceId &type, DWORD &error);

}  // namespace w32res
