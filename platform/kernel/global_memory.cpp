// Global and local memory blocks. A fixed block's handle is its address; a
// movable block's handle is the address of its record, never the data.
// Every live block is registered, so that handles can be checked and
// addresses inside blocks recognised.
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

#include "kernel_internal.h"

namespace {

struct Block {
  char* data = nullptr;
  SIZE_T size = 0;
  UINT flags = 0;
  UINT locks = 0;
  bool movable() const { return (flags & GMEM_MOVEABLE) != 0; }
};

struct Heap {
  std::mutex lock;
  std::unordered_map<HGLOBAL, Block*> byHandle;
  std::map<uintptr_t, HGLOBAL> byAddress;  // data start -> handle
};

Heap& TheHeap() {
  static Heap* heap = new Heap;
  return *heap;
}

HGLOBAL HandleOf(Block* b) { return b->movable() ? static_cast<HGLOBAL>(b) : static_cast<HGLOBAL>(b->data); }

// The block of a handle; null, with ERROR_INVALID_HANDLE set, for an unknown
// one. Caller holds the lock.
Block* Find(Heap& heap, HGLOBAL h) {
  auto it = heap.byHandle.find(h);
  if (it != heap.byHandle.end()) return it->second;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

// Zero-size blocks still get a distinct address.
char* AllocateData(SIZE_T bytes, bool zero) {
  SIZE_T n = bytes ? bytes : 1;
  return static_cast<char*>(zero ? calloc(1, n) : malloc(n));
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  char* data = AllocateData(bytes, (flags & GMEM_ZEROINIT) != 0);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  Block* b = new Block;
  b->data = data;
  b->size = bytes;
  b->flags = flags & (GMEM_MOVEABLE | GMEM_SHARE | GMEM_DISCARDABLE);
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.lock);
  HGLOBAL h = HandleOf(b);
  heap.byHandle[h] = b;
  heap.byAddress[reinterpret_cast<uintptr_t>(data)] = h;
  return h;
}

LPVOID GlobalLock(HGLOBAL memory) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.lock);
  Block* b = Find(heap, memory);
  if (!b) return nullptr;
  if (b->movable() && b->locks < GMEM_LOCKCOUNT) ++b->locks;
  return b->data;
}

BOOL GlobalUnlock(HGLOBAL memory) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.lock);
  Block* b = Find(heap, memory);
  if (!b) return FALSE;
  if (!b->movable()) {
    SetLastError(NO_ERROR);  // fixed blocks have no lock count
    return FALSE;
  }
  if (b->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  if (--b->locks > 0) return TRUE;
  SetLastError(NO_ERROR);
  return FALSE;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.lock);
  Block* b = Find(heap, memory);
  if (!b) return memory;
  heap.byHandle.erase(memory);
  heap.byAddress.erase(reinterpret_cast<uintptr_t>(b->data));
  free(b->data);
  delete b;
  return nullptr;
}

SIZE_T GlobalSize(HGLOBAL memory) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.lock);
  Block* b = Find(heap, memory);
  if (!b) return 0;
  return b->size;
}

UINT GlobalFlags(HGLOBAL memory) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.lock);
  Block* b = Find(heap, memory);
  if (!b) return GMEM_INVALID_HANDLE;
  return (b->flags & (GMEM_SHARE | GMEM_DISCARDABLE)) | b->locks;
}

HGLOBAL GlobalHandle(LPCVOID pointer) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.lock);
  uintptr_t at = reinterpret_cast<uintptr_t>(pointer);
  auto it = heap.byAddress.upper_bound(at);
  if (pointer && it != heap.byAddress.begin()) {
    --it;
    Block* b = heap.byHandle[it->second];
    if (at < it->first + (b->size ? b->size : 1)) return it->second;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.lock);
  Block* b = Find(heap, memory);
  if (!b) return nullptr;
  if (flags & GMEM_MODIFY) {
    // Only the attributes change; a fixed block may become movable.
    if ((flags & GMEM_MOVEABLE) && !b->movable()) {
      heap.byHandle.erase(memory);
      b->flags |= GMEM_MOVEABLE;
      heap.byHandle[HandleOf(b)] = b;
      heap.byAddress[reinterpret_cast<uintptr_t>(b->data)] = HandleOf(b);
    }
    return HandleOf(b);
  }
  if (bytes <= b->size) {
    b->size = bytes;  // shrinking happens in place
    return memory;
  }
  // Growing needs a new address: a fixed block or a locked movable one may
  // only move when the caller says so.
  bool mayMove = b->movable() ? (b->locks == 0 || (flags & GMEM_MOVEABLE)) : (flags & GMEM_MOVEABLE) != 0;
  if (!mayMove) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  char* data = AllocateData(bytes, false);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  memcpy(data, b->data, b->size);
  if (flags & GMEM_ZEROINIT) memset(data + b->size, 0, bytes - b->size);
  heap.byAddress.erase(reinterpret_cast<uintptr_t>(b->data));
  free(b->data);
  b->data = data;
  b->size = bytes;
  HGLOBAL h = HandleOf(b);
  if (h != memory) {
    heap.byHandle.erase(memory);
    heap.byHandle[h] = b;
  }
  heap.byAddress[reinterpret_cast<uintptr_t>(data)] = h;
  return h;
}

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) { return GlobalAlloc(flags, bytes); }
HLOCAL LocalReAlloc(HLOCAL memory, SIZE_T bytes, UINT flags) { return GlobalReAlloc(memory, bytes, flags); }
LPVOID LocalLock(HLOCAL memory) { return GlobalLock(memory); }
BOOL LocalUnlock(HLOCAL memory) { return GlobalUnlock(memory); }
HLOCAL LocalFree(HLOCAL memory) { return GlobalFree(memory); }
SIZE_T LocalSize(HLOCAL memory) { return GlobalSize(memory); }

namespace {

bool InsideBlock(const void* pointer, UINT_PTR bytes) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.lock);
  uintptr_t at = reinterpret_cast<uintptr_t>(pointer);
  auto it = heap.byAddress.upper_bound(at);
  if (it == heap.byAddress.begin()) return false;
  --it;
  Block* b = heap.byHandle[it->second];
  return at + bytes <= it->first + b->size;
}

// Whether one byte can be read, asked of the kernel so that a bad address
// gives an error instead of a fault: by copying it from this process, or,
// where that call is not allowed, by writing it into a pipe.
bool ByteReadable(uintptr_t at) {
  char byte;
  iovec local = {&byte, 1};
  iovec remote = {reinterpret_cast<void*>(at), 1};
  if (process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == 1) return true;
  if (errno != EPERM && errno != ENOSYS) return false;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  bool readable = write(ends[1], reinterpret_cast<const void*>(at), 1) == 1;
  close(ends[0]);
  close(ends[1]);
  return readable;
}

// One byte of every page of the range.
bool Readable(const void* pointer, UINT_PTR bytes) {
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  uintptr_t start = reinterpret_cast<uintptr_t>(pointer);
  uintptr_t end = start + bytes;
  if (end < start) return false;
  for (uintptr_t at = start; at < end; at = (at / page + 1) * page)
    if (!ByteReadable(at)) return false;
  return true;
}

}  // namespace

BOOL IsBadReadPtr(const void* pointer, UINT_PTR bytes) {
  if (bytes == 0) return FALSE;
  if (!pointer) return TRUE;
  if (InsideBlock(pointer, bytes)) return FALSE;
  return Readable(pointer, bytes) ? FALSE : TRUE;
}
