// "Try a device without hardware" as a person follows it on an X server: the
// program of the program folder started with a registry of its own, the
// simulated D26 (`bss_unit --com 1 --build eqlink17`) on a pseudo-terminal,
// the device added with the keyboard and the mouse through External Device
// Information, Add External Device and the plug-in's configuration, the
// device's EQ window and curve over the transfer function, filters chosen
// with Tab, Shift+Tab and a click on the graph, one dragged on the graph,
// Escape leaving the mode. Each step waits
// for what the program shows (its windows, the unit's messages, the screen's
// pixels) and leaves a picture of the screen in the build tree's
// "walkthrough" folder, one folder per test. The same for a graphic
// equalizer of another family: the RPE 228 on `rane_unit --com 1`. And the
// graph of a main window shown again while a modal dialog holds the program,
// taking no click meanwhile; the bottom bar's reference lights clicked;
// the four set-up wizards started from the Help menu one after the other.
#include <gtest/gtest.h>  // before the X11 headers, whose macros clash with its names

#include "stored_value.h"

#include <katesting/process_signals.h>
#include <katesting/window_manager.h>
#include <katesting/xvfb.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A program of the program folder in a process of its own, its standard
// output collected line by line.
class Child {
public:
  ~Child() { Stop(); }
  bool Start(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env) {
    int out[2];
    if (pipe(out) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(out[1]);
    if (pid_ < 0) {
      close(out[0]);
      return false;
    }
    reader_ = std::thread([this, fd = out[0]] {
      std::string line;
      char c;
      while (read(fd, &c, 1) == 1) {
        if (c != '\n') {
          line += c;
          continue;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
        line.clear();
      }
      close(fd);
    });
    return true;
  }
  // Ends the program as Ctrl+C does, once it takes Ctrl+C (a program still
  // starting would end by the signal's default action, not by its own end);
  // false when it had ended by itself before.
  bool Stop() {
    bool wasRunning = false;
    if (pid_ > 0) {
      wasRunning = waitpid(pid_, nullptr, WNOHANG) == 0;
      if (wasRunning) {
        katesting::WaitUntilItCatches(pid_, SIGINT, 30000);
        kill(pid_, SIGINT);
      }
      for (int i = 0; i < 200 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (reader_.joinable()) reader_.join();
    return wasRunning;
  }
  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
  // Holds the program still (as a busy machine does for a moment) and lets it go on: what reaches it
  // meanwhile waits for it and arrives at once.
  void Hold() const {
    if (pid_ > 0) kill(pid_, SIGSTOP);
  }
  void Resume() const {
    if (pid_ > 0) kill(pid_, SIGCONT);
  }
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  // How many output lines start with the text.
  int Count(const std::string& start) {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
  }

private:
  pid_t pid_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

class DeviceWalkthrough : public ::testing::Test {
protected:
  void SetUp() override {
    if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb is not installed";
    const char* bin = std::getenv("KA_BIN_DIR");
    ASSERT_TRUE(bin && *bin);
    binDir = bin;
    char tmpl[] = "/tmp/ka-walkthrough-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    ASSERT_EQ(mkdir((dir + "/run").c_str(), 0700), 0);
    pictures = fs::path(KA_WALKTHROUGH_PICTURES) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(pictures);
    fs::create_directories(pictures);
    ASSERT_TRUE(server.start("1280x1024x24"));
    // KA_TEST_WINDOW_MANAGER=openbox: the same on a desktop with a window manager.
    const char* manager = std::getenv("KA_TEST_WINDOW_MANAGER");
    if (manager && std::string(manager) == "openbox") {
      if (!katesting::WindowManager::Path()) GTEST_SKIP() << "openbox is not installed";
      ASSERT_TRUE(wm.start(server.name()));
      managed = true;
    }
    display = XOpenDisplay(server.name().c_str());
    ASSERT_NE(display, nullptr);
    env = {"KA_REGISTRY=" + dir + "/reg.db", "KA_RUNTIME_DIR=" + dir + "/run", "HOME=" + dir + "/home",
           "DISPLAY=" + server.name(), "KA_DISPLAY=x11"};
  }
  void TearDown() override {
    program.Stop();
    unit.Stop();
    if (display) XCloseDisplay(display);
    if (!dir.empty()) fs::remove_all(dir);
  }

  // Waits until the condition holds, looking every tenth of a second; the
  // limit is only there so that a program that never gets there fails.
  static bool Until(const std::function<bool()>& holds, int limitSeconds = 120) {
    const auto end = Clock::now() + std::chrono::seconds(limitSeconds);
    while (Clock::now() < end) {
      if (holds()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return holds();
  }
  // The shown top-level window of that name (or whose name starts with it).
  std::optional<katesting::TopWindow> Shown(const std::string& name, bool prefix = false) {
    std::optional<katesting::TopWindow> found;
    for (const katesting::TopWindow& w : katesting::TopWindows(display))
      if (w.shown && (prefix ? w.name.rfind(name, 0) == 0 : w.name == name)) found = w;
    return found;
  }
  katesting::TopWindow WaitForWindow(const std::string& name, bool prefix = false) {
    std::optional<katesting::TopWindow> w;
    Until([&] { return (w = Shown(name, prefix)).has_value(); });
    EXPECT_TRUE(w.has_value()) << "no window \"" << name << "\"; shown: " << ShownNames();
    return w.value_or(katesting::TopWindow{});
  }
  std::string ShownNames() {
    std::string names;
    for (const katesting::TopWindow& w : katesting::TopWindows(display))
      if (w.shown) names += "\"" + w.name + "\" ";
    return names;
  }
  // Where keys typed now go: the window that holds the server's focus, or (0) the window under the pointer when
  // no window holds it and the focus follows the pointer.
  ::Window KeyboardWindow() {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == static_cast<::Window>(PointerRoot) || focus == DefaultRootWindow(display) ? 0 : focus;
  }
  // A key typed as a person types it into the window, once the program has the keyboard: the pointer is put into
  // the window first. (The program hands a key to its active window whichever of its windows the server gave it.)
  void KeyIn(const katesting::TopWindow& w, unsigned long keysym, bool alt = false) {
    katesting::XTestMove(display, (w.rect.left + w.rect.right) / 2, w.rect.top + 10);
    EXPECT_TRUE(Until([&] {
      const ::Window to = KeyboardWindow();
      if (!to) return true;
      for (const katesting::TopWindow& t : katesting::TopWindows(display))
        if (t.id == to && t.shown) return true;
      return false;
    }, 30)) << "the program never had the keyboard for \"" << w.name << "\"";
    katesting::XTestKey(display, keysym, alt);
  }
  // A click on a window, and the keys typed after it once that window has the keyboard, as a person types after
  // seeing the click take effect: under a window manager the click reaches the program, and the keyboard moves,
  // only once the window manager has let it through, while keys typed meanwhile still go where the keyboard was.
  void ClickToType(const katesting::TopWindow& w, int x, int y) {
    katesting::XTestClick(display, x, y);
    EXPECT_TRUE(Until([&] {
      const ::Window to = KeyboardWindow();
      return !to || to == w.id;
    }, 30)) << "the click gave \"" << w.name << "\" no keyboard";
  }
  // A picture of the screen, kept as NN-name.png in the pictures' folder.
  katesting::ScreenPicture Picture(const std::string& name) {
    XSync(display, False);
    katesting::ScreenPicture picture = katesting::TakeScreenPicture(display);
    char number[16];  // any count, its dash and the end
    std::snprintf(number, sizeof number, "%02d-", ++pictureCount);
    EXPECT_TRUE(picture.save((pictures / (number + name + ".png")).string()));
    return picture;
  }

  std::optional<katesting::TopWindow> ShownEndingWith(const std::string& end) {
    for (const katesting::TopWindow& w : katesting::TopWindows(display))
      if (w.shown && w.name.size() >= end.size() && w.name.compare(w.name.size() - end.size(), end.size(), end) == 0)
        return w;
    return std::nullopt;
  }
  // The first pixel of a dialog's client area: below its caption bar, inside its border (both found on the screen).
  POINT ClientOrigin(const katesting::TopWindow& w) { return FoundClientOrigin(w).value_or(POINT{w.rect.left, w.rect.top}); }
  // The same, none while the dialog is not painted (no face colour found inside its border and below its caption).
  std::optional<POINT> FoundClientOrigin(const katesting::TopWindow& w) {
    const katesting::ScreenPicture p = katesting::TakeScreenPicture(display);
    const int midX = (w.rect.left + w.rect.right) / 2, midY = (w.rect.top + w.rect.bottom) / 2;
    if (w.rect.left < 0 || w.rect.top < 0 || w.rect.right > p.width || w.rect.bottom > p.height) return std::nullopt;
    const uint32_t face = p.at(midX, w.rect.bottom - 6);  // the dialog's face colour
    int x = w.rect.left, y = w.rect.top + 4;
    while (x < midX && p.at(x, midY) != face) ++x;
    while (y < midY && p.at(w.rect.left + 4, y) != face) ++y;
    if (x >= midX || y >= midY) return std::nullopt;
    return POINT{x, y};
  }
  // A click on a control of the dialog of that name, at a place from its client origin, made where the dialog is
  // when the click is made: looked up afresh, standing still where the window manager put it (two looks a fifth
  // of a second apart alike) and painted. Made again from a new look until `taken` holds (by default the one
  // click is enough); whether it held.
  bool ClickInDialog(const std::string& name, int dx, int dy, const std::function<bool()>& taken = [] { return true; }) {
    return katesting::XTestClickUntilTaken(display, [&]() -> std::optional<POINT> {
      const std::optional<katesting::TopWindow> first = Shown(name);
      if (!first) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const std::optional<katesting::TopWindow> again = Shown(name);
      if (!again || again->id != first->id) return std::nullopt;
      const RECT &a = again->rect, &b = first->rect;
      if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom) return std::nullopt;
      const std::optional<POINT> origin = FoundClientOrigin(*again);
      if (!origin) return std::nullopt;
      return POINT{origin->x + dx, origin->y + dy};
    }, taken);
  }
  // The centres of the device's filter handles in the part of the screen: white squares of 9 to 25 pixels,
  // left to right.
  static std::vector<POINT> Handles(const katesting::ScreenPicture& p, const RECT& part) {
    std::vector<POINT> found;
    const auto white = [&](int x, int y) { return p.at(x, y) == 0xFFFFFF; };
    for (int y = part.top; y < part.bottom; ++y)
      for (int x = part.left; x < part.right; ++x) {
        if (!white(x, y) || white(x - 1, y) || white(x, y - 1)) continue;  // a square's top left corner only
        int w = 0, h = 0;
        while (x + w < part.right && white(x + w, y)) ++w;
        while (y + h < part.bottom && white(x, y + h)) ++h;
        if (w < 9 || w > 25 || w != h || !white(x + w - 1, y + h - 1)) continue;
        found.push_back(POINT{x + w / 2, y + h / 2});
      }
    std::sort(found.begin(), found.end(), [](const POINT& a, const POINT& b) { return a.x < b.x; });
    return found;
  }
  // The centres of white marks of 9 to 25 pixels, as tall as wide, in the part of the screen (a graphic
  // equalizer's band handles are crosses), left to right.
  static std::vector<POINT> WhiteMarks(const katesting::ScreenPicture& p, const RECT& part) {
    std::vector<POINT> found;
    std::vector<char> seen(static_cast<size_t>((part.right - part.left) * (part.bottom - part.top)), 0);
    const auto at = [&](int x, int y) -> char& { return seen[(y - part.top) * (part.right - part.left) + (x - part.left)]; };
    for (int y = part.top; y < part.bottom; ++y)
      for (int x = part.left; x < part.right; ++x) {
        if (at(x, y) || p.at(x, y) != 0xFFFFFF) continue;
        RECT box{x, y, x, y};
        std::vector<POINT> todo{{x, y}};
        at(x, y) = 1;
        while (!todo.empty()) {
          const POINT q = todo.back();
          todo.pop_back();
          box = {std::min(box.left, q.x), std::min(box.top, q.y), std::max(box.right, q.x), std::max(box.bottom, q.y)};
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              const int nx = q.x + dx, ny = q.y + dy;
              if (nx < part.left || ny < part.top || nx >= part.right || ny >= part.bottom || at(nx, ny)) continue;
              if (p.at(nx, ny) != 0xFFFFFF) continue;
              at(nx, ny) = 1;
              todo.push_back({nx, ny});
            }
        }
        const int w = box.right - box.left + 1, h = box.bottom - box.top + 1;
        if (w >= 9 && w <= 25 && std::abs(w - h) <= 2) found.push_back({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
      }
    std::sort(found.begin(), found.end(), [](const POINT& a, const POINT& b) { return a.x < b.x; });
    return found;
  }
  // Whether the pictures differ in the part of the screen (as far as it is on the screen).
  static bool Differs(const katesting::ScreenPicture& a, const katesting::ScreenPicture& b, const RECT& part) {
    const int right = std::min(a.width, static_cast<int>(part.right)), bottom = std::min(a.height, static_cast<int>(part.bottom));
    for (int y = std::max(0, static_cast<int>(part.top)); y < bottom; ++y)
      for (int x = std::max(0, static_cast<int>(part.left)); x < right; ++x)
        if (a.at(x, y) != b.at(x, y)) return true;
    return false;
  }
  using Alike = std::function<bool(const katesting::ScreenPicture&, const katesting::ScreenPicture&)>;
  // Waits until the program has drawn the screen: two looks `apart` apart alike; false when it still changes at
  // the limit. *look is the last look.
  bool Settled(katesting::ScreenPicture* look, const Alike& alike, int apartMs = 500, int limitSeconds = 30) {
    *look = katesting::TakeScreenPicture(display);
    return Until([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(apartMs));
      katesting::ScreenPicture now = katesting::TakeScreenPicture(display);
      const bool same = alike(now, *look);
      *look = std::move(now);
      return same;
    }, limitSeconds);
  }
  // The same for a part of the screen, all of its pixels alike.
  bool Settled(const RECT& part, katesting::ScreenPicture* look = nullptr, int apartMs = 500, int limitSeconds = 30) {
    katesting::ScreenPicture last;
    return Settled(look ? look : &last, [&](const katesting::ScreenPicture& a, const katesting::ScreenPicture& b) {
      return !Differs(a, b, part);
    }, apartMs, limitSeconds);
  }
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
  }
  // The shown top-level windows other than the frame.
  std::vector<katesting::TopWindow> OthersShown() {
    std::vector<katesting::TopWindow> others;
    for (const katesting::TopWindow& w : katesting::TopWindows(display))
      if (w.shown && (!frame || w.id != frame->id)) others.push_back(w);
    return others;
  }

  // In Add External Device, the type whose configuration has that caption, chosen by typing the initial until
  // it comes (another type's configuration is cancelled, and Add pressed once more); the configuration's
  // window, none when no type of that initial has it (the captions seen in *seen). The first look at Add is
  // kept as a picture of that name, unless it is empty.
  std::optional<katesting::TopWindow> ChooseType(unsigned long initial, const std::string& caption,
                                                 const std::string& addPicture, std::string* seen) {
    for (int presses = 1; presses < 40; ++presses) {
      const katesting::TopWindow add = WaitForWindow("Add External Device");
      if (presses == 1 && !addPicture.empty()) Picture(addPicture);
      KeyIn(add, XK_Home);
      for (int i = 0; i < presses; ++i) KeyIn(add, initial);
      KeyIn(add, XK_Return);
      std::optional<katesting::TopWindow> some;
      if (!Until([&] { return (some = ShownEndingWith(" Configuration")).has_value(); })) return std::nullopt;
      *seen += "\"" + some->name + "\" ";
      if (some->name == caption) return some;
      KeyIn(*some, XK_Escape);
      if (!Until([&] { return !ShownEndingWith(" Configuration"); })) return std::nullopt;
      KeyIn(WaitForWindow("External Device Information "), XK_a, true);
    }
    return std::nullopt;
  }
  // External Device Information closed by a click on its Close button. Enter would not do: the focus comes back
  // to the button that opened Add External Device (Alt+A when a type was chosen again), and Enter presses it.
  void CloseDeviceInformation() {
    WaitForWindow("External Device Information ");
    ASSERT_TRUE(ClickInDialog("External Device Information ", (265 + 44) * 6 / 4, (169 + 7) * 13 / 8,
                              [&] { return !Shown("External Device Information "); }))
        << ShownNames();
  }
  // The unit program on COM 1 and the program started; external-device mode asked for with no device yet, and
  // Yes to adding one: External Device Information is up.
  void StartAndAskToAdd(const std::string& unitProgram, const std::vector<std::string>& unitArgs = {"--com", "1"}) {
    ASSERT_TRUE(unit.Start(binDir + "/" + unitProgram, unitArgs, env));
    ASSERT_TRUE(Until([&] { return unit.Count(unitProgram + ": ") > 0; }, 30)) << Joined(unit.Lines());
    ASSERT_TRUE(program.Start(binDir + "/ka", {}, env));
    ASSERT_TRUE(Until([&] { return (frame = Shown("VEL Quentro", true)).has_value(); })) << ShownNames();
    ASSERT_TRUE(Until([&] { return OthersShown().empty(); })) << ShownNames();
    KeyIn(*frame, XK_x);
    ASSERT_TRUE(Until([&] { return OthersShown().size() == 1; })) << ShownNames();
    KeyIn(OthersShown()[0], XK_Return);
    WaitForWindow("External Device Information ");
  }
  // In the D26's configuration: PC Connection Type "Serial" (Alt+S), the first serial port clicked (pictured so when
  // a picture's name is given), OK.
  void ConfigureD26OnCom1(const katesting::TopWindow& config, const std::string& picture) {
    KeyIn(config, XK_s, true);
    ASSERT_TRUE(ClickInDialog(config.name, (176 + 5) * 6 / 4, (66 + 5) * 13 / 8)) << ShownNames();
    if (!picture.empty()) Picture(picture);
    KeyIn(config, XK_Return);
    ASSERT_TRUE(Until([&] { return !Shown("Rerizo-Zuvad D26 Configuration"); })) << ShownNames();
  }
  // The simulated D26 on COM 1 and the program started; the device added by the keys (typed by its initial in Add
  // External Device, serial on the first port) and its mode on: *eq is its EQ window in the lower right corner.
  void D26ModeOn(std::optional<katesting::TopWindow>* eq) {
    ASSERT_NO_FATAL_FAILURE(StartAndAskToAdd("bss_unit", {"--com", "1", "--build", "eqlink17"}));
    std::string captions;
    const std::optional<katesting::TopWindow> config =
        ChooseType(XK_r, "Rerizo-Zuvad D26 Configuration", "", &captions);
    ASSERT_TRUE(config.has_value()) << "the D26 was not among the types starting with R: " << captions;
    ASSERT_NO_FATAL_FAILURE(ConfigureD26OnCom1(*config, ""));
    ASSERT_NO_FATAL_FAILURE(CloseDeviceInformation());
    *eq = OnlyOtherShown();
    ASSERT_TRUE(eq->has_value()) << ShownNames();
  }
  // The one shown top-level window besides the frame (the device's EQ window once the mode is on), waited for
  // until it stands in the lower right corner of the screen, where it belongs: a window manager shows a window
  // inside its frame a moment before it has put the frame in place. As last seen when it never gets there.
  std::optional<katesting::TopWindow> OnlyOtherShown() {
    std::optional<katesting::TopWindow> only;
    const auto inCorner = [&] {
      return only && only->rect.right == DisplayWidth(display, DefaultScreen(display)) &&
             only->rect.bottom == DisplayHeight(display, DefaultScreen(display));
    };
    Until([&] {
      const auto others = OthersShown();
      if (others.size() == 1) only = others[0];
      return only.has_value();
    });
    Until([&] {
      const auto others = OthersShown();
      if (others.size() == 1) only = others[0];
      return inCorner();
    }, 30);
    return only;
  }

  katesting::XvfbServer server;
  katesting::WindowManager wm;  // stopped before the server
  bool managed = false;          // wm runs
  std::optional<katesting::TopWindow> frame;
  Display* display = nullptr;
  std::string binDir, dir;
  fs::path pictures;
  int pictureCount = 0;
  std::vector<std::string> env;
  Child unit, program;
};

TEST_F(DeviceWalkthrough, D26OnASimulatedUnitIsAddedEditedFromThePlotAndLeft) {
  // The unit on COM 1, answering as the D26.
  ASSERT_TRUE(unit.Start(binDir + "/bss_unit", {"--com", "1", "--build", "eqlink17"}, env));
  ASSERT_TRUE(Until([&] { return unit.Count("bss_unit: device type 58") == 1; }, 30)) << unit.Lines().size();

  // The program, from its folder.
  ASSERT_TRUE(program.Start(binDir + "/ka", {}, env));
  ASSERT_TRUE(Until([&] { return (frame = Shown("VEL Quentro", true)).has_value(); })) << ShownNames();
  // The splash goes by itself.
  ASSERT_TRUE(Until([&] { return OthersShown().empty(); })) << ShownNames();
  Picture("started");

  // External Device > External-device mode (key X): no device yet, the program offers to add one.
  KeyIn(*frame, XK_x);
  ASSERT_TRUE(Until([&] { return OthersShown().size() == 1; })) << ShownNames();
  // Pictured once painted: the box's face below its buttons.
  EXPECT_TRUE(Until([&] {
    const katesting::TopWindow box = OthersShown().at(0);
    return katesting::TakeScreenPicture(display).at((box.rect.left + box.rect.right) / 2, box.rect.bottom - 6) != 0;
  }, 30));
  Picture("no-device-question");
  EXPECT_EQ(OthersShown()[0].name, "ka") << "the question's caption: the program's name";
  KeyIn(OthersShown()[0], XK_Return);  // Yes

  // External Device Information opens and its Add at once: the D26 is chosen by typing its initial in the
  // Type list until its configuration comes (the caption names the type chosen).
  WaitForWindow("External Device Information ");
  std::string captions;
  const std::optional<katesting::TopWindow> config =
      ChooseType(XK_r, "Rerizo-Zuvad D26 Configuration", "add-external-device", &captions);
  ASSERT_TRUE(config.has_value()) << "the D26 was not among the types starting with R: " << captions;
  ASSERT_NO_FATAL_FAILURE(ConfigureD26OnCom1(*config, "d26-configuration"));
  WaitForWindow("External Device Information ");
  Picture("device-added");
  ASSERT_NO_FATAL_FAILURE(CloseDeviceInformation());

  // The mode is on: the program asks the unit who it is and reads its program; the D26's EQ window stands in
  // the lower right corner of the screen.
  ASSERT_TRUE(Until([&] { return unit.Count("<- F0 00 20 18 00 06") > 0; }, 60)) << Joined(unit.Lines());
  const std::optional<katesting::TopWindow> eq = OnlyOtherShown();
  ASSERT_TRUE(eq.has_value()) << ShownNames();
  // Found and read: the unit was asked for its program.
  ASSERT_TRUE(Until([&] { return unit.Count("<- F0 00 20 18 00 02") > 0; }, 60)) << Joined(unit.Lines());
  const katesting::TopWindow eqWindow = *eq;
  EXPECT_EQ(eqWindow.rect.right, 1280);
  EXPECT_EQ(eqWindow.rect.bottom, 1024);
  EXPECT_EQ(eqWindow.name, "Out 1") << "the EQ window's caption: the channel's name";
  Picture("mode-on");

  // Transfer (T), the analyzer on (O) and the generator (G), the pointer on the graph, away from the EQ window:
  // the three filters of the unit's program stand as handles on the 0 dB line, the calculated EQ curve
  // along it.
  const katesting::TopWindow& main = *frame;
  const RECT plot{main.rect.left + 110, main.rect.top + 150, main.rect.left + 1120, main.rect.top + 890};
  katesting::XTestMove(display, plot.left + 400, plot.top + 100);
  katesting::XTestKey(display, XK_t);
  katesting::XTestKey(display, XK_o);
  katesting::XTestKey(display, XK_g);
  std::vector<POINT> handles;
  katesting::ScreenPicture shown;
  const bool three = Until([&] {
    shown = katesting::TakeScreenPicture(display);
    handles = Handles(shown, plot);
    return handles.size() == 3;
  }, 60);
  Picture("transfer");
  ASSERT_TRUE(three) << handles.size() << " handles";
  const int zeroDb = handles[1].y;
  const uint32_t curve = shown.at(plot.left + 20, zeroDb);
  EXPECT_NE(curve, 0u) << "no EQ curve along the 0 dB line";
  EXPECT_LT(handles[0].x, handles[1].x);
  EXPECT_LT(handles[1].x, handles[2].x);

  // With no filter selected Tab chooses the first one (125 Hz): the EQ window shows it.
  const katesting::ScreenPicture beforeTab = katesting::TakeScreenPicture(display);
  katesting::XTestKey(display, XK_Tab);
  ASSERT_TRUE(Until([&] { return Differs(katesting::TakeScreenPicture(display), beforeTab, eqWindow.rect); }, 30))
      << "the EQ window did not change";
  const katesting::ScreenPicture first = Picture("first-filter");
  // A click on the graph above the 1 kHz handle selects the filter whose handle is nearest (1000 Hz, "#2"). The
  // click on the main window leaves the EQ window, which it owns, above it.
  ClickToType(main, handles[1].x, plot.top + 100);
  EXPECT_TRUE(Until([&] {
    const std::vector<katesting::TopWindow> stack = katesting::TopWindows(display);
    const auto place = [&](unsigned long id) {
      return std::find_if(stack.begin(), stack.end(), [id](const katesting::TopWindow& w) { return w.id == id; }) -
             stack.begin();
    };
    return place(eqWindow.id) > place(main.id);
  }, 10)) << "the EQ window went behind the main window";
  ASSERT_TRUE(Until([&] { return Differs(katesting::TakeScreenPicture(display), first, eqWindow.rect); }, 30))
      << "the click did not select another filter";
  const katesting::ScreenPicture chosen = Picture("filter-chosen");
  // Tab selects the next filter (4000 Hz, "#3"), Shift+Tab the one before it again.
  katesting::XTestKey(display, XK_Tab);
  ASSERT_TRUE(Until([&] { return Differs(katesting::TakeScreenPicture(display), chosen, eqWindow.rect); }, 30))
      << "Tab did not select the next filter";
  const katesting::ScreenPicture next = Picture("next-filter");
  EXPECT_TRUE(Differs(next, first, eqWindow.rect)) << "Tab went back to the first filter";
  katesting::XTestKey(display, XK_Tab, false, true);
  EXPECT_TRUE(Until([&] { return !Differs(katesting::TakeScreenPicture(display), chosen, eqWindow.rect); }, 30))
      << "Shift+Tab did not select the clicked filter again";
  Picture("filter-chosen-again");

  // The 1 kHz filter dragged up by 6 dB: the unit gets the new parameters, the handle and the curve follow.
  const int up = (zeroDb - plot.top) / 3;  // the graph spans +18 to -18 dB in transfer mode
  const size_t parametersBefore = unit.Count("<- F0 00 20 18 00 0E");
  katesting::XTestDrag(display, handles[1].x, handles[1].y, handles[1].x, handles[1].y - up);
  ASSERT_TRUE(Until([&] { return unit.Count("<- F0 00 20 18 00 0E") > static_cast<int>(parametersBefore); }, 60))
      << Joined(unit.Lines());
  std::vector<POINT> moved;
  ASSERT_TRUE(Until([&] {
    shown = katesting::TakeScreenPicture(display);
    moved = Handles(shown, plot);
    return moved.size() == 3 && moved[1].y < zeroDb - up / 2;
  }, 30)) << moved.size() << " handles";
  // The EQ window shows the filter's new gain.
  EXPECT_TRUE(Until([&] { return Differs(katesting::TakeScreenPicture(display), chosen, eqWindow.rect); }, 30))
      << "the EQ window kept the filter's old values";
  Picture("filter-dragged");
  EXPECT_EQ(moved[0].y, zeroDb);
  EXPECT_EQ(moved[2].y, zeroDb);
  // The curve rises to the handle: its colour above the 0 dB line around 1 kHz.
  const RECT bump{moved[1].x - 60, moved[1].y - 4, moved[1].x + 60, zeroDb - 4};
  EXPECT_GT(shown.count(bump, [curve](uint32_t c) { return c == curve; }), 10) << "no EQ curve over the filter";

  // Escape in the EQ window leaves the mode: the window and the handles go.
  ClickToType(eqWindow, eqWindow.rect.left + 6, (eqWindow.rect.top + eqWindow.rect.bottom) / 2);
  katesting::XTestKey(display, XK_Escape);
  ASSERT_TRUE(Until([&] { return OthersShown().empty(); }, 30)) << ShownNames();
  ASSERT_TRUE(Until([&] { return Handles(katesting::TakeScreenPicture(display), plot).empty(); }, 30));
  Picture("mode-left");
}

// The D26's mode on, the main window minimised and restored: without a window manager from the window menu
// (Alt+Space, N) and by a double click on its small caption at the bottom left, under one as a task bar and a
// pager ask. The EQ window stands above the main window again, and after a click on the graph the letters are
// the program's keys, not the menu bar's as with Alt: Transfer, the analyzer and the generator come on. Then with
// Options open, minimised by another client and restored (by a click on its small caption where no window manager
// keeps it, then by a second start): Options comes back above the main window with the keyboard, Escape closes it.
TEST_F(DeviceWalkthrough, D26RestoredKeepsItsKeysItsEqWindowAndOptionsOnTop) {
  std::optional<katesting::TopWindow> eq;
  ASSERT_NO_FATAL_FAILURE(D26ModeOn(&eq));
  const katesting::TopWindow main = *frame;
  Picture("mode-on");

  const int height = DisplayHeight(display, DefaultScreen(display));
  const auto minimised = [&] {
    if (managed) {
      const std::vector<long> state = katesting::PropertyNumbers(display, main.id, "WM_STATE");
      return !state.empty() && state[0] == IconicState;
    }
    const RECT r = katesting::ScreenRectOf(display, main.id);
    return r.left == 0 && r.bottom == height && r.right - r.left < 300;  // its small caption
  };
  const auto restored = [&] {
    const std::optional<katesting::TopWindow> now = Shown(main.name);
    return now && now->rect.left == main.rect.left && now->rect.top == main.rect.top &&
           now->rect.right == main.rect.right && now->rect.bottom == main.rect.bottom && !minimised();
  };
  // Above each other as the server stacks them.
  const auto above = [&](unsigned long upper, unsigned long lower) {
    const std::vector<katesting::TopWindow> stack = katesting::TopWindows(display);
    const auto place = [&](unsigned long id) {
      return std::find_if(stack.begin(), stack.end(), [id](const katesting::TopWindow& w) { return w.id == id; }) -
             stack.begin();
    };
    return place(upper) > place(lower);
  };
  // The middle of the small caption's title, clear of its icon and buttons.
  const POINT smallCaption{40, height - 12};
  const auto restoreFromSmallCaption = [&](bool twice) {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // no double click with a click before
    katesting::XTestClick(display, smallCaption.x, smallCaption.y);
    if (twice) katesting::XTestClick(display, smallCaption.x, smallCaption.y);
  };

  if (managed) {
    katesting::AskWindowManager(display, main.id, "WM_CHANGE_STATE", {IconicState});
  } else {
    const size_t before = OthersShown().size();
    KeyIn(main, XK_space, true);
    ASSERT_TRUE(Until([&] { return OthersShown().size() > before; }, 30)) << "no window menu: " << ShownNames();
    katesting::XTestKey(display, XK_n);
  }
  ASSERT_TRUE(Until(minimised, 30)) << "not minimised";
  EXPECT_FALSE(Shown(eq->name).has_value()) << "the EQ window is hidden with the main window";
  Picture("minimised");
  if (managed) katesting::AskWindowManager(display, main.id, "_NET_ACTIVE_WINDOW", {2});
  else restoreFromSmallCaption(true);
  ASSERT_TRUE(Until(restored, 30)) << "not restored";
  ASSERT_TRUE(Until([&] { return Shown(eq->name).has_value(); }, 30)) << "no EQ window: " << ShownNames();
  EXPECT_TRUE(Until([&] { return above(eq->id, main.id); }, 10)) << "the EQ window came back under the main window";
  const RECT screen{0, 0, DisplayWidth(display, DefaultScreen(display)), height};
  EXPECT_TRUE(Settled(screen)) << "pictured once the program has drawn it again";
  Picture("restored");

  const RECT plot{main.rect.left + 110, main.rect.top + 150, main.rect.left + 1120, main.rect.top + 890};
  ClickToType(main, plot.left + 400, plot.top + 100);
  EXPECT_TRUE(above(eq->id, main.id)) << "the EQ window went behind the main window clicked";
  // T is handled once the graph turns to transfer mode; a window it opened would be up by then.
  katesting::ScreenPicture beforeT;
  EXPECT_TRUE(Settled(plot, &beforeT));
  katesting::XTestKey(display, XK_t);
  EXPECT_TRUE(Until([&] { return Differs(katesting::TakeScreenPicture(display), beforeT, plot); }, 30))
      << "T did not change the graph";
  EXPECT_EQ(OthersShown().size(), 1u) << "T opened a window: " << ShownNames();
  katesting::XTestKey(display, XK_o);
  katesting::XTestKey(display, XK_g);
  std::vector<POINT> handles;
  EXPECT_TRUE(Until([&] {
    handles = Handles(katesting::TakeScreenPicture(display), plot);
    return handles.size() == 3;
  }, 60)) << handles.size() << " handles: the keys did not reach the program";
  Picture("transfer-after-restore");

  // Options (Alt+O) open, the main window minimised by another client (as xdotool windowminimize asks).
  KeyIn(main, XK_o, true);
  const katesting::TopWindow options = WaitForWindow("Options");
  const struct {
    const char* how;
    bool secondStart;
  } restores[] = {{"a click on the small caption", false}, {"a second start", true}};
  for (const auto& r : restores) {
    if (managed && !r.secondStart) continue;  // the window manager keeps the minimised window
    SCOPED_TRACE(r.how);
    katesting::AskWindowManager(display, main.id, "WM_CHANGE_STATE", {IconicState});
    ASSERT_TRUE(Until([&] { return minimised() && !Shown("Options"); }, 30)) << "not minimised with Options";
    Picture(r.secondStart ? "options-minimised-again" : "options-minimised");
    if (r.secondStart) {
      Child second;
      ASSERT_TRUE(second.Start(binDir + "/ka", {}, env));
      EXPECT_TRUE(Until([&] { return !second.Running(); }, 60)) << "the second start did not end";
    } else {
      restoreFromSmallCaption(false);
    }
    ASSERT_TRUE(Until(restored, 30)) << "not restored";
    ASSERT_TRUE(Until([&] { return Shown("Options").has_value(); }, 30)) << "no Options: " << ShownNames();
    EXPECT_TRUE(Until([&] { return above(options.id, main.id); }, 10)) << "Options came back under the main window";
    EXPECT_TRUE(Until([&] { return KeyboardWindow() == options.id; }, 10)) << "Options has no keyboard";
    EXPECT_TRUE(Settled(screen));
    Picture(r.secondStart ? "options-after-second-start" : "options-restored");
  }
  katesting::XTestKey(display, XK_Escape);
  EXPECT_TRUE(Until([&] { return !Shown("Options"); }, 30)) << "Escape did not close Options: " << ShownNames();
}

// The D26's mode on in transfer mode, its EQ window clicked: the keyboard is the EQ window's, and Alt+4 (the
// main window's calculated curve, a key the EQ window hands on) takes the curve off and leaves the keyboard there.
TEST_F(DeviceWalkthrough, AFrameKeyInTheD26EqWindowLeavesItTheKeyboard) {
  std::optional<katesting::TopWindow> eq;
  ASSERT_NO_FATAL_FAILURE(D26ModeOn(&eq));
  const katesting::TopWindow main = *frame;
  const RECT plot{main.rect.left + 110, main.rect.top + 150, main.rect.left + 1120, main.rect.top + 890};
  ClickToType(main, plot.left + 400, plot.top + 100);
  katesting::ScreenPicture before;
  EXPECT_TRUE(Settled(plot, &before));
  katesting::XTestKey(display, XK_t);
  ASSERT_TRUE(Until([&] { return Differs(katesting::TakeScreenPicture(display), before, plot); }, 30))
      << "T did not change the graph";
  const POINT face = ClientOrigin(*eq);
  ClickToType(*eq, face.x + 3, face.y + 3);
  ASSERT_EQ(KeyboardWindow(), eq->id) << "the click gave the EQ window no keyboard";
  EXPECT_TRUE(Settled(plot, &before));
  Picture("eq-window-has-the-keyboard");
  katesting::XTestKey(display, XK_4, true);
  EXPECT_TRUE(Until([&] { return Differs(katesting::TakeScreenPicture(display), before, plot); }, 30))
      << "Alt+4 did not change the graph";
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // a fixed wait: the keyboard does not move
  EXPECT_EQ(KeyboardWindow(), eq->id) << "Alt+4 took the keyboard from the EQ window";
  Picture("after-alt-4");
}

// Another family: the Rane RPE 228 (`rane_unit --com 1`) on its serial port, a graphic equalizer whose 28
// bands stand at fixed frequencies: a band chosen with Tab and dragged up changes its gain on the unit.
TEST_F(DeviceWalkthrough, Rpe228OnASimulatedUnitIsAddedEditedFromThePlotAndLeft) {
  // External-device mode, Yes to adding a device; the RPE 228 typed by its initial until its configuration comes.
  ASSERT_NO_FATAL_FAILURE(StartAndAskToAdd("rane_unit"));
  std::string captions;
  const std::optional<katesting::TopWindow> config = ChooseType(XK_r, "Rane RPE Configuration", "", &captions);
  ASSERT_TRUE(config.has_value()) << "the RPE 228 was not among the types starting with R: " << captions;
  // Its configuration as it comes: COM 1, address 1.
  Picture("rpe228-configuration");
  KeyIn(*config, XK_Return);
  ASSERT_TRUE(Until([&] { return !ShownEndingWith(" Configuration"); })) << ShownNames();
  ASSERT_NO_FATAL_FAILURE(CloseDeviceInformation());

  // The mode is on: the unit is asked for its state, the EQ window stands in the lower right corner.
  ASSERT_TRUE(Until([&] { return unit.Count("<- request") > 0; }, 60)) << Joined(unit.Lines());
  const std::optional<katesting::TopWindow> eq = OnlyOtherShown();
  ASSERT_TRUE(eq.has_value()) << ShownNames();
  EXPECT_EQ(eq->rect.right, 1280);
  EXPECT_EQ(eq->rect.bottom, 1024);

  // Transfer, analyzer and generator on: the bands' handles and the curve over the transfer function.
  const RECT plot{frame->rect.left + 110, frame->rect.top + 150, frame->rect.left + 1120, frame->rect.top + 890};
  katesting::XTestMove(display, plot.left + 400, plot.top + 100);
  katesting::XTestKey(display, XK_t);
  katesting::XTestKey(display, XK_o);
  katesting::XTestKey(display, XK_g);
  std::vector<POINT> handles;
  const bool shown = Until([&] {
    handles = WhiteMarks(katesting::TakeScreenPicture(display), plot);
    return handles.size() >= 28;
  }, 60);
  Picture("rpe228-transfer");
  ASSERT_TRUE(shown) << handles.size() << " band handles";

  // Tab chooses a band; dragged up, it reaches the unit.
  const katesting::ScreenPicture beforeTab = katesting::TakeScreenPicture(display);
  ClickToType(*frame, plot.left + 400, plot.top + 100);
  katesting::XTestKey(display, XK_Tab);
  ASSERT_TRUE(Until([&] { return Differs(katesting::TakeScreenPicture(display), beforeTab, eq->rect); }, 30))
      << "the EQ window did not change";
  const katesting::ScreenPicture chosen = Picture("rpe228-band-chosen");
  // The program shows and moves the bands of the program it read from the unit, and polls the unit every
  // 3 s; an exchange the unit answers too late (its process starved on a busy machine) leaves the program
  // pending, without handles to drag, until the next poll reads it. So the drag comes right after a poll
  // has read the unit's program.
  const int reads = unit.Count("<- request 01");
  ASSERT_TRUE(Until([&] { return unit.Count("<- request 01") > reads; }, 30)) << Joined(unit.Lines());
  // The drag reaches the program at once, press, moves and release together, as on a busy machine: the
  // program is held still while it is made. The band's new gain is written to the unit.
  const int writes = unit.Count("<- request 81");
  const POINT band = handles[handles.size() / 2];
  const POINT pointer{band.x, band.y - 80};
  program.Hold();
  katesting::XTestDrag(display, band.x, band.y, pointer.x, pointer.y);
  XSync(display, False);
  program.Resume();
  ASSERT_TRUE(Until([&] { return unit.Count("<- request 81") > writes; }, 60)) << Joined(unit.Lines());
  // The cursor's crosshair stands where the band was dragged to, not on the 0 dB line below it: in the band's
  // column its arms reach past the band's cross above and below the pointer, and nothing is drawn at 0 dB.
  const auto armPixels = [&](const katesting::ScreenPicture& p, POINT centre) {
    const auto white = [&](int y) {
      for (int x = centre.x - 2; x <= centre.x + 2; ++x)
        if (p.at(x, y) == 0xFFFFFF) return 1;
      return 0;
    };
    int lit = 0;
    for (int dy = 14; dy <= 30; ++dy) lit += white(centre.y - dy) + white(centre.y + dy);
    return lit;
  };
  int atPointer = 0, atZero = 0;
  EXPECT_TRUE(Until([&] {
    const katesting::ScreenPicture p = katesting::TakeScreenPicture(display);
    atPointer = armPixels(p, pointer);
    atZero = armPixels(p, band);
    return atPointer >= 20 && atZero == 0;
  }, 30)) << "crosshair pixels by the dragged band " << atPointer << ", on the 0 dB line " << atZero;
  Picture("rpe228-band-dragged");
  // The pointer off the graph, the band's cross (its diagonals: the crosshair's arms are upright) stands where it
  // was dragged to and no longer on the 0 dB line; the EQ window shows the band dragged.
  katesting::XTestMove(display, eq->rect.left + 6, (eq->rect.top + eq->rect.bottom) / 2);
  const auto crossAt = [&](const katesting::ScreenPicture& p, int y) {
    for (int d = 3; d <= 6; ++d)
      if (p.at(band.x - d, y - d) != 0xFFFFFF || p.at(band.x + d, y - d) != 0xFFFFFF ||
          p.at(band.x - d, y + d) != 0xFFFFFF || p.at(band.x + d, y + d) != 0xFFFFFF)
        return false;
    return true;
  };
  EXPECT_TRUE(Until([&] {
    const katesting::ScreenPicture p = katesting::TakeScreenPicture(display);
    bool raised = false;
    for (int y = pointer.y - 20; y <= pointer.y + 20 && !raised; ++y) raised = crossAt(p, y);
    bool atZeroStill = false;
    for (int y = band.y - 2; y <= band.y + 2 && !atZeroStill; ++y) atZeroStill = crossAt(p, y);
    return raised && !atZeroStill;
  }, 30)) << "the band stays";
  EXPECT_TRUE(Until([&] { return Differs(katesting::TakeScreenPicture(display), chosen, eq->rect); }, 30))
      << "the EQ window kept the band chosen with Tab";

  // Escape in the EQ window leaves the mode.
  ClickToType(*eq, eq->rect.left + 6, (eq->rect.top + eq->rect.bottom) / 2);
  katesting::XTestKey(display, XK_Escape);
  ASSERT_TRUE(Until([&] { return OthersShown().empty(); }, 30)) << ShownNames();
  Picture("rpe228-mode-left");
}

// The EAW 8750 (`eaw_unit --com 1`) over its serial port: the EQ window's "Sys Control" button, clicked,
// opens the unit's System Control window over the program; its close box closes it.
TEST_F(DeviceWalkthrough, Eaw8750SysControlButtonOpensItsWindow) {
  ASSERT_NO_FATAL_FAILURE(StartAndAskToAdd("eaw_unit"));
  std::string captions;
  const std::optional<katesting::TopWindow> config = ChooseType(XK_e, "EAW eqlink11 Configuration", "", &captions);
  ASSERT_TRUE(config.has_value()) << "the EAW was not among the types starting with E: " << captions;
  // Serial (Alt+S) on COM 1, as the unit listens.
  KeyIn(*config, XK_s, true);
  ASSERT_TRUE(ClickInDialog(config->name, (100 + 5) * 6 / 4, (40 + 5) * 13 / 8)) << ShownNames();
  Picture("eaw-configuration");
  KeyIn(*config, XK_Return);
  ASSERT_TRUE(Until([&] { return !ShownEndingWith(" Configuration"); })) << ShownNames();
  ASSERT_NO_FATAL_FAILURE(CloseDeviceInformation());

  // The mode is on: the unit hears the program, the EQ window stands in the lower right corner.
  ASSERT_TRUE(Until([&] { return unit.Count("<- F0 00 01 2A") > 0; }, 60)) << Joined(unit.Lines());
  const std::optional<katesting::TopWindow> eq = OnlyOtherShown();
  ASSERT_TRUE(eq.has_value()) << ShownNames();
  Picture("eaw-mode-on");

  // "Sys Control", bottom right in the EQ window, clicked.
  std::optional<katesting::TopWindow> control;
  EXPECT_TRUE(ClickInDialog(eq->name, (470 + 28) * 6 / 4, (36 + 6) * 13 / 8,
                            [&] { return (control = ShownEndingWith(" System Control Options")).has_value(); }))
      << ShownNames();
  if (!control) return;
  // Pictured once painted whole: two looks a second apart alike.
  EXPECT_TRUE(Settled(control->rect, nullptr, 1000, 60));
  const katesting::ScreenPicture general = Picture("eaw-system-control");
  // Its other pages by their tabs, and back: each page drawn in the sheet when chosen, none left over it.
  const POINT sheet = ClientOrigin(*control);
  const RECT page{sheet.x + 12, sheet.y + 40, sheet.x + 600, sheet.y + 320};
  katesting::ScreenPicture before = general;
  for (const auto& [tab, x] : {std::pair{"crossover", 91}, std::pair{"limiter", 144}, std::pair{"general", 35}}) {
    SCOPED_TRACE(tab);
    EXPECT_TRUE(ClickInDialog(control->name, x, 17,
                              [&] { return Differs(katesting::TakeScreenPicture(display), before, page); }))
        << "the page did not change";
    EXPECT_TRUE(Settled(page));
    before = Picture(std::string("eaw-system-control-") + tab);
  }
  EXPECT_FALSE(Differs(before, general, page)) << "the first page came back otherwise than it was";
  KeyIn(*control, XK_Escape);
  EXPECT_TRUE(Until([&] { return !ShownEndingWith(" System Control Options"); }, 30)) << ShownNames();
}

// The main window shown again while Options holds the program (minimised and restored under a window manager;
// sized smaller and back from outside without one): its graph shows the traces it showed before, not only its
// grid, while Options is still open.
TEST_F(DeviceWalkthrough, GraphShownAgainUnderOptionsKeepsItsTraces) {
  ASSERT_TRUE(program.Start(binDir + "/ka", {}, env));
  ASSERT_TRUE(Until([&] { return (frame = Shown("VEL Quentro", true)).has_value(); })) << ShownNames();
  ASSERT_TRUE(Until([&] { return OthersShown().empty(); })) << ShownNames();
  const auto ask = [&](const char* what, const std::vector<long>& data) {
    katesting::AskWindowManager(display, frame->id, what, data);
  };
  if (managed) {
    // Maximised, as the program comes up on a large screen.
    ask("_NET_WM_STATE", {1, static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
                          static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), 2});
    ASSERT_TRUE(Until([&] {
      frame = Shown("VEL Quentro", true);
      return frame && frame->rect.left == 0 && frame->rect.right == DisplayWidth(display, DefaultScreen(display));
    }, 30)) << "not maximised";
  }
  const katesting::TopWindow main = *frame;
  const RECT plot{main.rect.left + 110, main.rect.top + 150, main.rect.left + 1120, main.rect.top + 890};
  EXPECT_TRUE(Settled(plot)) << "the grid never settled";
  const katesting::ScreenPicture grid = Picture("started");
  // Transfer, the analyzer on and the generator: the transfer function comes, a yellow line along 0 dB.
  const auto yellow = [](uint32_t c) { return c == 0xFFFF00; };
  KeyIn(main, XK_t);
  KeyIn(main, XK_o);
  KeyIn(main, XK_g);
  ASSERT_TRUE(Until([&] { return katesting::TakeScreenPicture(display).count(plot, yellow) > 500; }, 60))
      << "no transfer function drawn";
  KeyIn(main, XK_o, true);  // Alt+O: Options, all pages
  const katesting::TopWindow options = WaitForWindow("Options");
  // The graph outside the dialog, the pointer away from it, as it stays while the dialog is open: two looks a
  // second apart alike.
  katesting::XTestMove(display, (options.rect.left + options.rect.right) / 2, options.rect.top + 10);
  const auto outsideDialogAlike = [&](const katesting::ScreenPicture& a, const katesting::ScreenPicture& b,
                                      const RECT& dialog) {
    for (int y = plot.top; y < plot.bottom; ++y)
      for (int x = plot.left; x < plot.right; ++x) {
        const bool inDialog = x >= dialog.left && x < dialog.right && y >= dialog.top && y < dialog.bottom;
        if (!inDialog && a.at(x, y) != b.at(x, y)) return false;
      }
    return true;
  };
  katesting::ScreenPicture traces;
  ASSERT_TRUE(Settled(&traces, [&](const katesting::ScreenPicture& a, const katesting::ScreenPicture& b) {
    return outsideDialogAlike(a, b, options.rect);
  }, 1000));
  Picture("options-open");
  ASSERT_FALSE(outsideDialogAlike(traces, grid, options.rect)) << "no traces drawn before Options opened";
  ASSERT_GT(traces.count(plot, yellow), 300) << "no transfer function beside Options";

  if (managed) {
    // Minimised as a task bar or xdotool windowminimize asks the window manager, restored as a pager does.
    const auto iconic = [&] {
      const std::vector<long> state = katesting::PropertyNumbers(display, main.id, "WM_STATE");
      return !state.empty() && state[0] == IconicState;
    };
    ask("WM_CHANGE_STATE", {IconicState});
    ASSERT_TRUE(Until(iconic, 30)) << "not minimised";
    Picture("minimised");
    ask("_NET_ACTIVE_WINDOW", {2});
    ASSERT_TRUE(Until([&] { return !iconic() && Shown("VEL Quentro", true).has_value(); }, 30)) << "not restored";
  } else {
    // Without one the window is sized from outside (xdotool windowsize), smaller and back.
    const RECT was = katesting::ScreenRectOf(display, main.id);
    const int width = was.right - was.left, height = was.bottom - was.top;
    XResizeWindow(display, main.id, static_cast<unsigned>(width - 300), static_cast<unsigned>(height - 300));
    XFlush(display);
    ASSERT_TRUE(Until([&] { return katesting::ScreenRectOf(display, main.id).right == was.right - 300; }, 30));
    // Drawn at the smaller size before it is sized back.
    EXPECT_TRUE(Settled(katesting::ScreenRectOf(display, main.id)));
    XResizeWindow(display, main.id, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(display);
    ASSERT_TRUE(Until([&] { return katesting::ScreenRectOf(display, main.id).right == was.right; }, 30));
  }
  // Options is still open; the graph shows what it showed (outside where the dialog stands now or stood).
  const katesting::TopWindow still = WaitForWindow("Options");
  const RECT dialogs{std::min(options.rect.left, still.rect.left), std::min(options.rect.top, still.rect.top),
                     std::max(options.rect.right, still.rect.right), std::max(options.rect.bottom, still.rect.bottom)};
  // Once the program has drawn it again: its traces back (or the limit passed), then the same for two looks two
  // seconds apart.
  const auto alikeOutsideDialogs = [&](const katesting::ScreenPicture& a, const katesting::ScreenPicture& b) {
    return outsideDialogAlike(a, b, dialogs);
  };
  Until([&] { return alikeOutsideDialogs(katesting::TakeScreenPicture(display), traces); }, 30);
  katesting::ScreenPicture again;
  EXPECT_TRUE(Settled(&again, alikeOutsideDialogs, 2000));
  Picture("shown-again");
  EXPECT_TRUE(outsideDialogAlike(again, traces, dialogs)) << "the graph lost its traces";
  KeyIn(still, XK_Escape);
  EXPECT_TRUE(Until([&] { return !Shown("Options"); }, 30)) << ShownNames();
}

// The box of the four lights of the A register group in the bottom bar: where their lit orange is on the screen.
std::optional<RECT> ReferenceLightsBoxOfA(const katesting::ScreenPicture& p, const RECT& main) {
  RECT box{main.right, main.bottom, main.left, main.top};
  for (int y = std::max(0, static_cast<int>(main.bottom) - 80); y < std::min<int>(main.bottom, p.height); ++y)
    for (int x = std::max(0, static_cast<int>(main.left)); x < std::min<int>((main.left + main.right) / 2, p.width); ++x)
      if (p.at(x, y) == 0xBF6000) box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                                         std::max(box.bottom, y + 1)};
  if (box.right - box.left < 8 || box.bottom - box.top < 8) return std::nullopt;
  return box;
}

// The four lights of A: the middle of each quarter of their box (top left, top right, bottom left, bottom right).
std::vector<POINT> ReferenceLightsOfA(const katesting::ScreenPicture& p, const RECT& main) {
  const std::optional<RECT> found = ReferenceLightsBoxOfA(p, main);
  if (!found) return {};
  const RECT& box = *found;
  const int w = box.right - box.left, h = box.bottom - box.top;
  return {{box.left + w / 4, box.top + h / 4}, {box.right - w / 4, box.top + h / 4},
          {box.left + w / 4, box.bottom - h / 4}, {box.right - w / 4, box.bottom - h / 4}};
}

// The bottom bar's row left of A's lights from the window's edge: the active reference's label ("A1", or nothing
// with "< No reference register selected >" below), Info, Hide, Flip, Capt and Del (enabled while a reference is
// active), and A's button; as the places of its bright pixels (the label's colour is left aside: it follows the
// trace drawn in front). Empty when the lights are not found.
std::vector<char> ActiveReferenceRow(const katesting::ScreenPicture& p, const RECT& main) {
  const std::optional<RECT> lights = ReferenceLightsBoxOfA(p, main);
  std::vector<char> row;
  if (!lights) return row;
  const auto bright = [](uint32_t c) { return std::max({c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF}) >= 0xA0; };
  for (int y = lights->top; y < lights->bottom; ++y)
    for (int x = std::max(0, static_cast<int>(main.left)) + 4; x < lights->left - 1; ++x)
      row.push_back(bright(p.at(x, y)) ? 1 : 0);
  return row;
}

// With the D26's mode on, a reference captured in transfer mode (Ctrl+A) and given a comment, subtract mode on
// and off (M, M), the live trace brought in front, then File > Exit: the references kept at exit name A as transfer mode's active reference, and
// after a new start, once in transfer mode, the bar shows it active as it did before the exit and M subtracts.
TEST_F(DeviceWalkthrough, D26ActiveReferenceOfTheBarIsActiveAgainAfterExitAndStart) {
  std::optional<katesting::TopWindow> eq;
  ASSERT_NO_FATAL_FAILURE(D26ModeOn(&eq));
  const RECT plot{frame->rect.left + 110, frame->rect.top + 150, frame->rect.left + 1120, frame->rect.top + 890};
  const auto onGraph = [&] { katesting::XTestMove(display, plot.left + 400, plot.top + 100); };
  // The graph's title, which names subtract mode's reference; the bottom bar, where the lights and the active
  // reference's row are.
  const auto titleOf = [](const RECT& main) { return RECT{main.left + 800, main.top + 110, main.left + 1125, main.top + 160}; };
  const auto bottomBarOf = [](const RECT& main) { return RECT{main.left, main.bottom - 80, main.right, main.bottom}; };
  const auto asked = [&] { return Shown("ka").has_value(); };  // a message box, captioned with the program's name
  // Once the unit's program is read: transfer mode, the analyzer and the generator (T, O, G) in the main window.
  ASSERT_TRUE(Until([&] { return unit.Count("<- F0 00 20 18 00 02") > 0; }, 60)) << Joined(unit.Lines());
  for (unsigned long key : {XK_t, XK_o, XK_g}) KeyIn(*frame, key);
  onGraph();
  ASSERT_TRUE(Until([&] { return Handles(katesting::TakeScreenPicture(display), plot).size() == 3; }, 60));
  const std::vector<char> noneActive = ActiveReferenceRow(katesting::TakeScreenPicture(display), frame->rect);
  ASSERT_FALSE(noneActive.empty()) << "no lights of A in the bottom bar";
  katesting::XTestKey(display, XK_a, false, false, true);  // Ctrl+A
  // The comment, given in the bottom bar's comment line below the lights, once the bar shows A1 active.
  ASSERT_TRUE(Until([&] { return ActiveReferenceRow(katesting::TakeScreenPicture(display), frame->rect) != noneActive; }, 30))
      << "the capture into A shows in the bottom bar as no active reference";
  const std::optional<RECT> lights = ReferenceLightsBoxOfA(katesting::TakeScreenPicture(display), frame->rect);
  ASSERT_TRUE(lights.has_value());
  katesting::XTestClick(display, lights->left, lights->bottom + (lights->bottom - lights->top) / 2 + 1);
  const katesting::TopWindow comment = WaitForWindow("Reference Comment");
  katesting::XTestType(display, "stage left");
  KeyIn(comment, XK_Return);
  ASSERT_TRUE(Until([&] { return !Shown("Reference Comment"); }, 30)) << ShownNames();
  // M is handled once the title changes (subtract mode on, then off again); a box it asked with would be up by then.
  for (int press = 1; press <= 2; ++press) {
    katesting::ScreenPicture beforeM;
    EXPECT_TRUE(Settled(titleOf(frame->rect), &beforeM));
    KeyIn(*frame, XK_m);
    EXPECT_TRUE(Until([&] { return Differs(katesting::TakeScreenPicture(display), beforeM, titleOf(frame->rect)); }, 30))
        << "M, press " << press << ", did not change the graph's title";
    ASSERT_FALSE(asked()) << "M, press " << press << ": " << ShownNames();
  }
  // The live trace brought in front by the right bar's Active button under Meas Sig: the bar's reference stays,
  // its label and comment in its register's colour.
  katesting::ScreenPicture beforeClick;
  EXPECT_TRUE(Settled(bottomBarOf(frame->rect), &beforeClick));
  katesting::XTestClick(display, frame->rect.right - 103, frame->rect.top + 172);
  katesting::ScreenPicture afterClick;
  EXPECT_TRUE(Settled(bottomBarOf(frame->rect), &afterClick, 1000));
  EXPECT_FALSE(Differs(afterClick, beforeClick, bottomBarOf(frame->rect)))
      << "the bar's label left its register's colour when the live trace came in front";
  onGraph();
  EXPECT_TRUE(Settled(bottomBarOf(frame->rect)));
  const katesting::ScreenPicture before = Picture("before-exit");
  const std::vector<char> activeBefore = ActiveReferenceRow(before, frame->rect);
  ASSERT_FALSE(activeBefore.empty());

  KeyIn(*frame, XK_f, true);  // File
  katesting::XTestKey(display, XK_x);  // Exit
  ASSERT_TRUE(Until([&] { return !program.Running(); }, 60)) << ShownNames();
  program.Stop();
  std::vector<unsigned char> kept;
  {
    std::FILE* file = std::fopen((dir + "/home/.local/share/quentro/$lastexit.rgp").c_str(), "rb");
    ASSERT_NE(file, nullptr) << "no references kept at exit";
    unsigned char head[152];
    kept.assign(head, head + std::fread(head, 1, sizeof head, file));
    std::fclose(file);
  }
  ASSERT_EQ(kept.size(), 152u);
  EXPECT_EQ(kept[150], 0xFF) << "the spectrum mode's active reference";
  EXPECT_EQ(kept[151], 0) << "the transfer mode's active reference: A";

  // A new start, in spectrum mode as always; then transfer mode and the analyzer on (T, O).
  ASSERT_TRUE(program.Start(binDir + "/ka", {}, env));
  ASSERT_TRUE(Until([&] { return (frame = Shown("VEL Quentro", true)).has_value(); })) << ShownNames();
  ASSERT_TRUE(Until([&] { return OthersShown().empty(); })) << ShownNames();
  ASSERT_TRUE(Until([&] { return !ActiveReferenceRow(katesting::TakeScreenPicture(display), frame->rect).empty(); }, 60));
  Picture("started-again");
  KeyIn(*frame, XK_t);
  KeyIn(*frame, XK_o);
  onGraph();
  // Once in transfer mode the bar shows its active reference (or the limit has passed); pictured when the title
  // and the bar are drawn.
  Until([&] { return ActiveReferenceRow(katesting::TakeScreenPicture(display), frame->rect) == activeBefore; }, 30);
  const RECT title = titleOf(frame->rect), bottomBar = bottomBarOf(frame->rect);
  katesting::ScreenPicture settled;
  EXPECT_TRUE(Settled(&settled, [&](const katesting::ScreenPicture& a, const katesting::ScreenPicture& b) {
    return !Differs(a, b, title) && !Differs(a, b, bottomBar);
  }));
  const katesting::ScreenPicture after = Picture("transfer-again");
  const std::vector<char> activeAfter = ActiveReferenceRow(after, frame->rect);
  EXPECT_TRUE(activeAfter == activeBefore) << "the bar's active reference differs from before the exit";
  // M: the graph's title names the reference subtracted ("MAGNITUDE[Sub A1]"), no box says there is none.
  KeyIn(*frame, XK_m);
  EXPECT_TRUE(Until([&] { return Differs(katesting::TakeScreenPicture(display), after, title); }, 30))
      << "subtract mode did not come on";
  EXPECT_TRUE(Settled(title));
  Picture("subtract");
  EXPECT_FALSE(asked()) << "M after the start: " << ShownNames();
}

// The delay presets' keys on the main window as a person presses them: F6 to F10 each set the delay shown on the
// right bar, F10 too (a system key that the window's accelerators take: no menu drops); Alt let go alone
// highlights the menu bar, F10 there leaves it and the next key ("t": transfer mode) reaches the program; an
// Alt+letter accelerator (Alt+D, the delay options) opens its window and no menu; Shift+F10 opens the mode's
// shortcut menu. The delay the program keeps at its end is F10's 500 ms.
TEST_F(DeviceWalkthrough, GraphDelayPresetKeysSetTheDelayAndDropNoMenu) {
  ASSERT_TRUE(program.Start(binDir + "/ka", {}, env));
  ASSERT_TRUE(Until([&] { return (frame = Shown("VEL Quentro", true)).has_value(); })) << ShownNames();
  ASSERT_TRUE(Until([&] { return OthersShown().empty(); })) << ShownNames();
  const RECT& r = frame->rect;
  const RECT rightBar{r.right - 140, r.top + 100, r.right, r.bottom - 60};
  const RECT menuBar{r.left + 4, r.top + 20, r.left + 600, r.top + 40};
  const RECT graph{r.left + 100, r.top + 110, r.right - 160, r.bottom - 110};
  for (unsigned long key : {XK_F6, XK_F7, XK_F8, XK_F9, XK_F10}) {
    const katesting::ScreenPicture before = katesting::TakeScreenPicture(display);
    KeyIn(*frame, key);
    EXPECT_TRUE(Until([&] { return Differs(katesting::TakeScreenPicture(display), before, rightBar); }, 30))
        << "F" << key - XK_F1 + 1 << " did not change the delay";
  }
  Picture("f10");
  const katesting::ScreenPicture plain = katesting::TakeScreenPicture(display);
  KeyIn(*frame, XK_Alt_L);
  ASSERT_TRUE(Until([&] { return Differs(katesting::TakeScreenPicture(display), plain, menuBar); }, 30))
      << "Alt did not highlight the menu bar";
  Picture("title-mode");
  KeyIn(*frame, XK_F10);
  ASSERT_TRUE(Until([&] { return !Differs(katesting::TakeScreenPicture(display), plain, menuBar); }, 30))
      << "F10 did not leave the menu bar";
  KeyIn(*frame, XK_t);
  EXPECT_TRUE(Until([&] { return Differs(katesting::TakeScreenPicture(display), plain, graph); }, 30))
      << "the key after the menu bar did not reach the program";
  EXPECT_TRUE(OthersShown().empty()) << ShownNames();
  Picture("transfer");
  KeyIn(*frame, XK_d, true);  // Alt+D
  const katesting::TopWindow options = WaitForWindow("Options");
  EXPECT_EQ(OthersShown().size(), 1u) << ShownNames();
  KeyIn(options, XK_Escape);
  ASSERT_TRUE(Until([&] { return OthersShown().empty(); }, 30)) << ShownNames();
  katesting::XTestKey(display, XK_F10, false, true);  // Shift+F10
  EXPECT_TRUE(Until([&] { return OthersShown().size() == 1; }, 30)) << "no shortcut menu";
  Picture("shortcut-menu");
  KeyIn(*frame, XK_Escape);
  EXPECT_TRUE(Until([&] { return OthersShown().empty(); }, 30)) << ShownNames();
  EXPECT_TRUE(program.Stop()) << "the program ended by itself";
  EXPECT_EQ(programtest::StoredValue(dir + "/reg.db", "delay", "time"), "500.000000");
}

// The reference lights of the bottom bar clicked one after another, as a user tries them: each click makes
// that register the group's current one, and the program goes on.
TEST_F(DeviceWalkthrough, GraphBarLightsClickedOneAfterAnotherLeaveTheProgramRunning) {
  ASSERT_TRUE(program.Start(binDir + "/ka", {}, env));
  ASSERT_TRUE(Until([&] { return (frame = Shown("VEL Quentro", true)).has_value(); })) << ShownNames();
  ASSERT_TRUE(Until([&] { return OthersShown().empty(); })) << ShownNames();
  std::vector<POINT> lights;
  ASSERT_TRUE(Until([&] { return (lights = ReferenceLightsOfA(katesting::TakeScreenPicture(display), frame->rect)).size() == 4; }, 30))
      << "no lights of A in the bottom bar";
  for (int light : {0, 1, 3, 2, 0}) {
    katesting::XTestClick(display, lights[light].x, lights[light].y);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // no double click with the click before
    ASSERT_TRUE(program.Running()) << "ended at a click on light " << light;
  }
  Picture("lights-clicked");
  EXPECT_TRUE(OthersShown().empty()) << ShownNames();
}

// While Options holds the main window, nothing of the main window takes a click: no right click on the right,
// top or bottom bar, the graph or a light opens its popup menu (nor, through it, a second Options), no left,
// middle or double click acts. Once Options is closed the same right clicks open the menus.
TEST_F(DeviceWalkthrough, GraphAndItsBarsTakeNoClickWhileOptionsIsOpen) {
  ASSERT_TRUE(program.Start(binDir + "/ka", {}, env));
  ASSERT_TRUE(Until([&] { return (frame = Shown("VEL Quentro", true)).has_value(); })) << ShownNames();
  ASSERT_TRUE(Until([&] { return OthersShown().empty(); })) << ShownNames();
  std::vector<POINT> lights;
  ASSERT_TRUE(Until([&] { return (lights = ReferenceLightsOfA(katesting::TakeScreenPicture(display), frame->rect)).size() == 4; }, 30));
  const RECT& r = frame->rect;
  const struct {
    const char* what;
    POINT at;
  } places[] = {
      {"the right bar", {r.right - 70, r.top + (r.bottom - r.top) * 7 / 10}},
      {"the bottom bar", {(r.left + r.right) / 2, r.bottom - 12}},
      {"the top bar", {(r.left + r.right) / 2, r.top + 62}},
      {"the graph", {(r.left + r.right) / 2 - 100, (r.top + r.bottom) / 2}},
      {"a light", lights[0]},
  };
  const std::string options = "Options";
  KeyIn(*frame, XK_o, true);  // Alt+O
  const katesting::TopWindow sheet = WaitForWindow(options);
  for (const auto& place : places) {
    SCOPED_TRACE(place.what);
    for (unsigned button : {3u, 1u, 2u}) katesting::XTestClick(display, place.at.x, place.at.y, button);
    katesting::XTestClick(display, place.at.x, place.at.y, 3);  // twice: a double click
    katesting::XTestClick(display, place.at.x, place.at.y, 3);
    // A grace time: that nothing opened cannot be waited for.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const auto others = OthersShown();
    EXPECT_EQ(others.size(), 1u) << ShownNames();
    ASSERT_TRUE(Shown(options).has_value()) << ShownNames();
    if (others.size() > 1) Picture(std::string("beside-options-") + place.what);
  }
  Picture("options-held");
  KeyIn(WaitForWindow(options), XK_Escape);
  ASSERT_TRUE(Until([&] { return OthersShown().empty(); }, 30)) << ShownNames();
  for (const auto& place : places) {
    SCOPED_TRACE(place.what);
    katesting::XTestClick(display, place.at.x, place.at.y, 3);
    EXPECT_TRUE(Until([&] { return OthersShown().size() == 1; }, 10)) << "no popup menu";
    KeyIn(*frame, XK_Escape);
    EXPECT_TRUE(Until([&] { return OthersShown().empty(); }, 10)) << ShownNames();
  }
  EXPECT_TRUE(program.Running());
}

// On a desktop, the main window minimised while Options holds it and brought back as a task bar brings it
// back: the window manager restores it with Options, and the program, told of both, leaves both restored
// (it once told the window manager to minimise Options again, and the main window went with it). Ten times.
TEST_F(DeviceWalkthrough, GraphWindowAndOptionsComeBackTogetherFromTheTaskBar) {
  if (!managed) GTEST_SKIP() << "a task bar asks the window manager";
  ASSERT_TRUE(program.Start(binDir + "/ka", {}, env));
  ASSERT_TRUE(Until([&] { return (frame = Shown("VEL Quentro", true)).has_value(); })) << ShownNames();
  ASSERT_TRUE(Until([&] { return OthersShown().empty(); })) << ShownNames();
  KeyIn(*frame, XK_o, true);  // Alt+O
  const katesting::TopWindow options = WaitForWindow("Options");
  const auto iconic = [&](unsigned long window) {
    const std::vector<long> state = katesting::PropertyNumbers(display, window, "WM_STATE");
    return !state.empty() && state[0] == IconicState;
  };
  for (int round = 1; round <= 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    katesting::AskWindowManager(display, frame->id, "WM_CHANGE_STATE", {IconicState});
    ASSERT_TRUE(Until([&] { return iconic(frame->id) && iconic(options.id); }, 30)) << "not minimised";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the task bar clicked a moment later
    katesting::AskWindowManager(display, frame->id, "_NET_ACTIVE_WINDOW", {2});
    ASSERT_TRUE(Until([&] { return !iconic(frame->id) && !iconic(options.id); }, 30)) << "not restored";
    // A grace time: that the program does not minimise them again cannot be waited for.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_FALSE(iconic(frame->id) || iconic(options.id)) << "minimised again";
  }
  Picture("restored");
  KeyIn(WaitForWindow("Options"), XK_Escape);
  EXPECT_TRUE(Until([&] { return !Shown("Options"); }, 30)) << ShownNames();
}

// The set-up wizards started one after the other from Help > Wizards, as a person tries them: Comb Filter,
// Hardware and SPL Measurement each a page on by Return and left with Escape, Comb Filter once more through Info
// and its pages with "< Back" by Return, then Restore Defaults walked with the keys.
// Each of its pages opens where the page before it stood (moved back only as far as keeps a larger page on the
// screen): none at the screen's corner over the main window. While a page has the keyboard its caption shows it
// active, also in the moments after each key.
class WizardWalkthrough : public DeviceWalkthrough {
protected:
  // Help > Wizards and the item at that place (0 the first), chosen with the keys.
  void StartWizard(int place) {
    KeyIn(*frame, XK_h, true);
    KeyIn(*frame, XK_w);
    for (int i = 0; i < place; ++i) KeyIn(*frame, XK_Down);
    KeyIn(*frame, XK_Return);
  }
  // A point of a window's caption bar right of its title and left of its buttons.
  unsigned long CaptionColour(const katesting::TopWindow& w, int fromRight) {
    return katesting::RootPixel(display, w.rect.right - fromRight, w.rect.top + 6);
  }
  // The shown page of that wizard other than `old` (0: any), once its caption is drawn.
  katesting::TopWindow NextPage(const std::string& name, unsigned long old) {
    std::optional<katesting::TopWindow> page;
    EXPECT_TRUE(Until([&] {
      page = Shown(name);
      return page && page->id != old && CaptionColour(*page, 60) != 0;
    }, 30)) << "no new page of \"" << name << "\"; shown: " << ShownNames();
    return page.value_or(katesting::TopWindow{});
  }
};

TEST_F(WizardWalkthrough, RestoreDefaultsPagesStandWhereTheFirstStoodAndShowTheyHaveTheKeyboard) {
  ASSERT_TRUE(program.Start(binDir + "/ka", {}, env));
  ASSERT_TRUE(Until([&] { return (frame = Shown("VEL Quentro", true)).has_value(); })) << ShownNames();
  ASSERT_TRUE(Until([&] { return OthersShown().empty(); })) << ShownNames();

  // Return on the first page: its default button (Comb leads to the Transfer button's page, which has no caption).
  struct Tried {
    int place;
    const char* caption;
    const char* nextCaption;
  };
  for (const Tried& wizard : {Tried{0, "Comb Filter Wizard", ""}, Tried{1, "Hardware Wizard", "Hardware Wizard"},
                              Tried{3, "SPL Measurement Wizard", "SPL Measurement Wizard"}}) {
    SCOPED_TRACE(wizard.caption);
    StartWizard(wizard.place);
    const katesting::TopWindow first = NextPage(wizard.caption, 0);
    KeyIn(first, XK_Return);
    KeyIn(NextPage(wizard.nextCaption, first.id), XK_Escape);
    ASSERT_TRUE(Until([&] { return !Shown(wizard.caption); }, 30)) << ShownNames();
  }

  // The Comb Filter wizard's longer way, through Info: Return on each page with "< Back" goes on as well, as far
  // as the Transfer button's page; were the focus on "< Back" the pages would go back and forth.
  StartWizard(0);
  katesting::TopWindow comb = NextPage("Comb Filter Wizard", 0);
  KeyIn(comb, XK_Tab);
  KeyIn(comb, XK_Tab);  // past Cancel round to Info
  for (const char* next : {"cause", "formula", "pattern", "severity"}) {
    SCOPED_TRACE(next);
    KeyIn(comb, XK_Return);
    comb = NextPage("Comb Filter Wizard", comb.id);
  }
  KeyIn(comb, XK_Return);
  const katesting::TopWindow transfer = NextPage("", comb.id);
  KeyIn(transfer, XK_Escape);
  ASSERT_TRUE(Until([&] {
    const auto windows = katesting::TopWindows(display);
    return std::none_of(windows.begin(), windows.end(), [&](const auto& w) { return w.shown && w.id == transfer.id; });
  }, 30)) << ShownNames();

  const std::string caption = "Restore Defaults Wizard";
  StartWizard(2);
  katesting::TopWindow page = NextPage(caption, 0);
  Picture("restore-defaults-first-page");
  // The main window's caption while a page is active shows the inactive colour.
  const unsigned long inactive = CaptionColour(*Shown("VEL Quentro", true), 120);
  const int screenWidth = DisplayWidth(display, DefaultScreen(display));
  const int screenHeight = DisplayHeight(display, DefaultScreen(display));
  // Next, Yes (to save the configuration first), Yes, Next (the default button has the focus on a page with
  // "< Back" too), Next: the page that waits for the reset through the menu.
  for (int step = 0; step < 5; ++step) {
    const unsigned long before = page.id;
    const RECT was = page.rect;
    KeyIn(page, XK_Return);
    page = NextPage(caption, before);
    SCOPED_TRACE("page " + std::to_string(step));
    const int width = page.rect.right - page.rect.left, height = page.rect.bottom - page.rect.top;
    EXPECT_EQ(page.rect.left, std::min<int>(was.left, screenWidth - width));
    EXPECT_EQ(page.rect.top, std::min<int>(was.top, screenHeight - height));
    // For two seconds after the key: whenever the page has the keyboard its caption is not the inactive one.
    int looks = 0, withKeyboard = 0;
    for (const auto end = Clock::now() + std::chrono::seconds(2); Clock::now() < end; ++looks) {
      if (KeyboardWindow() == page.id) {
        ++withKeyboard;
        ASSERT_NE(CaptionColour(page, 60), inactive) << "after " << looks * 20 << " ms the page had the keyboard "
                                                        "and showed an inactive caption";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GT(withKeyboard, looks / 2) << "the page had the keyboard in " << withKeyboard << " of " << looks << " looks";
  }
  Picture("restore-defaults-menu-page");
  KeyIn(page, XK_Escape);
  EXPECT_TRUE(Until([&] { return !Shown(caption); }, 30)) << ShownNames();
}

}  // namespace
