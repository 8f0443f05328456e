/*
 * Plays the three kinds of plug-in for the host tests, steered and watched through a FakeBehaviour
 * that the test supplies. FakeClass registers a factory with COM under a class id, so the
 * discovery loop creates the fakes through its usual CoCreateInstance call. Most answers are read
 * from the behaviour at the moment of the call, so a test can change them in between; the wizard's
 * texts are copied at creation instead. What the host does comes back as recorded calls and
 * counters. The fakes hold the behaviour by reference, so it has to outlive them.
 */
#include "fake_plugins.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// The semicolon is part of the macro, so it forms a whole method body by itself.
#define NOT_USED return E_NOTIMPL;

// A fake's own reference count, mirrored into its behaviour's count of live references.
class FakeReferences {
public:
  // An object starts with no reference; whoever creates it has to add the first one.
  explicit FakeReferences(FakeBehaviour& b) : m_b(b) {}
  // m_count belongs to one object and decides when it goes, while liveReferences sums over the
  // objects sharing the behaviour. Two objects held once each give 2 there and 1 in each m_count.
  ULONG Add() {
    ++m_b.liveReferences;
    return ++m_count;
  }
  ULONG Drop() {
    --m_b.liveReferences;
    return --m_count;
  }

private:
  FakeBehaviour& m_b;
  ULONG m_count = 0;
};

// A device plug-in with the three required faces.
class FakeDevice final : public IEqDevice, public IEqPanel, public IEqCrossover {
public:
  // Counts objects ever made; nothing here lowers it when one is deleted, unlike liveReferences.
  explicit FakeDevice(FakeBehaviour& b) : m_b(b) { ++m_b.created; }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    // The class inherits IUnknown three times, so a plain cast would be ambiguous. IUnknown is
    // answered through IEqDevice every time, because COM compares that pointer to tell whether two
    // interfaces belong to one object.
    if (riid == IID_IUnknown || riid == IID_IEqDevice) *ppv = static_cast<IEqDevice*>(this);
    else if (riid == IID_IEqPanel && m_b.offerPanel) *ppv = static_cast<IEqPanel*>(this);
    else if (riid == IID_IEqCrossover) *ppv = static_cast<IEqCrossover*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return m_refs.Add(); }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is kept in a local because m_refs is gone once the object has deleted itself.
    ULONG left = m_refs.Drop();
    if (left == 0) delete this;
    return left;
  }
  STDMETHODIMP Init(IEqHost* host, EqHostCookie cookie) override {
    // Host and cookie are stored even when initResult is a failure. Tests compare the cookie with
    // the addresses of the host's device types to find the type this fake belongs to.
    m_b.host = host;
    m_b.cookie = cookie;
    return m_b.initResult;
  }
  STDMETHODIMP GetMaxMessageSize(DWORD* size) override {
    *size = m_b.maxMessageSize;
    return S_OK;
  }
  STDMETHODIMP GetLongName(char* buffer, WORD length) override {
    std::snprintf(buffer, length, "%s", m_b.name.c_str());
    return S_OK;
  }
  STDMETHODIMP LoadSettings(const char*, const char*, LONG) override { return S_OK; }
  STDMETHODIMP SaveSettings(const char*, const char*) override { return S_OK; }
  STDMETHODIMP SetHost2(IEqHost2*) override { return S_OK; }
  STDMETHODIMP Open(const char* config, DWORD id, HWND) override {
    // In this class only Open sets minorId, which GetMinorDevice then reports; Connect leaves it
    // alone. Opening COM2 on channel 255 records "Open COM2 255".
    m_b.minorId = static_cast<BYTE>(id);
    Call("Open " + std::string(config) + " " + std::to_string(id));
    return S_OK;
  }
  STDMETHODIMP Close() override { return Call("Close"); }
  STDMETHODIMP CancelRequests() override { return Call("CancelRequests"); }
  // The answer travels as a status: 0 means open and -1 means not open. The two methods below flip
  // the flag, so the host sees the effect of its own calls.
  STDMETHODIMP IsSystemControlOpen() override { return m_b.systemControlOpen ? 0 : -1; }
  STDMETHODIMP OpenSystemControl() override {
    m_b.systemControlOpen = true;
    return Call("OpenSystemControl");
  }
  STDMETHODIMP CloseSystemControl() override {
    m_b.systemControlOpen = false;
    return Call("CloseSystemControl");
  }
  STDMETHODIMP ShowPanel(LONG show) override { return Call("ShowPanel " + std::to_string(show)); }
  STDMETHODIMP GetMinorDevice(BYTE* id) override {
    *id = m_b.minorId;
    return S_OK;
  }
  // The names are joined in the order received, so a test checks order and content in one
  // comparison: device "A2" with "A2 mono" and "A1 left" gives "SetChannelList A2: A2 mono A1
  // left". No channels leaves the text ending at the colon.
  STDMETHODIMP SetChannelList(WORD count, const ChannelListName* names, const char* device) override {
    std::string text = "SetChannelList " + std::string(device) + ":";
    for (WORD i = 0; i < count; ++i) text += std::string(" ") + names[i];
    return Call(text);
  }
  STDMETHODIMP RequestId() override { return Call("RequestId"); }
  STDMETHODIMP RequestProgram() override { return Call("RequestProgram"); }
  STDMETHODIMP IsDetected() override { return m_b.detected; }
  // Plain queries such as this one are not added to calls, so tests that compare the whole list
  // see the actions alone. A name longer than the buffer is cut to size - 1 bytes.
  STDMETHODIMP GetProgramName(char* buffer, WORD size, WORD* modified) override {
    std::snprintf(buffer, size, "%s", m_b.programName.c_str());
    *modified = m_b.modified;
    return S_OK;
  }
  // Messages go to a list of their own, not to calls. Each value is written as at least two hex
  // digits, so 0xCC, 4, 0 becomes "CC 04 00".
  STDMETHODIMP ProcessShortMessage(DWORD status, DWORD data1, DWORD data2) override {
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X %02X", static_cast<unsigned>(status), static_cast<unsigned>(data1),
                  static_cast<unsigned>(data2));
    m_b.shortMessages.push_back(text);
    return S_OK;
  }
  STDMETHODIMP ProcessExclusive(MIDIHDR* header) override {
    auto* bytes = reinterpret_cast<const BYTE*>(header->lpData);
    // Copies only the bytes recorded, not the whole buffer, so the record stays valid after the
    // caller reuses it.
    m_b.exclusive.emplace_back(bytes, bytes + header->dwBytesRecorded);
    // A success code other than S_OK, as it is not negative.
    return 7;
  }
  STDMETHODIMP GetDefaultPortDescription(char* buffer, WORD size) override {
    std::snprintf(buffer, size, "%s", m_b.defaultConfig.c_str());
    return S_OK;
  }
  STDMETHODIMP Connect(const char* config) override { return Call("Connect " + std::string(config)); }
  STDMETHODIMP Configure(char* config, WORD size, WORD* count, MinorDevice** entries, LONG, EqDeviceHandle handle,
                         HWND) override {
    // Recorded before the test's function runs, so a cancelled dialog still shows up in calls, and
    // anything the function triggers is listed after it.
    Call("Configure");
    // Without a function the answer is -1, which the host takes as a cancelled dialog.
    return m_b.configure ? m_b.configure(config, size, count, entries, handle) : -1;
  }

  STDMETHODIMP IsActive() override { NOT_USED }
  STDMETHODIMP About() override { NOT_USED }
  STDMETHODIMP GetFilters(EqFilterHandle**, DWORD*) override { NOT_USED }
  STDMETHODIMP GetLinkedFilters(EqFilterHandle**, DWORD*) override { NOT_USED }
  STDMETHODIMP GetEdges(EqFilterHandle**, DWORD*) override { NOT_USED }
  STDMETHODIMP GetLinkedEdges(EqFilterHandle**, DWORD*) override { NOT_USED }
  STDMETHODIMP AddFilter(float, float, float) override { NOT_USED }
  STDMETHODIMP FlattenFilter(LONG) override { NOT_USED }
  STDMETHODIMP FlattenAll() override { NOT_USED }
  STDMETHODIMP SendFilter(LONG) override { NOT_USED }
  STDMETHODIMP GetFreq(float*, LONG) override { NOT_USED }
  STDMETHODIMP GetGain(float*, LONG) override { NOT_USED }
  STDMETHODIMP GetBandwidth(float*, LONG) override { NOT_USED }
  STDMETHODIMP SetFreq(LONG, float) override { NOT_USED }
  STDMETHODIMP SetGain(LONG, float) override { NOT_USED }
  STDMETHODIMP SetBandwidth(LONG, float) override { NOT_USED }
  STDMETHODIMP StepFreq(LONG, LONG) override { NOT_USED }
  STDMETHODIMP StepGain(LONG, LONG) override { NOT_USED }
  STDMETHODIMP StepBandwidth(LONG, LONG) override { NOT_USED }
  STDMETHODIMP IsProgramPending() override { NOT_USED }
  STDMETHODIMP SetLocal(LONG) override { NOT_USED }
  STDMETHODIMP GetShortName(char*, WORD) override { NOT_USED }
  STDMETHODIMP StorePreset(WORD) override { NOT_USED }
  STDMETHODIMP RecallPreset(WORD) override { NOT_USED }
  STDMETHODIMP Reserved40(DWORD) override { NOT_USED }
  STDMETHODIMP Reserved41() override { NOT_USED }
  STDMETHODIMP GetNextFilter(LONG, EqFilterHandle*) override { NOT_USED }
  STDMETHODIMP GetPrevFilter(LONG, EqFilterHandle*) override { NOT_USED }
  STDMETHODIMP GetPanelTemplate(DWORD*, HMODULE*) override { NOT_USED }
  STDMETHODIMP SetDialogBar(HWND) override { NOT_USED }
  STDMETHODIMP OnTimer(DWORD) override { NOT_USED }
  STDMETHODIMP OnCmdMsg(HWND, UINT, int, void*, void*, DWORD*) override { NOT_USED }
  STDMETHODIMP SelectFilter(LONG) override { NOT_USED }
  STDMETHODIMP GetPortDescription(char*, WORD) override { NOT_USED }
  STDMETHODIMP SetMinorDevice(BYTE) override { NOT_USED }
  STDMETHODIMP Reserved57() override { NOT_USED }
  STDMETHODIMP PreTranslateMessage(MSG*) override { return -1; }
  STDMETHODIMP CreatePanel(HWND) override { NOT_USED }
  STDMETHODIMP UpdatePanel() override { NOT_USED }
  STDMETHODIMP GetUpperEdge(EqFilterHandle**, DWORD*) override { NOT_USED }
  STDMETHODIMP GetLowerEdge(EqFilterHandle**, DWORD*) override { NOT_USED }
  STDMETHODIMP GetOtherEdges(EqFilterHandle**, DWORD*) override { NOT_USED }
  STDMETHODIMP GetLinkedUpperEdge(EqFilterHandle**, DWORD*) override { NOT_USED }
  STDMETHODIMP GetLinkedLowerEdge(EqFilterHandle**, DWORD*) override { NOT_USED }
  STDMETHODIMP GetLinkedOtherEdges(EqFilterHandle**, DWORD*) override { NOT_USED }

private:
  // Appends in call order and returns S_OK, so a method can record itself and succeed in one
  // statement. Tests compare these texts literally, so a change of wording here has to be made
  // there too.
  HRESULT Call(const std::string& text) {
    m_b.calls.push_back(text);
    return S_OK;
  }

  FakeBehaviour& m_b;
  // Has to stay below m_b: members are initialised in order of declaration, and this one is built
  // from m_b.
  FakeReferences m_refs{m_b};
};

// A switcher with a single interface. It shares the reference counting of the device but does not
// write to calls; its traces are the links and the removed handles.
class FakeSwitcher final : public ISwitcher {
public:
  explicit FakeSwitcher(FakeBehaviour& b) : m_b(b) { ++m_b.created; }
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid != IID_IUnknown && riid != IID_ISwitcher) return E_NOINTERFACE;
    *ppv = static_cast<ISwitcher*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return m_refs.Add(); }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG left = m_refs.Drop();
    if (left == 0) delete this;
    return left;
  }
  // The host pointer is not kept, so this fake does not call back into the host by itself.
  STDMETHODIMP Init(ISwitcherHost*) override { return m_b.initResult; }
  STDMETHODIMP GetTypeName(char* buffer, LONG size) override {
    std::snprintf(buffer, static_cast<size_t>(size), "%s", m_b.name.c_str());
    return S_OK;
  }
  STDMETHODIMP LoadSettings(const char*, const char*) override { return S_OK; }
  STDMETHODIMP SaveSettings(const char*, const char*) override { return S_OK; }
  STDMETHODIMP OnTimer(DWORD) override { return S_OK; }
  STDMETHODIMP Reserved4() override { NOT_USED }
  STDMETHODIMP Reserved5() override { NOT_USED }
  STDMETHODIMP Reserved7() override { NOT_USED }
  STDMETHODIMP Reserved8() override { NOT_USED }
  STDMETHODIMP GetDefaultConfig(char* buffer, LONG size) override {
    std::snprintf(buffer, static_cast<size_t>(size), "%s", m_b.defaultConfig.c_str());
    return S_OK;
  }
  STDMETHODIMP Configure(char* config, LONG, char* name, LONG, SwitcherHandle handle, HWND) override {
    // The function is not given the buffer sizes, so it has to keep its texts short enough itself.
    // Without one the answer is -1, as for the device.
    return m_b.configureSwitcher ? m_b.configureSwitcher(config, name, handle) : -1;
  }
  // A count of zero is still written, but the call then reports -1; GetNumInputs does the same.
  STDMETHODIMP GetNumOutputs(LONG* count) override {
    *count = m_b.outputs;
    return m_b.outputs > 0 ? S_OK : -1;
  }
  STDMETHODIMP GetNumInputs(LONG* count) override {
    *count = m_b.inputs;
    return m_b.inputs > 0 ? S_OK : -1;
  }
  STDMETHODIMP GetPresetListCount(LONG, LONG*) override { NOT_USED }
  STDMETHODIMP GetPresetListCount2(LONG, LONG*) override { NOT_USED }
  STDMETHODIMP GetPresetDefault(LONG, LONG*) override { NOT_USED }
  STDMETHODIMP GetPresetDefault2(LONG, LONG*) override { NOT_USED }
  STDMETHODIMP GetOutputName(LONG index, char* buffer, LONG size, LONG* available) override {
    return Name("Out", index, m_b.outputs, m_b.unavailableOutputs, buffer, size, available);
  }
  STDMETHODIMP GetInputName(LONG index, char* buffer, LONG size, LONG* available) override {
    return Name("In", index, m_b.inputs, m_b.unavailableInputs, buffer, size, available);
  }
  STDMETHODIMP GetPresetListItem(LONG, LONG, char*, LONG) override { NOT_USED }
  STDMETHODIMP GetPresetListItem2(LONG, LONG, char*, LONG) override { NOT_USED }
  STDMETHODIMP GetProgram(const char*, int*, int*, int*, LONG) override { NOT_USED }
  STDMETHODIMP SetProgram(const char*, int*, int*, int*, LONG) override { NOT_USED }
  STDMETHODIMP Reserved26() override { NOT_USED }
  STDMETHODIMP ShowPanel(HWND, const char*, const char*, SwitcherHandle) override { NOT_USED }
  // Only the name is filled in; the first buffer stays as the caller left it. The lookup uses
  // find, so asking about a handle without a link returns -1 and adds no entry.
  STDMETHODIMP GetLink(char*, LONG, char* name, LONG size, SwitcherHandle handle) override {
    auto link = m_b.links.find(handle);
    if (link == m_b.links.end()) return -1;
    std::snprintf(name, static_cast<size_t>(size), "%s", link->second.c_str());
    return S_OK;
  }
  STDMETHODIMP SetLink(const char*, const char* name, SwitcherHandle handle) override {
    // A second link for the same handle replaces the first. The first text is ignored, in step
    // with GetLink.
    m_b.links[handle] = name;
    return S_OK;
  }
  STDMETHODIMP Remove(SwitcherHandle handle) override {
    // Only notes the handle, in order and with repeats; a link stored for it stays in the map.
    m_b.removed.push_back(handle);
    return S_OK;
  }

private:
  static HRESULT Name(const char* kind, LONG index, LONG count, const std::vector<int>& unavailable, char* buffer,
                      LONG size, LONG* available) {
    // Valid indexes run from 0 to count - 1; outside them neither the buffer nor the flag is
    // written.
    if (index < 0 || index >= count) return -1;
    // Indexes count from 0 but names from 1, so output 0 is "Out 1" and input 2 is "In 3".
    std::snprintf(buffer, static_cast<size_t>(size), "%s %ld", kind, static_cast<long>(index + 1));
    *available = std::find(unavailable.begin(), unavailable.end(), index) == unavailable.end();
    return S_OK;
  }

  FakeBehaviour& m_b;
  FakeReferences m_refs{m_b};
};

class FakeWizard final : public IWizard {
public:
  // GetVersion and GetName hand out pointers into the object, so the texts are copied here and
  // stay put while it lives. Later changes to the behaviour reach only wizards created afterwards.
  // Longer texts are cut to 31 and 63 bytes.
  explicit FakeWizard(FakeBehaviour& b) : m_b(b) {
    ++m_b.created;
    std::snprintf(m_version, sizeof m_version, "%s", m_b.version.c_str());
    std::snprintf(m_name, sizeof m_name, "%s", m_b.name.c_str());
  }
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid != IID_IUnknown && riid != IID_IWizard) return E_NOINTERFACE;
    *ppv = static_cast<IWizard*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return m_refs.Add(); }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG left = m_refs.Drop();
    if (left == 0) delete this;
    return left;
  }
  STDMETHODIMP Init(IWizardHost* host, WizardNode*, CKaAppMembers*) override {
    // Kept without a reference of its own, so the host has to be alive whenever Start is called.
    m_host = host;
    return m_b.initResult;
  }
  STDMETHODIMP GetVersion(char** text) override {
    *text = m_version;
    return S_OK;
  }
  STDMETHODIMP GetName(char** text) override {
    *text = m_name;
    return S_OK;
  }
  STDMETHODIMP Reserved6(char** text) override {
    *text = nullptr;
    return S_OK;
  }
  STDMETHODIMP Start() override {
    ++m_b.starts;
    // The host hears of the end while its own call to Start is still running. The caller must hold
    // a reference across Start, since m_b is read after this. The null check covers a Start
    // without Init.
    if (m_b.endsAtStart && m_host) m_host->WizardEnded();
    return m_b.startResult;
  }
  STDMETHODIMP Reserved8() override { return S_OK; }
  STDMETHODIMP Notify(DWORD) override { return S_OK; }
  STDMETHODIMP PreTranslateMessage(MSG*) override { return -1; }

private:
  FakeBehaviour& m_b;
  FakeReferences m_refs{m_b};
  IWizardHost* m_host = nullptr;
  char m_version[32];
  char m_name[64];
};

// Makes a new fake for each request, all tied to the one behaviour. Its references are counted
// apart, so liveReferences speaks of plug-ins alone.
class FakeFactory final : public IClassFactory {
public:
  FakeFactory(FakeClass::Kind kind, FakeBehaviour& b) : m_kind(kind), m_b(b) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
  }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    IUnknown* object = nullptr;
    switch (m_kind) {
      // The cast picks one of the device's three IUnknown bases; the other two fakes have a single
      // one and convert directly.
      case FakeClass::kDevice: object = static_cast<IEqDevice*>(new FakeDevice(m_b)); break;
      case FakeClass::kSwitcher: object = new FakeSwitcher(m_b); break;
      case FakeClass::kWizard: object = new FakeWizard(m_b); break;
    }
    // This temporary reference keeps the new object alive through QueryInterface. On success the
    // count goes 1, 2, 1 and the caller owns what is left; if the interface is refused it goes 1,
    // 0 and the object deletes itself.
    object->AddRef();
    HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
  FakeClass::Kind m_kind;
  FakeBehaviour& m_b;
  ULONG m_refs = 0;
};
}  // namespace

// Returns the factory with one reference, which the caller has to release. kind must be a
// FakeClass::Kind value, as CreateInstance has no case for others.
IClassFactory* NewFakeFactory(int kind, FakeBehaviour& behaviour) {
  IClassFactory* factory = new FakeFactory(static_cast<FakeClass::Kind>(kind), behaviour);
  factory->AddRef();
  return factory;
}

FakeClass::FakeClass(const CLSID& clsid, Kind kind, FakeBehaviour& behaviour)
    : m_factory(NewFakeFactory(kind, behaviour)) {
  // Multiple use lets one registration serve repeated creations, such as a second host discovering
  // the same plug-ins. COM holds its own reference to the factory until the class is revoked.
  CoRegisterClassObject(clsid, m_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie);
}

FakeClass::~FakeClass() {
  // Revoking comes first, so COM can no longer reach the factory when the last line gives up this
  // object's reference. Plug-ins already created live on, since they do not refer to the factory.
  CoRevokeClassObject(m_cookie);
  m_factory->Release();
}

std::string FakeDescription(const CLSID& clsid, const char* file) {
  // Yields a usable description with one comment line to skip. It has no "reg" line, so discovery
  // does not ask the services to register a library.
  return "; test plug-in\nclsid " + W32GuidToText(clsid) + "\nfile " + file + "\n";
}
