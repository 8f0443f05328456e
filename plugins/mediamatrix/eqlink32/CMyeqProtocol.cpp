// The read cycle: a full read of the block every 10 seconds and 250 ms after
// a write, the detected state following the last full read; the writes of
// the panel's controls; discovery's probes.
#include <afx/ModuleState.h>
#include <tqlog.h>

#include <cctype>
#include <cstdio>

#include "CMyeq.h"

using namespace mm;

bool CMyeq::ReadAllControls() {
  m_pollTimer = kPollMs;
  if (IsActive() != S_OK) return false;
  const bool wasDetected = m_detected;
  m_detected = false;
  m_programPending = true;
  // Without its port no block is there, also one whose type has no controls to ask.
  if (!PortOpen()) OpenSerial(m_portNumber, m_baud);
  if (!PortOpen() || !m_comm.ReadAll()) {
    // The host hears of a block that stopped answering, so that it no longer shows it as there.
    if (wasDetected) NotifyHost(1);
    return false;
  }
  m_pollTimer = kPollMs;
  m_detected = true;
  m_programPending = false;
  m_unitModel = m_model;
  NotifyHost(wasDetected ? 0 : 1);
  return true;
}

bool CMyeq::OpenSerial(int port, long baud) {
  char settings[32];
  std::snprintf(settings, sizeof settings, "%ld,n,8,1", baud);
  if (port < 1 || port > 9 || !m_port.Open(port, settings)) {
    _log(1, "CMyeq::OpenPort: COM%d cannot be opened\n", port);
    return false;
  }
  return true;
}

bool CMyeq::WriteAllControls() {
  if (!m_comm.WriteAll()) return false;
  m_unitModel = m_model;
  m_pollTimer = kAfterWriteMs;
  return true;
}

void CMyeq::SendIdRequest() {
  _log(128, "CMyeq::SendIdRequest\n");
  ReadAllControls();
}

HRESULT CMyeq::OnTimer(DWORD elapsedMs) {
  if (m_showUnitModel) {
    m_showUnitModel = false;
    UpdateModified();
    NotifyHostIfEnabled(0);
    UpdatePanel();
  }
  if (m_pollTimer > 0) {
    m_pollTimer -= static_cast<int>(elapsedMs);
    if (m_pollTimer <= 0) PollDevice();
  }
  return S_OK;
}

bool CMyeq::SendOutput(const Control& control) {
  if (IsActive() != S_OK) return false;
  // While the block is not found the model keeps the edit as the user's, and nothing is sent.
  if (control.present && !m_detected) {
    m_showUnitModel = true;  // the windows show the edit (and the changed mark) at the next tick
    return false;
  }
  if (control.present && !m_comm.SetControl(control)) {
    control.In(m_model) = control.In(m_unitModel);
    m_showUnitModel = true;
    // A block that stopped answering is found gone at the read that follows.
    m_pollTimer = kAfterWriteMs;
    return false;
  }
  if (control.present) control.In(m_unitModel) = control.In(m_model);
  m_pollTimer = kAfterWriteMs;
  return true;
}

void CMyeq::BeginDiscovery(int port, long baud) {
  m_beforeDiscovery = {m_portNumber, m_baud, m_model.unitId, PortOpen()};
  m_portNumber = port;
  m_baud = baud;
  m_port.Close();
  if (OpenSerial(port, baud)) m_port.SetTimeouts(kDiscoveryTimeoutMs, kDiscoveryTimeoutMs);
  m_comm.Attach(&m_port, &m_model, &m_type);
}

bool CMyeq::ProbeBlock(const BlockType& type, char unit) {
  m_comm.SetType(&type);
  m_model.unitId = unit;
  uint16_t value = 0;
  const bool answered = m_comm.QueryValue(type.typeChar, '1', &value);
  m_comm.SetType(&m_type);
  return answered;
}

void CMyeq::EndDiscovery() {
  m_portNumber = m_beforeDiscovery.port;
  m_baud = m_beforeDiscovery.baud;
  m_model.unitId = m_beforeDiscovery.unit;
  m_port.Close();
  if (m_beforeDiscovery.wasOpen) OpenSerial(m_portNumber, m_baud);
  m_comm.Attach(&m_port, &m_model, &m_type);
}
