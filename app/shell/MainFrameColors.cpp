// The colour scheme on the bars: button colours, texture, logo and the
// colours of every label, lamp and light.
#include "MainFrame.h"

#include "KaApp.h"
#include "SchemeBackground.h"
#include "SchemeSlots.h"

#include <CBarBitmap.h>
#include <CBarButton.h>
#include <CBarLabel.h>
#include <tqchart.h>
#include <tqlog.h>

namespace {
// Spreads the current colour scheme over the frame's bars, meters and logo. ApplyColorScheme
// drives it: it first derives the shared button and lamp colours, then sets the texture, and only
// then has the controls coloured by the role each has in kBarControls. The colouring helpers read
// those shared members, so they must be set before any helper runs. Setting colours only stores
// them in a control; painting follows when the control is invalidated.
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }
using namespace scheme_slot;

// The splash library of the application as the logo's skin source.
class AppSplash : public SplashResources {
public:
  bool LoadSplashDll() override { return App() && App()->LoadSplashDll(); }
  void FreeSplashDll() override {
    if (App()) App()->FreeSplashDll();
  }
};
// Lives as long as the program, so the address given to the logo control stays valid.
AppSplash g_splash;

// Colour depth is bits per pixel times planes, as a planar display reports 1 bit on each of 4
// planes for a depth of 4. Returns 0 without a screen DC, which the caller does not count as low
// colour.
int ScreenBitsPerPixel() {
  HDC screen = ::GetDC(nullptr);
  int bits = screen ? ::GetDeviceCaps(screen, BITSPIXEL) * ::GetDeviceCaps(screen, PLANES) : 0;
  if (screen) ::ReleaseDC(nullptr, screen);
  return bits;
}

// The chosen scheme wins, the display scheme stands in for it, and null means there is neither.
const CColorScheme* CurrentScheme() {
  CKaApp* app = App();
  if (!app) return nullptr;
  return app->m_pCurrentScheme ? app->m_pCurrentScheme : app->m_pDisplayScheme;
}
}  // namespace

// Yields 0, which is black, for a missing scheme or a slot out of range, so callers need no check
// of their own.
COLORREF CMainFrame::SchemeColor(int slot) const {
  const CColorScheme* scheme = CurrentScheme();
  return scheme && slot >= 0 && slot < kSchemeColors ? scheme->m_colors[slot] : 0;
}

// Keeps hue and saturation and takes 60 off the lightness, so a lightness of 150 becomes 90.
COLORREF CMainFrame::Dimmed(COLORREF color) {
  BYTE h = 0, l = 0, s = 0;
  RGBtoHLS(color, &h, &l, &s);
  return HLStoRGB(h, static_cast<BYTE>(l - 60), s);
}

// Equal background and secondary colours give a flat face, different ones a shade from top to
// bottom. Accepts null, so a control absent from the template can be passed straight in. It does
// not repaint; the caller has to invalidate.
CBarButton* CMainFrame::SetButtonColors(CBarButton* control, COLORREF shadow, COLORREF highlight,
                                        COLORREF background, COLORREF secondary, COLORREF text) {
  if (!control) return nullptr;
  control->m_bevelDark = shadow;
  control->m_bevelLight = highlight;
  control->m_background = background;
  control->m_shadeTop = background;
  control->m_shadeBottom = secondary;
  control->m_textColor = text;
  control->m_faceRect = RECT{-1, -1, -1, -1};
  return control;
}

// With active type 1 the colour becomes the text on the plot colour, with type 2 the two change
// places, and with other types the colour is ignored in favour of the data pair.
void CMainFrame::SetButtonSchemeColor(CBarButton* control, COLORREF color) {
  const CColorScheme* scheme = CurrentScheme();
  if (!control || !scheme) return;
  COLORREF text, background;
  if (scheme->m_activeType == 1) {
    text = color;
    background = SchemeColor(kPlot);
  } else if (scheme->m_activeType == 2) {
    text = SchemeColor(kPlot);
    background = color;
  } else {
    text = SchemeColor(kDataText);
    background = SchemeColor(kDataBkgd);
  }
  // Skips the repaint when neither colour changes, so repeated calls cause no flicker.
  if (control->m_textColor == text && control->m_background == background) return;
  SetButtonColors(control, m_shadow, m_highlight, background, background, text);
  InvalidateControl(control, TRUE);
}

void CMainFrame::InvalidateControl(CBarButton* control, BOOL erase) {
  if (control && control->m_hWnd) control->Invalidate(erase);
}

void CMainFrame::SetTextureOnBars(HBITMAP texture, COLORREF solid) {
  for (CTextureDialogBar& bar : m_bars) {
    bar.SetTexture(texture);
    bar.m_solidColor = solid;
    if (bar.m_hWnd) bar.Invalidate(TRUE);
  }
  // The legend holds a texture and background of its own, so it has to be kept in step with the
  // bars.
  if (CBarButton* legend = Control(kRightBar, bar_id::kColorLegend)) {
    legend->SetTexture(texture);
    legend->m_background = solid;
  }
  SetMeterTexture(texture, solid);
}

// Remembers the last picture reported, so applying the scheme again does not repeat the notice; a
// different picture name is reported anew.
void CMainFrame::TellMissingBackground(const CColorScheme& scheme) {
  if (scheme.m_sBitmap == m_backgroundTold) return;
  m_backgroundTold = scheme.m_sBitmap;
  m_backgroundNotice.Format(
      "The background picture \"%s\" of the colour scheme \"%s\" cannot be found or read.\n\n"
      "The scheme keeps it and shows a solid background until the picture is there.",
      static_cast<LPCTSTR>(scheme.m_sBitmap), scheme.m_name);
  // Posting lets the colouring finish before the message box opens. The text waits in a member, as
  // the message carries none; without a window, or if posting fails, the notice is shown at once.
  if (!m_hWnd || !::PostMessageA(m_hWnd, WM_KA_BACKGROUND_NOTICE, 0, 0)) OnBackgroundNotice(0, 0);
}

LRESULT CMainFrame::OnBackgroundNotice(WPARAM, LPARAM) {
  if (m_backgroundNotice.IsEmpty()) return 0;
  // The text is taken and cleared before the box opens, because the box runs its own message loop:
  // a second notice message handled meanwhile finds nothing to show, and a newer text is not wiped
  // afterwards.
  const CString text = m_backgroundNotice;
  m_backgroundNotice.Empty();
  if (CKaApp* app = App()) app->AppMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  return 0;
}

void CMainFrame::ApplyColorScheme() {
  CKaApp* app = App();
  CColorScheme* scheme = app ? (app->m_pCurrentScheme ? app->m_pCurrentScheme : app->m_pDisplayScheme) : nullptr;
  int bits = ScreenBitsPerPixel();
  // A depth of 0 means unknown and counts as full colour.
  BOOL lowColor = bits > 0 && bits < 16;
  if (app) app->m_bLowColorDisplay = lowColor;

  // Button colours: fixed greys on a low-colour display or for button style 2.
  if (lowColor || !scheme || scheme->m_buttonType == 2) {
    // Equal first and last colours make the button faces flat.
    m_faceFirst = m_faceLast = RGB(192, 192, 192);
    m_buttonText = RGB(0, 0, 0);
    m_disabledText = m_shadow = RGB(128, 128, 128);
    m_highlight = RGB(255, 255, 255);
  } else {
    m_faceFirst = SchemeColor(kButtonFirst);
    m_faceLast = SchemeColor(kButtonLast);
    m_buttonText = SchemeColor(kButtonText);
    m_disabledText = SchemeColor(kButtonDisabledText);
    m_shadow = SchemeColor(kButtonShadow);
    m_highlight = SchemeColor(kButtonHighlight);
  }
  m_lampOn = SchemeColor(kButtonLight);
  m_lampOff = Dimmed(m_lampOn);

  // The texture: the scheme's background bitmap, else the solid graph background.
  SetTextureOnBars(nullptr, SchemeColor(kGraphBkgd));
  // The bars were given a null texture just before, so none still holds the old bitmap's handle
  // when it is deleted.
  m_texture.DeleteObject();
  // A picture that cannot be found or read leaves the scheme as it is (it comes back once the picture is
  // there) and is told.
  if (scheme && !lowColor && scheme->m_bBgBitmap) {
    const std::string path = FindSchemeBackground(scheme->m_sBitmap.str(), app ? app->ProgramFolder() : "");
    if (!path.empty() && m_texture.Load(path.c_str())) {
      // The solid colour goes along with the bitmap, so bars and meters have both.
      SetTextureOnBars(m_texture.Handle(), SchemeColor(kGraphBkgd));
    } else {
      _log(1, "CMainFrame::ApplyColorScheme: background \"%s\" cannot be loaded\n",
           static_cast<LPCTSTR>(scheme->m_sBitmap));
      TellMissingBackground(*scheme);
    }
  }

  ApplyMeterScheme(SchemeColor(kGraphBkgd), SchemeColor(kAxis), SchemeColor(kPlot), m_highlight, m_shadow);

  if (auto* logo = dynamic_cast<CBarBitmap*>(Control(kRightBar, bar_id::kLogo))) {
    char skin[16];
    // Gives "LOGO0000", which fits the 16 bytes with its terminator.
    std::snprintf(skin, sizeof skin, "LOGO%.4hu", static_cast<unsigned short>(0));
    logo->SetSplashResources(&g_splash);
    logo->m_skin = 1;
    logo->LoadBitmaps("TQLOGO", skin);
  }

  // Has to come after the button and lamp colours are set above, since it copies them into the
  // controls.
  ColorBarControls();

  UpdateDelayReadout();
  // A running analyzer's meter keeps its bars and read-out in the new colours
  // (paused, no frame would bring them back); a stopped one stands at its floor.
  if (app && app->m_bRunning)
    ColorLevelReadout();
  else
    ClearLevelMeters();
  if (app) {
    SetSelectedChannel(app->m_liveChannel);
    app->UpdateActiveRefColor();
    // The comment and the weighting of the active reference keep their texts.
    CString comment;
    // The text is read back and set again through SetRefLabel; it stays empty if the label is not
    // bound.
    if (CBarButton* label = Control(kBottomBar, bar_id::kRefComment)) label->GetWindowText(comment);
    SetRefLabel(comment);
    ColorWeightingLabel();
  }
  // Only marks the bars and their child controls for repainting, so the colours set above appear
  // together.
  for (CTextureDialogBar& bar : m_bars)
    if (bar.m_hWnd) bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Works in two passes: every bound control first gets the colours of its role, then single
// controls are overwritten. An exception moved ahead of the loop would be lost.
void CMainFrame::ColorBarControls() {
  const CColorScheme* scheme = CurrentScheme();
  const COLORREF labelBkgd = SchemeColor(kLabelBkgd), labelText = SchemeColor(kLabelText);
  const COLORREF dataBkgd = SchemeColor(kDataBkgd), dataText = SchemeColor(kDataText);
  const COLORREF axis = SchemeColor(kAxis), plot = SchemeColor(kPlot);

  for (int bar = 0; bar < kBarCount; ++bar) {
    const BarControlTable& table = kBarControls[bar];
    for (int i = 0; i < table.count; ++i) {
      CBarButton* control = Control(bar, table.controls[i].id);
      if (!control) continue;
      // Set apart because SetButtonColors does not carry the disabled text colour.
      control->m_disabledText = m_disabledText;
      switch (table.controls[i].role) {
        case BarRole::Push:
        case BarRole::Lamp:
        case BarRole::ArrowUp:
        case BarRole::ArrowDown:
        case BarRole::Line:
          SetButtonColors(control, m_shadow, m_highlight, m_faceFirst, m_faceLast, m_buttonText);
          control->m_lampOn = m_lampOn;
          control->m_lampOff = m_lampOff;
          break;
        case BarRole::Caption:
          SetButtonColors(control, m_shadow, m_highlight, labelBkgd, labelBkgd, labelText);
          break;
        case BarRole::StepCaption:
          SetButtonColors(control, m_shadow, m_highlight, dataBkgd, dataBkgd, axis);
          break;
        case BarRole::ParamCaption:
          SetButtonColors(control, m_shadow, m_highlight, labelBkgd, labelBkgd, axis);
          break;
        case BarRole::Value:
          SetButtonColors(control, m_shadow, m_highlight, dataBkgd, dataBkgd, dataText);
          break;
        case BarRole::Level:
          // The label pair is used in reverse here: its text colour fills the background.
          SetButtonColors(control, m_shadow, m_highlight, labelText, labelText, labelBkgd);
          break;
        case BarRole::Bitmap:
        case BarRole::ColorScale:
          // Only the bevel is set, which leaves the background SetTextureOnBars gave the legend
          // untouched.
          control->m_bevelDark = m_shadow;
          control->m_bevelLight = m_highlight;
          break;
      }
      // Invalidating only queues the paint, so the exceptions set further down still show in it.
      InvalidateControl(control, TRUE);
    }
  }

  // The exceptions to the rules above.
  if (CBarButton* weight = Control(kRightBar, bar_id::kWeightValue))
    SetButtonColors(weight, m_shadow, m_highlight, dataBkgd, dataBkgd, RGB(255, 255, 255));
  if (CBarButton* window = Control(kRightBar, bar_id::kTimeWindowValue))
    SetButtonColors(window, m_shadow, m_highlight, dataBkgd, dataBkgd, SchemeColor(kTimeWindow));
  // The cursor read-out on the plot colour, its free text in the cursor colour the graphs' own
  // read-outs use there (text in the plot colour would never show).
  if (CBarButton* readout = Control(kTopBar, bar_id::kCursorReadout))
    SetButtonColors(readout, m_shadow, m_highlight, plot, plot, SchemeColor(kCursor));
  // The parameter text's effective resolution, after its tab, in the time-window colour.
  for (int bar : {kRightBar, kInputBar})
    if (CBarButton* params = Control(bar, bar_id::kParameterText)) {
      params->m_segmentColors[0] = dataText;
      params->m_segmentColors[1] = SchemeColor(kTimeWindow);
    }
  if (CBarButton* caption = Control(kRightBar, bar_id::kTimeWindowCaption))
    SetButtonColors(caption, m_shadow, m_highlight, SchemeColor(kTimeWindow),
                    WGCreateShadeColor(SchemeColor(kTimeWindow)), labelText);
  // Must follow the loop, which gave these lamps the scheme's common light colour.
  ApplyButtonTints();

  // Delay presets in the reference colours.
  const bool colourBackground = scheme && scheme->m_activeType == 2;
  for (int i = 0; i < 5; ++i) {
    // The five reference colours occupy consecutive slots, so i = 2 reads kRefA + 2.
    COLORREF ref = SchemeColor(kRefA + i);
    if (CBarButton* lamp = Control(kImpulseBar, bar_id::kFirstDelayPresetLamp + i)) {
      lamp->m_lampOn = ref;
      lamp->m_lampOff = Dimmed(ref);
    }
    if (CBarButton* value = Control(kImpulseBar, bar_id::kFirstDelayPresetValue + i)) {
      if (colourBackground)
        SetButtonColors(value, m_shadow, m_highlight, ref, ref, plot);
      else
        SetButtonColors(value, m_shadow, m_highlight, plot, plot, ref);
    }
  }
  for (int group = 0; group < 5; ++group) UpdateRefLights(group);
}

void CMainFrame::ApplyButtonTints() {
  // Tints and lamps are matched by index, so both arrays must keep the same order.
  const COLORREF tints[3] = {SchemeColor(kTrace0), SchemeColor(kTrace1), SchemeColor(kTransfer)};
  const UINT lamps[3] = {bar_id::kInput0, bar_id::kInput1, bar_id::kShowTransfer};
  for (int i = 0; i < 3; ++i) {
    if (CBarButton* lamp = Control(kRightBar, lamps[i])) {
      lamp->m_lampOn = tints[i];
      lamp->m_lampOff = Dimmed(tints[i]);
      InvalidateControl(lamp, TRUE);
    }
  }
  for (int channel = 0; channel < 2; ++channel) ColorChannelLabel(channel);
  if (CBarButton* window = Control(kRightBar, bar_id::kTimeWindowValue)) {
    window->m_textColor = SchemeColor(kTimeWindow);
    InvalidateControl(window, TRUE);
  }
}
