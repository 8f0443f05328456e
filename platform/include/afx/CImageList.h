// CImageList: a list of same-sized images (for list and tab controls). The
// object destroys the list it made when it is destroyed.
#pragma once

#include <afx/CObject.h>
#include <win32/controls.h>

// Holds an HIMAGELIST in m_hImageList, which Create or Attach must supply before the inline calls
// hand it to the common controls' ImageList_ functions.
class CBitmap;
class CDC;

class W32_API CImageList : public CObject {
  DECLARE_DYNCREATE(CImageList)
public:
  CImageList() = default;
  ~CImageList() override { DeleteImageList(); }
  // A copy would hold the same handle, and both destructors would then delete one list.
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  HIMAGELIST m_hImageList = nullptr;
  operator HIMAGELIST() const { return m_hImageList; }
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  BOOL Attach(HIMAGELIST list);
  HIMAGELIST Detach();
  BOOL DeleteImageList();
  int GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }
  int Add(CBitmap* image, CBitmap* mask);
  int Add(CBitmap* image, COLORREF maskColor);
  // Index -1 makes ImageList_ReplaceIcon append instead of replace; the result is the new image's
  // index, or -1 on failure. The list copies the icon, so the caller still owns it.
  int Add(HICON icon) { return ::ImageList_ReplaceIcon(m_hImageList, -1, icon); }
  BOOL Remove(int index) { return ::ImageList_Remove(m_hImageList, index); }
  BOOL Draw(CDC* dc, int index, POINT p, UINT style);
  COLORREF SetBkColor(COLORREF c) { return ::ImageList_SetBkColor(m_hImageList, c); }
  COLORREF GetBkColor() const { return ::ImageList_GetBkColor(m_hImageList); }
};
