/*
 * Keeps a fixed number of recent file names, newest first, with empty strings in the unused slots.
 * ReadList and WriteList exchange the slots with the application's profile, where the entries are
 * numbered from 1. Changes reach the profile only when WriteList is called.
 */
#include <afx/CRecentFileList.h>
#include <afx/CWinApp.h>

#include <algorithm>
#include <cstdio>

namespace {
CString entryName(const CString& format, int position) {
  CString name;
  name.Format(format, position);
  return name;
}
}  // namespace

CRecentFileList::CRecentFileList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size)
    : m_nStart(start), m_strSectionName(section), m_strEntryFormat(entryFormat),
      m_arrNames(static_cast<size_t>(std::clamp(size, 0, 16))) {}

void CRecentFileList::Add(LPCTSTR pathName) {
  if (pathName == nullptr || *pathName == '\0' || m_arrNames.empty()) return;
  CString path(pathName);
  auto same = std::find_if(m_arrNames.begin(), m_arrNames.end(),
                           [&](const CString& name) { return name.CompareNoCase(path) == 0; });
  // Picks the slot to overwrite: the old place of the same name, ignoring case, or else the last
  // one. From A, B, C, D, adding C gives C, A, B, D, while adding E gives E, A, B, C.
  auto last = same == m_arrNames.end() ? m_arrNames.end() - 1 : same;
  std::move_backward(m_arrNames.begin(), last, last + 1);
  m_arrNames.front() = path;
}

void CRecentFileList::Remove(int index) {
  if (index < 0 || index >= GetSize()) return;
  m_arrNames.erase(m_arrNames.begin() + index);
  // An empty slot at the end keeps the size constant.
  m_arrNames.emplace_back();
}

void CRecentFileList::ReadList() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  for (int i = 0; i < GetSize(); ++i)
    m_arrNames[static_cast<size_t>(i)] = app->GetProfileString(m_strSectionName, entryName(m_strEntryFormat, i + 1), "");
}

void CRecentFileList::WriteList() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  // A null entry name deletes the whole section, so entries for slots that are now empty do not
  // linger.
  app->WriteProfileString(m_strSectionName, nullptr, nullptr);
  for (int i = 0; i < GetSize(); ++i) {
    const CString& name = m_arrNames[static_cast<size_t>(i)];
    if (!name.IsEmpty()) app->WriteProfileString(m_strSectionName, entryName(m_strEntryFormat, i + 1), name);
  }
}
