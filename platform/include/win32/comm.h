// Declarations of serial ports.
//
// A port is opened with CreateFile("COMn") or CreateFile("\\\\.\\COMn"). COMn
// names the device in the value "COMn" of
// HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM when that value exists, else
// /dev/ttyS<n-1>. Ports are opened for exclusive use and work synchronously;
// ReadFile honours the time-outs of SetCommTimeouts.
#pragma once

#include <win32/types.h>

#ifndef MAXDWORD
#define MAXDWORD 0xffffffffu
#endif

// DCB.fDtrControl
#define DTR_CONTROL_DISABLE 0x00
#define DTR_CONTROL_ENABLE 0x01
#define DTR_CONTROL_HANDSHAKE 0x02
// DCB.fRtsControl
#define RTS_CONTROL_DISABLE 0x00
#define RTS_CONTROL_ENABLE 0x01
#define RTS_CONTROL_HANDSHAKE 0x02
#define RTS_CONTROL_TOGGLE 0x03
// DCB.Parity
#define NOPARITY 0
#define ODDPARITY 1
#define EVENPARITY 2
#define MARKPARITY 3
#define SPACEPARITY 4
// DCB.StopBits
#define ONESTOPBIT 0
#define ONE5STOPBITS 1
#define TWOSTOPBITS 2
// Baud rates
#define CBR_110 110
#define CBR_300 300
#define CBR_600 600
#define CBR_1200 1200
#define CBR_2400 2400
#define CBR_4800 4800
#define CBR_9600 9600
#define CBR_14400 14400
#define CBR_19200 19200
#define CBR_38400 38400
#define CBR_56000 56000
#define CBR_57600 57600
#define CBR_115200 115200
#define CBR_128000 128000
#define CBR_256000 256000

typedef struct _DCB {
  DWORD DCBlength;
  DWORD BaudRate;
  DWORD fBinary : 1;
  DWORD fParity : 1;
  DWORD fOutxCtsFlow : 1;
  DWORD fOutxDsrFlow : 1;
  DWORD fDtrControl : 2;
  DWORD fDsrSensitivity : 1;
  DWORD fTXContinueOnXoff : 1;
  DWORD fOutX : 1;
  DWORD fInX : 1;
  DWORD fErrorChar : 1;
  DWORD fNull : 1;
  DWORD fRtsControl : 2;
  DWORD fAbortOnError : 1;
  DWORD fDummy2 : 17;
  WORD wReserved;
  WORD XonLim;
  WORD XoffLim;
  BYTE ByteSize;
  BYTE Parity;
  BYTE StopBits;
  char XonChar;
  char XoffChar;
  char ErrorChar;
  char EofChar;
  char EvtChar;
  WORD wReserved1;
} DCB, *LPDCB;

typedef struct _COMMTIMEOUTS {
  DWORD ReadIntervalTimeout;
  DWORD ReadTotalTimeoutMultiplier;
  DWORD ReadTotalTimeoutConstant;
  DWORD WriteTotalTimeoutMultiplier;
  DWORD WriteTotalTimeoutConstant;
} COMMTIMEOUTS, *LPCOMMTIMEOUTS;

typedef struct _COMSTAT {
  DWORD fCtsHold : 1;
  DWORD fDsrHold : 1;
  DWORD fRlsdHold : 1;
  DWORD fXoffHold : 1;
  DWORD fXoffSent : 1;
  DWORD fEof : 1;
  DWORD fTxim : 1;
  DWORD fReserved : 25;
  DWORD cbInQue;
  DWORD cbOutQue;
} COMSTAT, *LPCOMSTAT;

// PurgeComm
#define PURGE_TXABORT 0x0001
#define PURGE_RXABORT 0x0002
#define PURGE_TXCLEAR 0x0004
#define PURGE_RXCLEAR 0x0008
// EscapeCommFunction
#define SETXOFF 1
#define SETXON 2
#define SETRTS 3
#define CLRRTS 4
#define SETDTR 5
#define CLRDTR 6
#define SETBREAK 8
#define CLRBREAK 9
// ClearCommError
#define CE_RXOVER 0x0001
#define CE_OVERRUN 0x0002
#define CE_RXPARITY 0x0004
#define CE_FRAME 0x0008
#define CE_BREAK 0x0010

// Recommended queue sizes; the tty layer keeps buffers of its own.
W32_API BOOL SetupComm(HANDLE file, DWORD inQueue, DWORD outQueue);
// Fills the members of a DCB that a device-control string names; fails with
// ERROR_INVALID_PARAMETER (DCB unchanged) for a string it cannot read.
W32_API BOOL BuildCommDCB(LPCSTR definition, LPDCB dcb);
#define BuildCommDCBA BuildCommDCB
W32_API BOOL GetCommState(HANDLE file, LPDCB dcb);
// ERROR_INVALID_PARAMETER for rates, sizes, parities or stop bits the line
// cannot take; ERROR_NOT_SUPPORTED for RTS_CONTROL_TOGGLE.
W32_API BOOL SetCommState(HANDLE file, LPDCB dcb);
W32_API BOOL GetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts);
W32_API BOOL SetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts);
W32_API BOOL PurgeComm(HANDLE file, DWORD flags);
W32_API BOOL ClearCommError(HANDLE file, LPDWORD errors, LPCOMSTAT status);
// A device without modem lines (a pseudo-terminal) keeps the RTS and DTR
// states it is told, so that a program driving RTS runs against one; the
// changes show in its line log (W32CommLineLog).
W32_API BOOL EscapeCommFunction(HANDLE file, DWORD function);

// Port events (SetCommMask, WaitCommEvent).
#define EV_RXCHAR 0x0001
#define EV_TXEMPTY 0x0004
// The events WaitCommEvent waits for; other bits than EV_RXCHAR and EV_TXEMPTY
// fail with ERROR_INVALID_PARAMETER.
W32_API BOOL SetCommMask(HANDLE file, DWORD mask);
W32_API BOOL GetCommMask(HANDLE file, LPDWORD mask);
// Blocks until one of the masked events: EV_TXEMPTY once every byte written
// has left the line, EV_RXCHAR once a byte waits to be read. Synchronous only
// (overlapped must be null); fails with ERROR_INVALID_PARAMETER on an empty
// mask and ERROR_IO_DEVICE when the line is gone.
W32_API BOOL WaitCommEvent(HANDLE file, LPDWORD events, void *overlapped);

// What tests see of a pseudo-terminal's line: each modem-line change
// (what = SETRTS, CLRRTS, SETDTR or CLRDTR), each write (what = 0, count =
// the bytes written) and each finished transmit wait (what = EV_TXEMPTY), in
// order, for the terminal at devicePath (the most recent 4096 entries).
typedef struct W32COMMLINEEVENT {
  DWORD what;
  DWORD count;
} W32COMMLINEEVENT;
// Copies at most max entries into events (may be null) and returns how many are logged.
W32_API DWORD W32CommLineLog(LPCSTR devicePath, W32COMMLINEEVENT *events, DWORD max);
W32_API void W32CommClearLineLog(LPCSTR devicePath);
