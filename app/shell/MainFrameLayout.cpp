// Which bars and bar controls each analyzer mode shows, and the layout of the
// bars when the view is resized.
#include "MainFrame.h"

#include "BarStack.h"
#include "KaApp.h"

#include <CBarButton.h>
#include <afx/CView.h>

namespace {
// Decides which bars and bar controls are visible in spectrum, transfer and impulse mode, and fits
// them to the size of the view. ShowModeBars reads the mode from the application and calls one of
// three methods; each applies the mode table to the right bar, restacks that bar and then shows or
// hides whole bars. RecalcBarLayout works on the positions that result: it stretches readouts,
// aligns textures, gives the view its graph offset and hides device buttons that do not fit. The
// first recorded positions of the right bar's children stay in m_rightBarPlaces and are the basis
// of each restacking.
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }

// The values index ModeRow::shown, so their order must stay that of the three flags in each table
// row.
enum Mode { kSpectrum = 0, kTransfer = 1, kImpulse = 2 };

// Controls shown only in some modes: ids (a range first..last) and whether
// spectrum, transfer and impulse mode show them. Controls not listed are
// always shown.
struct ModeRow {
  // Both ends are included; a single control has first equal to last.
  UINT first, last;
  bool shown[3];
};

// No id may lie in two rows: ShownInMode takes the first row that matches, while
// ApplyModeVisibility runs through all rows and the last one would win. Neighbouring ids can
// differ, as 33088 and 33089 do between the impulse-only ranges 33084 to 33087 and 33090 to 33095.
const ModeRow kModeRows[] = {
    {32771, 32771, {true, true, false}}, {32791, 32791, {true, true, false}}, {32772, 32772, {true, true, false}},
    {32869, 32869, {true, false, false}}, {32871, 32872, {true, false, false}},
    {32870, 32870, {true, true, false}},
    {32867, 32867, {false, true, false}}, {32807, 32807, {false, true, false}}, {32809, 32809, {false, true, false}},
    {1555, 1558, {false, true, false}},
    // Weighting, scale, averaging, shift and threshold groups.
    {1622, 1625, {true, true, false}}, {1551, 1554, {true, true, false}}, {1543, 1546, {true, true, false}},
    {1547, 1550, {true, true, false}}, {1561, 1563, {true, true, false}}, {1565, 1565, {true, true, false}},
    {33037, 33038, {true, true, false}},
    {304, 305, {true, false, true}},
    {306, 306, {false, true, false}},
    {1653, 1656, {false, false, true}},
    {32984, 32984, {false, false, true}}, {217, 217, {false, false, true}}, {33127, 33127, {false, false, true}},
    {32834, 32834, {false, false, true}}, {1329, 1329, {false, false, true}},
    {1028, 1028, {false, false, false}}, {1564, 1564, {false, false, false}},
    {32823, 32823, {false, true, true}}, {1504, 1504, {false, true, true}}, {1433, 1433, {false, true, true}},
    {1566, 1567, {false, true, true}},
    {1439, 1440, {true, false, false}}, {1413, 1413, {true, false, false}},
    {33088, 33089, {true, true, false}},
    {33084, 33087, {false, false, true}}, {33090, 33095, {false, false, true}}, {1568, 1575, {false, false, true}},
};

// Ids without a control or a window are passed over, so a range in the table may contain gaps.
void Show(CBarButton* control, bool show) {
  if (control && control->m_hWnd) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Whether a mode shows a control of the right bar; the locator's read-outs
// show while it records.
bool ShownInMode(UINT id, int mode) {
  // Answered before the table is searched, and from the mode alone, so the stack keeps room for
  // these two even while they are hidden.
  if (id == bar_id::kLocatorText || id == bar_id::kProgress) return mode == kImpulse;
  for (const ModeRow& row : kModeRows)
    if (id >= row.first && id <= row.last) return row.shown[mode];
  return true;
}
}  // namespace

void CMainFrame::ApplyModeVisibility(int mode) {
  for (const ModeRow& row : kModeRows)
    for (UINT id = row.first; id <= row.last; ++id) Show(RightControl(id), row.shown[mode]);
  // Called in every mode: on leaving impulse mode the tops have to be computed again with no
  // control marked for stacking.
  StackRightBar(mode == kImpulse);
}

// Positions are worked out from the recorded places and not from the current ones, so repeated
// mode changes do not add up their shifts.
void CMainFrame::StackRightBar(bool stacked) {
  HWND bar = m_bars[kRightBar].m_hWnd;
  if (!bar) return;
  // Filled once, before the first move. Recording again later would take stacked positions for the
  // original ones.
  if (m_rightBarPlaces.empty())
    for (HWND child = ::GetWindow(bar, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      RECT r;
      ::GetWindowRect(child, &r);
      ::MapWindowPoints(nullptr, bar, reinterpret_cast<POINT*>(&r), 2);
      m_rightBarPlaces.emplace_back(child, r);
    }
  // Built in the order of m_rightBarPlaces, so tops[i] below belongs to the child at index i.
  std::vector<StackedControl> controls;
  for (const auto& [child, r] : m_rightBarPlaces)
    controls.push_back({r.top, r.bottom - r.top, stacked && ShownInMode(::GetDlgCtrlID(child), kImpulse)});
  RECT unit{0, 0, 0, 1};  // the template's gap between rows: one dialog unit
  // MapDialogRect turns the one vertical unit into pixels of the bar's font; two pixels serve when
  // the call fails or the result is zero.
  const int spacing = ::MapDialogRect(bar, &unit) && unit.bottom > 0 ? unit.bottom : 2;
  const std::vector<int> tops = StackTops(controls, spacing);
  bool moved = false;
  for (size_t i = 0; i < m_rightBarPlaces.size(); ++i) {
    const auto& [child, r] = m_rightBarPlaces[i];
    RECT now;
    ::GetWindowRect(child, &now);
    ::MapWindowPoints(nullptr, bar, reinterpret_cast<POINT*>(&now), 2);
    if (now.top == tops[i] && now.left == r.left) continue;
    ::MoveWindow(child, r.left, tops[i], r.right - r.left, r.bottom - r.top, FALSE);
    moved = true;
  }
  // The moves ask for no repaint of their own, so the bar is erased and drawn once, including the
  // places the controls have left.
  if (moved) ::InvalidateRect(bar, nullptr, TRUE);
}

// The last argument is FALSE, so the bar changes at once; the mode methods delay theirs until the
// layout is recalculated.
void CMainFrame::ShowDeviceBar(BOOL show) {
  if (m_bars[kDeviceBar].m_hWnd) ShowControlBar(&m_bars[kDeviceBar], show, FALSE);
}

void CMainFrame::ShowInputBar(BOOL show) {
  if (m_bars[kInputBar].m_hWnd) ShowControlBar(&m_bars[kInputBar], show, FALSE);
}

void CMainFrame::ShowModeBars() {
  CKaApp* app = App();
  UpdateScaleLabelColors();
  // Impulse is tested before transfer and so takes precedence. Without an application the spectrum
  // bars are shown.
  if (app && app->m_bImpulse)
    ShowImpulseBars();
  else if (app && app->IsTransferMode())
    ShowTransferBars();
  else
    ShowSpectrumBars();
  // Carries out the bar changes requested with delay in the method called above, in a single
  // layout pass.
  RecalcLayout();
}

void CMainFrame::ShowSpectrumBars() {
  CKaApp* app = App();
  BOOL zoomed = app && app->m_bZoomed;
  ApplyModeVisibility(kSpectrum);
  if (m_bars[kRightBar].m_hWnd) ShowControlBar(&m_bars[kRightBar], !zoomed, TRUE);
  if (m_bars[kImpulseBar].m_hWnd) ShowControlBar(&m_bars[kImpulseBar], FALSE, TRUE);
  if (m_bars[kBottomBar].m_hWnd) ShowControlBar(&m_bars[kBottomBar], !zoomed, TRUE);
  ShowDevicePanel(app && app->m_bEqMode);  // the EQ window belongs to external-device mode, in every run mode
}

void CMainFrame::ShowTransferBars() {
  CKaApp* app = App();
  BOOL zoomed = app && app->m_bZoomed;
  ApplyModeVisibility(kTransfer);
  if (m_bars[kRightBar].m_hWnd) ShowControlBar(&m_bars[kRightBar], !zoomed, TRUE);
  if (m_bars[kImpulseBar].m_hWnd) ShowControlBar(&m_bars[kImpulseBar], FALSE, TRUE);
  if (m_bars[kBottomBar].m_hWnd) ShowControlBar(&m_bars[kBottomBar], !zoomed, TRUE);
  ShowDevicePanel(app && app->m_bEqMode);  // the EQ window belongs to external-device mode, in every run mode
}

void CMainFrame::ShowImpulseBars() {
  CKaApp* app = App();
  BOOL zoomed = app && app->m_bZoomed;
  ApplyModeVisibility(kImpulse);
  if (m_bars[kRightBar].m_hWnd) ShowControlBar(&m_bars[kRightBar], !zoomed, TRUE);
  // Impulse mode hides the bottom bar even when not zoomed, and shows the impulse bar even when
  // zoomed; zooming affects just the right bar here.
  if (m_bars[kBottomBar].m_hWnd) ShowControlBar(&m_bars[kBottomBar], FALSE, TRUE);
  if (m_bars[kImpulseBar].m_hWnd) ShowControlBar(&m_bars[kImpulseBar], TRUE, TRUE);
  ShowDevicePanel(app && app->m_bEqMode);  // the EQ window belongs to external-device mode, in every run mode
}

void CMainFrame::RecalcBarLayout(int viewWidth, int /*viewHeight*/) {
  if (!m_bCreated) return;
  CKaApp* app = App();
  BOOL zoomed = app && app->m_bZoomed;
  RECT client;
  GetClientRect(&client);
  // The right edge for the stretched readouts, in frame coordinates. A view 1000 wide gives 990 +
  // 6 = 996, or 970 + 6 = 976 when zoomed.
  const int limit = client.left + static_cast<int>(viewWidth * (zoomed ? 0.97 : 0.99)) + 6;

  // Where a window lies in the frame's client area.
  auto placeInFrame = [this](HWND window) {
    RECT r;
    ::GetWindowRect(window, &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  // Stretches a readout so that its right edge lies on the limit.
  auto stretch = [&](int bar, UINT id) {
    CBarButton* control = Control(bar, id);
    if (!control || !control->m_hWnd) return;
    RECT r;
    ::GetWindowRect(control->m_hWnd, &r);
    ::MapWindowPoints(nullptr, m_bars[bar].m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    RECT barInFrame = placeInFrame(m_bars[bar].m_hWnd);
    // The limit is in frame coordinates but the control is moved in bar coordinates, so the bar's
    // left edge is taken off.
    int right = limit - barInFrame.left;
    // In a very narrow view the limit may lie left of the control; its width then becomes zero
    // instead of negative.
    if (right < r.left) right = r.left;
    control->MoveWindow(r.left, r.top, right - r.left, r.bottom - r.top, TRUE);
  };
  stretch(kTopBar, bar_id::kTitle);
  stretch(kTopBar, bar_id::kCursorReadout);
  stretch(kBottomBar, bar_id::kRefComment);
  if (app && app->m_b800Wide) stretch(kInputBar, bar_id::kParameterText);

  // One continuous texture over all bars.
  for (CTextureDialogBar& bar : m_bars) {
    if (!bar.m_hWnd) continue;
    RECT r = placeInFrame(bar.m_hWnd);
    bar.SetTextureOffset(r.left, r.top);
  }
  if (m_bars[kRightBar].m_hWnd) {
    RECT bar = placeInFrame(m_bars[kRightBar].m_hWnd);
    if (CBarButton* legend = Control(kRightBar, bar_id::kColorLegend)) {
      RECT r = placeInFrame(legend->m_hWnd);
      // Position within the bar plus the bar's own offset: a legend 12 pixels from the left of a
      // bar with offset 700 gets 712. The loop above must have set the bar offsets first.
      legend->SetTextureOffset(static_cast<short>(r.left - bar.left + m_bars[kRightBar].m_offsetX),
                               static_cast<short>(r.top - bar.top + m_bars[kRightBar].m_offsetY));
    }
    SetMeterBitmapOffsets();
  }

  // Sums the heights of the visible top and device bars; with 40 and 30 pixels the view gets 70,
  // and a hidden bar adds nothing.
  int graphTop = 0;
  if (m_bars[kTopBar].m_hWnd && m_bars[kTopBar].IsVisible()) {
    RECT r;
    ::GetWindowRect(m_bars[kTopBar].m_hWnd, &r);
    graphTop += r.bottom - r.top;
  }
  if (m_bars[kDeviceBar].m_hWnd && m_bars[kDeviceBar].IsVisible()) {
    RECT r;
    ::GetWindowRect(m_bars[kDeviceBar].m_hWnd, &r);
    graphTop += r.bottom - r.top;
  }
  SetViewGraphOffset(graphTop);

  // Device buttons that do not fit the device bar are hidden.
  m_firstHiddenDeviceButton = kDeviceButtons;
  // m_firstHiddenDeviceButton keeps the value kDeviceButtons when every button fits.
  if (m_bars[kDeviceBar].m_hWnd) {
    RECT barRect;
    ::GetClientRect(m_bars[kDeviceBar].m_hWnd, &barRect);
    for (int i = 0; i < kDeviceButtons; ++i) {
      CBarButton* button = Control(kDeviceBar, kFirstDeviceButton + i);
      if (!button) continue;
      RECT r;
      ::GetWindowRect(button->m_hWnd, &r);
      ::MapWindowPoints(nullptr, m_bars[kDeviceBar].m_hWnd, reinterpret_cast<POINT*>(&r), 2);
      bool fits = r.right <= barRect.right;
      // Only the first button that does not fit is recorded; later ones are hidden without
      // changing the index.
      if (!fits && m_firstHiddenDeviceButton == kDeviceButtons) m_firstHiddenDeviceButton = i;
      button->ShowWindow(fits ? SW_SHOW : SW_HIDE);
    }
  }
  Invalidate(TRUE);
}
