/*
 * Wraps an image list handle of the common controls. Create and Attach fill an empty wrapper,
 * adding and drawing pass the handle straight on, and DeleteImageList empties the wrapper as it
 * destroys the list, so a second call returns FALSE.
 */
#include <afx/CBitmap.h>
#include <afx/CDC.h>
#include <afx/CImageList.h>

IMPLEMENT_DYNCREATE(CImageList, CObject)

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  return Attach(::ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Attach(HIMAGELIST list) {
  // A wrapper holds one list at a time: a null handle or an occupied wrapper is refused, and the
  // list already held stays.
  if (list == nullptr || m_hImageList != nullptr) return FALSE;
  m_hImageList = list;
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST list = m_hImageList;
  m_hImageList = nullptr;
  return list;
}

BOOL CImageList::DeleteImageList() {
  if (m_hImageList == nullptr) return FALSE;
  return ::ImageList_Destroy(Detach());
}

int CImageList::Add(CBitmap* image, CBitmap* mask) {
  return ::ImageList_Add(m_hImageList, image ? static_cast<HBITMAP>(image->m_hObject) : nullptr,
                         mask ? static_cast<HBITMAP>(mask->m_hObject) : nullptr);
}

int CImageList::Add(CBitmap* image, COLORREF maskColor) {
  return ::ImageList_AddMasked(m_hImageList, image ? static_cast<HBITMAP>(image->m_hObject) : nullptr, maskColor);
}

BOOL CImageList::Draw(CDC* dc, int index, POINT p, UINT style) {
  return ::ImageList_Draw(m_hImageList, index, dc ? dc->m_hDC : nullptr, p.x, p.y, style);
}
