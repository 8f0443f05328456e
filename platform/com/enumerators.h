// Enumerators of connections and connection points: snapshots that hold a
// reference on every item they list.
#pragma once

#include <vector>

#include <win32/connection_points.h>

// Null when memory runs out. The returned enumerator has one reference.
IEnumConnections* W32NewConnectionEnumerator(const std::vector<CONNECTDATA>& items);
IEnumConnectionPoints* W32NewConnectionPointEnumerator(const std::vector<IConnectionPoint*>& items);
