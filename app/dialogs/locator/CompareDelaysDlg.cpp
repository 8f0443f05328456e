/*
 * Lists the delay of the locked cursor and of the shown presets side by side, each as an absolute
 * time and distance and relative to one row taken as time 0. Each row carries the address of its
 * time value as item data, and that address, not the row number or the value, says which entry a
 * row is and which one is time 0. FillList rebuilds the whole list through AddRow after a change;
 * Update first fetches the cursor's time. Selections and clicks reach the buttons through
 * OnNotify. The window deletes its own object once it is destroyed, and its last position outlives
 * it in a static.
 */
#include "CompareDelaysDlg.h"

#include <StringDlg.h>

#include "DelayUnits.h"
#include <readout_number.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <win32/gdi_select.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Where the window was when it last closed (while the program runs).
RECT s_lastRect{0, 0, 0, 0};

LRESULT List(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  return ::SendDlgItemMessageA(dialog, CCompareDelaysDlg::kList, message, w, l);
}

// Two 16 by 16 images: none, and the mark of the time-0 row.
HIMAGELIST MakeImages(COLORREF back) {
  // The list has no mask, so each image is painted on the list's own background colour, which the
  // caller passes in.
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24, 2, 0);
  if (!list) return nullptr;
  HDC screen = ::GetDC(nullptr);
  for (int i = 0; i < 2; ++i) {
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 16);
    {
      // The inner block ends the MemoryDC before ImageList_Add, which needs a bitmap that is not
      // selected into a device context.
      MemoryDC dc(screen, bitmap);
      RECT all{0, 0, 16, 16};
      HBRUSH fill = ::CreateSolidBrush(back);
      ::FillRect(dc, &all, fill);
      ::DeleteObject(fill);
      if (i == 1) {
        HBRUSH mark = ::CreateSolidBrush(RGB(0, 0, 160));
        for (int row = 3; row < 13; ++row) {
          // Draws a triangle pointing right: half runs 0 to 4 over rows 3 to 7 and back to 0 over
          // rows 8 to 12, so a line is 2 pixels wide at the tips and 6 in the middle.
          const int half = row < 8 ? row - 3 : 12 - row;
          RECT line{4, row, 5 + half + 1, row + 1};
          ::FillRect(dc, &line, mark);
        }
        ::DeleteObject(mark);
      }
    }
    ImageList_Add(list, bitmap, nullptr);
    ::DeleteObject(bitmap);
  }
  ::ReleaseDC(nullptr, screen);
  return list;
}
}  // namespace

BEGIN_MESSAGE_MAP(CCompareDelaysDlg, CDialog)
  ON_BN_CLICKED(kSetTime0, OnSetTime0)
  ON_BN_CLICKED(kLabel, OnLabel)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CCompareDelaysDlg::CCompareDelaysDlg(ICompareDelaysHost& host, const ComparedPreset (&presets)[kPresets])
    : CDialog(IDD, nullptr), m_host(host) {
  // The copies still point to the times, shown flags and labels outside the dialog, so these must
  // outlive it; FillList reads their current values each time.
  for (int i = 0; i < kPresets; ++i) m_presets[i] = presets[i];
}

CCompareDelaysDlg::~CCompareDelaysDlg() {
  if (m_images) ImageList_Destroy(m_images);
}

BOOL CCompareDelaysDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The rectangle is empty until a first window has closed, and then the dialog is centred.
  if (s_lastRect.bottom - s_lastRect.top > 0)
    ::SetWindowPos(m_hWnd, nullptr, s_lastRect.left, s_lastRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  else
    CenterWindow();
  const COLORREF grey = RGB(192, 192, 192);
  List(m_hWnd, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(grey));
  List(m_hWnd, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(grey));
  m_images = MakeImages(grey);
  if (m_images) List(m_hWnd, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_images));
  const bool feet = m_host.UnitsInFeet();
  const char* titles[] = {"Label", "Abs. ms", feet ? "Abs. ft" : "Abs. m", "Rel. ms", feet ? "Rel. ft" : "Rel. m"};
  const int valueWidth = TextWidth("5+Abs. ms5");
  for (int c = 0; c < 5; ++c) {
    LVCOLUMNA column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = c == 0 ? LVCFMT_LEFT : LVCFMT_CENTER;
    column.cx = c == 0 ? TextWidth("A typical very very long delay label?") + 18 : valueWidth;
    column.pszText = const_cast<char*>(titles[c]);
    column.iSubItem = c;
    List(m_hWnd, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
  }
  m_liveLabel = "<Locked Cursor>";
  // Update does nothing outside impulse mode, so FillList is called once more to fill the list in
  // either case and to fit the label column.
  Update();
  FillList(1, 1);
  return TRUE;
}

int CCompareDelaysDlg::TextWidth(const char* text) const {
  HDC dc = ::GetDC(m_hWnd);
  SIZE size{0, 0};
  {
    ScopedSelect font(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
    ::GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size);
  }
  ::ReleaseDC(m_hWnd, dc);
  return size.cx;
}

// Outside impulse mode the list stays as it was. Otherwise time 0 is chosen anew, so a choice made
// with OnSetTime0 lasts until the next call.
void CCompareDelaysDlg::Update() {
  if (!m_host.ImpulseMode()) return;
  double ms = 0;
  m_liveShown = m_host.LockedTime(&ms);
  if (m_liveShown) m_liveTime = static_cast<float>(ms);
  FillList(1, 0);
}

// Compares addresses, so presets with equal times stay distinct; the cursor's own time yields
// null.
ComparedPreset* CCompareDelaysDlg::PresetOf(const float* time) {
  for (ComparedPreset& p : m_presets)
    if (p.time == time) return &p;
  return nullptr;
}

// A non-zero choose makes the latest shown time the new time 0, the cursor winning a tie; a
// non-zero size refits the label column. With the cursor at 5.0 ms and presets at 12.5 and 3.0,
// time 0 is 12.5 and the relative times are +0.00, -7.50 and -9.50. With nothing shown m_time0 is
// null and the list stays empty.
void CCompareDelaysDlg::FillList(int choose, int size) {
  if (!m_hWnd) return;
  m_widestLabel = TextWidth("  Label  ");
  if (choose) {
    m_time0 = m_liveShown ? &m_liveTime : nullptr;
    for (ComparedPreset& p : m_presets)
      if (*p.shown && (!m_time0 || *p.time > *m_time0)) m_time0 = p.time;
  }
  List(m_hWnd, LVM_DELETEALLITEMS, 0, 0);
  if (m_time0) {
    if (m_liveShown) AddRow(&m_liveTime, m_liveLabel);
    for (ComparedPreset& p : m_presets) {
      if (!*p.shown) continue;
      std::string label = static_cast<LPCTSTR>(p.name);
      if (!p.label->IsEmpty()) label = "(" + label + ") " + static_cast<LPCTSTR>(*p.label);
      AddRow(p.time, label);
    }
  }
  if (size) List(m_hWnd, LVM_SETCOLUMNWIDTH, 0, m_widestLabel + 40);
  List(m_hWnd, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareTimes));
  const int rows = RowCount();
  for (int row = 0; row < rows; ++row) {
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Selecting the time 0 row gives the buttons a row to act on after the rebuild.
    state.state = TimeAt(row) == m_time0 ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    List(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
  }
  UpdateButtons();
}

void CCompareDelaysDlg::AddRow(float* time, const std::string& label) {
  if (!m_time0) return;
  const int width = TextWidth(label.c_str());
  if (width > m_widestLabel) m_widestLabel = width;
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
  item.iItem = RowCount();
  item.pszText = const_cast<char*>(label.c_str());
  // The row keeps only this pointer, so it must point to m_liveTime or a preset's time, never to a
  // temporary.
  item.lParam = reinterpret_cast<LPARAM>(time);
  item.iImage = time == m_time0 ? 1 : 0;
  const int row = static_cast<int>(List(m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  if (row < 0) return;
  const bool feet = m_host.UnitsInFeet();
  const double speed = m_host.SpeedOfSound();
  const double relative = static_cast<double>(*time) - static_cast<double>(*m_time0);
  std::string cells[4] = {readout::Format("%.2f", static_cast<double>(*time)),
                           readout::Format("%.2f", DelayDistance(*time, speed, feet)),
                           readout::Format("%+.2f", relative),
                           readout::Format("%.2f", DelayDistance(relative, speed, feet))};
  for (int c = 1; c <= 4; ++c) {
    LVITEMA cell{};
    cell.iSubItem = c;
    cell.pszText = cells[c - 1].data();
    List(m_hWnd, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
  }
}

// The control passes the item data of two rows; the larger time sorts first, so the list runs from
// latest to earliest.
int CALLBACK CCompareDelaysDlg::CompareTimes(LPARAM a, LPARAM b, LPARAM) {
  const auto* x = reinterpret_cast<const float*>(a);
  const auto* y = reinterpret_cast<const float*>(b);
  if (!x || !y || *x == *y) return 0;
  return *x > *y ? -1 : 1;
}

int CCompareDelaysDlg::RowCount() const { return static_cast<int>(List(m_hWnd, LVM_GETITEMCOUNT, 0, 0)); }

// Text beyond 127 characters comes back cut.
std::string CCompareDelaysDlg::CellText(int row, int column) const {
  char text[128] = "";
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  List(m_hWnd, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

float* CCompareDelaysDlg::TimeAt(int row) const {
  LVITEMA item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  List(m_hWnd, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  return reinterpret_cast<float*>(item.lParam);
}

// Gives -1 when no row stands for time 0, as in an empty list.
int CCompareDelaysDlg::Time0Row() const {
  const int rows = RowCount();
  for (int row = 0; row < rows; ++row)
    if (TimeAt(row) == m_time0) return row;
  return -1;
}

// Succeeds only with exactly one row selected; preset is null for the cursor's row.
bool CCompareDelaysDlg::SelectedRow(float** time, ComparedPreset** preset) {
  if (List(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0) != 1) return false;
  const int row = static_cast<int>(List(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (row < 0) return false;
  *time = TimeAt(row);
  *preset = PresetOf(*time);
  return *time != nullptr;
}

// The cursor's row can become time 0 but has no preset whose label could be edited.
void CCompareDelaysDlg::UpdateButtons() {
  float* time = nullptr;
  ComparedPreset* preset = nullptr;
  const bool one = SelectedRow(&time, &preset);
  ::EnableWindow(::GetDlgItem(m_hWnd, kSetTime0), one);
  ::EnableWindow(::GetDlgItem(m_hWnd, kLabel), one && preset != nullptr);
}

void CCompareDelaysDlg::OnSetTime0() {
  float* time = nullptr;
  ComparedPreset* preset = nullptr;
  if (!SelectedRow(&time, &preset)) return;
  // FillList must not choose here, or the latest time would replace the user's pick. Picking 5.0
  // ms turns the 12.5 ms row into +7.50.
  m_time0 = time;
  FillList(0, 0);
}

void CCompareDelaysDlg::OnLabel() {
  float* time = nullptr;
  ComparedPreset* preset = nullptr;
  if (!SelectedRow(&time, &preset) || !preset) return;
  // The host is marked busy while the label box is open and released on both OK and Cancel.
  m_host.SetModalBusy(1);
  CStringDlg dialog(this);
  dialog.m_caption = "Label";
  dialog.m_text = *preset->label;
  if (dialog.DoModal() == IDOK) {
    *preset->label = dialog.m_text;
    FillList(0, 1);
  }
  m_host.SetModalBusy(0);
}

BOOL CCompareDelaysDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == kList) {
    if (header->code == NM_DBLCLK) {
      OnSetTime0();
      return TRUE;
    }
    // LVN_ITEMCHANGED also covers selection by keyboard, and NM_CLICK a click that changes no
    // item.
    if (header->code == NM_CLICK || header->code == LVN_ITEMCHANGED) {
      UpdateButtons();
      return TRUE;
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

void CCompareDelaysDlg::OnDestroy() {
  ::GetWindowRect(m_hWnd, &s_lastRect);
  CDialog::OnDestroy();
}

void CCompareDelaysDlg::PostNcDestroy() {
  // The host is told while the object still exists. No member may be touched after the delete, and
  // the dialog must have been created with new.
  m_host.Closed();
  delete this;
}
