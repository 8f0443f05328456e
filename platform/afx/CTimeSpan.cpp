/*
 * Formats a time span by expanding %D, %H, %M and %S from the span's getters, with the format
 * given directly or as a string resource.
 */
#include <afx/CTimeSpan.h>

#include <cinttypes>
#include <cstdio>

CString CTimeSpan::Format(LPCTSTR format) const {
  CString out;
  char number[32];
  for (LPCTSTR p = format ? format : ""; *p; ++p) {
    if (p[0] != '%' || p[1] == '\0') {
      out += *p;
      continue;
    }
    switch (p[1]) {
      case '%': out += '%'; break;
      // Days are written at their natural width, the other fields with at least two digits.
      case 'D': std::snprintf(number, sizeof number, "%" PRId64, GetDays()); out += number; break;
      case 'H': std::snprintf(number, sizeof number, "%02d", GetHours()); out += number; break;
      case 'M': std::snprintf(number, sizeof number, "%02d", GetMinutes()); out += number; break;
      case 'S': std::snprintf(number, sizeof number, "%02d", GetSeconds()); out += number; break;
      // An unknown code stays in the text along with its '%'.
      default:
        out += p[0];
        out += p[1];
        break;
    }
    ++p;
  }
  return out;
}

CString CTimeSpan::Format(UINT formatId) const {
  CString format;
  format.LoadString(formatId);
  return Format(format);
}
