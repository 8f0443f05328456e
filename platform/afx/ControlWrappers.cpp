// Run-time classes and the few out-of-line members of the control wrappers
// (each wrapper is otherwise its control's messages, inline in its header).
#include <afx/CButton.h>
#include <afx/CComboBox.h>
#include <afx/CDateTimeCtrl.h>
#include <afx/CEdit.h>
#include <afx/CListBox.h>
#include <afx/CListCtrl.h>
#include <afx/CProgressCtrl.h>
#include <afx/CScrollBar.h>
#include <afx/CSliderCtrl.h>
#include <afx/CSpinButtonCtrl.h>
#include <afx/CStatic.h>
#include <afx/CTabCtrl.h>

#include <vector>

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BEGIN_MESSAGE_MAP(CButton, CWnd)
  ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

namespace {
template <UINT LenMsg, UINT TextMsg>
CString ItemText(HWND hwnd, int index) {
  LRESULT length = ::SendMessageA(hwnd, LenMsg, static_cast<WPARAM>(index), 0);
  if (length < 0) return CString();
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  ::SendMessageA(hwnd, TextMsg, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  return CString(buffer.data());
}
}  // namespace

void CListBox::GetText(int index, CString& text) const { text = ItemText<LB_GETTEXTLEN, LB_GETTEXT>(m_hWnd, index); }

void CComboBox::GetLBText(int index, CString& text) const {
  text = ItemText<CB_GETLBTEXTLEN, CB_GETLBTEXT>(m_hWnd, index);
}

int CListCtrl::InsertItem(int index, LPCTSTR text, int image) {
  LVITEMA item{};
  item.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
  item.iItem = index;
  item.pszText = const_cast<LPTSTR>(text);
  item.iImage = image;
  return InsertItem(&item);
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCTSTR text) {
  LVITEMA item{};
  item.iSubItem = subItem;
  item.pszText = const_cast<LPTSTR>(text);
  return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int index, int subItem) const {
  std::vector<char> buffer(1024, '\0');
  LVITEMA item{};
  item.iSubItem = subItem;
  item.pszText = buffer.data();
  item.cchTextMax = static_cast<int>(buffer.size());
  ::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return CString(buffer.data());
}

int CListCtrl::InsertColumn(int index, LPCTSTR heading, int format, int width, int subItem) {
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_FMT;
  column.fmt = format;
  column.pszText = const_cast<LPTSTR>(heading);
  if (width >= 0) {
    column.mask |= LVCF_WIDTH;
    column.cx = width;
  }
  if (subItem >= 0) {
    column.mask |= LVCF_SUBITEM;
    column.iSubItem = subItem;
  }
  return InsertColumn(index, &column);
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
  LVITEMA item{};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  GetItem(&item);
  return static_cast<DWORD_PTR>(item.lParam);
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  LVITEMA item{};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  item.lParam = static_cast<LPARAM>(data);
  return SetItem(&item);
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  LVITEMA item{};
  item.state = state;
  item.stateMask = mask;
  return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}
