// The compiled resource image (.res): a sequence of records, each a header
// (data size, header size, type, name, data version, memory flags, language,
// version, characteristics) followed by the data, every record starting on a
// 4-byte boundary, the first record an empty marker of type 0 and name 0.
#pragma once

#include "resource_id.h"

#include <win32/types.h>

#include <string>
#include <vector>

namespace w32res {

struct ResourceEntry {
  ResourceId type;
  ResourceId name;
  WORD language = 0;
  WORD memoryFlags = 0;
  DWORD dataVersion = 0;
  DWORD version = 0;
  DWORD characteristics = 0;
  const BYTE *data = nullptr;  // inside the image
  DWORD size = 0;
};

// Reads every record of the image, checking each field against the image's
// bounds. On any inconsistency returns FALSE with a description in error and
// leaves entries empty.
bool ParseResImage(const BYTE *image, size_t size, std::vector<ResourceEntry> &entries, std::string &error);

}  // namespace w32res
