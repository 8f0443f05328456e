// CTime: a point in time in whole seconds since 1970 (UTC), shown in local
// time. The current time comes from the platform's one clock, so a test's
// manual clock applies.
#pragma once

#include <afx/CString.h>
#include <afx/CTimeSpan.h>
#include <win32/kernel.h>

#include <ctime>

class W32_API CTime {
public:
  static CTime GetCurrentTime();

  CTime() = default;
  CTime(time_t time) : m_time(time) {}
  // Local time; dst -1 lets the library decide whether daylight saving time
  // is in force, 0 says standard time, 1 daylight saving time. A date the C
  // library cannot represent gives time 0.
  CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
  CTime(const SYSTEMTIME& time, int dst = -1);
  CTime(const FILETIME& fileTime, int dst = -1);  // a UTC file time

  time_t GetTime() const { return m_time; }
  // Broken down in local time (GetLocalTm) or UTC (GetGmtTm), into *out when
  // given, else into a buffer of the calling thread.
  struct tm* GetLocalTm(struct tm* out = nullptr) const;
  struct tm* GetGmtTm(struct tm* out = nullptr) const;
  int GetYear() const { return GetLocalTm()->tm_year + 1900; }
  int GetMonth() const { return GetLocalTm()->tm_mon + 1; }
  int GetDay() const { return GetLocalTm()->tm_mday; }
  int GetHour() const { return GetLocalTm()->tm_hour; }
  int GetMinute() const { return GetLocalTm()->tm_min; }
  int GetSecond() const { return GetLocalTm()->tm_sec; }
  int GetDayOfWeek() const { return GetLocalTm()->tm_wday + 1; }  // 1 = Sunday

  CTimeSpan operator-(CTime other) const { return CTimeSpan(int64_t(m_time) - int64_t(other.m_time)); }
  CTime operator-(CTimeSpan span) const { return CTime(time_t(m_time - span.GetTotalSeconds())); }
  CTime operator+(CTimeSpan span) const { return CTime(time_t(m_time + span.GetTotalSeconds())); }
  CTime& operator+=(CTimeSpan span) { m_time += span.GetTotalSeconds(); return *this; }
  CTime& operator-=(CTimeSpan span) { m_time -= span.GetTotalSeconds(); return *this; }
  auto operator<=>(const CTime&) const = default;

  // strftime-style codes in local time (Format) or UTC (FormatGmt). %c, %x
  // and %X give the numeric forms "12/31/99 23:59:59", "12/31/99" and
  // "23:59:59"; a '#' after the '%' drops leading zeros of a number and gives
  // the long forms of %c and %x ("Friday, December 31, 1999"). An unknown
  // code is copied as it stands.
  CString Format(LPCTSTR format) const;
  CString Format(UINT formatId) const;
  CString FormatGmt(LPCTSTR format) const;
  CString FormatGmt(UINT formatId) const;

private:
  time_t m_time = 0;
};
