/*
 * Lists connections or connection points for COM clients through one class template, which both
 * factory functions instantiate with their item type and interface id. An enumerator copies its
 * list when it is made, so later changes to the source do not show. It references each item for as
 * long as it lives, and references again whatever Next hands out. Items must therefore not be
 * null. The position is not locked; only the reference count is atomic.
 */
#include "enumerators.h"

#include <atomic>
#include <new>

namespace {

// This pair of overloads is all the template knows about its items; another item type needs one
// more.
IUnknown* UnknownOf(const CONNECTDATA& c) { return c.pUnk; }
IUnknown* UnknownOf(IConnectionPoint* p) { return p; }

// One enumerator over a list of Item, answering interface Interface.
template <class Interface, class Item>
class Enumerator final : public Interface {
 public:
  Enumerator(const std::vector<Item>& items, const GUID& iid, size_t position = 0)
      : items_(items), iid_(iid), position_(position) {
    for (const Item& item : items_) UnknownOf(item)->AddRef();
  }
  ~Enumerator() {
    for (const Item& item : items_) UnknownOf(item)->Release();
  }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, iid_)) {
      *ppv = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override {
    // Kept in a local, since the member is gone once the object deletes itself.
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  STDMETHODIMP Next(ULONG count, Item* out, ULONG* fetched) override {
    // Only a request for one item may omit fetched, because there the return value alone tells
    // whether it was delivered.
    if (!out || (count > 1 && !fetched)) return E_POINTER;
    ULONG n = 0;
    while (n < count && position_ < items_.size()) {
      out[n] = items_[position_++];
      UnknownOf(out[n])->AddRef();  // the caller releases what it receives
      ++n;
    }
    if (fetched) *fetched = n;
    // Asking for 5 with 3 left delivers 3 and returns S_FALSE; asking for 0 returns S_OK.
    return n == count ? S_OK : S_FALSE;
  }
  STDMETHODIMP Skip(ULONG count) override {
    // Cannot wrap below zero, as position_ never passes the end. Skipping 5 with 2 left moves by 2
    // and returns S_FALSE.
    size_t left = items_.size() - position_;
    position_ += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
  }
  STDMETHODIMP Reset() override {
    position_ = 0;
    return S_OK;
  }
  // The copy starts at the current position, then moves independently, with its own references on
  // the items.
  STDMETHODIMP Clone(Interface** copy) override {
    if (!copy) return E_POINTER;
    *copy = new (std::nothrow) Enumerator(items_, iid_, position_);
    return *copy ? S_OK : E_OUTOFMEMORY;
  }

 private:
  std::vector<Item> items_;
  GUID iid_;
  size_t position_;
  // The first reference belongs to whoever created the enumerator.
  std::atomic<ULONG> references_{1};
};

}  // namespace

IEnumConnections* W32NewConnectionEnumerator(const std::vector<CONNECTDATA>& items) {
  return new (std::nothrow) Enumerator<IEnumConnections, CONNECTDATA>(items, IID_IEnumConnections);
}

IEnumConnectionPoints* W32NewConnectionPointEnumerator(const std::vector<IConnectionPoint*>& items) {
  return new (std::nothrow) Enumerator<IEnumConnectionPoints, IConnectionPoint*>(items, IID_IEnumConnectionPoints);
}
