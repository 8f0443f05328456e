// The sample application's print preview (pages drawn by the view's print
// calls, scaled into the frame; the toolbar's page, zoom, close and print
// commands) and its bar's tool tips and fly-by prompts, under the headless
// display and the manual clock.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <win32/kernel.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "SampleApp.h"
#include "SampleFrame.h"
#include "SampleLog.h"
#include "SampleView.h"
#include "sample_ids.h"

namespace {

class PreviewTest : public ::testing::Test {
protected:
  void SetUp() override {
    SampleLog().clear();
    ASSERT_TRUE(SampleApp().InitInstance());
    frame = dynamic_cast<CSampleFrame*>(SampleApp().m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    view = dynamic_cast<CSampleView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    katesting::PumpPending();
  }
  void TearDown() override {
    if (SampleApp().m_pMainWnd) SampleApp().m_pMainWnd->DestroyWindow();
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  void Command(UINT id) {
    frame->SendMessage(WM_COMMAND, id, 0);
    katesting::PumpPending();
  }
  CPreviewView* Preview() { return dynamic_cast<CPreviewView*>(frame->GetActiveView()); }
  // The colour at a point of a shown page, as fractions of its size.
  COLORREF PagePixel(int index, double fx, double fy) {
    CPreviewView* preview = Preview();
    CRect page = preview->GetPageRect(index);
    preview->UpdateWindow();
    return katesting::WindowPixel(preview->m_hWnd, page.left + static_cast<int>(page.Width() * fx),
                                  page.top + static_cast<int>(page.Height() * fy));
  }
  bool ToolBarItemEnabled(UINT id) {
    CControlBar* bar = frame->GetControlBar(AFX_IDW_PREVIEW_BAR);
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    return ::IsWindowEnabled(::GetDlgItem(bar->m_hWnd, static_cast<int>(id))) != FALSE;
  }
  std::string MessageLine() { return katesting::ItemText(frame->m_bar.m_hWnd, AFX_IDW_STATUS_BAR); }

  CSampleFrame* frame = nullptr;
  CSampleView* view = nullptr;
};

TEST_F(PreviewTest, PreviewShowsScaledPagesMovesThroughThemAndCloseGivesTheViewBack) {
  CRect viewPlace;
  view->GetWindowRect(&viewPlace);
  HMENU menu = ::GetMenu(frame->m_hWnd);
  Command(ID_FILE_PRINT_PREVIEW);
  CPreviewView* preview = Preview();
  ASSERT_NE(preview, nullptr);
  // The preview takes the view's place; the bar and the menu make way for its toolbar.
  EXPECT_FALSE(view->IsWindowVisible());
  EXPECT_FALSE(frame->m_bar.IsWindowVisible());
  EXPECT_EQ(::GetMenu(frame->m_hWnd), nullptr);
  CControlBar* toolBar = frame->GetControlBar(AFX_IDW_PREVIEW_BAR);
  ASSERT_NE(toolBar, nullptr);
  EXPECT_TRUE(toolBar->IsWindowVisible());
  EXPECT_EQ(SampleLog(), (std::vector<std::string>{"prepare preview 1", "begin", "page 1 preview dc 1"}));
  EXPECT_EQ(MessageLine(), "Page 1");

  // Page 1 at the printer page's proportions (A4), its left half in its colour.
  CRect page = preview->GetPageRect(0);
  EXPECT_NEAR(static_cast<double>(page.Height()) / page.Width(), 297.0 / 210.0, 0.01);
  EXPECT_EQ(PagePixel(0, 0.25, 0.5), CSampleView::kPageColours[0]);
  EXPECT_EQ(PagePixel(0, 0.75, 0.5), RGB(255, 255, 255));
  EXPECT_EQ(katesting::WindowPixel(preview->m_hWnd, 1, 1), ::GetSysColor(COLOR_APPWORKSPACE));
  EXPECT_FALSE(ToolBarItemEnabled(AFX_ID_PREVIEW_PREV));
  EXPECT_TRUE(ToolBarItemEnabled(AFX_ID_PREVIEW_NEXT));
  EXPECT_FALSE(ToolBarItemEnabled(AFX_ID_PREVIEW_ZOOMOUT));

  Command(AFX_ID_PREVIEW_NEXT);
  EXPECT_EQ(preview->GetCurrentPage(), 2u);
  EXPECT_EQ(PagePixel(0, 0.25, 0.5), CSampleView::kPageColours[1]);
  EXPECT_EQ(MessageLine(), "Page 2");
  EXPECT_TRUE(ToolBarItemEnabled(AFX_ID_PREVIEW_PREV));

  // Two pages side by side: 2 and 3, and no page after them.
  Command(AFX_ID_PREVIEW_NUMPAGE);
  EXPECT_EQ(preview->GetPageCount(), 2u);
  EXPECT_EQ(PagePixel(1, 0.25, 0.5), CSampleView::kPageColours[2]);
  EXPECT_GT(preview->GetPageRect(1).left, preview->GetPageRect(0).right);
  EXPECT_EQ(MessageLine(), "Pages 2-3");
  EXPECT_FALSE(ToolBarItemEnabled(AFX_ID_PREVIEW_NEXT));
  EXPECT_EQ(katesting::ItemText(toolBar->m_hWnd, AFX_ID_PREVIEW_NUMPAGE), "&One Page");
  Command(AFX_ID_PREVIEW_PREV);
  EXPECT_EQ(MessageLine(), "Pages 1-2");

  // Zooming shows one page, larger, up to the page's actual size on screen.
  int fitWidth = preview->GetPageRect(0).Width();
  Command(AFX_ID_PREVIEW_ZOOMIN);
  EXPECT_EQ(preview->GetZoomState(), CPreviewView::ZOOM_MIDDLE);
  EXPECT_GT(preview->GetPageRect(0).Width(), fitWidth);
  EXPECT_TRUE(preview->GetPageRect(1).IsRectEmpty());
  Command(AFX_ID_PREVIEW_ZOOMIN);
  EXPECT_NEAR(preview->GetPageRect(0).Width(), 210.0 / 25.4 * 96, 1.0);
  EXPECT_FALSE(ToolBarItemEnabled(AFX_ID_PREVIEW_ZOOMIN));
  EXPECT_EQ(PagePixel(0, 0.25, 0.03), CSampleView::kPageColours[0]);
  // The sheet's edge, where the printer prints nothing, stays white.
  EXPECT_EQ(PagePixel(0, 0.25, 0.005), RGB(255, 255, 255));
  // A page taller than the window scrolls.
  CRect client;
  preview->GetClientRect(&client);
  ASSERT_GT(preview->GetPageRect(0).Height(), client.Height());
  int top = preview->GetPageRect(0).top;
  preview->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_LT(preview->GetPageRect(0).top, top);
  preview->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_LE(preview->GetPageRect(0).bottom, client.bottom);
  Command(AFX_ID_PREVIEW_ZOOMOUT);
  Command(AFX_ID_PREVIEW_ZOOMOUT);
  EXPECT_EQ(preview->GetPageRect(0).Width(), fitWidth);
  // A click on a page zooms in on it.
  CRect second = preview->GetPageRect(1);
  katesting::Click(preview->m_hWnd, second.CenterPoint().x, second.CenterPoint().y);
  EXPECT_EQ(preview->GetZoomState(), CPreviewView::ZOOM_MIDDLE);
  EXPECT_EQ(preview->GetCurrentPage(), 2u);
  Command(AFX_ID_PREVIEW_ZOOMOUT);

  // Close: the job ends once and the frame is as it was.
  SampleLog().clear();
  katesting::PressButton(toolBar->m_hWnd, AFX_ID_PREVIEW_CLOSE);
  EXPECT_EQ(SampleLog(), std::vector<std::string>{"end"});
  EXPECT_EQ(frame->GetActiveView(), view);
  EXPECT_EQ(frame->GetControlBar(AFX_IDW_PREVIEW_BAR), nullptr);
  EXPECT_TRUE(view->IsWindowVisible());
  EXPECT_TRUE(frame->m_bar.IsWindowVisible());
  EXPECT_EQ(::GetMenu(frame->m_hWnd), menu);
  CRect after;
  view->GetWindowRect(&after);
  EXPECT_EQ(after, viewPlace);
  EXPECT_EQ(MessageLine(), "Ready");
  view->UpdateWindow();
  EXPECT_EQ(katesting::WindowPixel(view->m_hWnd, 5, 5), CSampleView::kColour);
  // The frame's commands reach the view again.
  Command(ID_SAMPLE_VIEWCMD);
  EXPECT_EQ(SampleLog().back(), "view");
}

TEST_F(PreviewTest, PrintFromThePreviewClosesItAndPrintsEveryPage) {
  std::string pdf = ::testing::TempDir() + "afx_preview_print.pdf";
  std::remove(pdf.c_str());
  view->m_pdf = pdf.c_str();
  Command(ID_FILE_PRINT_PREVIEW);
  ASSERT_NE(Preview(), nullptr);
  SampleLog().clear();
  katesting::PressButton(frame->GetControlBar(AFX_IDW_PREVIEW_BAR)->m_hWnd, AFX_ID_PREVIEW_PRINT);
  katesting::PumpPending();
  EXPECT_EQ(frame->GetActiveView(), view);
  EXPECT_EQ(SampleLog(), (std::vector<std::string>{"end", "prepare preview 0", "begin", "page 1 preview dc 0",
                                                    "page 2 preview dc 0", "page 3 preview dc 0", "end"}));
  std::ifstream in(pdf, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  std::string text = content.str();
  EXPECT_EQ(text.rfind("%PDF-", 0), 0u);
  size_t pages = 0;
  for (size_t at = text.find("/Type /Page "); at != std::string::npos; at = text.find("/Type /Page ", at + 1)) ++pages;
  EXPECT_EQ(pages, 3u);
}

TEST_F(PreviewTest, AViewThatRefusesToPrintOrASecondPreviewLeavesTheFrameAlone) {
  view->m_refuse = TRUE;
  Command(ID_FILE_PRINT_PREVIEW);
  EXPECT_EQ(frame->GetActiveView(), view);
  EXPECT_TRUE(view->IsWindowVisible());
  EXPECT_TRUE(frame->m_bar.IsWindowVisible());
  EXPECT_EQ(SampleLog(), std::vector<std::string>{"prepare preview 1"});
  view->m_refuse = FALSE;
  // A second preview while one is open is refused.
  Command(ID_FILE_PRINT_PREVIEW);
  CPreviewView* first = Preview();
  ASSERT_NE(first, nullptr);
  view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
  EXPECT_EQ(Preview(), first);
  Command(AFX_ID_PREVIEW_CLOSE);
  ASSERT_EQ(frame->GetActiveView(), view);
}

TEST_F(PreviewTest, ADocumentOfUnknownLengthEndsWhereTheViewStopsIt) {
  // The view leaves the page count open; the standard OnPrepareDC ends the
  // document after page 1.
  view->m_unknownLength = TRUE;
  Command(ID_FILE_PRINT_PREVIEW);
  CPreviewView* preview = Preview();
  ASSERT_NE(preview, nullptr);
  Command(AFX_ID_PREVIEW_NUMPAGE);
  preview->UpdateWindow();
  katesting::PumpPending();
  EXPECT_EQ(preview->GetPrintInfo()->GetMaxPage(), 1u);
  EXPECT_TRUE(preview->GetPageRect(1).IsRectEmpty());
  EXPECT_FALSE(ToolBarItemEnabled(AFX_ID_PREVIEW_NEXT));
  EXPECT_EQ(MessageLine(), "Page 1");
  EXPECT_EQ(PagePixel(0, 0.25, 0.5), CSampleView::kPageColours[0]);
  Command(AFX_ID_PREVIEW_CLOSE);
}

TEST_F(PreviewTest, ClosingTheFrameClosesThePreviewAndDestroyingItEndsTheJobOnce) {
  Command(ID_FILE_PRINT_PREVIEW);
  ASSERT_NE(Preview(), nullptr);
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(SampleApp().m_pMainWnd, frame);
  EXPECT_EQ(frame->GetActiveView(), view);
  EXPECT_EQ(SampleLog().back(), "end");
  Command(ID_FILE_PRINT_PREVIEW);
  ASSERT_NE(Preview(), nullptr);
  SampleLog().clear();
  frame->DestroyWindow();  // deletes the frame, its views and bars
  frame = nullptr;
  EXPECT_EQ(SampleApp().m_pMainWnd, nullptr);
  EXPECT_EQ(std::count(SampleLog().begin(), SampleLog().end(), "end"), 1);
}

// Tool tips and fly-by prompts need the program's message loop: mouse
// messages go through the application's PreTranslateMessage.
void ProgramPump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (!SampleApp().PreTranslateMessage(&m)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
}

void HoverOver(HWND window, POINT client) {
  ::ClientToScreen(window, &client);
  W32InjectMouseMove(client.x, client.y);
  ProgramPump();
}

HWND ShownToolTip() {
  HWND tip = ::FindWindowA(TOOLTIPS_CLASS, nullptr);
  return tip != nullptr && ::IsWindowVisible(tip) ? tip : nullptr;
}

std::string WindowText(HWND hwnd) {
  char text[256] = "";
  ::GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

TEST_F(PreviewTest, RestingOnABarButtonShowsItsTipAndItsPromptOnTheMessageLine) {
  katesting::ManualClock clock;
  HWND button = ::GetDlgItem(frame->m_bar.m_hWnd, ID_SAMPLE_FRAMECMD);
  HoverOver(button, katesting::CentreOf(button));
  // The prompt shows at once, the tip after the hover delay.
  EXPECT_EQ(MessageLine(), "Runs the frame's own command");
  EXPECT_EQ(ShownToolTip(), nullptr);
  katesting::PumpFor(600);
  HWND tip = ShownToolTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(WindowText(tip), "Frame command");

  // Onto the next button: its own tip and prompt.
  HWND check = ::GetDlgItem(frame->m_bar.m_hWnd, ID_SAMPLE_CHECKED);
  HoverOver(check, katesting::CentreOf(check));
  EXPECT_EQ(MessageLine(), "Turns the check on or off");
  katesting::PumpFor(600);
  ASSERT_NE(ShownToolTip(), nullptr);
  EXPECT_EQ(WindowText(ShownToolTip()), "Check");

  // Off the bar: the tip goes at once, the idle text comes when the bar sees the mouse gone.
  HoverOver(view->m_hWnd, POINT{20, 20});
  EXPECT_EQ(ShownToolTip(), nullptr);
  katesting::PumpFor(300);
  EXPECT_EQ(MessageLine(), "Ready");
  katesting::PumpFor(1000);
  EXPECT_EQ(ShownToolTip(), nullptr);
}

TEST_F(PreviewTest, AControlWithoutAStringShowsNoTipAndAnEmptyPrompt) {
  katesting::ManualClock clock;
  HWND frameButton = ::GetDlgItem(frame->m_bar.m_hWnd, ID_SAMPLE_FRAMECMD);
  HoverOver(frameButton, katesting::CentreOf(frameButton));
  EXPECT_EQ(MessageLine(), "Runs the frame's own command");
  HWND button = ::GetDlgItem(frame->m_bar.m_hWnd, ID_SAMPLE_NOHANDLER);
  HoverOver(button, katesting::CentreOf(button));
  EXPECT_EQ(MessageLine(), "");
  katesting::PumpFor(600);
  EXPECT_EQ(ShownToolTip(), nullptr);
  // A bar without the styles shows neither.
  frame->m_bar.SetBarStyle(frame->m_bar.GetBarStyle() & ~(CBRS_TOOLTIPS | CBRS_FLYBY));
  HoverOver(frameButton, katesting::CentreOf(frameButton));
  katesting::PumpFor(600);
  EXPECT_EQ(ShownToolTip(), nullptr);
  EXPECT_EQ(MessageLine(), "");
}

TEST_F(PreviewTest, AnyFrameWithToolTipsEnabledShowsItsChildControlsTips) {
  katesting::ManualClock clock;
  auto* other = new CFrameWnd;
  ASSERT_TRUE(other->Create(nullptr, "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 450, 350)));
  CButton button;
  ASSERT_TRUE(button.Create("Frame", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), other,
                            ID_SAMPLE_CHECKED));
  EXPECT_FALSE(other->EnableToolTips(TRUE));
  HoverOver(button.m_hWnd, katesting::CentreOf(button.m_hWnd));
  katesting::PumpFor(600);
  ASSERT_NE(ShownToolTip(), nullptr);
  EXPECT_EQ(WindowText(ShownToolTip()), "Check");
  // Turned off, the tip goes and does not come back.
  EXPECT_TRUE(other->EnableToolTips(FALSE));
  EXPECT_EQ(ShownToolTip(), nullptr);
  HoverOver(button.m_hWnd, POINT{5, 5});
  katesting::PumpFor(600);
  EXPECT_EQ(ShownToolTip(), nullptr);
  other->DestroyWindow();
}

}  // namespace
