// The class library's string helpers.
#pragma once

#include <afx/CString.h>

// Loads string resource id from the current resource module and puts each
// inserted text in place of "%1" ... "%9" (%1 is strings[0]); a '%' before
// anything else stays. An id that is not there gives an empty string.
W32_API void AfxFormatStrings(CString& result, UINT id, LPCTSTR const* strings, int count);
W32_API void AfxFormatStrings(CString& result, LPCTSTR format, LPCTSTR const* strings, int count);
W32_API void AfxFormatString1(CString& result, UINT id, LPCTSTR string1);
W32_API void AfxFormatString2(CString& result, UINT id, LPCTSTR string1, LPCTSTR string2);

// The index-th (from 0) piece of full between separators. FALSE, and an empty
// string, when full has fewer pieces or is null.
W32_API BOOL AfxExtractSubString(CString& result, LPCTSTR full, int index, TCHAR separator = '\n');
