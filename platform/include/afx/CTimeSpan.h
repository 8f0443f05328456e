// CTimeSpan: a signed length of time in whole seconds.
#pragma once

#include <afx/CString.h>

#include <cstdint>

class W32_API CTimeSpan {
public:
  CTimeSpan() = default;
  CTimeSpan(int64_t seconds) : m_timeSpan(seconds) {}
  CTimeSpan(LONG days, int hours, int minutes, int seconds)
      : m_timeSpan(((int64_t(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}

  int64_t GetDays() const { return m_timeSpan / (24 * 3600); }
  int64_t GetTotalHours() const { return m_timeSpan / 3600; }
  int GetHours() const { return static_cast<int>(GetTotalHours() - GetDays() * 24); }
  int64_t GetTotalMinutes() const { return m_timeSpan / 60; }
  int GetMinutes() const { return static_cast<int>(GetTotalMinutes() - GetTotalHours() * 60); }
  int64_t GetTotalSeconds() const { return m_timeSpan; }
  int GetSeconds() const { return static_cast<int>(GetTotalSeconds() - GetTotalMinutes() * 60); }

  CTimeSpan operator+(CTimeSpan other) const { return CTimeSpan(m_timeSpan + other.m_timeSpan); }
  CTimeSpan operator-(CTimeSpan other) const { return CTimeSpan(m_timeSpan - other.m_timeSpan); }
  CTimeSpan& operator+=(CTimeSpan other) { m_timeSpan += other.m_timeSpan; return *this; }
  CTimeSpan& operator-=(CTimeSpan other) { m_timeSpan -= other.m_timeSpan; return *this; }
  CTimeSpan operator-() const { return CTimeSpan(-m_timeSpan); }
  auto operator<=>(const CTimeSpan&) const = default;

  // %D total days, %H hours of the day, %M minutes of the hour, %S seconds of
  // the minute (the last three two digits wide), %% a percent sign. Any other
  // character, and a code the span has no meaning for, is copied as it stands.
  CString Format(LPCTSTR format) const;
  CString Format(UINT formatId) const;  // the format is a string resource

private:
  int64_t m_timeSpan = 0;
};
