// Descriptors, tables and point buffers live in zero-filled fixed blocks of
// global memory, whose handle is their address.
#include "chart_internal.h"

#include <win32/kernel.h>

#include <cstring>

namespace tqchart {

void* AllocBlock(size_t bytes) { return GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, bytes); }

void FreeBlock(void* block) {
  if (block) GlobalFree(block);
}

}  // namespace tqchart

HGLOBAL WGCopyMem(HGLOBAL block) {
  SIZE_T size = GlobalSize(block);
  if (!block || size == 0) return nullptr;
  const void* source = GlobalLock(block);
  if (!source) return nullptr;
  HGLOBAL copy = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, size);
  if (copy) memcpy(copy, source, size);
  GlobalUnlock(block);
  return copy;
}
