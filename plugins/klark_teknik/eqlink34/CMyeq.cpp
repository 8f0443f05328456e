// The device object's life: construction, port text, opening and closing,
// the current channel, the snapshot and settings.
#include "CMyeq.h"
#include "kt_wire.h"

#include <tqlog.h>

#include <cstdlib>
#include <cstring>

using namespace kt;

// Brings the device object from defaults to an open link and back. The constructor gives image,
// unit image and snapshot the same default settings. OpenDevice takes the address, allocates the
// send buffers and then attaches the link to the host. The snapshot is what DiffersFromSnapshot
// weighs the image against.
const plugin::DeviceIdentity CMyeq::kIdentity = {"Klark Teknik eqlink34", "eqlink34", "4.0.7"};

CMyeq::CMyeq() : UnitEqDevice(kIdentity) {
  m_image = DefaultImage();
  m_unitImage = m_image;
  std::memcpy(m_snapshot, m_image.data(), kSettingsSize);
}

CMyeq::~CMyeq() { CloseBeforeDestruction(); }

// "Addr n", n = 0..126; any other text keeps the address.
bool CMyeq::ParsePort(const char* config) {
  // "Addr " with nothing after it is refused here; the digit loop would let it pass and atoi would
  // read address 0.
  if (!config || std::strncmp(config, "Addr ", 5) != 0 || !config[5]) return false;
  for (const char* p = config + 5; *p; ++p)
    if (*p < '0' || *p > '9') return false;
  const int address = std::atoi(config + 5);
  if (address < 0 || address > 126) return false;
  m_address = static_cast<uint8_t>(address);
  return true;
}

// ModeState reports 0 while this flag stands; TakeDump clears it after accepting a dump.
void CMyeq::MarkProgramPending() {
  m_programPending = true;
  for (int i = 0; i < 8; ++i) m_image[kUnitText1 + i] = '?';
  for (int i = 0; i < 7; ++i) m_image[kUnitText2 + i] = '?';
}

HRESULT CMyeq::OpenDevice(const char* config, DWORD minorId) {
  ParsePort(config);
  MarkProgramPending();
  for (plugin::MidiBlock& block : m_blocks) {
    // Blocks still held from an earlier opening are kept; one failed allocation closes the device
    // again.
    if (block.IsAllocated()) continue;
    if (!block.Allocate(kt::kMaxMessage)) {
      Close();
      return -1;
    }
    _log(128, "AllocLock: p=%x size=%lu\n", 0u, static_cast<unsigned long>(sizeof(MIDIHDR) + kt::kMaxMessage));
  }
  m_link.SetHost(m_host, m_cookie);
  m_link.UseHost();
  TakePanelTitle(minorId);
  RetitlePanels();
  m_snapshotNeeded = true;
  SetMinorDevice(static_cast<BYTE>(minorId));
  return S_OK;
}

void CMyeq::ReopenLink(const char* config) {
  ParsePort(config);
}

void CMyeq::CloseLink() {
  for (plugin::MidiBlock& block : m_blocks) {
    if (block.IsAllocated()) _log(128, "FreeLock: p=%x\n", 0u);
    block.Free();
  }
}

void CMyeq::ModeChanged() {
  if (m_mode & 2) SendIdRequest();
}

HRESULT CMyeq::SetMinorDevice(BYTE id) {
  if (id == kMinorDeviceWhole) return S_OK;
  if (id > 1) return -1;
  m_minorDevice = id;
  // A selected handle of the other channel is dropped, since only the current channel's filters
  // are shown.
  if (m_selected >= 0 && ChannelOfHandle(m_selected) != id) m_selected = -1;
  m_cycle.PollIn(250);
  return S_OK;
}

bool CMyeq::DiffersFromSnapshot() const { return std::memcmp(m_snapshot, m_image.data(), kSettingsSize) != 0; }

// Settings taken as stored (read, or a file) are what a later dump is weighed against.
void CMyeq::CopySnapshot() {
  std::memcpy(m_snapshot, m_image.data(), kSettingsSize);
  m_snapshotNeeded = false;
}
