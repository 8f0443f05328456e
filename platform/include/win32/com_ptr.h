// ComPtr<T>: owns one reference to a COM interface. It releases the reference
// when it goes out of scope or takes another one; copies add a reference,
// moves hand it on. put() gives the address an out-parameter fills (after
// releasing what was held), as CoCreateInstance and QueryInterface want it.
#pragma once

#include <utility>

template <class T>
class ComPtr {
public:
  ComPtr() = default;
  // Takes a reference the caller already holds (no AddRef).
  explicit ComPtr(T* owned) : m_p(owned) {}
  ComPtr(const ComPtr& other) : m_p(other.m_p) {
    if (m_p) m_p->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(m_p, other.m_p);
    return *this;
  }
  ~ComPtr() { reset(); }

  // Adds a reference of its own to an interface the caller keeps.
  static ComPtr Share(T* shared) {
    if (shared) shared->AddRef();
    return ComPtr(shared);
  }

  void reset() {
    if (T* p = std::exchange(m_p, nullptr)) p->Release();
  }
  // Gives the reference up without releasing it.
  T* detach() { return std::exchange(m_p, nullptr); }
  T** put() {
    reset();
    return &m_p;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }

  T* get() const { return m_p; }
  T* operator->() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }

private:
  T* m_p = nullptr;
};
