// The device object's life: construction, port text, opening and closing,
// access modes, the snapshot and settings.
#include "CMyeq.h"

#include <tqlog.h>

#include <cstdlib>
#include <cstring>

#include "value_tables.h"

using namespace varicurve;

const plugin::DeviceIdentity CMyeq::kIdentity = {"BSS Varicurve FCS-920/926", "FCS-920/926", "4.0.8"};

CMyeq::CMyeq() : UnitEqDevice(kIdentity) {
  // The model, the snapshot and the last unit state start out as equal copies.
  m_model = FreshModel();
  m_snapshot = m_model;
  m_unitModel = m_model;
}

// Closing has to start here: once the base destructor runs, virtual calls no longer reach this
// class's CloseLink and its members are already gone.
CMyeq::~CMyeq() { CloseBeforeDestruction(); }

// "MIDI n", n = 1..16; any other text keeps the channel.
bool CMyeq::ParsePort(const char* config) {
  // The test of the sixth character refuses a bare "MIDI " without a digit; the loop below would
  // let it through.
  if (!config || std::strncmp(config, "MIDI ", 5) != 0 || !config[5]) return false;
  for (const char* p = config + 5; *p; ++p)
    if (*p < '0' || *p > '9') return false;
  const int channel = std::atoi(config + 5);
  if (channel < 1 || channel > 16) return false;
  // Kept zero-based: "MIDI 16" is stored as 15, and PortDescription adds the 1 back.
  m_channel = static_cast<uint8_t>(channel - 1);
  return true;
}

HRESULT CMyeq::OpenDevice(const char* config, DWORD minorId) {
  ParsePort(config);
  m_model = FreshModel();
  m_model.access = AccessOfMinor(static_cast<int>(minorId), m_model.access);
  m_minorDevice = static_cast<BYTE>(MinorOfAccess(m_model.access));
  // The block is kept while it stays allocated, so another open without CloseLink in between uses
  // it again.
  if (!m_requestBlock.IsAllocated()) {
    if (!m_requestBlock.Allocate(kRequestSize)) {
      Close();
      return -1;
    }
    _log(128, "AllocLock: p=%x size=%lu\n", 0u, static_cast<unsigned long>(sizeof(MIDIHDR) + kRequestSize));
  }
  // Built after ParsePort because the request carries the channel.
  const auto request = BuildRequest(m_channel, kFunctionId, kIdRequestArgument);
  std::memcpy(m_requestBlock.Message(), request.data(), request.size());
  m_requestBlock.SetLength(kRequestSize);
  m_link.SetHost(m_host, m_cookie);
  m_link.UseHost();

  TakePanelTitle(m_minorDevice);
  RetitlePanels();

  m_snapshotNeeded = true;
  // With both flags false this sets up the model for the mode without writing the mode to the
  // unit, requesting its identity or telling the host.
  SetAccess(m_model.access, false, false);
  return S_OK;
}

void CMyeq::ReopenLink(const char* config) {
  ParsePort(config);
}

void CMyeq::CloseLink() {
  if (m_requestBlock.IsAllocated()) _log(128, "FreeLock: p=%x\n", 0u);
  m_requestBlock.Free();
}

HRESULT CMyeq::GetMinorDevice(BYTE* id) {
  if (!id) return -1;
  *id = static_cast<BYTE>(MinorOfAccess(m_model.access));
  return S_OK;
}

HRESULT CMyeq::SetMinorDevice(BYTE id) {
  // The id of the whole device names no access mode, so it succeeds and leaves the mode as it is.
  if (id == kMinorDeviceWhole) return S_OK;
  SetAccess(AccessOfMinor(id, m_model.access), true, true);
  return S_OK;
}

int CMyeq::SetAccess(int access, bool device, bool tellHost) {
  _log(128, "CMyeq::SetAccess, a=%d bseteq=%d\n", access, device ? 1 : 0);
  // The unit is asked first, so a refusal returns with the model, the selection and the snapshot
  // state untouched.
  if (device && !SetEqAccess(access)) {
    _log(128, "CMyeq::SetAccess, SetEqAccess failed\n");
    return 0;
  }
  ResetModel();
  m_model.access = access;
  m_minorDevice = static_cast<BYTE>(MinorOfAccess(access));
  // ResetModel has just reset the filters under the old mode; they are reset again here for the
  // new one.
  ResetFilters(m_model, access);
  UpdateModified();
  if (IsStereo(m_snapshot.access) != IsStereo(access)) {
    m_programName = "<No Program>";
    m_snapshotNeeded = true;
  }
  // A selected handle outside the new mode's range would point at a filter the mode does not
  // offer, so the selection is dropped.
  if (m_selected >= 0) {
    const HandleRange range = FilterRange(access);
    if (m_selected < range.first || m_selected > range.last) m_selected = -1;
  }
  if (device) SendIdRequest();
  if (tellHost && m_host) m_host->UpdateChannels();
  return 1;
}

void CMyeq::ResetModel() {
  ResetFilters(m_model, m_model.access);
  UpdateModified();
  m_programPending = true;
}

// The modified state comes from comparing the model with the snapshot, not from counting edits, so
// returning to the snapshot's values clears it.
void CMyeq::UpdateModified(bool force) { SetModifiedState(!SameSettings(m_model, m_snapshot), force); }

void CMyeq::TakeSnapshot() {
  m_snapshot = m_model;
  UpdateModified();
}
