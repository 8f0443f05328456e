// The pixels a surface owns. A new surface is black (all zero), but its memory
// is not written to make it so: a large block comes straight from the system
// as zero pages, which take no memory until something draws on them, and a
// small one is cleared by the allocator. So the screen's image, a window's
// parts that are never painted and the unused rows of a bitmap cost nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include <sys/mman.h>

namespace gdi {

template <class T>
class ZeroPageAllocator {
 public:
  using value_type = T;
  // Blocks from this size on are mapped pages of their own (returned to the system when freed).
  static constexpr size_t kMappedBytes = 256 * 1024;

  ZeroPageAllocator() = default;
  template <class U>
  ZeroPageAllocator(const ZeroPageAllocator<U>&) {}

  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    const size_t bytes = n * sizeof(T);
    if (bytes >= kMappedBytes) {
      void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p == MAP_FAILED) throw std::bad_alloc();
      return static_cast<T*>(p);
    }
    void* p = std::calloc(n ? n : 1, sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes >= kMappedBytes) munmap(p, bytes);
    else std::free(p);
  }
  // Elements made without a value keep the zero the block came with.
  template <class U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
  }

  template <class U>
  bool operator==(const ZeroPageAllocator<U>&) const {
    return true;
  }
};

// resize() on an empty storage gives zero pixels without writing them.
using PixelStorage = std::vector<uint32_t, ZeroPageAllocator<uint32_t>>;

}  // namespace gdi
