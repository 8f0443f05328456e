// A device plug-in's own serial port: one COM port opened with a settings
// text such as "19200,n,8,1", blocking reads and writes with fixed time-outs,
// and a lazy reopen with the remembered port and settings when a read or a
// write finds it closed. A port whose line is gone (a USB adapter pulled, the
// unit's terminal closed) lets the line go at once, so that the system can
// give the device its name again, and stays open to its user: its name is
// opened again as soon as it leads to a device that opens, so a unit that
// comes back on its port (the same one or another) is reached again; so is a line that still works but answers nothing while its
// name has come to lead to another device (the name's entry or a link
// re-pointed). Failures are reported by the results only.
#pragma once

#include <afx/CObject.h>
#include <win32/kernel.h>

#include <string>

class CSerialPort : public CObject {
public:
  CSerialPort() = default;
  ~CSerialPort() override;
  CSerialPort(const CSerialPort&) = delete;
  CSerialPort& operator=(const CSerialPort&) = delete;

  // Remembers port (1 to 9: "COM1" to "COM9") and settings, then opens the
  // port exclusively with 4096-byte queues, the settings in binary mode with
  // DTR and RTS on, and 500 ms time-outs. FALSE on failure (the port stays
  // closed), and FALSE on an open port, which keeps its handle.
  BOOL Open(int port, const char* settings);
  // Read interval "return at once", read and write total time-outs; FALSE and
  // closed on failure, FALSE on a closed port or while its line is gone.
  BOOL SetTimeouts(DWORD readMs, DWORD writeMs);
  // The read time-out in force (500 ms again once the port was reopened).
  DWORD ReadTimeout() const { return m_readMs; }
  // Discards both queues and closes the port.
  void Close();
  // Also while its line is gone and its name is looked for again.
  BOOL IsOpen() const { return HasLine() || m_lost; }
  // TRUE only when every byte went through.
  BOOL Write(const void* bytes, DWORD count);
  BOOL Read(void* bytes, DWORD count);
  // Bytes waiting in the receive queue; 0 when closed or while the line is gone.
  DWORD GetInQueue();
  // The line controls of an RS-485 turnaround. Each reopens a closed port
  // first and gives FALSE when it stays closed, else the system's result.
  BOOL Purge(bool transmit, bool receive);
  BOOL SetRts();
  BOOL ClearRts();
  BOOL SetEventMask(DWORD mask);
  // Blocks until a masked event (EV_TXEMPTY: the last byte has left the line).
  BOOL WaitEvent(DWORD* events);

  int PortNumber() const { return m_port; }

  // How often a gone line's name is tried again; how long a line stays unanswered after a write before
  // its name is looked at, and then how often.
  static constexpr DWORD kGoneRetryMs = 1000;

private:
  bool HasLine() const { return m_handle != INVALID_HANDLE_VALUE; }
  // A line open again, or reopened when the port was closed; whether there is one now.
  BOOL ReopenWhenClosed();
  // Lets go of a line found gone; the port stays open to its user.
  void DropLostLine();
  // The port of the remembered name and settings, set up; INVALID_HANDLE_VALUE when it does not open.
  HANDLE OpenLine();
  // While the line is gone, or unanswered while its name leads to another device: the port its name
  // leads to now, once it opens (tried at most every kGoneRetryMs). Until then a gone line's reads and
  // writes fail, and an unanswered one is kept.
  void ReplaceLostLine();

  int m_port = 0;
  std::string m_settings;
  DWORD m_readMs = 500;
  DWORD m_writeMs = 500;
  HANDLE m_handle = INVALID_HANDLE_VALUE;
  bool m_lost = false;  // the line was found gone and let go
  bool m_triedSinceGone = false;
  DWORD m_goneTriedAt = 0;
  // Written to and nothing heard since m_writtenAt.
  bool m_awaiting = false;
  DWORD m_writtenAt = 0;
};
