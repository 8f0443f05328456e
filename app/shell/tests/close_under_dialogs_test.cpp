// The program closed while a modal window is open over its main window (a dialog of the view, of the frame
// or of the application, a property sheet, a file, print or message box, a plug-in's dialog, a popup
// menu) or while the print preview takes that window: by SIGTERM, SIGINT, SIGHUP or its X server going
// away. Each is opened in the built program on a private X server, as a key or a command of its menus or
// bars opens it, and the program is closed: it ends those modal loops (and the preview) before its frame
// and view go, writes its settings and ends as File > Exit ends it (with 0; with 1 when its X server went
// away), and under the sanitizers nothing reads freed memory.
#include "program_process.h"

#include <katesting/scoped_env.h>
#include <katesting/xvfb.h>
#include <win32/user.h>

#include <X11/Xlib.h>  // after the window system's headers, whose names its macros would clash with
#include <X11/keysym.h>

#include <array>
#include <functional>
#include <optional>

namespace {

// How the closing comes: a signal, or (0) the X server killed.
constexpr int kServerGone = 0;

// One step towards the modal window: a command posted to the main window (or, with `to`, a button
// command to the dialog of that title), or a key typed into the program; then the top-level window
// whose title holds `shows` is waited for ("": an untitled one, a popup menu; "=title": that title
// exactly; nullptr: none), or, with `preview`, the print preview in the main window.
struct Step {
  UINT command = 0;
  const char* to = nullptr;
  KeySym key = 0;
  bool alt = false;
  const char* shows = nullptr;
  bool doubleClickOnGraph = false;  // instead: a double click into the middle of the graph
  bool preview = false;
};
Step Command(UINT id, const char* shows) { return Step{id, nullptr, 0, false, shows}; }
Step Button(const char* dialog, UINT id, const char* shows) { return Step{id, dialog, 0, false, shows}; }
Step AltKey(KeySym key, const char* shows) { return Step{0, nullptr, key, true, shows}; }
Step Key(KeySym key, const char* shows = nullptr) { return Step{0, nullptr, key, false, shows}; }
Step DoubleClickOnGraph(const char* shows) { return Step{0, nullptr, 0, false, shows, true}; }
Step PreviewShown() { return Step{0, nullptr, 0, false, nullptr, false, true}; }

struct Case {
  const char* name;
  std::vector<Step> steps;
  int closing = SIGTERM;
  std::vector<std::array<const char*, 3>> stored = {};  // settings the program starts with
};

// The commands (the view's, the frame's, the application's) as their menus, bars and keys give them.
constexpr UINT kSelectCaptureA = 32919;  // Ctrl+A
constexpr UINT kLoadConfiguration = 32824;  // File > Configurations
constexpr UINT kSaveConfigurationAs = 32825;
constexpr UINT kImportConfiguration = 32959;  // a file dialog
constexpr UINT kPresetEditor = 32918;  // Alt+P
constexpr UINT kLoadPreset = 33022;  // the "Load" button's "any preset"
constexpr UINT kGeneratorOptions = 32992;  // the "Generator" button
constexpr UINT kTimedLeq = 33107;
constexpr UINT kPowerComparator = 33100;
constexpr UINT kClockOptions = 1535;  // the clock's button
constexpr UINT kWeightingCurves = 1622;  // the correction curve's button
constexpr UINT kTraceDifference = 32956;
constexpr UINT kFilePrint = 57607;  // Ctrl+P: the print dialog
constexpr UINT kPrintWindow = 32864;
constexpr UINT kSaveReference = 32793;  // Ctrl+S: with no reference, a message box says so
constexpr UINT kScalePopup = 1551;  // the level scale's button: a popup menu
constexpr UINT kExternalDevices = 32957;  // External Device Information
constexpr UINT kAddDevice = 1467;  // its Add button
constexpr UINT kFftParameters = 33088;  // the frame's analysis parameters
constexpr UINT kAverages = 33093;
constexpr UINT kFftPopup = 33087;  // the frame's FFT size button: a popup menu
constexpr UINT kAbout = 0xE140;  // Help > About
constexpr UINT kPrintSetup = 0xE106;  // File > Print Setup
constexpr UINT kPrintPreview = 57609;  // File > Print Preview: the preview takes the main window
constexpr UINT kPreviewPrint = 0xE304;  // the preview's "Print" button: the preview closes, the print dialog opens

const char kDeviceInformation[] = "External Device Information ";
const std::vector<Step> kRefInfo{Command(kSelectCaptureA, nullptr), AltKey(XK_r, "Reference Trace Information")};
const std::vector<Step> kPluginConfiguration{Command(kExternalDevices, kDeviceInformation),
                                             Button(kDeviceInformation, kAddDevice, "Add External Device"),
                                             Button("Add External Device", IDOK, " Configuration")};

// The print preview, after the print information it asks for first; its "Print" asks again, then prints.
const char kPrintInformation[] = "Custom Print Information";
const std::vector<Step> kPrintPreviewShown{Command(kPrintPreview, kPrintInformation),
                                           Button(kPrintInformation, IDOK, nullptr), PreviewShown()};
const std::vector<Step> kPreviewPrintDialog{Command(kPrintPreview, kPrintInformation),
                                            Button(kPrintInformation, IDOK, nullptr), PreviewShown(),
                                            Command(kPreviewPrint, kPrintInformation),
                                            Button(kPrintInformation, IDOK, "=Print")};

// The analyzer on with the generator's noise, then a double click on the spectrum: the level calibration.
const std::vector<Step> kSplCalibration{Key(XK_o), Key(XK_g), DoubleClickOnGraph("振幅校准")};

const Case kCases[] = {
    // The view's dialogs, property sheets, common dialogs, a message box and a popup menu.
    {"ReferenceTraceInformation", kRefInfo},
    {"Options", {AltKey(XK_o, "Options")}},
    {"LoadConfiguration", {Command(kLoadConfiguration, "装入配置")}},
    {"SaveConfigurationAs", {Command(kSaveConfigurationAs, "另存配置")}},
    {"ImportConfigurationFileDialog", {Command(kImportConfiguration, "Open")}},
    {"PresetEditor", {Command(kPresetEditor, "系统预设")}},
    {"LoadPreset", {Command(kLoadPreset, "Load Preset Into Current Settings")}},
    {"GeneratorOptions", {Command(kGeneratorOptions, "Generat")}},
    {"TimedLeq", {Command(kTimedLeq, "LEQ")}},
    {"PowerComparator", {Command(kPowerComparator, "Power")}},
    {"ClockOptions", {Command(kClockOptions, "Clock Options")}},
    {"WeightingCurves", {Command(kWeightingCurves, "Weighting Curves")}},
    {"TraceDifference", {Command(kTraceDifference, "Specify Trace Difference")}},
    {"PrintDialog", {Command(kFilePrint, "Print")}},
    {"PrintWindow", {Command(kPrintWindow, "打印窗口")}},
    {"MessageBox", {Command(kSaveReference, "ka")}},
    {"ViewPopupMenu", {Command(kScalePopup, "")}},
    {"SplCalibrationFromTheGraph", kSplCalibration},
    // A message box of a dialog over a sheet: Options, New colour scheme, OK without a name.
    {"ColorSchemeWithoutAName", {AltKey(XK_o, "Options"), AltKey(XK_n, "Edit Color Scheme"), Key(XK_Return, "ka")}},
    // A plug-in's configuration over Add External Device over External Device Information.
    {"PluginConfiguration", kPluginConfiguration},
    // The frame's and the application's.
    {"FrameAnalysisParameters", {Command(kFftParameters, "FFT Parameters")}},
    {"FrameAverages", {Command(kAverages, "Averages")}},
    {"FramePopupMenu", {Command(kFftPopup, "")}},
    {"About", {Command(kAbout, "About")}},
    {"PrintSetup", {Command(kPrintSetup, "Print")}},
    // The print preview, which a close of the main window otherwise only closes, and its print dialog.
    {"PrintPreview", kPrintPreviewShown},
    {"PrintPreviewBySigint", kPrintPreviewShown, SIGINT},
    {"PrintDialogOfThePreview", kPreviewPrintDialog},
    // In impulse mode at a rate of its own the delay locator holds the sound card: the preview's close does
    // not open it for the analyzer again (it would be refused, and its box would hold the close up).
    {"PrintPreviewInImpulseMode",
     kPrintPreviewShown,
     SIGTERM,
     {{"jumpState", "impulse20011227", "1"},
      {"locate", "largeSR", "48000"},
      {"locate", "smallSR", "48000"},
      {"inputs", "srImpulse", "48000"}}},
    // The other closings.
    {"OptionsBySigint", {AltKey(XK_o, "Options")}, SIGINT},
    {"MessageBoxBySighup", {Command(kSaveReference, "ka")}, SIGHUP},
    {"PluginConfigurationBySighup", kPluginConfiguration, SIGHUP},
    {"ReferenceTraceInformationServerGone", kRefInfo, kServerGone},
    {"PluginConfigurationServerGone", kPluginConfiguration, kServerGone},
};

// The program on an X server of the test's own, without a window manager: its windows, and input to it.
class ProgramOnX : public programtest::Program {
protected:
  // A program left running by a step that failed is ended.
  void TearDown() override {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (x) XCloseDisplay(x);
    Program::TearDown();
  }
  // Waits until the condition holds, looking every 50 ms; false when it does not within the time.
  static bool Until(const std::function<bool()>& holds, int seconds = 30) {
    for (int i = 0; i < seconds * 20; ++i) {
      if (holds()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return holds();
  }
  std::vector<katesting::TopWindow> ShownWindows() {
    std::vector<katesting::TopWindow> shown;
    for (const katesting::TopWindow& w : katesting::TopWindows(x))
      if (w.shown) shown.push_back(w);
    return shown;
  }
  std::string ShownNames() {
    std::string names;
    for (const katesting::TopWindow& w : ShownWindows()) names += "\"" + w.name + "\" ";
    return names;
  }
  // A shown top-level window other than the main window whose title holds `part` ("": one without a title;
  // "=title": with that title).
  std::optional<katesting::TopWindow> Shown(const std::string& part) {
    for (const katesting::TopWindow& w : ShownWindows()) {
      if (w.id == main.id) continue;
      if (part.empty() ? w.name.empty()
          : part[0] == '=' ? w.name == part.substr(1)
                           : w.name.find(part) != std::string::npos)
        return w;
    }
    return std::nullopt;
  }
  // The print preview shows the sheet on its grey ground, which reaches both sides of the main window.
  bool PreviewShows() {
    const int y = (main.rect.top + main.rect.bottom) / 2;
    return katesting::RootPixel(x, main.rect.left + 8, y) == 0x808080 &&
           katesting::RootPixel(x, main.rect.right - 8, y) == 0x808080;
  }
  void Take(const Step& step) {
    if (step.doubleClickOnGraph) {
      // The calibration starts from the level under the cursor: until the analyzer has a spectrum there, a double
      // click opens nothing. Double-clicked again each second until the window shows (or 60 times).
      const int cx = (main.rect.left + main.rect.right) / 2 - 100, cy = (main.rect.top + main.rect.bottom) / 2;
      for (int tries = 0; tries < 60; ++tries) {
        katesting::XTestClick(x, cx, cy);
        katesting::XTestClick(x, cx, cy);
        if (Until([&] { return Shown(step.shows).has_value(); }, 1)) break;
      }
    } else if (step.key) {
      // Typed with the pointer over the main window, which then has the keyboard.
      katesting::XTestMove(x, (main.rect.left + main.rect.right) / 2, (main.rect.top + main.rect.bottom) / 2);
      katesting::XTestKey(x, step.key, step.alt);
    } else {
      HWND to = step.to ? FindWindowA("#32770", step.to) : FindWindowA("TessraKaClass", nullptr);
      ASSERT_NE(to, nullptr) << (step.to ? step.to : "the main window");
      ASSERT_TRUE(PostMessageA(to, WM_COMMAND, step.command, 0));
    }
  }

  // Starts the program (/jump /nosplash) on the server, its standard error into errors.txt.
  void StartOnX() {
    ASSERT_TRUE(server.start("1024x768x24"));
    xServer = server.name();
    errorsFile = dir + "/errors.txt";
    pid = Start({"/jump", "/nosplash"}, 600);
    x = XOpenDisplay(server.name().c_str());
    ASSERT_NE(x, nullptr);
  }
  // Waits for the main window to show.
  void MainWindowShown() {
    ASSERT_TRUE(WaitUntilItCatchesSigterm(pid));
    ASSERT_TRUE(Until([&] {
      for (const katesting::TopWindow& w : ShownWindows())
        if (w.name.rfind("VEL Quentro", 0) == 0) main = w;
      return main.id != 0;
    })) << ShownNames();
  }
  // Whether the program has ended; its exit code then in *code.
  bool Ended(int* code) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid) return false;
    *code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid = -1;
    return true;
  }
  // What a run that ended as File > Exit ends leaves: no sanitizer's report, the settings written.
  void ExitedAsFileExitDoes() {
    const std::string errors = Read("errors.txt");
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
    EXPECT_EQ(StoredWaveInName(), "Loopback sound card");  // written at the end, as File > Exit writes it
    EXPECT_GT(StoredValueCount(), 300);
  }

  katesting::XvfbServer server;
  pid_t pid = -1;
  Display* x = nullptr;
  katesting::TopWindow main;
};

class CloseUnderDialog : public ProgramOnX, public ::testing::WithParamInterface<Case> {};

TEST_P(CloseUnderDialog, EndsItsModalLoopsWritesTheSettingsAndExits) {
  if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb is not installed";
  const Case& c = GetParam();
  katesting::ScopedEnv channel("KA_RUNTIME_DIR", dir + "/run");  // where the program's windows are found
  if (!c.stored.empty()) StoreSettings(c.stored);
  StartOnX();
  MainWindowShown();
  for (const Step& step : c.steps) {
    if (step.preview) {
      ASSERT_TRUE(Until([&] { return PreviewShows(); })) << "no print preview";
      continue;
    }
    Take(step);
    if (!step.shows) continue;
    ASSERT_TRUE(Until([&] { return Shown(step.shows).has_value(); }))
        << "no window \"" << step.shows << "\"; shown: " << ShownNames();
  }
  if (c.closing == kServerGone) {
    XCloseDisplay(x);
    x = nullptr;
    ASSERT_EQ(kill(server.pid(), SIGKILL), 0);
  } else {
    ASSERT_EQ(kill(pid, c.closing), 0);
  }
  EXPECT_EQ(WaitFor(pid, 60), c.closing == kServerGone ? 1 : 0) << Read("errors.txt");
  ExitedAsFileExitDoes();
}

INSTANTIATE_TEST_SUITE_P(Closings, CloseUnderDialog, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The lines the program's log gains, read as they come.
class LogFollower {
public:
  explicit LogFollower(std::string path) : m_path(std::move(path)) {}
  // How many of the lines written since the last call hold `part`.
  int NewLinesWith(const std::string& part) {
    std::ifstream in(m_path, std::ios::binary | std::ios::ate);
    if (static_cast<size_t>(in.tellg()) < m_read) m_read = 0;  // a full log starts a new file
    in.seekg(static_cast<std::streamoff>(m_read));
    std::string line;
    int found = 0;
    while (std::getline(in, line) && !in.eof()) {  // a line still being written is read next time
      m_read += line.size() + 1;
      found += line.find(part) != std::string::npos;
    }
    return found;
  }

private:
  std::string m_path;
  size_t m_read = 0;
};

constexpr UINT kContinuousImpulse = 1329;
constexpr UINT kRecordImpulse = 217;

// The locator records in series (impulse mode, Continuous) while the user opens the File menu: the menu stays
// open through the next recordings, and the x of its Exit, typed as soon as a recording has ended (while the
// program handles it and starts the next), closes the program as File > Exit does.
TEST_F(ProgramOnX, AMenuKeepsItsKeysThroughTheLocatorsNextRecording) {
  if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb is not installed";
  katesting::ScopedEnv channel("KA_RUNTIME_DIR", dir + "/run");  // where the program's windows are found
  StoreSettings({{"jumpState", "impulse20011227", "1"},
                 {"locate", "largeSR", "48000"},
                 {"locate", "smallSR", "48000"},
                 {"inputs", "srImpulse", "48000"}});
  StoreValues("$cfg\\", {{"", "logmask", "128"}});  // the log tells when a recording has ended
  StartOnX();
  ASSERT_TRUE(Until([&] { return Shown("=ka").has_value(); })) << "no box telling of the log; " << ShownNames();
  katesting::XTestKey(x, XK_Return);
  MainWindowShown();
  const HWND frame = FindWindowA("TessraKaClass", nullptr);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(PostMessageA(frame, WM_COMMAND, kContinuousImpulse, 0));
  ASSERT_TRUE(PostMessageA(frame, WM_COMMAND, kRecordImpulse, 0));
  LogFollower log(dir + "/" + UserFile("tessra.log"));
  const std::string recorded = "View::OnDelayRecordDone";
  int recordings = 0;
  ASSERT_TRUE(Until([&] { return (recordings += log.NewLinesWith(recorded)) >= 2; })) << "no recordings in series";

  katesting::XTestMove(x, (main.rect.left + main.rect.right) / 2, (main.rect.top + main.rect.bottom) / 2);
  katesting::XTestKey(x, XK_f, true);
  ASSERT_TRUE(Until([&] { return Shown("").has_value(); })) << "no File menu; " << ShownNames();
  log.NewLinesWith(recorded);
  ASSERT_TRUE(Until([&] { return log.NewLinesWith(recorded) > 0; })) << "no recording with the menu open";
  EXPECT_TRUE(Shown("").has_value()) << "the menu closed: " << ShownNames();
  // The next recording's end, looked for often: the x comes while the program handles it.
  bool ended = false;
  for (int i = 0; i < 30000 && !ended; ++i) {
    ended = log.NewLinesWith(recorded) > 0;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(ended) << "no second recording with the menu open";
  katesting::XTestKey(x, XK_x);
  int code = -1;
  ASSERT_TRUE(Until([&] { return Ended(&code) || Shown("=ka").has_value(); }, 60))
      << "the program runs on; shown: " << ShownNames();
  ASSERT_EQ(pid, -1) << "the x reached the main window's keys, not the menu; shown: " << ShownNames();
  EXPECT_EQ(code, 0) << Read("errors.txt");
  ExitedAsFileExitDoes();
}

}  // namespace
