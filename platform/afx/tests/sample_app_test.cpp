// The sample application under the headless display: command routing, the
// update pass of menus and bars, idle processing in the message loop, the
// modal dialog's data validation, the property sheet and a plug-in's dialog.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>

#include <algorithm>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

#include "SampleApp.h"
#include "SampleDoc.h"
#include "SampleFrame.h"
#include "SampleLog.h"
#include "SampleSheet.h"
#include "SampleView.h"
#include "sample_ids.h"

namespace {

class SampleAppTest : public ::testing::Test {
protected:
  void SetUp() override {
    SampleLog().clear();
    SampleApp().m_checked = FALSE;
    SampleApp().m_idleHook = nullptr;
    ASSERT_TRUE(SampleApp().InitInstance());
    frame = dynamic_cast<CSampleFrame*>(SampleApp().m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    katesting::PumpPending();
  }
  void TearDown() override {
    if (SampleApp().m_pMainWnd) SampleApp().m_pMainWnd->DestroyWindow();
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    SampleApp().m_idleHook = nullptr;
  }
  void Command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
  HMENU SampleMenu() { return GetSubMenu(GetMenu(frame->m_hWnd), 1); }
  UINT MenuState(UINT id) { return GetMenuState(SampleMenu(), id, MF_BYCOMMAND); }
  HWND BarItem(UINT id) { return GetDlgItem(frame->m_bar.m_hWnd, static_cast<int>(id)); }

  CSampleFrame* frame = nullptr;
};

TEST_F(SampleAppTest, FrameViewAndDocumentAreMadeTogether) {
  CSampleView* view = dynamic_cast<CSampleView*>(frame->GetActiveView());
  ASSERT_NE(view, nullptr);
  CSampleDoc* doc = dynamic_cast<CSampleDoc*>(frame->GetActiveDocument());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(view->GetDocument(), doc);
  EXPECT_EQ(doc->m_newCount, 1);
  EXPECT_EQ(view->m_initialUpdates, 1);
  EXPECT_TRUE(frame->IsWindowVisible());
  CString title;
  frame->GetWindowText(title);
  EXPECT_STREQ(title, "Sample - Measurement");
  // The bar takes the top edge at its template's height, the view the rest.
  CRect client, bar, pane;
  frame->GetClientRect(&client);
  frame->m_bar.GetWindowRect(&bar);
  frame->ScreenToClient(&bar);
  view->GetWindowRect(&pane);
  frame->ScreenToClient(&pane);
  EXPECT_EQ(bar.top, 0);
  EXPECT_EQ(bar.Width(), client.Width());
  EXPECT_GT(bar.Height(), 0);
  EXPECT_EQ(pane.top, bar.bottom);
  EXPECT_EQ(pane.bottom, client.bottom);
  // File New reuses the one document and its frame.
  Command(ID_FILE_NEW);
  EXPECT_EQ(frame->GetActiveDocument(), doc);
  EXPECT_EQ(doc->m_newCount, 2);
  EXPECT_EQ(SampleApp().m_pMainWnd, frame);
}

TEST_F(SampleAppTest, CommandsReachTheirHandlersThroughTheRouting) {
  for (UINT id : std::initializer_list<UINT>{ID_SAMPLE_VIEWCMD, ID_SAMPLE_DOCCMD, ID_SAMPLE_FRAMECMD, ID_SAMPLE_APPCMD, 32791,
                  ID_SAMPLE_NOHANDLER})
    Command(id);
  std::vector<std::string> expected = {"view", "doc", "frame", "app", "range 32791"};
  EXPECT_EQ(SampleLog(), expected);
  // A command its update handler disables does not run, from a menu or from a bar button.
  SampleLog().clear();
  Command(ID_SAMPLE_DISABLED);
  frame->m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_SAMPLE_DISABLED, BN_CLICKED),
                           reinterpret_cast<LPARAM>(BarItem(ID_SAMPLE_DISABLED)));
  EXPECT_EQ(SampleLog(), std::vector<std::string>{"frame"});  // the bar's click is not a menu command
  // A bar button's click comes to the frame.
  SampleLog().clear();
  katesting::PressButton(frame->m_bar.m_hWnd, ID_SAMPLE_FRAMECMD);
  EXPECT_EQ(SampleLog(), std::vector<std::string>{"frame"});
}

TEST_F(SampleAppTest, UpdatePassSetsMenuItems) {
  SampleApp().m_checked = TRUE;
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(SampleMenu()), MAKELPARAM(1, FALSE));
  EXPECT_TRUE(MenuState(ID_SAMPLE_DISABLED) & MF_GRAYED);
  EXPECT_TRUE(MenuState(ID_SAMPLE_NOHANDLER) & MF_GRAYED);  // no handler anywhere
  EXPECT_FALSE(MenuState(ID_SAMPLE_VIEWCMD) & MF_GRAYED);
  EXPECT_FALSE(MenuState(ID_SAMPLE_APPCMD) & MF_GRAYED);
  EXPECT_TRUE(MenuState(ID_SAMPLE_CHECKED) & MF_CHECKED);
  EXPECT_TRUE(MenuState(ID_VIEW_BAR) & MF_CHECKED);
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_STATE;
  ASSERT_TRUE(GetMenuItemInfoA(SampleMenu(), ID_SAMPLE_RADIO, FALSE, &info));
  EXPECT_TRUE(info.fType & MFT_RADIOCHECK);
  EXPECT_TRUE(info.fState & MFS_CHECKED);
  char text[32] = {};
  GetMenuStringA(SampleMenu(), ID_SAMPLE_TEXT, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "New text");
  // The next pass follows the state.
  SampleApp().m_checked = FALSE;
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(SampleMenu()), MAKELPARAM(1, FALSE));
  EXPECT_FALSE(MenuState(ID_SAMPLE_CHECKED) & MF_CHECKED);
}

TEST_F(SampleAppTest, IdleUpdatesBarButtonsAndHidingTheBarGivesTheViewItsPlace) {
  SampleApp().m_checked = TRUE;
  SampleApp().OnIdle(0);
  EXPECT_FALSE(IsWindowEnabled(BarItem(ID_SAMPLE_DISABLED)));
  EXPECT_FALSE(IsWindowEnabled(BarItem(ID_SAMPLE_NOHANDLER)));  // a push button without a handler
  EXPECT_TRUE(IsWindowEnabled(BarItem(IDC_BAR_LABEL)));          // any other control keeps its state
  EXPECT_TRUE(IsWindowEnabled(BarItem(ID_SAMPLE_FRAMECMD)));
  EXPECT_EQ(SendMessageA(BarItem(ID_SAMPLE_CHECKED), BM_GETCHECK, 0, 0), BST_CHECKED);
  SampleApp().m_checked = FALSE;
  SampleApp().OnIdle(0);
  EXPECT_EQ(SendMessageA(BarItem(ID_SAMPLE_CHECKED), BM_GETCHECK, 0, 0), BST_UNCHECKED);

  Command(ID_VIEW_BAR);
  EXPECT_FALSE(frame->m_bar.IsWindowVisible());
  CRect client, pane;
  frame->GetClientRect(&client);
  frame->GetActiveView()->GetWindowRect(&pane);
  frame->ScreenToClient(&pane);
  EXPECT_EQ(pane.top, 0);
  EXPECT_EQ(pane.Height(), client.Height());
}

TEST_F(SampleAppTest, RunPumpsTranslatesAcceleratorsIdlesAndEndsWithTheMainWindow) {
  frame->GetActiveView()->SetFocus();
  W32InjectKey(VK_CONTROL, TRUE);
  W32InjectKey('D', TRUE);
  W32InjectKey('D', FALSE);
  W32InjectKey(VK_CONTROL, FALSE);
  frame->PostMessage(WM_COMMAND, ID_SAMPLE_VIEWCMD);
  static std::vector<LONG> counts;
  counts.clear();
  SampleApp().m_idleHook = [](LONG count) {
    counts.push_back(count);
    if (count == 1 && SampleApp().m_pMainWnd) SampleApp().m_pMainWnd->PostMessage(WM_CLOSE);
  };
  SampleApp().m_idleCalls = 0;
  int exitCode = SampleApp().Run();
  EXPECT_EQ(exitCode, 0);
  // Posted messages come before input.
  EXPECT_EQ(SampleLog(), (std::vector<std::string>{"view", "doc"}));
  ASSERT_GE(counts.size(), 2u);
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[1], 1);
  EXPECT_EQ(SampleApp().m_pMainWnd, nullptr);
  EXPECT_EQ(SampleApp().GetDocTemplates().front()->GetDocuments().size(), 0u);
}

TEST_F(SampleAppTest, DialogRefusesAnOutOfRangeValueAndStaysOpen) {
  katesting::ModalHandlers modal;
  katesting::MessageBoxes boxes;
  bool checked = false;
  modal.on(IDD_SETTINGS, [&](HWND dlg) {
    // The dialog starts with the members' values.
    EXPECT_EQ(katesting::ItemText(dlg, IDC_LEVEL), "10");
    EXPECT_EQ(katesting::ItemText(dlg, IDC_GAIN), "0");
    EXPECT_EQ(SendDlgItemMessageA(dlg, IDC_RADIO2, BM_GETCHECK, 0, 0), BST_CHECKED);
    struct Case {
      int id;
      const char* text;
      const char* message;
    };
    const Case cases[] = {
        {IDC_LEVEL, "150", "Please enter an integer between 1 and 100."},
        {IDC_LEVEL, "12x", "Please enter an integer."},
        {IDC_GAIN, "11.5", "Please enter a number between -20 and 10."},
        {IDC_NAME, "ninechars", "Please enter no more than 8 characters."},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      int before = boxes.count();
      katesting::SetItemText(dlg, c.id, c.text);
      katesting::PressButton(dlg, IDOK);
      ASSERT_TRUE(IsWindow(dlg));
      ASSERT_TRUE(IsWindowVisible(dlg));
      ASSERT_EQ(boxes.count(), before + 1);
      EXPECT_EQ(boxes.at(before).text, c.message);
      EXPECT_EQ(GetFocus(), GetDlgItem(dlg, c.id));
      // Put the valid value back.
      katesting::SetItemText(dlg, c.id, c.id == IDC_NAME ? "abc" : c.id == IDC_GAIN ? "-2.5" : "42");
    }
    // The picture button took its size from its bitmap and draws it.
    RECT logo;
    GetClientRect(GetDlgItem(dlg, IDC_LOGO), &logo);
    EXPECT_EQ(logo.right, 24);
    EXPECT_EQ(logo.bottom, 16);
    UpdateWindow(dlg);
    EXPECT_EQ(katesting::WindowPixel(GetDlgItem(dlg, IDC_LOGO), 5, 5), RGB(0x10, 0x80, 0x20));
    katesting::SetItemText(dlg, IDC_LEVEL, "42");
    katesting::PressButton(dlg, IDC_RADIO3);
    katesting::PressButton(dlg, IDC_ENABLE);
    katesting::ChooseComboItem(dlg, IDC_MODE, "Still");
    checked = true;
    katesting::PressButton(dlg, IDOK);
  });
  Command(ID_SAMPLE_SETTINGS);
  EXPECT_TRUE(checked);
  EXPECT_EQ(SampleLog(), std::vector<std::string>{"settings level 42 radio 2 enable 0 mode 1 name abc"});
  EXPECT_TRUE(frame->IsWindowEnabled());  // the owner is enabled again
}

TEST_F(SampleAppTest, PropertySheetValidatesPagesAndApplies) {
  katesting::ModalHandlers modal;
  katesting::MessageBoxes boxes;
  bool ran = false;
  modal.otherwise([&](HWND hwnd) {
    auto* sheet = dynamic_cast<CSampleSheet*>(CWnd::FromHandlePermanent(hwnd));
    ASSERT_NE(sheet, nullptr);
    ran = true;
    HWND page = sheet->m_countPage.m_hWnd;
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(IsWindowVisible(page));
    EXPECT_EQ(sheet->GetTabControl()->GetItemCount(), 2);
    EXPECT_EQ(katesting::ItemText(page, IDC_PAGE_COUNT), "4");
    HWND apply = GetDlgItem(hwnd, ID_APPLY_NOW);
    ASSERT_NE(apply, nullptr);
    // The page will not let go of a bad value: neither to another tab nor for OK.
    katesting::SetItemText(page, IDC_PAGE_COUNT, "20");
    EXPECT_FALSE(sheet->SetActivePage(1));
    katesting::PressButton(hwnd, IDOK);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.at(1).text, "Please enter an integer between 1 and 16.");
    // Apply applies the pages and turns itself off until a page changes again.
    katesting::SetItemText(page, IDC_PAGE_COUNT, "8");
    EXPECT_TRUE(IsWindowEnabled(apply));
    katesting::PressButton(hwnd, ID_APPLY_NOW);
    EXPECT_EQ(sheet->m_countPage.m_applied, 1);
    EXPECT_EQ(sheet->m_countPage.m_count, 8);
    EXPECT_FALSE(IsWindowEnabled(apply));
    katesting::SetItemText(page, IDC_PAGE_COUNT, "9");
    EXPECT_TRUE(IsWindowEnabled(apply));
    katesting::SetItemText(page, IDC_PAGE_COUNT, "8");
    EXPECT_TRUE(sheet->SetActivePage(1));
    EXPECT_EQ(sheet->m_flagPage.m_activations, 1);
    EXPECT_FALSE(IsWindowVisible(page));
    katesting::PressButton(sheet->m_flagPage.m_hWnd, IDC_PAGE_FLAG);
    katesting::PressButton(hwnd, IDOK);
  });
  Command(ID_SAMPLE_SHEET);
  EXPECT_TRUE(ran);
  EXPECT_EQ(SampleLog(), std::vector<std::string>{"sheet count 8"});
}

// Tab from the tab strip goes into the page shown, through its controls, then to OK, Cancel and Apply (while it
// is on) and back to the strip; Shift+Tab goes the same way back. The page under the strip
// takes the mouse: a click on its check box ticks it.
TEST_F(SampleAppTest, PropertySheetTabsFromTheStripThroughThePageToTheButtons) {
  katesting::ModalHandlers modal;
  bool ran = false;
  modal.otherwise([&](HWND hwnd) {
    auto* sheet = dynamic_cast<CSampleSheet*>(CWnd::FromHandlePermanent(hwnd));
    ASSERT_NE(sheet, nullptr);
    ran = true;
    const auto key = [](UINT vk, bool shift) {
      if (shift) W32InjectKey(VK_SHIFT, TRUE);
      W32InjectKey(vk, TRUE);
      W32InjectKey(vk, FALSE);
      if (shift) W32InjectKey(VK_SHIFT, FALSE);
      MSG m;  // as the sheet's modal loop takes them: the application's pre-translation first
      while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (AfxGetApp()->PreTranslateMessage(&m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
    };
    HWND strip = sheet->GetTabControl()->m_hWnd;
    struct Page {
      int index;
      int control;  // the page's one tab stop
    };
    for (Page p : {Page{0, IDC_PAGE_COUNT}, Page{1, IDC_PAGE_FLAG}}) {
      ASSERT_TRUE(sheet->SetActivePage(p.index));
      HWND page = sheet->GetPage(p.index)->m_hWnd;
      std::vector<HWND> forward = {GetDlgItem(page, p.control), GetDlgItem(hwnd, IDOK), GetDlgItem(hwnd, IDCANCEL)};
      if (IsWindowEnabled(GetDlgItem(hwnd, ID_APPLY_NOW))) forward.push_back(GetDlgItem(hwnd, ID_APPLY_NOW));
      forward.push_back(strip);
      for (bool shift : {false, true}) {
        SetFocus(strip);
        std::vector<HWND> visited;
        for (size_t i = 0; i < forward.size(); ++i) {
          key(VK_TAB, shift);
          visited.push_back(GetFocus());
        }
        std::vector<HWND> expected = forward;
        if (shift) std::reverse(expected.begin(), expected.end() - 1);  // back round to the strip
        EXPECT_EQ(visited, expected) << "page " << p.index << (shift ? ", Shift+Tab" : ", Tab");
      }
    }
    HWND flag = GetDlgItem(sheet->m_flagPage.m_hWnd, IDC_PAGE_FLAG);
    RECT box;
    GetClientRect(flag, &box);
    katesting::Click(flag, 6, box.bottom / 2);
    EXPECT_EQ(IsDlgButtonChecked(sheet->m_flagPage.m_hWnd, IDC_PAGE_FLAG), BST_CHECKED) << "the click went elsewhere";
    katesting::PressButton(hwnd, IDCANCEL);
  });
  Command(ID_SAMPLE_SHEET);
  EXPECT_TRUE(ran);
}

TEST_F(SampleAppTest, PlugInOpensItsOwnDialogWhileTheProgramsResourcesAreCurrent) {
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string path = std::string(exe, n > 0 ? static_cast<size_t>(n) : 0);
  path = path.substr(0, path.rfind('/')) + "/afx_test_plugin.so";
  void* plugin = dlopen(path.c_str(), RTLD_NOW);
  ASSERT_NE(plugin, nullptr) << dlerror();
  auto show = reinterpret_cast<int (*)()>(dlsym(plugin, "PluginShowDialog"));
  ASSERT_NE(show, nullptr);
  HINSTANCE programResources = AfxGetResourceHandle();
  katesting::ModalHandlers modal;
  std::string caption;
  modal.on(IDD_PLUGIN_DIALOG, [&](HWND dlg) {
    char text[64] = {};
    GetWindowTextA(dlg, text, sizeof text);
    caption = text;
    katesting::PressButton(dlg, IDOK);
  });
  EXPECT_EQ(show(), IDOK);
  EXPECT_EQ(caption, "Plug-in dialog");
  EXPECT_EQ(AfxGetResourceHandle(), programResources);

  // A window the plug-in made handles its messages with the plug-in's
  // resources, even when the program's code sends them.
  auto createProbe = reinterpret_cast<HWND (*)()>(dlsym(plugin, "PluginCreateProbe"));
  ASSERT_NE(createProbe, nullptr);
  HWND probe = createProbe();
  ASSERT_NE(probe, nullptr);
  char text[64] = {};
  EXPECT_EQ(SendMessageA(probe, WM_APP, sizeof text, reinterpret_cast<LPARAM>(text)), 1);
  EXPECT_STREQ(text, "Plug-in text");
  EXPECT_EQ(AfxGetResourceHandle(), programResources);
  DestroyWindow(probe);
}

}  // namespace
