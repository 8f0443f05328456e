// Keys of the desktop's other keyboard layouts, through the X server (XTest), with openbox and, with
// KA_TEST_WINDOW_MANAGER=none, without it: a second layout of another script made active still gives every key
// its Latin key for commands, accelerators and mnemonics while it types its own letters; dead keys and Compose
// sequences type the letters they compose.
#include <gtest/gtest.h>  // before the X11 headers, whose macros clash with its names

#include <katesting/ui_driver.h>
#include <katesting/wait.h>
#include <katesting/window_manager.h>
#include <katesting/xvfb.h>
#include <win32/controls.h>
#include <win32/kernel.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using katesting::PumpUntil;

bool Run(const std::string &command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// The server's keyboard as setxkbmap makes it (layouts and options), until the object goes: then the
// layout it had, with its first group active.
class Layouts {
 public:
  Layouts(Display *x, const std::string &arguments) : x_(x) {
    const std::string display = "setxkbmap -display " + katesting::SharedDesktop();
    if (FILE *query = popen((display + " -query").c_str(), "r")) {
      char line[256];
      while (std::fgets(line, sizeof line, query)) {
        std::string l(line);
        l.erase(std::remove(l.begin(), l.end(), '\n'), l.end());
        for (const char *field : {"layout", "variant", "options"}) {
          const std::string prefix = std::string(field) + ":";
          if (l.rfind(prefix, 0) != 0) continue;
          const std::string value = l.substr(l.find_first_not_of(' ', prefix.size()));
          restore_ += std::string(" -") + (field == std::string("options") ? "option" : field) + " '" + value + "'";
        }
      }
      pclose(query);
    }
    restore_ = display + " -option ''" + restore_;
    ok_ = Run(display + " -option '' " + arguments);
    XSync(x_, False);
  }
  ~Layouts() {
    XkbLockGroup(x_, XkbUseCoreKbd, 0);
    XSync(x_, False);
    Run(restore_);
    XSync(x_, False);
  }
  bool ok() const { return ok_; }

 private:
  Display *x_;
  std::string restore_;
  bool ok_ = false;
};

bool SetXkbMapInstalled() { return Run("command -v setxkbmap"); }

// What the window was told: key presses, the characters typed, commands, menus opened.
std::vector<std::pair<UINT, WPARAM>> g_told;
LRESULT CALLBACK RecorderProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_CHAR || m == WM_COMMAND || m == WM_INITMENUPOPUP)
    g_told.emplace_back(m, m == WM_COMMAND ? LOWORD(w) : m == WM_INITMENUPOPUP ? 0 : w);
  return DefWindowProcA(h, m, w, l);
}

bool Told(UINT m, WPARAM w) { return std::find(g_told.begin(), g_told.end(), std::pair(m, w)) != g_told.end(); }

// A window with a field, on the screen with the keyboard.
struct KeyWindow {
  HWND owner = nullptr, edit = nullptr;
  KeyWindow(Display *x, const char *name, HMENU menu = nullptr) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecorderProc;
    wc.lpszClassName = "LayoutKeyRecorder";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassA(&wc);
    owner = CreateWindowExA(0, "LayoutKeyRecorder", name, WS_OVERLAPPEDWINDOW, 100, 100, 400, 200, nullptr, menu,
                            nullptr, nullptr);
    edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 300, 24, owner,
                           reinterpret_cast<HMENU>(1), nullptr, nullptr);
    ShowWindow(owner, SW_SHOWNORMAL);
    UpdateWindow(owner);
    unsigned long xid = 0;
    PumpUntil([&] {
      ::Window focus = 0;
      int revert = 0;
      XGetInputFocus(x, &focus, &revert);
      xid = katesting::WindowNamed(x, name);
      return xid && focus == xid && GetActiveWindow() == owner;
    });
  }
  ~KeyWindow() {
    DestroyWindow(owner);
    PumpUntil([] { return false; }, 100);
  }
  bool ready() const { return owner && edit && GetActiveWindow() == owner; }
  std::string text() const {
    char buffer[128] = "";
    GetWindowTextA(edit, buffer, sizeof buffer);
    return buffer;
  }
};

// Presses and lets go the key of `keysym` on the keyboard's first layout (the place of the US key), with the
// modifier keys held that are given.
void Press(Display *x, KeySym keysym, std::vector<KeySym> held = {}) {
  const KeyCode code = XKeysymToKeycode(x, keysym);
  for (KeySym h : held) XTestFakeKeyEvent(x, XKeysymToKeycode(x, h), True, CurrentTime);
  XTestFakeKeyEvent(x, code, True, CurrentTime);
  XTestFakeKeyEvent(x, code, False, CurrentTime);
  for (auto h = held.rbegin(); h != held.rend(); ++h) XTestFakeKeyEvent(x, XKeysymToKeycode(x, *h), False, CurrentTime);
  XSync(x, False);
}

// Waits until F8 pressed after the keys before it came: all they brought has come.
bool AllCame(Display *x) {
  Press(x, XK_F8);
  return PumpUntil([] { return Told(WM_KEYDOWN, VK_F8); });
}

// A connection of the test's own to the shared desktop, where setxkbmap is at hand.
class X11LayoutKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!katesting::DesktopAvailable() || !SetXkbMapInstalled()) GTEST_SKIP() << "Xvfb, openbox or setxkbmap missing";
    ASSERT_FALSE(katesting::SharedDesktop().empty());
    x = XOpenDisplay(katesting::SharedDesktop().c_str());
    ASSERT_NE(x, nullptr);
  }
  void TearDown() override {
    if (x) XCloseDisplay(x);
  }
  Display *x = nullptr;
};

// With the US and Russian layouts and the Russian one active: the one-letter commands' keys, Ctrl with a letter
// and Alt with a mnemonic are the Latin letters of their keys, a mnemonic typed in an open menu chooses its
// item, and a field types the Russian letters.
TEST_F(X11LayoutKeys, ASecondLayoutOfAnotherScriptKeepsTheLatinKeys) {
  HMENU bar = CreateMenu(), options = CreatePopupMenu();
  AppendMenuA(options, MF_STRING, 101, "&Print");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(options), "&Options");
  {
    const Layouts layouts(x, "-layout us,ru");
    ASSERT_TRUE(layouts.ok());
    KeyWindow w(x, "Layout keys", bar);
    ASSERT_TRUE(w.ready());
    XkbLockGroup(x, XkbUseCoreKbd, 1);
    XSync(x, False);
    SetFocus(w.owner);
    g_told.clear();
    Press(x, XK_x);
    Press(x, XK_t);
    Press(x, XK_c, {XK_Control_L});
    ASSERT_TRUE(AllCame(x));
    EXPECT_TRUE(Told(WM_KEYDOWN, 'X') && Told(WM_CHAR, 0x447)) << "x: the key X, typing ч";
    EXPECT_TRUE(Told(WM_KEYDOWN, 'T') && Told(WM_CHAR, 0x435)) << "t: the key T, typing е";
    EXPECT_TRUE(Told(WM_KEYDOWN, 'C') && Told(WM_CHAR, 0x03)) << "Ctrl+C";

    g_told.clear();
    {
      // A menu or the bar's highlight left open by a failure is ended by Escape, from a connection of its own.
      std::atomic<bool> chosen{false};
      std::thread watchdog([&chosen] {
        Display *own = XOpenDisplay(katesting::SharedDesktop().c_str());
        katesting::WaitUntil([&] { return chosen.load(); });
        if (!chosen && own) {
          katesting::XTestKey(own, XK_Escape);
          katesting::XTestKey(own, XK_Escape);
        }
        if (own) XCloseDisplay(own);
      });
      Press(x, XK_o, {XK_Alt_L});  // opens Options
      Press(x, XK_p);              // chooses Print in it
      EXPECT_TRUE(PumpUntil([] { return Told(WM_COMMAND, 101); })) << "Alt+O, then P in the menu";
      chosen = true;
      watchdog.join();
    }
    EXPECT_TRUE(Told(WM_INITMENUPOPUP, 0));

    SetFocus(w.edit);
    Press(x, XK_f);
    Press(x, XK_y);
    EXPECT_TRUE(PumpUntil([&] { return w.text() == "\xD0\xB0\xD0\xBD"; })) << w.text();  // ан
    Press(x, XK_a, {XK_Control_L});
    Press(x, XK_BackSpace);
    EXPECT_TRUE(PumpUntil([&] { return w.text().empty(); })) << "Ctrl+A, Backspace: " << w.text();
  }
}

// On the French layout with a Compose key: the dead circumflex and diaeresis before a letter type the letter
// they make, as a key of its own that goes down with the letter's key; a Compose sequence types its sign; a
// letter after them is a letter again.
TEST_F(X11LayoutKeys, DeadKeysAndComposeTypeTheLettersTheyMake) {
  {
    const Layouts layouts(x, "-layout fr -option compose:rwin");
    ASSERT_TRUE(layouts.ok());
    KeyWindow w(x, "Dead keys");
    ASSERT_TRUE(w.ready());
    ASSERT_NE(XKeysymToKeycode(x, XK_dead_circumflex), 0) << "the layout has the dead circumflex";
    ASSERT_NE(XKeysymToKeycode(x, XK_Multi_key), 0) << "the layout has a Compose key";
    SetFocus(w.owner);
    g_told.clear();
    Press(x, XK_dead_circumflex);
    Press(x, XK_e);
    ASSERT_TRUE(AllCame(x));
    const auto e = std::find(g_told.begin(), g_told.end(), std::pair<UINT, WPARAM>(WM_KEYDOWN, 'E'));
    std::string told;
    for (const auto &[m, w] : g_told) told += std::to_string(m) + ":" + std::to_string(w) + " ";
    ASSERT_NE(e, g_told.end()) << "the key of e went down: " << told;
    ASSERT_NE(e + 1, g_told.end());
    EXPECT_EQ(e[1], (std::pair<UINT, WPARAM>(WM_CHAR, 0xEA))) << "and typed ê";
    EXPECT_EQ(std::count_if(g_told.begin(), g_told.end(), [](const auto &t) { return t.first == WM_CHAR; }), 1);

    SetFocus(w.edit);
    Press(x, XK_dead_circumflex);
    Press(x, XK_e);
    Press(x, XK_dead_circumflex, {XK_Shift_L});  // the dead diaeresis
    Press(x, XK_e);
    Press(x, XK_Multi_key);
    Press(x, XK_o);
    Press(x, XK_c);
    Press(x, XK_e);
    EXPECT_TRUE(PumpUntil([&] { return w.text() == "\xC3\xAA\xC3\xAB\xC2\xA9" "e"; })) << w.text();  // êë©e
  }
}

// The keypad's decimal key types the point numbers are read with, also on the layouts whose key shows a comma
// (the German one gives it the separator sign).
TEST_F(X11LayoutKeys, TheKeypadDecimalKeyTypesThePointOnEveryLayout) {
  const unsigned numLock = XkbKeysymToModifiers(x, XK_Num_Lock);
  for (const char *layout : {"us", "de", "fr"}) {
    SCOPED_TRACE(layout);
    const Layouts layouts(x, std::string("-layout ") + layout);
    ASSERT_TRUE(layouts.ok());
    KeyWindow w(x, "Keypad point");
    ASSERT_TRUE(w.ready());
    XkbLockModifiers(x, XkbUseCoreKbd, numLock, numLock);
    SetFocus(w.edit);
    Press(x, XK_KP_1);
    Press(x, XK_KP_Delete);  // the decimal key, with Num Lock on
    Press(x, XK_KP_5);
    EXPECT_TRUE(PumpUntil([&] { return w.text() == "1.5"; })) << w.text();
    XkbLockModifiers(x, XkbUseCoreKbd, numLock, 0);
    XSync(x, False);
  }
}

}  // namespace
