// A small in-process server for the tests: a counter with two custom
// interfaces and a gauge with a dispatch interface and an event.
#include <atomic>
#include <new>
#include <string>

#include "test_server.h"

namespace {

// Implements the in-process server that the tests load and drive. A client enters through
// DllGetClassObject, which picks a static factory by class id; the factory creates a Counter or a
// Gauge and returns the interface asked for. Dispatch calls on a gauge run through a member table
// to its C++ methods, and Click goes on to the advised sinks. Objects and server locks are counted
// in two globals that decide whether the library may be unloaded. Registration writes the records
// for both classes and undoes them if a step fails.
std::atomic<LONG> g_objects{0};
std::atomic<LONG> g_locks{0};

class Counter final : public ITestCounter, public ITestReset {
 public:
  Counter() { ++g_objects; }
  ~Counter() { --g_objects; }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // IUnknown is answered through ITestCounter whichever interface is asked, because COM clients
    // compare IUnknown pointers to tell whether two interfaces belong to one object.
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_ITestCounter))
      *ppv = static_cast<ITestCounter*>(this);
    else if (IsEqualGUID(riid, IID_ITestReset))
      *ppv = static_cast<ITestReset*>(this);
    else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override {
    // The result is kept in a local because after delete this the member can no longer be read.
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  STDMETHODIMP_(LONG) Increment() override { return ++count_; }
  STDMETHODIMP_(LONG) Count() override { return count_; }
  STDMETHODIMP Reset(LONG value) override {
    // Both interfaces share count_: after Reset(10) the next Increment returns 11.
    count_ = value;
    return S_OK;
  }

 private:
  // Starts at zero, so whoever creates the object must take the first reference; the factory does
  // so.
  std::atomic<ULONG> references_{0};
  LONG count_ = 0;
};

class Gauge final : public IDispatch {
 public:
  Gauge() { ++g_objects; }
  ~Gauge() { --g_objects; }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // The gauge's own dispatch interface adds no methods to IDispatch, so the same pointer serves
    // its id.
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IDispatch) || IsEqualGUID(riid, DIID_TestGauge))
      *ppv = static_cast<IDispatch*>(this);
    else if (IsEqualGUID(riid, IID_IConnectionPointContainer))
      *ppv = static_cast<IConnectionPointContainer*>(&container_);
    else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    // The reference is counted on the gauge even when the pointer leads to container_, since that
    // member lives and dies with the gauge.
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return Table().GetTypeInfoCount(count); }
  STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) override { return Table().GetTypeInfo(index, info); }
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return Table().GetIDsOfNames(riid, names, count, ids);
  }
  STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) override {
    // The member table is shared by all gauges; passing this tells it which one to act on.
    return Table().Invoke(this, id, riid, flags, params, result, excepInfo, argErr);
  }

  SHORT GetLevel() const { return level_; }
  void SetLevel(SHORT level) { level_ = level; }
  OLE_COLOR GetColor() const { return color_; }
  void SetColor(OLE_COLOR color) { color_ = color; }
  // The last letter takes two bytes in UTF-8 but one UTF-16 unit, so 8 bytes become a BSTR of
  // length 7.
  std::string GetCaption() const { return "Gauge \xC2\xB5"; }  // with a non-ASCII letter
  // The result depends on the order of the arguments, which DISPPARAMS stores last first: 10 and 3
  // give 7, swapped they would give -7.
  LONG Subtract(LONG a, SHORT b) { return a - b; }
  void GetPeaks(SHORT* left, SHORT* right) {
    *left = 11;
    *right = -7;
  }
  // A VT_I2 variant owns nothing, so arg needs no VariantClear after the event has been fired.
  void Click(SHORT left) {
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_I2;
    arg.iVal = left;
    events_.FireEvent(TEST_EVENT_METERCLICK, &arg, 1);
  }
  LONG SumRaw(IUnknown* shorts, SHORT count) {
    // The pointer is no COM object but the address of at least count shorts, so nothing may call
    // AddRef or Release on it. The values 1, 2, 3 with count 3 give 6; a count of zero or less
    // gives 0.
    const SHORT* values = reinterpret_cast<const SHORT*>(shorts);
    LONG sum = 0;
    for (SHORT i = 0; i < count; ++i) sum += values[i];
    return sum;
  }
  // VariantCopy first clears its target, so *out must already be a valid variant, if only an empty
  // one.
  void Echo(const VARIANT& in, VARIANT* out) { VariantCopy(out, &in); }
  // Takes the raw call instead of typed arguments because it needs excepInfo to describe the error
  // to the caller.
  static HRESULT Fail(void*, W32DispCall& call) {
    return W32DispRaise(call.excepInfo, E_FAIL, "Gauge", "The gauge refused.");
  }

 private:
  // Defined after kGaugeMembers, whose entries point to members of the finished class.
  static W32DispatchTable Table();

  std::atomic<ULONG> references_{0};
  SHORT level_ = 0;
  OLE_COLOR color_ = 0;
  // Must stay ahead of events_, which is built with its address. Members are destroyed in reverse
  // order, so the point goes before its container.
  W32ConnectionPointContainer container_{this};
  W32ConnectionPoint events_{&container_, DIID_TestGaugeEvents};
};

// Each entry ties a name and a dispatch id to a method; the templates take the argument types from
// the member pointer. A null setter makes Caption read-only. Fail is written out by hand because
// it handles the raw call itself.
const W32DispMember kGaugeMembers[] = {
    W32DispProperty<&Gauge::GetLevel, &Gauge::SetLevel>("Level", kGaugeLevel),
    W32DispProperty<&Gauge::GetColor, &Gauge::SetColor>("Color", kGaugeColor),
    W32DispProperty<&Gauge::GetCaption, nullptr>("Caption", kGaugeCaption),
    W32DispFunction<&Gauge::Subtract>("Subtract", kGaugeSubtract),
    W32DispFunction<&Gauge::GetPeaks>("GetPeaks", kGaugeGetPeaks),
    W32DispFunction<&Gauge::Click>("Click", kGaugeClick),
    W32DispFunction<&Gauge::SumRaw>("SumRaw", kGaugeSumRaw),
    W32DispFunction<&Gauge::Echo>("Echo", kGaugeEcho),
    W32DispMember{"Fail", kGaugeFail, W32_DISP_METHOD, VT_EMPTY, nullptr, 0, &Gauge::Fail, nullptr, nullptr},
};

W32DispatchTable Gauge::Table() { return W32DispatchTable(kGaugeMembers); }

// One factory object per class; its references do not keep the library.
template <class Object>
class Factory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // No AddRef is needed on success, since the factories are globals and their reference counts
    // are constants.
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IClassFactory)) {
      *ppv = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The fixed results 2 and 1 never reach zero, so the factory is not deleted. A client that holds
  // only a factory has to call LockServer to keep the library loaded.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // Neither class can be part of an outer object, so aggregation is refused before anything is
    // created.
    if (outer) return CLASS_E_NOAGGREGATION;
    // The nothrow form turns lack of memory into an error code instead of an exception that would
    // cross the COM boundary.
    Object* object = new (std::nothrow) Object;
    if (!object) return E_OUTOFMEMORY;
    // Holds the object during the query: the count goes from 1 to 2 and back to 1 on success, or
    // from 1 to 0 on refusal. Without it a refused object would stay at zero and never be deleted.
    object->AddRef();
    HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();  // deletes the object when the interface was refused
    return hr;
  }
  // Calls must come in pairs, because each lock counts until it is matched by an unlock.
  STDMETHODIMP LockServer(BOOL lock) override {
    if (lock)
      ++g_locks;
    else
      --g_locks;
    return S_OK;
  }
};

Factory<Counter> g_counterFactory;
Factory<Gauge> g_gaugeFactory;

HRESULT RegisterAll() {
  // The address of a function in this library leads to the library's file, so the records name the
  // place it was loaded from.
  std::string path = W32ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer));
  // The chain stops at the first failure and leaves the earlier records in place;
  // DllRegisterServer clears them away.
  if (FAILED(W32RegisterTypeLib(LIBID_TestServer, 1, 0, "Test server library", path.c_str(), nullptr)) ||
      FAILED(W32RegisterDispInterface(DIID_TestGauge, "_DTestGauge", LIBID_TestServer, 1, 0)) ||
      FAILED(W32RegisterDispInterface(DIID_TestGaugeEvents, "_DTestGaugeEvents", LIBID_TestServer, 1, 0)))
    return SELFREG_E_TYPELIB;
  const void* self = reinterpret_cast<const void*>(&DllRegisterServer);
  std::string libid = W32GuidToText(LIBID_TestServer);
  // Same chain for the classes, with its own error code. The counter is registered without a
  // threading model, the gauge as "Apartment".
  if (FAILED(W32RegisterClass(CLSID_TestCounter, "Test counter")) ||
      FAILED(W32RegisterInprocServer(CLSID_TestCounter, self, nullptr)) ||
      FAILED(W32RegisterProgID(TEST_COUNTER_PROGID, "Test counter", CLSID_TestCounter)) ||
      FAILED(W32RegisterClass(CLSID_TestGauge, "Test gauge")) ||
      FAILED(W32RegisterInprocServer(CLSID_TestGauge, self, "Apartment")) ||
      FAILED(W32RegisterProgID(TEST_GAUGE_PROGID, "Test gauge", CLSID_TestGauge)) ||
      FAILED(W32RegisterClassKey(CLSID_TestGauge, "Control", nullptr)) ||
      FAILED(W32RegisterClassKey(CLSID_TestGauge, "MiscStatus", "131473")) ||
      FAILED(W32RegisterClassKey(CLSID_TestGauge, "TypeLib", libid.c_str())) ||
      FAILED(W32RegisterClassKey(CLSID_TestGauge, "Version", "1.0")))
    return SELFREG_E_CLASS;
  return S_OK;
}

}  // namespace

// Not an entry point: must stay invisible outside the library.
extern "C" LONG comtest_live_objects() { return g_objects; }

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // An interface the factory does not know is refused by its QueryInterface, which also leaves
  // *ppv null.
  if (IsEqualGUID(rclsid, CLSID_TestCounter)) return g_counterFactory.QueryInterface(riid, ppv);
  if (IsEqualGUID(rclsid, CLSID_TestGauge)) return g_gaugeFactory.QueryInterface(riid, ppv);
  return CLASS_E_CLASSNOTAVAILABLE;
}

// Factories held by clients do not count here; only live objects and locks keep the library.
STDAPI DllCanUnloadNow() { return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() {
  HRESULT hr = RegisterAll();
  // Removes what the failed attempt had written. The result of the cleanup is dropped so that the
  // caller sees the first error.
  if (FAILED(hr)) DllUnregisterServer();
  return hr;
}

STDAPI DllUnregisterServer() {
  // All removals run while the array is filled, before any result is looked at, so one failure
  // does not keep the others from being tried. S_FALSE is no failure and passes.
  HRESULT results[] = {
      W32UnregisterProgID(TEST_COUNTER_PROGID),          W32UnregisterProgID(TEST_GAUGE_PROGID),
      W32UnregisterClass(CLSID_TestCounter),             W32UnregisterClass(CLSID_TestGauge),
      W32UnregisterInterface(DIID_TestGauge),            W32UnregisterInterface(DIID_TestGaugeEvents),
      W32UnregisterTypeLib(LIBID_TestServer, 1, 0)};
  for (HRESULT hr : results)
    if (FAILED(hr)) return E_UNEXPECTED;
  return S_OK;
}
