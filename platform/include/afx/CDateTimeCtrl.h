// CDateTimeCtrl: a date and time picker control.
#pragma once

#include <afx/CWnd.h>

// Drives the common controls date picker through messages, passing the date as a SYSTEMTIME.
class W32_API CDateTimeCtrl : public CWnd {
  DECLARE_DYNAMIC(CDateTimeCtrl)
public:
  CDateTimeCtrl() = default;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("SysDateTimePick32", nullptr, style, rect, parent, id);
  }
  DWORD GetTime(LPSYSTEMTIME time) const {
    return static_cast<DWORD>(::SendMessageA(m_hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(time)));
  }
  BOOL SetTime(const SYSTEMTIME* time) {
    // A null time sends GDT_NONE, which sets the control to no date and needs the DTS_SHOWNONE
    // style.
    return static_cast<BOOL>(SendMessage(DTM_SETSYSTEMTIME, time ? GDT_VALID : GDT_NONE, reinterpret_cast<LPARAM>(time)));
  }
};
