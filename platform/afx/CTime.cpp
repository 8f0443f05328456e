/*
 * Converts between calendar fields, Windows time structures and a time_t in m_time, and formats
 * times as text. The constructors turn their input into m_time, with 0 standing for what can't be
 * represented. Both Format families split m_time into a struct tm, local or GMT, and hand it to
 * formatParts, which walks the format and has appendCode expand each code. Numbers are written by
 * hand because the '#' flag drops their leading zeros.
 */
#include <afx/CTime.h>
#include <win32/crt.h>

#include <cstring>
#include <string>

namespace {

// FILETIME counts 100 ns since 1601; time_t seconds since 1970.
constexpr int64_t kFileTimeEpochOffset = 116444736000000000LL;

// mktime reads the fields as local time and carries over those out of range, so month 13 becomes
// January of the next year. A negative dst lets it decide on daylight saving; failure gives 0.
time_t makeLocal(int year, int month, int day, int hour, int minute, int second, int dst) {
  struct tm parts {};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  parts.tm_isdst = dst < 0 ? -1 : (dst > 0 ? 1 : 0);
  time_t t = mktime(&parts);
  return t == static_cast<time_t>(-1) ? 0 : t;
}

// Shared by GetLocalTm and GetGmtTm when the caller passes no buffer, so the next such call on the
// same thread overwrites the result.
thread_local struct tm t_parts;

// Expands one strftime code (with the '#' flag when alternate) the way the
// program's C runtime does; an unknown code is copied as it stands.
void appendCode(std::string& out, char code, bool alternate, const struct tm& parts) {
  auto put = [&](const char* fmt) {
    char buffer[256];
    size_t n = strftime(buffer, sizeof buffer, fmt, &parts);
    out.append(buffer, n);
  };
  // With '#' the width falls to 1, so 5 is written as "5" and not "05".
  auto putNumber = [&](int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", alternate ? 1 : width, value);
    out += buffer;
  };
  switch (code) {
    case 'a': case 'A': case 'b': case 'B': case 'p': case 'Z': case 'z': {
      const char fmt[3] = {'%', code, '\0'};
      put(fmt);
      break;
    }
    case 'c':
      if (alternate) {
        // Reuses the long date and adds the time, as in "Tuesday, March 5, 2024, 14:07:09".
        appendCode(out, 'x', true, parts);
        out += ", ";
        put("%H:%M:%S");
      } else {
        put("%m/%d/%y %H:%M:%S");
      }
      break;
    case 'x':
      if (alternate) {
        put("%A, %B ");
        putNumber(parts.tm_mday, 2);
        put(", %Y");
      } else {
        put("%m/%d/%y");
      }
      break;
    case 'X': put("%H:%M:%S"); break;
    case 'd': putNumber(parts.tm_mday, 2); break;
    case 'H': putNumber(parts.tm_hour, 2); break;
    // Hours 0 and 12 both show as 12, and 15 shows as 3.
    case 'I': putNumber(parts.tm_hour % 12 == 0 ? 12 : parts.tm_hour % 12, 2); break;
    case 'j': putNumber(parts.tm_yday + 1, 3); break;
    case 'm': putNumber(parts.tm_mon + 1, 2); break;
    case 'M': putNumber(parts.tm_min, 2); break;
    case 'S': putNumber(parts.tm_sec, 2); break;
    // Weeks start on Sunday and days before the first one fall in week 0. If January 1 is a
    // Wednesday, it gives (0 + 7 - 3) / 7 = 0, and Sunday the 5th gives (4 + 7 - 0) / 7 = 1.
    case 'U': putNumber((parts.tm_yday + 7 - parts.tm_wday) / 7, 2); break;
    // Same count with weeks from Monday: (tm_wday + 6) % 7 makes Monday 0 and Sunday 6.
    case 'W': putNumber((parts.tm_yday + 7 - (parts.tm_wday + 6) % 7) / 7, 2); break;
    case 'w': putNumber(parts.tm_wday, 1); break;
    case 'y': putNumber(parts.tm_year % 100, 2); break;
    case 'Y': putNumber(parts.tm_year + 1900, 4); break;
    case '%': out += '%'; break;
    default:
      out += '%';
      if (alternate) out += '#';
      out += code;
      break;
  }
}

CString formatParts(LPCTSTR format, const struct tm& parts) {
  std::string out;
  for (LPCTSTR p = format ? format : ""; *p; ++p) {
    // A '%' that ends the format is copied as plain text.
    if (*p != '%' || p[1] == '\0') {
      out += *p;
      continue;
    }
    // '#' is a flag only if a code follows it; in a trailing "%#" it is taken as the code itself.
    bool alternate = p[1] == '#' && p[2] != '\0';
    if (alternate) ++p;
    appendCode(out, p[1], alternate, parts);
    // Steps onto the code; the loop's own increment then passes it.
    ++p;
  }
  return CString(out.c_str(), static_cast<int>(out.size()));
}

}  // namespace

CTime CTime::GetCurrentTime() { return CTime(w32_time(nullptr)); }

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst)
    : m_time(makeLocal(year, month, day, hour, minute, second, dst)) {}

CTime::CTime(const SYSTEMTIME& time, int dst)
    : m_time(time.wYear < 1900 ? 0
                               : makeLocal(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute,
                                           time.wSecond, dst)) {}

// A FILETIME is already absolute, so the daylight saving argument goes unused. The high half is
// widened before the shift to keep its bits, times before 1970 become 0, and parts of a second are
// dropped.
CTime::CTime(const FILETIME& fileTime, int) {
  int64_t ticks = (static_cast<int64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
  m_time = ticks < kFileTimeEpochOffset ? 0 : static_cast<time_t>((ticks - kFileTimeEpochOffset) / 10000000);
}

struct tm* CTime::GetLocalTm(struct tm* out) const {
  struct tm* target = out ? out : &t_parts;
  // On failure the fields are zeroed, so the returned pointer can still be read.
  if (!localtime_r(&m_time, target)) std::memset(target, 0, sizeof *target);
  return target;
}

struct tm* CTime::GetGmtTm(struct tm* out) const {
  struct tm* target = out ? out : &t_parts;
  if (!gmtime_r(&m_time, target)) std::memset(target, 0, sizeof *target);
  return target;
}

CString CTime::Format(LPCTSTR format) const {
  // A buffer of its own keeps formatting from overwriting t_parts, which a caller may still hold.
  struct tm parts;
  return formatParts(format, *GetLocalTm(&parts));
}

CString CTime::FormatGmt(LPCTSTR format) const {
  struct tm parts;
  return formatParts(format, *GetGmtTm(&parts));
}

CString CTime::Format(UINT formatId) const {
  CString format;
  // If the string can't be loaded, format is left empty and so is the result.
  format.LoadString(formatId);
  return Format(format);
}

CString CTime::FormatGmt(UINT formatId) const {
  CString format;
  format.LoadString(formatId);
  return FormatGmt(format);
}
