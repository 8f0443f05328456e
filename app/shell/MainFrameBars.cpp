// The six dialog bars of the main frame and the binding of their controls.
#include "MainFrame.h"

#include "KaApp.h"
#include "MainFrameRefSlots.h"
#include "frame_ids.h"

#include <CBarArrowButton.h>
#include <CBarBitmap.h>
#include <CBarColorScale.h>
#include <CBarLabel.h>
#include <CBarLampButton.h>
#include <CBarLevel.h>
#include <CBarLine.h>
#include <CBarPushButton.h>
#include <afx/CView.h>
#include <tqlog.h>

namespace {
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }

struct BarSpec {
  const char* name;     // in the log lines
  const char* failure;  // logged when the bar cannot be created
  UINT normal, compact;
  UINT style;
};

const BarSpec kBarSpecs[kBarCount] = {
    {"m_RightBar", "Failed to create Right dialog bar\n", IDD_RIGHT_BAR, IDD_RIGHT_BAR_COMPACT, CBRS_RIGHT},
    {"m_DeviceBar", "Failed to create Device dialog bar\n", IDD_DEVICE_BAR, IDD_DEVICE_BAR, CBRS_BOTTOM},
    {"m_TopBar", "Failed to create Top dialog bar\n", IDD_TOP_BAR, IDD_TOP_BAR, CBRS_TOP},
    {"m_BottomBar", "Failed to create bottom dialog bar\n", IDD_BOTTOM_BAR, IDD_BOTTOM_BAR_COMPACT, CBRS_BOTTOM},
    {"m_ImpulseBar", "Failed to create impulse dialog bar\n", IDD_IMPULSE_BAR, IDD_IMPULSE_BAR, CBRS_BOTTOM},
    {"m_InputBar", "Failed to create Input dialog bar\n", IDD_INPUT_BAR, IDD_INPUT_BAR_COMPACT, CBRS_BOTTOM},
};

// A new bar control of the role's kind with its first appearance.
std::unique_ptr<CBarButton> MakeControl(BarRole role) {
  switch (role) {
    case BarRole::Push: {
      auto push = std::make_unique<CBarPushButton>();
      push->SetBevelWidth(2);
      push->SetFontSize(-1);
      return push;
    }
    case BarRole::Lamp: {
      auto lamp = std::make_unique<CBarLampButton>();
      lamp->SetStyle(CBarLampButton::kLeft);
      lamp->SetFontSize(-1);
      return lamp;
    }
    case BarRole::ArrowUp:
    case BarRole::ArrowDown: {
      auto arrow = std::make_unique<CBarArrowButton>();
      arrow->SetStyle(role == BarRole::ArrowUp ? CBarArrowButton::kUp : CBarArrowButton::kDown);
      return arrow;
    }
    case BarRole::Line: {
      auto line = std::make_unique<CBarLine>();
      line->SetWidth(2);
      return line;
    }
    case BarRole::Level:
      return std::make_unique<CBarLevel>();
    case BarRole::Bitmap: {
      auto logo = std::make_unique<CBarBitmap>();
      logo->m_transparent = 1;
      return logo;
    }
    case BarRole::ColorScale:
      return std::make_unique<CBarColorScale>();
    default: {
      auto label = std::make_unique<CBarLabel>();
      label->SetFontSize(-1);
      label->SetBevel(role == BarRole::Value);
      // The captions of the stepped groups are drawn over the bar: their "axis" text is meant for the
      // bar's face, and on the schemes whose "dataBkgd" is as dark as it a filled face hides them.
      label->m_transparent = role == BarRole::StepCaption ? 1 : 0;
      return label;
    }
  }
}
}  // namespace

int CMainFrame::initLightBars(UINT firstId) {
  CKaApp* app = App();
  const bool compact = app && app->m_b800Wide;
  const bool zoomed = app && app->m_bZoomed;
  for (int i = 0; i < kBarCount; ++i) {
    const BarSpec& spec = kBarSpecs[i];
    _log(128, "CMainFrame::OnCreate, before %s create\n", spec.name);
    if (!m_bars[i].Create(this, compact ? spec.compact : spec.normal, spec.style, firstId + i)) {
      _log(128, "%s", spec.failure);
      return -1;
    }
    if (i == kBottomBar) {
      if (!m_refSlots) m_refSlots = std::make_unique<RefSlots>(*this);
      m_bars[i].m_refSlotOwner = m_refSlots.get();
    }
    BindControls(i);
    BindDisplayControls(i);
    switch (i) {
      case kDeviceBar:
        ValidateDeviceButtons();
        break;
      case kBottomBar:
        ShowControlBar(&m_bars[i], !zoomed, FALSE);
        break;
      case kImpulseBar:
      case kInputBar:
        ShowControlBar(&m_bars[i], FALSE, FALSE);
        break;
      default:
        ShowControlBar(&m_bars[i], TRUE, FALSE);
        break;
    }
  }
  return 0;
}

void CMainFrame::BindControls(int bar) {
  CTextureDialogBar& window = m_bars[bar];
  const BarControlTable& table = kBarControls[bar];
  for (int i = 0; i < table.count; ++i) {
    const BarControl& entry = table.controls[i];
    HWND item = ::GetDlgItem(window.m_hWnd, static_cast<int>(entry.id));
    if (!item) continue;  // not in this template: stays unbound
    std::unique_ptr<CBarButton> control = MakeControl(entry.role);
    // Arrows and the colour legend handle the mouse themselves; the others
    // only need their drawing, which the bar reflects to them.
    bool subclass = entry.role == BarRole::ArrowUp || entry.role == BarRole::ArrowDown ||
                    entry.role == BarRole::ColorScale;
    BOOL bound = subclass ? control->SubclassDlgItem(entry.id, &window) : control->Attach(item);
    if (!bound) continue;
    m_controls[bar][entry.id] = std::move(control);
  }
  if (bar == kTopBar)
    if (CBarButton* readout = Control(kTopBar, bar_id::kCursorReadout)) readout->SetWindowText("");
  // The delay read-out is the time over its distance.
  if (bar == kRightBar)
    if (CBarButton* delay = Control(kRightBar, bar_id::kDelayValue)) delay->m_lines = 2;
}

void CMainFrame::DetachControls() {
  for (auto& controls : m_controls) {
    for (auto& [id, control] : controls) {
      if (!control->m_hWnd) continue;
      if (dynamic_cast<CBarArrowButton*>(control.get()) || dynamic_cast<CBarColorScale*>(control.get()))
        control->UnsubclassWindow();
      else
        control->Detach();
    }
    controls.clear();
  }
}

CBarButton* CMainFrame::Control(int bar, UINT id) const {
  if (bar < 0 || bar >= kBarCount) return nullptr;
  auto found = m_controls[bar].find(id);
  return found == m_controls[bar].end() ? nullptr : found->second.get();
}

CBarButton* CMainFrame::RightControl(UINT id) const {
  if (CBarButton* control = Control(kRightBar, id)) return control;
  return Control(kInputBar, id);
}

CBarLabel* CMainFrame::Label(int bar, UINT id) const { return dynamic_cast<CBarLabel*>(Control(bar, id)); }
