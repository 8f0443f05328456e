// ComPtr: every reference it takes is given back exactly once: on scope end,
// on reset and on assignment; copies add one, moves and detach hand it on.
#include <gtest/gtest.h>
#include <win32/com.h>
#include <win32/com_ptr.h>

#include <utility>

namespace {

// An object that only counts its references.
class Counted : public IUnknown {
public:
  STDMETHODIMP QueryInterface(REFIID, void** out) override {
    *out = this;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs); }
  STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--refs); }
  int refs = 1;  // the creator's reference
};

TEST(ComPtr, OwnsTakesSharesAndGivesBackEachReferenceOnce) {
  Counted a, b;
  {
    ComPtr<IUnknown> owner(&a);  // takes the creator's reference
    EXPECT_EQ(a.refs, 1);
    ComPtr<IUnknown> copy = owner;
    EXPECT_EQ(a.refs, 2);
    ComPtr<IUnknown> moved = std::move(copy);
    EXPECT_FALSE(copy);
    EXPECT_EQ(a.refs, 2);
    moved = ComPtr<IUnknown>::Share(&b);  // releases a, adds to b
    EXPECT_EQ(a.refs, 1);
    EXPECT_EQ(b.refs, 2);
    ComPtr<IUnknown>& same = moved;
    moved = same;  // self-assignment keeps the reference
    EXPECT_EQ(b.refs, 2);
  }
  EXPECT_EQ(a.refs, 0);
  EXPECT_EQ(b.refs, 1);
}

TEST(ComPtr, OutParameterReleasesWhatWasHeldAndDetachHandsOn) {
  Counted a, b;
  ComPtr<IUnknown> p(&a);
  ASSERT_EQ(b.QueryInterface(IID_IUnknown, p.put_void()), S_OK);
  EXPECT_EQ(a.refs, 0);
  EXPECT_EQ(b.refs, 2);
  EXPECT_EQ(p.get(), &b);
  IUnknown* raw = p.detach();
  EXPECT_FALSE(p);
  EXPECT_EQ(b.refs, 2);
  raw->Release();
  p.reset();  // empty: nothing to release
  EXPECT_EQ(b.refs, 1);
}

}  // namespace
