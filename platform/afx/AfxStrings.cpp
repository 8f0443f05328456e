/*
 * Fills the placeholders %1 to %9 in a text or string resource, and cuts single fields out of a
 * separated string.
 */
#include <afx/AfxStrings.h>

#include <cstring>

void AfxFormatStrings(CString& result, LPCTSTR format, LPCTSTR const* strings, int count) {
  CString out;
  for (LPCTSTR p = format ? format : ""; *p; ++p) {
    // With the one string "a", "%1-%2" gives "a-": a placeholder without a string vanishes, while
    // "%0" and "%%" are copied unchanged.
    if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
      int index = p[1] - '1';
      if (index < count && strings && strings[index]) out += strings[index];
      ++p;
    } else {
      out += *p;
    }
  }
  // Assigned last, so format and strings may point into result's own text.
  result = out;
}

void AfxFormatStrings(CString& result, UINT id, LPCTSTR const* strings, int count) {
  CString format;
  if (!format.LoadString(id)) {
    result.Empty();
    return;
  }
  AfxFormatStrings(result, format, strings, count);
}

void AfxFormatString1(CString& result, UINT id, LPCTSTR string1) { AfxFormatStrings(result, id, &string1, 1); }

void AfxFormatString2(CString& result, UINT id, LPCTSTR string1, LPCTSTR string2) {
  LPCTSTR strings[2] = {string1, string2};
  AfxFormatStrings(result, id, strings, 2);
}

BOOL AfxExtractSubString(CString& result, LPCTSTR full, int index, TCHAR separator) {
  result.Empty();
  if (full == nullptr || index < 0) return FALSE;
  if (separator == '\0') {
    if (index != 0) return FALSE;
    result = full;
    return TRUE;
  }
  // For "a,b", index 1 steps past the comma to "b"; index 2 finds no further comma and returns
  // FALSE with result empty.
  for (; index > 0; --index) {
    full = std::strchr(full, separator);
    if (full == nullptr) return FALSE;
    ++full;
  }
  LPCTSTR end = std::strchr(full, separator);
  result = end ? CString(full, static_cast<int>(end - full)) : CString(full);
  return TRUE;
}
