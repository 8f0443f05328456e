// CRecentFileList: the most recently used files, newest first, kept in the
// application's profile as <section>\File1 ... FileN.
#pragma once

#include <afx/CString.h>

#include <vector>

class W32_API CRecentFileList {
public:
  // entryFormat has one %d for the 1-based position ("File%d").
  CRecentFileList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size);
  virtual ~CRecentFileList() = default;

  int GetSize() const { return static_cast<int>(m_arrNames.size()); }
  CString& operator[](int index) { return m_arrNames[static_cast<size_t>(index)]; }

  // Puts the file first; the same path already in the list (compared without
  // regard to case) moves up instead of appearing twice; the oldest falls out.
  virtual void Add(LPCTSTR pathName);
  virtual void Remove(int index);
  virtual void ReadList();    // from the application's profile
  virtual void WriteList();   // replaces the section with the non-empty entries

  UINT m_nStart;
  CString m_strSectionName;
  CString m_strEntryFormat;

protected:
  std::vector<CString> m_arrNames;
};
