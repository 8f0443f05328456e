// The device object's life: construction, configuration string, opening,
// connecting and closing, the current channel, the modified state, settings.
#include "CMyeq.h"

#include <note_once.h>
#include <tqlog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace richmond;

CMyeq::CMyeq() : ConnectedDevice(kIdentity, "<No Program>") {
  KeepFlag("nofirmwarever", &m_noFirmwareNote);
  m_model = DefaultModel();
  m_snapshot = m_model;
}

CMyeq::~CMyeq() { CloseBeforeDestruction(); }

bool CMyeq::ParsePortDescription(const char* text) {
  if (!text || std::strncmp(text, "ID ", 3) != 0) return false;
  const char* digits = text + 3;
  if (*digits == '-' || *digits == '+') ++digits;
  if (*digits < '0' || *digits > '9') return false;
  const int id = std::atoi(text + 3) & 0xFF;
  if (id >= kMaxUnitId + 1) return false;
  m_unitId = id;
  return true;
}

std::string CMyeq::PortDescription() const { return "ID " + std::to_string(m_unitId); }

HRESULT CMyeq::OpenDevice(const char* config, DWORD minorId) {
  if (!TakeOpeningChannel(minorId)) return -1;
  // The first refresh asks for every band; the replies carry the real count.
  Current().count = kFilterSlots;
  if (!m_block.Allocate(kMidiCapacity)) return -1;
  _log(128, "AllocLock: p=%p size=%lu\n", static_cast<void*>(m_block.Header()), 320ul);
  RetitlePanels();
  ShowFirmwareNote();
  // Open before connecting, so that the first refresh burst goes out at once.
  m_active = true;
  Connect(config);
  return S_OK;
}

void CMyeq::ShowFirmwareNote() {
  BusyScope busy(m_host, 1);
  plugin::ShowNoteUntilDeclined(&m_noFirmwareNote);
}

void CMyeq::ReopenLink(const char* config) {
  ParsePortDescription(config);
}

void CMyeq::ResetModel() {
  m_programPending = true;
  RichmondChannel& c = Current();
  for (RichmondFilter& f : c.filters) f.gain = 0.0f;
  c.level = 0;
  c.delay = TimeCode{};
  c.delayEnabled = 0;
  c.mute = 1;
  c.solo = 0;
}

void CMyeq::StopRequests() {
  m_programPending = false;
  m_responseTimer = 0;
  m_refreshTimer = 0;
}

void CMyeq::CloseLink() {
  if (m_block.IsAllocated()) _log(128, "FreeLock: p=%p\n", static_cast<void*>(m_block.Header()));
  m_block.Free();
  m_active = false;
}

void CMyeq::ReadUnitProgram() {
  RequestAllParameters();
}
