/*
 * Opens a COM port and finds its line again after a loss. Reads, writes and line controls go
 * through ReopenWhenClosed, which runs ReplaceLostLine and then opens a closed port from the
 * remembered settings. GetInQueue runs only ReplaceLostLine, so it never opens a closed port. An
 * invalid handle with m_lost set means the line is gone but the port still counts as open.
 */
#include "serial_port.h"

#include <win32/comm.h>
#include <win32/comm_name.h>

CSerialPort::~CSerialPort() { Close(); }

BOOL CSerialPort::Open(int port, const char* settings) {
  m_port = port;
  m_settings = settings ? settings : "";
  if (IsOpen()) return FALSE;
  // OpenLine applies these, so a line replaced later keeps the values of SetTimeouts, while a
  // fresh Open returns to 500 ms.
  m_readMs = m_writeMs = 500;
  m_handle = OpenLine();
  return IsOpen();
}

HANDLE CSerialPort::OpenLine() {
  char name[] = "COM0";
  // There is room for one digit: port 3 gives "COM3".
  name[3] = static_cast<char>('0' + m_port);
  HANDLE handle = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return handle;
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  bool ok = SetupComm(handle, 4096, 4096) && BuildCommDCB(m_settings.c_str(), &dcb);
  if (ok) {
    dcb.fBinary = 1;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    COMMTIMEOUTS timeouts{MAXDWORD, 0, m_readMs, 0, m_writeMs};
    ok = SetCommState(handle, &dcb) && SetCommTimeouts(handle, &timeouts);
  }
  // The handle is not yet in m_handle, so Close could not release it.
  if (!ok) {
    PurgeComm(handle, PURGE_TXCLEAR);
    PurgeComm(handle, PURGE_RXCLEAR);
    CloseHandle(handle);
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

void CSerialPort::DropLostLine() {
  CloseHandle(m_handle);
  m_handle = INVALID_HANDLE_VALUE;
  // This keeps IsOpen true; Close would clear it and end the search for the line.
  m_lost = true;
  m_awaiting = false;
}

void CSerialPort::ReplaceLostLine() {
  if ((!HasLine() && !m_lost) || m_settings.empty()) {
    m_triedSinceGone = false;
    return;
  }
  bool gone = m_lost;
  if (!gone) {
    DWORD errors = 0;
    COMSTAT status{};
    // A failing status query is the sign that the line is gone.
    gone = !ClearCommError(m_handle, &errors, &status);
    if (!gone && status.cbInQue > 0) m_awaiting = false;
    // A gone line's handle is let go at once: while it is held the system keeps its device (an adapter
    // plugged in again would come back under another name) and the name's port stays taken here.
    if (gone) DropLostLine();
  }
  // The clock is read only when there is something to weigh against it.
  const DWORD now = gone || m_awaiting ? GetTickCount() : 0;
  // The unsigned difference survives the tick count's wrap: written at 0xFFFFFF00 and now 0x2F0
  // gives 1008 ms, which is enough.
  const bool unanswered = !gone && m_awaiting && now - m_writtenAt >= kGoneRetryMs;
  if (!gone && !unanswered) {
    m_triedSinceGone = false;
    return;
  }
  // The first try runs at once; the flag keeps an old m_goneTriedAt from delaying it.
  if (m_triedSinceGone && now - m_goneTriedAt < kGoneRetryMs) return;
  m_triedSinceGone = true;
  m_goneTriedAt = now;
  // A line that works is left while its name still leads to it.
  if (!gone && !W32CommNameMoved(m_handle)) return;
  HANDLE handle = OpenLine();
  if (handle == INVALID_HANDLE_VALUE) return;
  // The old line is closed only after the new one has opened, so a failed try leaves it in use.
  if (HasLine()) CloseHandle(m_handle);
  m_handle = handle;
  m_lost = false;
  m_triedSinceGone = false;
  m_awaiting = false;
}

BOOL CSerialPort::SetTimeouts(DWORD readMs, DWORD writeMs) {
  if (!HasLine()) return FALSE;
  COMMTIMEOUTS timeouts{MAXDWORD, 0, readMs, 0, writeMs};
  if (!SetCommTimeouts(m_handle, &timeouts)) {
    Close();
    return FALSE;
  }
  m_readMs = readMs;
  m_writeMs = writeMs;
  return TRUE;
}

void CSerialPort::Close() {
  // Cleared before the handle test, because a lost port has no handle and must still become
  // closed.
  m_lost = false;
  if (!HasLine()) return;
  PurgeComm(m_handle, PURGE_TXCLEAR);
  PurgeComm(m_handle, PURGE_RXCLEAR);
  CloseHandle(m_handle);
  m_handle = INVALID_HANDLE_VALUE;
  m_awaiting = false;
}

BOOL CSerialPort::ReopenWhenClosed() {
  ReplaceLostLine();
  // A lost port counts as open, so it is not opened here and its retries keep their pace.
  if (!IsOpen() && !m_settings.empty()) Open(m_port, m_settings.c_str());
  return HasLine();
}

BOOL CSerialPort::Write(const void* bytes, DWORD count) {
  if (!ReopenWhenClosed()) return FALSE;
  DWORD written = 0;
  if (!WriteFile(m_handle, bytes, count, &written, nullptr) || written != count) return FALSE;
  // Only the first unanswered write sets the time; otherwise frequent writes would keep the
  // silence from reaching 1000 ms.
  if (!m_awaiting) m_writtenAt = GetTickCount();
  m_awaiting = true;
  return TRUE;
}

BOOL CSerialPort::Read(void* bytes, DWORD count) {
  if (!ReopenWhenClosed()) return FALSE;
  DWORD read = 0;
  if (!ReadFile(m_handle, bytes, count, &read, nullptr)) return FALSE;
  // Even a short read proves the line alive, though the result is FALSE.
  if (read > 0) m_awaiting = false;
  return read == count;
}

DWORD CSerialPort::GetInQueue() {
  ReplaceLostLine();
  if (!HasLine()) return 0;
  DWORD errors = 0;
  COMSTAT status{};
  if (!ClearCommError(m_handle, &errors, &status)) return 0;
  if (status.cbInQue > 0) m_awaiting = false;
  return status.cbInQue;
}

BOOL CSerialPort::Purge(bool transmit, bool receive) {
  if (!ReopenWhenClosed()) return FALSE;
  BOOL ok = TRUE;
  if (transmit) ok = PurgeComm(m_handle, PURGE_TXCLEAR) && ok;
  // The call stands before ok, so this queue is purged even when the other purge failed.
  if (receive) ok = PurgeComm(m_handle, PURGE_RXCLEAR) && ok;
  return ok;
}

BOOL CSerialPort::SetRts() { return ReopenWhenClosed() && EscapeCommFunction(m_handle, SETRTS); }

BOOL CSerialPort::ClearRts() { return ReopenWhenClosed() && EscapeCommFunction(m_handle, CLRRTS); }

BOOL CSerialPort::SetEventMask(DWORD mask) { return ReopenWhenClosed() && SetCommMask(m_handle, mask); }

BOOL CSerialPort::WaitEvent(DWORD* events) {
  DWORD happened = 0;
  const BOOL ok = ReopenWhenClosed() && WaitCommEvent(m_handle, &happened, nullptr);
  // Events reads 0 when the port does not open.
  if (events) *events = happened;
  return ok;
}
