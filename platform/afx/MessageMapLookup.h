// Finding a message's row in a class's chain of message-map tables.
#pragma once

#include <afx/MessageMap.h>

namespace afx_internal {

// The first row for (message, code, id) from `map` down to the root table,
// null when none has one. The tables are constant, so the answer is
// remembered per thread until a module is unloaded: the idle pass asks the
// same questions of the same classes several times a second.
const AFX_MSGMAP_ENTRY* FindInMapChain(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);

}  // namespace afx_internal
