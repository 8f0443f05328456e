// Events fired through a connection point to dispatch sinks.
#include <gtest/gtest.h>

#include <vector>

#include "com_fixture.h"

namespace {

// A sink of the gauge's events that records what reaches it.
class Sink final : public IDispatch {
 public:
  // The argument is the third interface id that QueryInterface accepts, next to IUnknown and
  // IDispatch. A sink built with another GUID looks like an object that does not know the gauge's
  // events.
  explicit Sink(const GUID& answers = DIID_TestGaugeEvents) : answers_(answers) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    // The event interface is a dispatch interface without methods of its own, so one IDispatch
    // pointer answers all three ids.
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IDispatch) || IsEqualGUID(riid, answers_)) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  // Release never deletes: sinks live on the test's stack, and the count stays readable after the
  // connection point lets go.
  STDMETHODIMP_(ULONG) Release() override { return --references; }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    EXPECT_EQ(flags, DISPATCH_METHOD);
    // Anything but one VT_I2 argument is turned away before it is recorded, so received holds
    // well-formed clicks only.
    if (id != TEST_EVENT_METERCLICK || params->cArgs != 1 || params->rgvarg[0].vt != VT_I2) return DISP_E_BADPARAMCOUNT;
    received.push_back(params->rgvarg[0].iVal);
    // Runs inside the delivery of the event, after the value is recorded, so the connection list
    // changes while the point is still firing.
    if (unadviseFrom) unadviseFrom->Unadvise(unadviseCookie);
    return S_OK;
  }
  // Starts at 1 for the test itself; a count of 1 means that nobody else holds the sink.
  ULONG references = 1;
  std::vector<SHORT> received;
  // When set, every accepted event calls Unadvise with unadviseCookie, which may belong to another
  // sink.
  IConnectionPoint* unadviseFrom = nullptr;
  DWORD unadviseCookie = 0;

 private:
  GUID answers_;
};

class Events : public ComTest {
 protected:
  void SetUp() override {
    ComTest::SetUp();
    ASSERT_EQ(CallServerEntry("DllRegisterServer"), S_OK);
    // An ASSERT that fails leaves SetUp at once, so gauge_ and point_ may still be null when
    // TearDown runs.
    ASSERT_EQ(Create(CLSID_TestGauge, &gauge_), S_OK);
    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(gauge_->QueryInterface(IID_PPV_ARGS(&container)), S_OK);
    ASSERT_EQ(container->FindConnectionPoint(DIID_TestGaugeEvents, &point_), S_OK);
    IConnectionPoint* none = nullptr;
    // IDispatch is an interface the gauge implements, not one it calls out through, so there is no
    // point for it.
    EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, &none), CONNECT_E_NOCONNECTION);
    container->Release();
  }
  void TearDown() override {
    // The null checks cover a SetUp that stopped early and a test that has already released both
    // pointers itself.
    if (point_) point_->Release();
    if (gauge_) gauge_->Release();
    ComTest::TearDown();
  }
  // Takes the whole path: IDispatch::Invoke on the gauge, its Click method, FireEvent, then Invoke
  // of the advised sinks. An ASSERT that fails here ends only this helper, not the test.
  void Click(SHORT left) {
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_I2;
    arg.iVal = left;
    ASSERT_EQ(W32DispInvoke(gauge_, kGaugeClick, DISPATCH_METHOD, nullptr, &arg, 1), S_OK);
  }

  IDispatch* gauge_ = nullptr;
  IConnectionPoint* point_ = nullptr;
};

TEST_F(Events, ReachAdvisedSinksUntilTheyUnadvise) {
  Sink first, second;
  DWORD a = 0, b = 0;
  ASSERT_EQ(point_->Advise(&first, &a), S_OK);
  ASSERT_EQ(point_->Advise(&second, &b), S_OK);
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  // One reference is the test's and one the connection's: 1 + 1 = 2.
  EXPECT_EQ(first.references, 2u) << "the point holds the sink";

  Click(1);
  EXPECT_EQ(first.received, std::vector<SHORT>{1});
  EXPECT_EQ(second.received, std::vector<SHORT>{1});

  ASSERT_EQ(point_->Unadvise(a), S_OK);
  EXPECT_EQ(first.references, 1u);
  EXPECT_EQ(point_->Unadvise(a), CONNECT_E_NOCONNECTION);
  Click(0);
  EXPECT_EQ(first.received, std::vector<SHORT>{1}) << "nothing after Unadvise";
  EXPECT_EQ(second.received, (std::vector<SHORT>{1, 0}));

  IEnumConnections* list = nullptr;
  ASSERT_EQ(point_->EnumConnections(&list), S_OK);
  CONNECTDATA data[2] = {};
  ULONG fetched = 0;
  // Two are asked for and only the second sink is left, so Next reports S_FALSE with one entry
  // filled.
  EXPECT_EQ(list->Next(2, data, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  EXPECT_EQ(data[0].dwCookie, b);
  // Next hands over a reference with each entry; without this Release the count of second would
  // not return to 1.
  data[0].pUnk->Release();
  list->Release();
  EXPECT_EQ(point_->Unadvise(b), S_OK);
  EXPECT_EQ(second.references, 1u);
}

TEST_F(Events, RefuseSinksWithoutTheOutgoingInterface) {
  constexpr GUID kOther = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};
  Sink stranger(kOther);
  // Starts at 7 so that the zero expected below must have been written by the refused Advise.
  DWORD cookie = 7;
  EXPECT_EQ(point_->Advise(&stranger, &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(stranger.references, 1u);

  IConnectionPointContainer* owner = nullptr;
  ASSERT_EQ(gauge_->QueryInterface(IID_PPV_ARGS(&owner)), S_OK);
  IEnumConnectionPoints* points = nullptr;
  ASSERT_EQ(owner->EnumConnectionPoints(&points), S_OK);
  IConnectionPoint* listed[2] = {};
  ULONG fetched = 0;
  EXPECT_EQ(points->Next(2, listed, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  // The enumerator has to hand out the very point that FindConnectionPoint returned, not an equal
  // one.
  EXPECT_EQ(listed[0], point_);
  listed[0]->Release();
  points->Release();
  owner->Release();

  IID iid{};
  ASSERT_EQ(point_->GetConnectionInterface(&iid), S_OK);
  EXPECT_EQ(iid, DIID_TestGaugeEvents);
  IConnectionPointContainer* container = nullptr;
  ASSERT_EQ(point_->GetConnectionPointContainer(&container), S_OK);
  // The way back from the point through its container must end at the same IDispatch pointer the
  // gauge was created with.
  IDispatch* same = nullptr;
  ASSERT_EQ(container->QueryInterface(IID_PPV_ARGS(&same)), S_OK);
  EXPECT_EQ(same, gauge_);
  same->Release();
  container->Release();
}

TEST_F(Events, ASinkMayUnadviseWhileTheEventIsDelivered) {
  Sink first, second;
  DWORD a = 0, b = 0;
  ASSERT_EQ(point_->Advise(&first, &a), S_OK);
  ASSERT_EQ(point_->Advise(&second, &b), S_OK);
  first.unadviseFrom = point_;
  first.unadviseCookie = b;  // the first sink disconnects the second
  // The first sink records 5 and drops cookie b before the second has its turn; the second must
  // then be skipped, although it was connected when firing began.
  Click(5);
  EXPECT_EQ(first.received, std::vector<SHORT>{5});
  EXPECT_TRUE(second.received.empty());
  EXPECT_EQ(second.references, 1u);
  first.unadviseFrom = nullptr;
  EXPECT_EQ(point_->Unadvise(a), S_OK);
}

TEST_F(Events, ReleasingTheObjectReleasesItsSinks) {
  Sink sink;
  DWORD cookie = 0;
  ASSERT_EQ(point_->Advise(&sink, &cookie), S_OK);
  // Both pointers are released and nulled here, so TearDown does not release them again. No
  // Unadvise is called: the sink's count must fall back to 1 through the gauge's destruction
  // alone.
  point_->Release();
  point_ = nullptr;
  gauge_->Release();
  gauge_ = nullptr;
  EXPECT_EQ(sink.references, 1u);
}

}  // namespace
