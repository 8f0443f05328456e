/*
 * Drives the wizards of a running program as a user would and reads back what their pages show.
 * StartProgram builds the frame, puts ViewProc in front of the view's own window procedure and
 * only then starts the wizard host. From there the helpers look up the current page by enumerating
 * windows, press its buttons and pump messages so that the result is visible to the next check.
 * ViewProc is static and has no fixture to reach, so it shares the recorded messages and the saved
 * procedure through file-level variables. TearDown closes the page, ends the host and restores the
 * procedure before the base fixture cleans up.
 */
#include "wizard_fixture.h"

#include <plugins/wizard_app.h>

#include <algorithm>
#include <cstdlib>

namespace {
std::vector<WPARAM> g_cursorMessages;
WNDPROC g_viewProc = nullptr;

struct PageSearch {
  HWND owner;
  HWND found;
};

// "#32770" is the window class of Win32 dialogs. The owner test keeps out dialogs that belong to
// other windows, and returning FALSE ends the enumeration at the first match; without one, found
// stays null.
BOOL CALLBACK FindPage(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<PageSearch*>(param);
  char name[16] = "";
  ::GetClassNameA(hwnd, name, sizeof name);
  if (::GetWindow(hwnd, GW_OWNER) == search->owner && ::IsWindowVisible(hwnd) && std::string(name) == "#32770") {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// The pair carries the wanted string in and the result out. The whole window text must match, and
// since the buffer cuts it at 1023 characters, a longer text is never found.
BOOL CALLBACK FindText(HWND hwnd, LPARAM param) {
  auto* wanted = reinterpret_cast<std::pair<const std::string*, bool>*>(param);
  char text[1024] = "";
  ::GetWindowTextA(hwnd, text, sizeof text);
  if (*wanted->first == text) {
    wanted->second = true;
    return FALSE;
  }
  return TRUE;
}
struct ControlSearch {
  int id;
  HWND found;
};

// Hidden controls are passed over, so the search goes on to a visible one that has the same id.
BOOL CALLBACK FindControl(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<ControlSearch*>(param);
  if (::GetDlgCtrlID(hwnd) != search->id || !::IsWindowVisible(hwnd)) return TRUE;
  search->found = hwnd;
  return FALSE;
}
}  // namespace

void WizardFixture::SetUp() {
  FrameFixture::SetUp();
  g_cursorMessages.clear();
}

void WizardFixture::TearDown() {
  // A test that stops midway can leave its page open; it is cancelled while the host is still up.
  if (HWND page = Page()) katesting::PressButton(page, IDCANCEL);
  app.wizardHost->Term();
  // m_viewProc is still null if StartProgram was not called or returned early, and then there is
  // no procedure to restore.
  if (frame && m_viewProc && app.m_pView)
    ::SetWindowLongPtr(app.m_pView->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_viewProc));
  FrameFixture::TearDown();
}

void WizardFixture::StartProgram() {
  const char* bin = std::getenv("KA_BIN_DIR");
  ASSERT_TRUE(bin);
  // The folder must be set before Init below, which looks for the wizards under it.
  app.programFolder = std::string(bin) + "/";
  appHosts = true;
  MakeFrame();
  ASSERT_TRUE(app.m_pView);
  m_viewProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtr(app.m_pView->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ViewProc)));
  // ViewProc forwards through this copy, so it is set before Init can cause messages to the view.
  g_viewProc = m_viewProc;
  app.wizardHost->Init();
  // Commands from start-up are dropped, so TakeCommands reports only what the test itself causes.
  frame->commands.clear();
}

// The message is recorded and still passed on, so the view behaves as it would without the
// fixture.
LRESULT CALLBACK WizardFixture::ViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KA_SETLOCKEDCURSORS) g_cursorMessages.push_back(wParam);
  return ::CallWindowProc(g_viewProc, hwnd, msg, wParam, lParam);
}

bool WizardFixture::StartFromMenu(const char* name) {
  CMenu* bar = frame->GetMenu();
  int help = CMainFrame::FindMenuItem(bar, "&Help");
  if (help < 0) return false;
  CMenu* helpMenu = bar->GetSubMenu(help);
  int wizards = CMainFrame::FindMenuItem(helpMenu, "&Wizards");
  if (wizards < 0) return false;
  CMenu* menu = helpMenu->GetSubMenu(wizards);
  for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
    CString text;
    menu->GetMenuString(i, text, MF_BYPOSITION);
    if (std::string(static_cast<LPCTSTR>(text)) != name) continue;
    // Sends the command the menu item stands for, then pumps so that the wizard's page can come up
    // before the caller looks for it.
    frame->SendMessage(WM_COMMAND, menu->GetMenuItemID(static_cast<int>(i)), 0);
    katesting::PumpPending();
    return true;
  }
  return false;
}

HWND WizardFixture::Page() const {
  PageSearch search{frame ? frame->GetSafeHwnd() : nullptr, nullptr};
  if (search.owner) ::EnumWindows(&FindPage, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string WizardFixture::Caption() const {
  char text[256] = "";
  if (HWND page = Page()) ::GetWindowTextA(page, text, sizeof text);
  return text;
}

bool WizardFixture::ShowsText(const std::string& text) const {
  std::pair<const std::string*, bool> wanted{&text, false};
  if (HWND page = Page()) ::EnumChildWindows(page, &FindText, reinterpret_cast<LPARAM>(&wanted));
  return wanted.second;
}

// A failed ASSERT here returns from Press only; the calling test carries on with its next line.
void WizardFixture::Press(UINT id) {
  HWND page = Page();
  ASSERT_TRUE(page) << "no page shown to press " << id;
  ASSERT_TRUE(::GetDlgItem(page, static_cast<int>(id))) << "no button " << id << " on \"" << Caption() << "\"";
  katesting::PressButton(page, static_cast<int>(id));
  katesting::PumpPending();
}

void WizardFixture::Tick() {
  // The frame's timer handler itself: after an earlier frame in the same
  // process the timer does not fire reliably on the manual clock yet.
  frame->DoTimerTick();
  katesting::PumpFor(1);
}

// The whole list is emptied, not just the ids asked for: with commands 1, 2, 3 and ids {2}, the
// result is {2}, and 1 and 3 are gone for the next call.
std::vector<UINT> WizardFixture::TakeCommands(std::initializer_list<UINT> ids) {
  std::vector<UINT> taken;
  for (UINT id : frame->commands)
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) taken.push_back(id);
  frame->commands.clear();
  return taken;
}

std::vector<WPARAM> WizardFixture::TakeCursorMessages() {
  std::vector<WPARAM> taken;
  taken.swap(g_cursorMessages);
  return taken;
}

RECT WizardFixture::ControlRect(UINT id) const {
  ControlSearch search{static_cast<int>(id), nullptr};
  ::EnumChildWindows(frame->GetSafeHwnd(), &FindControl, reinterpret_cast<LPARAM>(&search));
  RECT r{};
  if (search.found) ::GetWindowRect(search.found, &r);
  return r;
}

RECT WizardFixture::PageRect() const {
  RECT r{};
  if (HWND page = Page()) ::GetWindowRect(page, &r);
  return r;
}

// The arrow's middle is its top plus half of 24 pixels, compared with a tolerance of 1 for the
// integer halving. A control from 100 to 125 has its middle at 112, so an arrow top of 99, 100 or
// 101 passes.
void WizardFixture::ExpectBesideControl(UINT id) const {
  RECT page = PageRect(), control = ControlRect(id);
  ASSERT_NE(control.right, 0) << "no bar control " << id;
  EXPECT_EQ(page.right, control.left);
  HWND pointer = nullptr;
  for (HWND c = ::GetWindow(Page(), GW_CHILD); c && !pointer; c = ::GetWindow(c, GW_HWNDNEXT))
    if (katesting::WindowText(c) == "POINTER") pointer = c;
  ASSERT_TRUE(pointer) << "no pointer on the page";
  RECT arrow;
  ::GetWindowRect(pointer, &arrow);
  EXPECT_NEAR(arrow.top + 12, (control.top + control.bottom) / 2, 1) << "the arrow beside " << id;
}

// PreTranslateMessage gets each message first, and it is dispatched only if not taken there. The
// focus is read again for the key up, because the key down may have moved it.
void WizardFixture::PressKey(WPARAM key) {
  for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
    MSG msg{::GetFocus(), message, key, 0, 0, {}};
    if (!app.PreTranslateMessage(&msg)) ::DispatchMessage(&msg);
    katesting::PumpPending();
  }
}

void WizardFixture::TypeChar(char c) {
  // Going through unsigned char keeps a character above 127 from being sign-extended: '\xE9'
  // arrives as 233.
  MSG msg{::GetFocus(), WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0, 0, {}};
  if (!app.PreTranslateMessage(&msg)) ::DispatchMessage(&msg);
  katesting::PumpPending();
}

// Also -1 when the page window itself has the focus, since IsChild counts only its descendants.
int WizardFixture::FocusId() const {
  HWND focus = ::GetFocus();
  return focus && Page() && ::IsChild(Page(), focus) ? ::GetDlgCtrlID(focus) : -1;
}

void WizardFixture::ExpectRefused(UINT next, const std::string& message) {
  HWND page = Page();
  size_t shown = app.shown.size();
  Press(next);
  // Exactly one new message is required, which also makes sure that back() below has an element to
  // read.
  ASSERT_EQ(app.shown.size(), shown + 1);
  EXPECT_EQ(app.shown.back(), message);
  EXPECT_EQ(Page(), page);
}

void WizardFixture::ExpectEnded() const {
  EXPECT_EQ(Page(), nullptr);
  EXPECT_FALSE(Running());
}
