// Printing the analyzer page (titles, the graphs in the printing colours, the
// cursor read-out and the shown references, a footer) and Print Window: a
// picture of the main window or of the view to the printer or a .bmp file.
#include "KaView.h"

#include "Graphs.h"
#include "Page1.h"
#include "PlotEdges.h"
#include "PrintedReadout.h"
#include "ViewDialogHosts.h"

#include <KaAppServices.h>
#include <KaAppPeers.h>
#include <KaFrameServices.h>
#include <PrintInfoDlg.h>
#include <PrintWindowDlg.h>
#include <ProgramClosing.h>
#include <afx/CCmdUI.h>
#include <afx/CDC.h>
#include <afx/CPrintDialog.h>
#include <afx/CPrintInfo.h>
#include <kainput.h>
#include <message_ids.h>
#include <ref_input.h>
#include <ref_pages_host.h>
#include <ref_saving.h>
#include <tqchart.h>
#include <tqimage.h>
#include <tqlog.h>
#include <win32/gdi_select.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {
KaAppServices* App() { return KaApp(); }
constexpr int kPrintPoints = 12;
constexpr int kRefAColor = 2;  // the scheme slot of reference A; B..E follow

// The modal-busy flag for the life of the object.
class ModalBusy {
public:
  ModalBusy() : m_app(App()) { m_app->m_bBusy = 1; }
  ~ModalBusy() { m_app->m_bBusy = 0; }
  ModalBusy(const ModalBusy&) = delete;
  ModalBusy& operator=(const ModalBusy&) = delete;

private:
  KaAppServices* m_app;
};

void TextAt(HDC dc, int x, int y, const std::string& text) {
  ::TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

// Tells the user where a printout went, or that it could not be written:
// made before printing, it tells of the document begun since then, if any.
class PrintedFileReport {
public:
  PrintedFileReport() { W32LastPrintedDocument(nullptr, 0, &m_before); }
  void Tell() const {
    char path[MAX_PATH * 4] = "";
    DWORD number = 0;
    const int outcome = W32LastPrintedDocument(path, sizeof path, &number);
    if (number == m_before) return;
    if (outcome == 1)
      App()->AppMessageBoxFmt2(kPrintoutWritten, path, "");
    else
      ReportFailedSave(ViewRefPagesHost(), path);
  }

private:
  DWORD m_before = 0;
};
}  // namespace

// Print and print preview ask for the page's texts first when the settings say so.
bool CKaView::confirmPrintInfo() {
  KaAppServices* app = App();
  if (!app->m_bShowCustom) return true;
  CPrintInfoDlg dialog(*app, this);
  return dialog.DoModal() == IDOK;
}

void CKaView::OnFilePrintCommand() {
  ModalBusy busyWhile;
  const PrintedFileReport report;
  printCommand = 1;
  if (confirmPrintInfo()) CView::OnFilePrint();
  report.Tell();
  printCommand = 0;
  watchMouseAfterPrint();
}

// The cursors stood through the print's dialogs and its message: the graph
// under the mouse watches it again, and a mouse that has left the graphs
// meanwhile takes the free cursor with it.
void CKaView::watchMouseAfterPrint() {
  POINT mouse{};
  ::GetCursorPos(&mouse);
  const HWND under = ::WindowFromPoint(mouse);
  for (Graphs* g : {GetGraph1(), GetGraph2()}) {
    if (g && g->Desc() && WGGetGraphWindow(g->Desc()) == under) {
      g->WatchMouseLeave();
      return;
    }
  }
  App()->ClearGraphCursors();
}

// The preview keeps the cursors the screen had: its graphs, put away under
// it, watch the mouse again when it closes (an open preview is a print job).
void CKaView::OnFilePrintPreviewCommand() {
  ModalBusy busyWhile;
  printCommand = 1;
  const bool confirmed = confirmPrintInfo();
  printCommand = 0;
  if (confirmed) CView::OnFilePrintPreview();
  if (!printing) watchMouseAfterPrint();
}

void CKaView::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* preview) {
  CView::OnEndPrintPreview(dc, info, point, preview);
  watchMouseAfterPrint();
}

BOOL CKaView::OnPreparePrinting(CPrintInfo* info) {
  _log(128, "CKaView::OnPreparePrinting\n");
  info->SetMaxPage(1);
  return DoPreparePrinting(info);
}

void CKaView::OnBeginPrinting(CDC* dc, CPrintInfo*) {
  _log(128, "CKaView::OnBeginPrinting\n");
  App()->m_bBusy = 1;
  m_printFont = ::CreateFont(-(kPrintPoints * dc->GetDeviceCaps(LOGPIXELSY)) / 72, 0, 0, 0, FW_BOLD, FALSE, FALSE,
                              FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH | FF_DONTCARE, "Arial");
  TEXTMETRIC metrics{};
  {
    ScopedSelect font(dc->m_hDC, m_printFont);
    ::GetTextMetrics(dc->m_hDC, &metrics);
  }
  m_printLine = metrics.tmHeight + metrics.tmExternalLeading;
  m_printCharWidth = metrics.tmMaxCharWidth;
  SetFocus();
  m_printCentreX = dc->GetDeviceCaps(HORZRES) / 2;
  printing = 1;
  m_printDC = dc->m_hDC;
}

void CKaView::OnPrint(CDC* dc, CPrintInfo* info) {
  _log(128, "CKaView::OnPrint\n");
  m_printDC = dc->m_hDC;
  PrintPageHeader(dc, info);
  PrintGraphs(dc, info);
  PrintFooter(dc, info);
}

void CKaView::OnEndPrinting(CDC*, CPrintInfo*) {
  _log(128, "CKaView::OnEndPrinting\n");
  if (m_printFont) ::DeleteObject(m_printFont);
  m_printFont = nullptr;
  printing = 0;
  m_printDC = nullptr;
  KaAppServices* app = App();
  app->m_bBusy = 0;
  // A live input left unusable is made anew; not in impulse mode, where the delay locator holds the card
  // (leaving the mode makes the input anew), nor while the program closes.
  if (app->m_bImpulse || ProgramClosing()) return;
  if (CKaInput* live = app->m_pInputs[0]; !live || !live->IsValid()) newSrFft();
}

void CKaView::PrintPageHeader(CDC* dc, CPrintInfo* info) {
  _log(128, "CKaView::PrintPageHeader\n");
  KaAppServices* app = App();
  RECT r = info->m_rectDraw;
  ::InflateRect(&r, -m_printCharWidth, -m_printLine);
  m_printY = r.top;
  ScopedSelect font(dc->m_hDC, m_printFont);
  const UINT oldAlign = ::SetTextAlign(dc->m_hDC, TA_CENTER | TA_TOP);
  for (const char* title : {app->m_title1, app->m_title2, app->m_title3}) {
    if (!*title) continue;
    TextAt(dc->m_hDC, m_printCentreX, m_printY, title);
    m_printY += m_printLine;
  }
  m_printY += m_printLine;
  ::SetTextAlign(dc->m_hDC, oldAlign);
}

void CKaView::PrintGraphs(CDC* dc, CPrintInfo* info) {
  _log(128, "CKaView::PrintGraphs\n");
  KaAppServices* app = App();
  HDC h = dc->m_hDC;
  ++busy;
  ScopedSelect font(h, m_printFont);
  RECT area = info->m_rectDraw;
  area.top += m_printLine;
  area.bottom -= m_printLine;
  const int width = area.right - area.left;
  const int graphs = app->GetNumGraphs() == 2 ? 2 : 1;
  const int zoneBottom = area.bottom - (area.bottom - area.top) / (graphs + 1);
  const int zoneHeight = zoneBottom - area.top;

  POINT viewportOrg, windowOrg;
  SIZE viewportExt, windowExt;
  ::GetViewportOrgEx(h, &viewportOrg);
  ::GetWindowOrgEx(h, &windowOrg);
  ::GetViewportExtEx(h, &viewportExt);
  ::GetWindowExtEx(h, &windowExt);
  const int mapMode = ::GetMapMode(h);
  const UINT align = ::GetTextAlign(h);
  _log(128, "CKaView::PrintGraphs, before graph\n");
  ::SetMapMode(h, MM_ANISOTROPIC);
  ::SetWindowOrgEx(h, 0, 0, nullptr);
  ::SetViewportOrgEx(h, 0, viewportOrg.y + m_printY, nullptr);

  // The graphs are drawn in the printing colours.
  CColorScheme* display = app->m_pCurrentScheme;
  if (app->m_pPrintScheme) app->m_pCurrentScheme = app->m_pPrintScheme;
  applyColorScheme();

  Graphs* g1 = GetGraph1();
  Graphs* g2 = GetGraph2();
  GrDesc* d1 = g1 ? g1->Desc() : nullptr;
  GrDesc* d2 = g2 ? g2->Desc() : nullptr;
  const bool preview = dc->m_hDC != dc->m_hAttribDC;
  // The graphs take the page's layout for the job: their plot areas leave the
  // axis labels room on the left and keep clear of the paper's right edge.
  if (page1) page1->Layout(graphs, 1);
  if (d1 && d2 && !preview) {
    // The graphs are drawn on the screen in the printing colours and their
    // picture is scaled into the graph zone.
    --busy;
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Update(1);
    ++busy;
    if (HDIB dib = CopyWindowToDIB(m_hWnd, PW_CLIENTAREA)) {
      if (auto* header = static_cast<BITMAPINFOHEADER*>(::GlobalLock(dib))) {
        const BYTE* bits = reinterpret_cast<const BYTE*>(header) + header->biSize + header->biClrUsed * sizeof(RGBQUAD);
        const int pictureW = header->biWidth, pictureH = std::abs(header->biHeight);
        ::SetWindowExtEx(h, 1, 1, nullptr);
        ::SetViewportExtEx(h, 1, 1, nullptr);
        ::SetStretchBltMode(h, HALFTONE);
        ::StretchDIBits(h, info->m_rectDraw.left, 0, width, zoneHeight, 0, 0, pictureW, pictureH, bits,
                        reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS, SRCCOPY);
        ::GlobalUnlock(dib);
        // Where each plot area lies in the picture: a history display's image
        // (the screen's own, which a redraw does not bring back) stretched
        // onto it, and its frame drawn whole over it.
        ScopedSelect hollow(h, ::GetStockObject(HOLLOW_BRUSH));
        for (Graphs* g : {g1, graphs == 2 ? g2 : nullptr}) {
          RECT plot;
          if (!g || !plotRectInView(g, &plot) || pictureW <= 0 || pictureH <= 0) continue;
          auto x = [&](long v) { return info->m_rectDraw.left + static_cast<int>(static_cast<long long>(v) * width / pictureW); };
          auto y = [&](long v) { return static_cast<int>(static_cast<long long>(v) * zoneHeight / pictureH); };
          // The plot area's last column and row reach to where the next pixel begins.
          printHistoryDisplay(g, h, RECT{x(plot.left), y(plot.top), x(plot.right + 1), y(plot.bottom + 1)});
          ::Rectangle(h, x(plot.left), y(plot.top), x(plot.right), y(plot.bottom));
        }
      }
      DestroyDIB(dib);
    }
  } else if (d1) {
    // The preview shows where the graphs will print: graph 1's window (the
    // whole page, in the page's logical units that both plot rectangles are
    // given in) stretched over the graph zone.
    ::SetWindowExtEx(h, d1->xEL, d1->yEL, nullptr);
    ::SetViewportExtEx(h, width, zoneHeight, nullptr);
    {
      ScopedSelect hollow(h, ::GetStockObject(HOLLOW_BRUSH));
      ::Rectangle(h, d1->rcPlot.left, d1->rcPlot.top, d1->rcPlot.right, d1->rcPlot.bottom);
      if (graphs == 2 && d2) ::Rectangle(h, d2->rcPlot.left, d2->rcPlot.top, d2->rcPlot.right, d2->rcPlot.bottom);
    }
    ::SetWindowExtEx(h, width, zoneHeight, nullptr);
    ::SetViewportExtEx(h, width, zoneHeight, nullptr);
    ::SetTextAlign(h, TA_CENTER | TA_BOTTOM);
    const int cx = width / 2, cy = zoneHeight / 2;
    if (graphs == 2) {
      const bool impulse = app->m_bImpulse != 0;
      TextAt(h, cx, impulse ? cy - static_cast<int>(0.4 * zoneHeight) : cy - zoneHeight / 4, "First Graph Will Print Here");
      TextAt(h, cx, impulse ? cy + zoneHeight / 10 : cy + zoneHeight / 4, "Second Graph Will Print Here");
    } else {
      TextAt(h, cx, cy, "Graph Will Print Here");
    }
  }

  if (page1) page1->Layout(graphs, 0);

  // The text block below the graphs: the cursor read-out and the shown references.
  _log(128, "CKaView::PrintGraphs, before text\n");
  ::SetMapMode(h, MM_ANISOTROPIC);
  ::SetWindowExtEx(h, width, (area.bottom - area.top) / 3, nullptr);
  ::SetViewportExtEx(h, width, (area.bottom - area.top) / 3, nullptr);
  ::SetViewportOrgEx(h, viewportOrg.x, m_printY + zoneHeight + m_printLine, nullptr);
  int y = 0;
  const int x = width / 7;
  ::SetTextAlign(h, TA_LEFT | TA_TOP);
  if (!readoutLine.empty()) {
    // Kept off the printable area's right edge by the margin the titles keep.
    y = PrintCursorReadout(h, x, y, info->m_rectDraw.right - m_printCharWidth, m_printLine, readoutLine) + m_printLine;
  }
  if ((app->IsTransferMode() || app->ShowsRta()) && !app->m_bImpulse) {
    const COLORREF oldColor = ::GetTextColor(h);
    const int* slots = app->m_refSlots[app->IsTransferMode() ? 1 : 0];
    for (int group = 0; group < 5; ++group) {
      CRefInput* ref = app->RefInput(group);
      if (!ref || !ref->IsValid() || !ref->showing) continue;
      const char* comment = ref->GetComment();
      char line[160];
      std::snprintf(line, sizeof line, "%c%d: %s", RefGroupLetter(group), slots[group] + 1,
                    comment && *comment ? comment : "<No Comment>");
      if (app->m_pCurrentScheme) ::SetTextColor(h, app->m_pCurrentScheme->m_colors[kRefAColor + group]);
      TextAt(h, x, y, line);
      y += m_printLine;
    }
    ::SetTextColor(h, oldColor);
  }

  font.Restore();
  ::SetTextAlign(h, align);
  ::SetMapMode(h, mapMode);
  ::SetWindowOrgEx(h, windowOrg.x, windowOrg.y, nullptr);
  ::SetWindowExtEx(h, windowExt.cx, windowExt.cy, nullptr);
  ::SetViewportOrgEx(h, viewportOrg.x, viewportOrg.y, nullptr);
  ::SetViewportExtEx(h, viewportExt.cx, viewportExt.cy, nullptr);

  _log(128, "CKaView::PrintPage, before color change\n");
  app->m_pCurrentScheme = display;
  applyColorScheme();
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  --busy;
  _log(128, "CKaView::PrintGraphs, leaving\n");
}

// The history display a graph shows onto a box of the page: the SPL history
// in the colours the graph has (the printing scheme's), the spectrograph in
// its own colour table.
void CKaView::printHistoryDisplay(Graphs* g, HDC dc, const RECT& box) {
  const HistoryImage* image = historyImageOf(g);
  if (!image) return;
  if (image == &history.spl)
    drawSplHistoryInto(dc, box, g->Colors());
  else
    StretchHistoryImage(dc, box, *image);
}

// A graph's plot area in the view's client pixels, its right and bottom edges included.
bool CKaView::plotRectInView(Graphs* g, RECT* plot) const {
  GrDesc* desc = g ? g->Desc() : nullptr;
  const HWND window = desc ? WGGetGraphWindow(desc) : nullptr;
  if (!window) return false;
  *plot = plot_edges::PlotPixels(desc);
  ::MapWindowPoints(window, m_hWnd, reinterpret_cast<POINT*>(plot), 2);
  return plot->right > plot->left && plot->bottom > plot->top;
}

void CKaView::PrintFooter(CDC* dc, CPrintInfo* info) {
  _log(128, "CKaView::PrintFooter, before footer\n");
  KaAppServices* app = App();
  HDC h = dc->m_hDC;
  const RECT page = info->m_rectDraw;
  ScopedSelect font(h, m_printFont);
  int y = page.bottom - 2 * m_printLine;
  const UINT oldAlign = ::SetTextAlign(h, TA_CENTER | TA_BOTTOM);
  TextAt(h, m_printCentreX, y, app->m_bPrintCreatedBy ? app->m_createdByString : " ");
  y -= m_printLine;
  if (app->m_bPrintDate) {
    const std::time_t now = std::time(nullptr);
    std::string text = std::ctime(&now);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    TextAt(h, m_printCentreX, y, text);
    y -= m_printLine;
  }
  y -= 2 * m_printLine;
  ::SetTextAlign(h, TA_LEFT | TA_BOTTOM);
  const int x = (page.right - page.left) / 7;
  for (const char* note : {app->m_notes2, app->m_notes1}) {
    if (!*note) continue;
    TextAt(h, x, y, note);
    y -= m_printLine;
  }
  ::SetTextAlign(h, oldAlign);
}

// The cursors stand through the dialog and the message as through a print's:
// the dialog over the graph is no mouse leaving it.
void CKaView::OnPrintWindow() {
  printCommand = 1;
  printWindow();
  printCommand = 0;
  watchMouseAfterPrint();
}

void CKaView::printWindow() {
  KaAppServices* app = App();
  app->m_bBusy = 1;
  if (!m_printWindowMode) {
    CPrintDialog defaults(TRUE, PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE);
    if (defaults.GetDefaults()) {
      m_printWindowMode = defaults.m_pd.hDevMode;
      m_printWindowNames = defaults.m_pd.hDevNames;
      defaults.m_pd.hDevMode = defaults.m_pd.hDevNames = nullptr;
      if (auto* mode = static_cast<DEVMODEA*>(::GlobalLock(m_printWindowMode))) {
        mode->dmOrientation = app->m_bLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        ::GlobalUnlock(m_printWindowMode);
      }
    }
  }
  CPrintWindowDlg dialog(*app, app->m_pSchemes, app->m_displaySchemeName, app->m_printSchemeName,
                         app->m_pCurrentScheme, m_printWindowMode, m_printWindowNames, this);
  if (dialog.DoModal() != IDOK) {
    app->m_bBusy = 0;
    return;
  }
  CColorScheme* remembered = app->m_pCurrentScheme;
  const bool swapped = dialog.m_scheme && dialog.m_scheme != app->m_pCurrentScheme;
  if (swapped) {
    app->m_pCurrentScheme = dialog.m_scheme;
    applyColorScheme();
  }
  CWnd* frame = app->MainWnd();
  if (frame) {
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    frame->UpdateWindow();
  }
  // The picture is the window the user chose the command on: the traces are
  // drawn as they stood (no new frame: the peak holds that the dialog held
  // past their hold time would start over from it).
  app->m_bBusy = 0;
  const int wasPrinting = printing;
  printing = 1;
  Update(1);
  // The SPL history's image holds the display's colours: the picture takes
  // it in the scheme chosen, as the rest of the window.
  if (swapped) showSplHistoryInGraphColors();
  printing = wasPrinting;
  app->m_bBusy = 1;
  HWND window = app->m_bEntireWindow && frame ? frame->m_hWnd : m_hWnd;
  const PrintedFileReport printed;
  const CString file = dialog.m_fileName;
  bool fileWritten = false;
  if (dialog.m_toFile) {
    if (HDIB dib = CopyWindowToDIB(window, PW_WINDOW)) {
      fileWritten = SaveDIB(dib, file) != 0;
      DestroyDIB(dib);
    }
    if (!fileWritten) _log(1, "CKaView::OnPrintWindow: \"%s\" not written\n", static_cast<LPCTSTR>(file));
  } else {
    auto* mode = m_printWindowMode ? static_cast<DEVMODEA*>(::GlobalLock(m_printWindowMode)) : nullptr;
    auto* names = m_printWindowNames ? static_cast<DEVNAMES*>(::GlobalLock(m_printWindowNames)) : nullptr;
    PrintWindow(window, PW_WINDOW, PW_BESTFIT, 0, 0, "VEL Quentro", mode, names);
    if (mode) ::GlobalUnlock(m_printWindowMode);
    if (names) ::GlobalUnlock(m_printWindowNames);
  }
  if (swapped) {
    app->m_pCurrentScheme = remembered;
    applyColorScheme();
    updateReadout();  // its colours were the picture's
    if (frame) frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
  // Told once the window shows its own colours again.
  if (!dialog.m_toFile)
    printed.Tell();
  else if (!fileWritten)
    ReportFailedSave(ViewRefPagesHost(), file);
  app->m_bBusy = 0;
}

void CKaView::OnUpdatePrintWindow(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(!app->m_pAutoDelayDlg && !app->m_pPeers->IsDelayFinderRunning());
}
