// Events: connection points and the containers that offer them, with
// reusable parts for an object that fires events to IDispatch sinks.
#pragma once

#include <win32/oleauto.h>

#include <vector>

#define CONNECT_E_FIRST _HRESULT_TYPEDEF_(0x80040200L)
#define CONNECT_E_NOCONNECTION _HRESULT_TYPEDEF_(0x80040200L)
#define CONNECT_E_ADVISELIMIT _HRESULT_TYPEDEF_(0x80040201L)
#define CONNECT_E_CANNOTCONNECT _HRESULT_TYPEDEF_(0x80040202L)
#define CONNECT_E_OVERRIDDEN _HRESULT_TYPEDEF_(0x80040203L)

DEFINE_GUID(IID_IConnectionPointContainer, 0xB196B284, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D,
            0x07);
DEFINE_GUID(IID_IEnumConnectionPoints, 0xB196B285, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D,
            0x07);
DEFINE_GUID(IID_IConnectionPoint, 0xB196B286, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
DEFINE_GUID(IID_IEnumConnections, 0xB196B287, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);

typedef struct tagCONNECTDATA {
  IUnknown* pUnk;
  DWORD dwCookie;
} CONNECTDATA, *LPCONNECTDATA;

struct IConnectionPointContainer;

DECLARE_INTERFACE_(IEnumConnections, IUnknown) {
  STDMETHOD(Next)(ULONG cConnections, LPCONNECTDATA rgcd, ULONG* pcFetched) PURE;
  STDMETHOD(Skip)(ULONG cConnections) PURE;
  STDMETHOD(Reset)() PURE;
  STDMETHOD(Clone)(IEnumConnections** ppEnum) PURE;
};
W32_INTERFACE_ID(IEnumConnections, IID_IEnumConnections);

DECLARE_INTERFACE_(IConnectionPoint, IUnknown) {
  STDMETHOD(GetConnectionInterface)(IID* pIID) PURE;
  STDMETHOD(GetConnectionPointContainer)(IConnectionPointContainer** ppCPC) PURE;
  STDMETHOD(Advise)(IUnknown* pUnkSink, DWORD* pdwCookie) PURE;
  STDMETHOD(Unadvise)(DWORD dwCookie) PURE;
  STDMETHOD(EnumConnections)(IEnumConnections** ppEnum) PURE;
};
W32_INTERFACE_ID(IConnectionPoint, IID_IConnectionPoint);

DECLARE_INTERFACE_(IEnumConnectionPoints, IUnknown) {
  STDMETHOD(Next)(ULONG cConnections, IConnectionPoint** ppCP, ULONG* pcFetched) PURE;
  STDMETHOD(Skip)(ULONG cConnections) PURE;
  STDMETHOD(Reset)() PURE;
  STDMETHOD(Clone)(IEnumConnectionPoints** ppEnum) PURE;
};
W32_INTERFACE_ID(IEnumConnectionPoints, IID_IEnumConnectionPoints);

DECLARE_INTERFACE_(IConnectionPointContainer, IUnknown) {
  STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** ppEnum) PURE;
  STDMETHOD(FindConnectionPoint)(REFIID riid, IConnectionPoint** ppCP) PURE;
};
W32_INTERFACE_ID(IConnectionPointContainer, IID_IConnectionPointContainer);

// The container part of an object: a member of the object, whose
// IUnknown it shares (QueryInterface, AddRef and Release go to the owner).
// The owner answers IID_IConnectionPointContainer with a pointer to it.
class W32ConnectionPoint;
class W32_API W32ConnectionPointContainer final : public IConnectionPointContainer {
 public:
  explicit W32ConnectionPointContainer(IUnknown* owner) : owner_(owner) {}
  // The points offered, in the order added; they must live as long as this.
  void Add(W32ConnectionPoint* point) { points_.push_back(point); }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override;
  // CONNECT_E_NOCONNECTION when the object has no point for riid.
  STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;

 private:
  IUnknown* owner_;
  std::vector<W32ConnectionPoint*> points_;
};

// One outgoing interface of an object, a member of the object next to its
// container part; its references are the owner's. Advise asks the sink for
// the outgoing interface (CONNECT_E_CANNOTCONNECT when it has none) and keeps
// that reference until Unadvise (CONNECT_E_NOCONNECTION for a cookie that is
// not connected) or until the point is destroyed. Cookies are never 0 and
// never reused by one point.
class W32_API W32ConnectionPoint final : public IConnectionPoint {
 public:
  W32ConnectionPoint(W32ConnectionPointContainer* container, REFIID iid);
  ~W32ConnectionPoint();
  W32ConnectionPoint(const W32ConnectionPoint&) = delete;
  W32ConnectionPoint& operator=(const W32ConnectionPoint&) = delete;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetConnectionInterface(IID* pIID) override;
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override;
  STDMETHODIMP Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override;
  STDMETHODIMP Unadvise(DWORD dwCookie) override;
  STDMETHODIMP EnumConnections(IEnumConnections** ppEnum) override;

  const IID& Iid() const { return iid_; }
  UINT ConnectionCount() const { return static_cast<UINT>(sinks_.size()); }
  // For an outgoing dispatch interface: invokes the method dispid on every
  // sink connected when the call starts, with args in declared order. A sink
  // may unadvise (itself or others) while it is called. Returns S_OK, or the
  // first failure a sink returned (the others are still called).
  HRESULT FireEvent(DISPID dispid, const VARIANT* args, UINT count);

 private:
  W32ConnectionPointContainer* container_;
  IID iid_;
  struct Sink {
    DWORD cookie;
    IUnknown* sink;
  };
  std::vector<Sink> sinks_;
  DWORD nextCookie_ = 1;
};
