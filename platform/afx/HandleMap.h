// Maps from handles to the class library's objects: permanent entries, made
// by Attach and removed by Detach, and temporary ones made on demand for a
// handle without an object and deleted together at idle time.
#pragma once

#include <functional>
#include <unordered_map>

namespace afx_internal {

template <class H, class T>
class HandleMap {
public:
  // release makes a temporary object forget its handle without closing it.
  explicit HandleMap(void (*release)(T*)) : release_(release) {}
  // Temporary objects left at the end of the thread go with the map.
  ~HandleMap() { DeleteTemp(); }
  HandleMap(const HandleMap&) = delete;
  HandleMap& operator=(const HandleMap&) = delete;

  // The permanent object, else a temporary one made by make (nullptr for a null handle).
  T* FromHandle(H h, const std::function<T*()>& make) {
    if (h == nullptr) return nullptr;
    if (T* p = LookupPermanent(h)) return p;
    auto t = temporary_.find(h);
    if (t != temporary_.end()) return t->second;
    T* fresh = make();
    temporary_[h] = fresh;
    return fresh;
  }
  T* LookupPermanent(H h) const {
    auto p = permanent_.find(h);
    return p == permanent_.end() ? nullptr : p->second;
  }
  T* LookupTemporary(H h) const {
    auto t = temporary_.find(h);
    return t == temporary_.end() ? nullptr : t->second;
  }
  void SetPermanent(H h, T* object) { permanent_[h] = object; }
  void RemovePermanent(H h) { permanent_.erase(h); }
  void RemoveHandle(H h) {
    permanent_.erase(h);
    temporary_.erase(h);
  }
  // Deletes every temporary object (after it forgot its handle).
  void DeleteTemp() {
    auto all = std::move(temporary_);
    temporary_.clear();
    for (auto& [h, object] : all) {
      release_(object);
      delete object;
    }
  }

private:
  void (*release_)(T*);
  std::unordered_map<H, T*> permanent_;
  std::unordered_map<H, T*> temporary_;
};

}  // namespace afx_internal
