// The built program, started as a user would: headless, closed by the
// display's timer, leaving a picture of its window; a second start while one
// runs ends at once.
#include "program_process.h"

#include <gtest/gtest.h>
#include <katesting/library_segments.h>
#include <katesting/process_signals.h>
#include <katesting/scoped_env.h>
#if KA_PROGRAM_X11
#include <katesting/window_manager.h>
#include <katesting/xvfb.h>
#endif
#include <ref_group.h>
#include <win32/registry.h>
#include <win32/user.h>
#if KA_PROGRAM_X11
#include <X11/Xlib.h>  // after the window system's headers, whose names its macros would clash with
#endif

#include <algorithm>
#include <array>
#include <csignal>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using programtest::Program;

TEST_F(Program, StartsRunsClosesAndLeavesAPicture) {
  pid_t pid = Start({"/jump", "/nosplash"}, 2);
  ASSERT_EQ(WaitFor(pid, 60), 0);
  std::string png = Read("ka.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // A complete start saves the settings at its normal shut-down, with the
  // wave-in device it resolved.
  EXPECT_EQ(StoredWaveInName(), "Loopback sound card");
}

// A kill (SIGTERM) or Ctrl+C asks the program to close: it closes its window
// as File > Exit does and writes every setting a normal exit writes.
TEST_F(Program, TerminationSignalsCloseAsExitDoesAndWriteTheSettings) {
  pid_t pid = Start({"/jump", "/nosplash"}, 2);
  ASSERT_EQ(WaitFor(pid, 60), 0);
  const int normal = StoredValueCount();
  EXPECT_GT(normal, 300);
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    std::filesystem::remove(dir + "/registry.db");
    pid = Start({"/jump", "/nosplash"}, 600);
    ASSERT_TRUE(WaitUntilItCatchesSigterm(pid));
    ASSERT_EQ(kill(pid, signal), 0);
    ASSERT_EQ(WaitFor(pid, 60), 0);
    EXPECT_EQ(StoredValueCount(), normal);
  }
}

// On a screen of 256 colours the program warns of the colour depth, takes the
// low-colour scheme in place of one too rich for it (a scheme made for such
// screens stays), and runs and ends as on any other screen.
TEST_F(Program, RunsAndEndsOnAn8BitScreen) {
  struct Screen {
    Screen() { setenv("KA_SCREEN", "1024x768x8", 1); }
    ~Screen() { unsetenv("KA_SCREEN"); }
  } screen;
  for (const char* stored : {"Black Marble", "Tessra 3.5"}) {
    SCOPED_TRACE(stored);
    StoreSettings({{"currentColors", "display", stored}});
    pid_t pid = Start({"/jump", "/nosplash"}, 3);
    ASSERT_EQ(WaitFor(pid, 90), 0);
    EXPECT_GT(Read("ka.png").size(), 8u);
    // A complete start: the settings are saved at its end.
    EXPECT_EQ(StoredWaveInName(), "Loopback sound card");
    EXPECT_EQ(StoredValue("currentColors", "display"),
              std::string(stored) == "Tessra 3.5" ? "Tessra 3.5" : "256 Color Light");
  }
}

// The channel that recalls presets by program change is stored counted from 0:
// channels 1 and 16 come back from a start and an exit as they were stored.
TEST_F(Program, ProgramChangeChannelKeptFromStartToExit) {
  for (const char* stored : {"0", "15"}) {
    SCOPED_TRACE(stored);
    StoreSettings({{"midipc", "mypcchannel", stored}});
    pid_t pid = Start({"/jump", "/nosplash"}, 2);
    ASSERT_EQ(WaitFor(pid, 60), 0);
    EXPECT_EQ(StoredValue("midipc", "mypcchannel"), stored);
  }
}

// The splash closes on the first idle moment four seconds after it was shown;
// that completes the start, so the settings are saved at exit.
TEST_F(Program, SplashClosesByTimeAndCompletesTheStart) {
  pid_t pid = Start({}, 10);  // well past the splash time, even on a loaded machine
  ASSERT_EQ(WaitFor(pid, 60), 0);
  EXPECT_EQ(StoredWaveInName(), "Loopback sound card");
}

// Closed while the splash still shows: the start is not complete, nothing is saved.
TEST_F(Program, ClosedDuringTheSplashSavesNothing) {
  pid_t pid = Start({"/nosplash"}, 1);  // "nosplash" without "jump" still shows it
  ASSERT_EQ(WaitFor(pid, 60), 0);
  EXPECT_EQ(StoredWaveInName(), "<missing>");
}

// Input buffers arriving faster than the analysis can follow (tiny buffers,
// the analyzer running from the start): frames are dropped and the program
// still serves its timers, so an unattended run ends when it was told to.
TEST_F(Program, AnalysisSlowerThanTheInputStillEndsOnTime) {
  StoreSettings({{"devices", "wiBufSamples", "16"},
                 {"devices", "numWiBufs", "200"},
                 {"jumpState", "capturing", "1"},
                 {"jumpState", "1rta20011227", "1"}});
  pid_t pid = Start({"/jump", "/nosplash"}, 3);
  EXPECT_EQ(WaitFor(pid, 60), 0);
}

TEST_F(Program, SecondStartEndsWhileTheFirstRuns) {
  pid_t first = Start({}, 20);
  // The first is findable once its window channel is open (with its first
  // window); a slow start under load must not make the second miss it.
  const std::string channel = dir + "/run/" + std::to_string(first) + ".sock";
  struct stat info {};
  for (int i = 0; i < 600 && stat(channel.c_str(), &info) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(stat(channel.c_str(), &info), 0) << "the first instance never opened its window channel";
  // The second looks for the first's main window, which may come a while after the first window.
  katesting::ScopedEnv channels("KA_RUNTIME_DIR", dir + "/run");  // where the first's windows are found
  for (int i = 0; i < 600 && !FindWindowA("TessraKaClass", nullptr); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_NE(FindWindowA("TessraKaClass", nullptr), nullptr) << "the first instance never showed its main window";
  // Left alone the second would run for a minute: it must end at once.
  pid_t second = Start({}, 60);
  EXPECT_EQ(WaitFor(second, 15), 0);
  int status = 0;
  EXPECT_EQ(waitpid(first, &status, WNOHANG), 0) << "the first instance ended early";
  EXPECT_EQ(WaitFor(first, 60), 0);
}

// The references and comment lists of the last run are the user's: the
// program folder's copies are only the installed defaults, read while the
// user has none; what the program keeps at exit goes into the user's own
// folder and comes back at that user's next start. Another user (another home
// and registry) starts from the installed defaults, never from the first
// user's references, and the program folder is left as it was installed.
TEST_F(Program, ReferencesOfTheLastRunComeBackForTheirUserOnly) {
  namespace fs = std::filesystem;
  const fs::path folder = OwnProgramFolder();

  static CRefRegister banks[2][CRefRegister::kBankSize];
  RefHeader h;
  h.sampleRate = 48000;
  h.fftSize = 1024;
  h.channelMode = 1;
  std::snprintf(h.comment, sizeof h.comment, "FOH left");
  std::vector<double> m(513), p(241, 30.0), c(241, 0.8);
  for (size_t i = 0; i < m.size(); ++i) m[i] = -60.0 + 0.1 * static_cast<double>(i);
  ASSERT_EQ(banks[0][1 * 4 + 2].SetData(1, h, "None", nullptr, m.data(), nullptr, nullptr), 1);
  h.fftSize = 0xFFFF;
  h.channelMode = 2;
  ASSERT_EQ(banks[1][2 * 4 + 3].SetData(1, h, "None", nullptr, m.data(), p.data(), c.data()), 1);
  RefGroupTables tables;
  tables.shownSlot[0][1] = 2;
  tables.shownSlot[1][2] = 3;
  tables.showing[0][1] = 1;
  tables.showing[1][2] = 1;
  tables.active[0] = 1;
  tables.active[1] = 2;
  // The first user's own references, and nothing installed.
  fs::create_directories(dir + "/" + UserFile(""));
  const std::string own = dir + "/" + UserFile("$lastexit.rgp");
  ASSERT_EQ(WriteRefGroup(own.c_str(), "references from last exit", banks, tables), 1);
  for (auto& bank : banks)
    for (CRefRegister& reg : bank) reg.Free();
  std::ofstream(dir + "/" + UserFile("rtacom.txt")) << "Stage left\n\nDelay tower\n";
  std::ofstream(dir + "/" + UserFile("xfercom.txt")) << "Sub array\r\n";
  const std::string seeded = Read(UserFile("$lastexit.rgp"));
  const auto sameBytes = [](const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  };

  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("the first user, run " + std::to_string(run));
    pid_t pid = Start({"/jump", "/nosplash"}, 3, (folder / "ka").string());
    ASSERT_EQ(WaitFor(pid, 60), 0);
    // Every register, its shown slot and showing flag and both active
    // references came back and went out again unchanged.
    EXPECT_TRUE(sameBytes(Read(UserFile("$lastexit.rgp")), seeded));
    EXPECT_EQ(Read(UserFile("rtacom.txt")), "Stage left\nDelay tower\n");
    EXPECT_EQ(Read(UserFile("xfercom.txt")), "Sub array\n");
    for (const char* name : {"$lastexit.rgp", "rtacom.txt", "xfercom.txt"})
      EXPECT_FALSE(fs::exists(folder / "System" / name)) << name;
  }

  // Another user on the same program folder: empty registers, empty lists.
  home = "second";
  fs::rename(dir + "/registry.db", dir + "/first-registry.db");
  pid_t pid = Start({"/jump", "/nosplash"}, 3, (folder / "ka").string());
  ASSERT_EQ(WaitFor(pid, 60), 0);
  {
    RefGroupReader reader;
    ASSERT_EQ(reader.Open((dir + "/" + UserFile("$lastexit.rgp")).c_str()), 1);
    int present = 0;
    for (const auto& bank : reader.tables.present)
      for (const uint8_t p : bank) present += p;
    EXPECT_EQ(present, 0);
  }
  EXPECT_EQ(Read(UserFile("rtacom.txt")), "");
  EXPECT_TRUE(sameBytes(Read("home/.local/share/quentro/$lastexit.rgp"), seeded));

  // Installed defaults (the first user's files put into the program folder) reach a third user, whose
  // own copies then hold them; the installed ones stay as they are.
  fs::copy_file(own, folder / "System" / "$lastexit.rgp");
  std::ofstream(folder / "System" / "rtacom.txt") << "Stage left\n\nDelay tower\n";
  home = "third";
  fs::remove(dir + "/registry.db");
  pid = Start({"/jump", "/nosplash"}, 3, (folder / "ka").string());
  ASSERT_EQ(WaitFor(pid, 60), 0);
  EXPECT_TRUE(sameBytes(Read(UserFile("$lastexit.rgp")), seeded));
  EXPECT_EQ(Read(UserFile("rtacom.txt")), "Stage left\nDelay tower\n");
  EXPECT_TRUE(sameBytes(Read("program/System/$lastexit.rgp"), seeded));
  EXPECT_EQ(Read("program/System/rtacom.txt"), "Stage left\n\nDelay tower\n");
}

// A plug-in library cut in half in Devices/ (an interrupted copy or
// install) is refused before the loader maps it: the program starts, tells
// about the plug-in as about any other bad one, and closes as usual.
TEST_F(Program, ACutPluginLibraryIsReportedAndTheProgramRuns) {
  namespace fs = std::filesystem;
  const fs::path folder = OwnProgramFolder();
  const fs::path bin = std::getenv("KA_BIN_DIR");
  fs::create_directories(folder / "Devices");
  fs::copy_file(bin / "Devices" / "eqlink36.tdv", folder / "Devices" / "eqlink36.tdv");
  fs::copy_file(bin / "Devices" / "eqlink36.so", folder / "Devices" / "eqlink36.so");
  // Cut within its loaded part: an optimised build's debugging information fills more than the file's
  // second half, and a cut there leaves a library that loads.
  const std::uintmax_t loaded = katesting::LibrarySegmentsEnd((folder / "Devices" / "eqlink36.so").string());
  ASSERT_GT(loaded, 0u);
  fs::resize_file(folder / "Devices" / "eqlink36.so", loaded / 2);
  StoreValues("$cfg\\", {{"", "logmask", "129"}});

  // Headless, the program's boxes take their default answers; the log keeps what they said.
  const pid_t pid = Start({"/nosplash"}, 10, (folder / "ka").string());
  EXPECT_EQ(WaitFor(pid, 300), 0);
  const std::string log = Read(UserFile("tessra.log"));
  EXPECT_FALSE(fs::exists(folder / "tessra.log"));  // the user's log, not the program folder's
  EXPECT_NE(log.find("eqlink36.so\" is no valid library: cut short"), std::string::npos) << log;
  EXPECT_NE(log.find("can't locate \"" + (folder / "Devices" / "eqlink36.so").string() + "\" (error 193)"),
            std::string::npos)
      << log;  // ERROR_BAD_EXE_FORMAT, told as for any library that cannot be loaded, named as the file looked for
  EXPECT_NE(log.find("InitInstance: returning successful"), std::string::npos) << log;
}

// The program starts a copy of itself from its external-tool popup: the state
// it runs in is handed over, it closes, and the copy comes up in that state.
TEST_F(Program, ACopyStartedAsAnExternalToolTakesOverTheState) {
  namespace fs = std::filesystem;
  const fs::path folder = OwnProgramFolder();
  std::ofstream(folder / "System" / "kajumps.txt") << "[Quentro again]\nPATH=ka\nTESSRA=Yes\nEXIT=Yes\n";
  // Transfer mode with the phase pane, stopped; the view's steps are logged.
  StoreValues("$cfg\\", {{"", "logmask", "128"}});
  // A locked cursor at 1 kHz goes along (its harmonic markers are saved, not put back).
  StoreSettings({{"jumpState", "transfer", "1"}, {"jumpState", "1rta20011227", "1"}, {"jumpState", "phase", "1"},
                 {"jumpState", "locked", "1"}, {"jumpState", "lockedx", "1000"}, {"jumpState", "lockedtransfery", "-3"},
                 {"jumpState", "harmonic", "1"}});

  setenv("KA_RUNTIME_DIR", (dir + "/run").c_str(), 1);
  const pid_t first = Start({"/jump", "/nosplash"}, 30, (folder / "ka").string());
  ASSERT_TRUE(Logged("CKaView::applyJumpState capturing=0 transfer=1 impulse=0", 60));
  ASSERT_TRUE(Logged("CKaView::restoreJumpCursors x=1000 y=-3", 60)) << Read(UserFile("tessra.log"));
  HWND frame = FindWindowA("TessraKaClass", nullptr);
  ASSERT_NE(frame, nullptr);
  // The analyzer on, then the tool (the popup's first item).
  ASSERT_TRUE(PostMessageA(frame, WM_COMMAND, 32771, 0));
  ASSERT_TRUE(PostMessageA(frame, WM_COMMAND, 36251, 0));
  EXPECT_EQ(WaitFor(first, 60), 0);  // closed by the tool's EXIT flag
  EXPECT_TRUE(Logged("CKaView::applyJumpState capturing=1 transfer=1 impulse=0", 60)) << Read(UserFile("tessra.log"));
  // The copy puts the locked cursor back where the first left it.
  std::string restored;
  for (int i = 0; i < 200 && restored.empty(); ++i) {
    std::ifstream in(dir + "/" + UserFile("tessra.log"));
    bool copyStarted = false;
    for (std::string text; std::getline(in, text);) {
      if (text.find("CKaView::applyJumpState capturing=1") != std::string::npos) copyStarted = true;
      if (copyStarted && text.find("CKaView::restoreJumpCursors") != std::string::npos) restored = text;
    }
    if (restored.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_NE(restored.find("x=1000 "), std::string::npos) << Read(UserFile("tessra.log"));

  // The copy is closed as a user closes it.
  HWND copy = nullptr;
  for (int i = 0; i < 600 && !(copy = FindWindowA("TessraKaClass", nullptr)); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_NE(copy, nullptr);
  PostMessageA(copy, WM_CLOSE, 0, 0);
  for (int i = 0; i < 900 && FindWindowA("TessraKaClass", nullptr); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(FindWindowA("TessraKaClass", nullptr), nullptr);
}

// Settings the user cannot write: a folder without the right (the file readable), then the file without it in
// a folder with it. One message names the file and says that changes will not be kept, every plug-in loads
// (no other message), the program starts and ends whole, and the file stays as it was. The program runs as a
// user who owns nothing of the folder (as root, "nobody": the superuser may write anything).
TEST_F(Program, SettingsThatCannotBeWrittenAreSaidOnceAndTheProgramWorks) {
  pid_t pid = Start({"/jump", "/nosplash"}, 2);
  ASSERT_EQ(WaitFor(pid, 60), 0);
  const std::string file = dir + "/registry.db";
  const std::string before = Read("registry.db");
  ASSERT_FALSE(before.empty());
  const bool root = geteuid() == 0;
  if (root) {
    runAs = 65534;
    ASSERT_EQ(std::system(("chown -R 65534:65534 " + dir + "/run " + dir + "/home").c_str()), 0);
  }
  errorsFile = dir + "/errors.txt";
  std::ofstream(dir + "/ka.png").flush();
  ASSERT_EQ(chmod((dir + "/ka.png").c_str(), 0666), 0);
  setenv("KA_DEBUG_OUTPUT", "1", 1);
  for (const bool folder : {true, false}) {
    SCOPED_TRACE(folder ? "folder" : "file");
    if (folder) {
      ASSERT_EQ(chmod(dir.c_str(), root ? 0755 : 0555), 0);
    } else {
      ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
      ASSERT_EQ(chmod(file.c_str(), 0444), 0);
      std::filesystem::remove(file + ".lock");  // the user's own lock, as in a folder of theirs
    }
    pid = Start({"/jump", "/nosplash"}, 2);
    EXPECT_EQ(WaitFor(pid, 120), 0);
    const std::string errors = Read("errors.txt");
    size_t boxes = 0;
    for (size_t at = errors.find("message box \""); at != std::string::npos; at = errors.find("message box \"", at + 1))
      ++boxes;
    EXPECT_EQ(boxes, 1u) << errors;
    EXPECT_NE(errors.find("The settings file \"" + file + "\" cannot be written (Permission denied). The settings it "
                          "holds are used, and changes will not be kept."),
              std::string::npos)
        << errors;
    EXPECT_EQ(Read("registry.db"), before);
  }
  unsetenv("KA_DEBUG_OUTPUT");
  chmod(dir.c_str(), 0700);
  errorsFile.clear();
  runAs = 0;
}

#if KA_PROGRAM_X11
// The description of a device whose library is not there: start-up reports it in message boxes.
constexpr const char* kGoneDevice = "clsid {5E1D0C61-2B4A-4C3D-9E8F-00000000A001}\nfile gone.dll\nreg\n";

// On an X server the start-up's message boxes wait for an answer, and an
// unattended run's timer closes every window meanwhile: the boxes, and the
// main frame that start-up code is still setting up. The frame's close waits
// for the start to complete; the program then ends as File > Exit ends it and
// writes what a complete run writes.
TEST_F(Program, ClosedWhileStartUpBoxesShowEndsOnceStarted) {
  namespace fs = std::filesystem;
  if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb is not installed";
  const fs::path folder = OwnProgramFolder();
  // A device and a wizard whose libraries are missing: boxes before the main frame is made and after.
  fs::create_directories(folder / "Devices");
  fs::create_directories(folder / "Wizards");
  std::ofstream(folder / "Devices" / "gone.tdv") << kGoneDevice;
  std::ofstream(folder / "Wizards" / "gone.twz")
      << "clsid {5E1D0C61-2B4A-4C3D-9E8F-00000000A002}\nfile gonewiz.dll\nreg\n";
  // Headless the boxes answer themselves: a complete start, closed later.
  pid_t pid = Start({"/jump", "/nosplash"}, 3, (folder / "ka").string());
  ASSERT_EQ(WaitFor(pid, 120), 0);
  const int complete = StoredValueCount();
  ASSERT_GT(complete, 300);
  fs::remove(dir + "/registry.db");

  katesting::XvfbServer server;
  ASSERT_TRUE(server.start("1024x768x24"));
  xServer = server.name();
  pid = Start({"/jump", "/nosplash"}, 1, (folder / "ka").string());
  EXPECT_EQ(WaitFor(pid, 120), 0);
  EXPECT_EQ(StoredValueCount(), complete);
}

// Started with /log, the program says in a box that it logs, before its main window shows. A signal under
// that box closes the program as under any box of the running program: the box goes, the start completes,
// and the program ends with 0, writing the settings a complete run writes.
TEST_F(Program, ASignalUnderTheLoggingBoxClosesAsExitDoes) {
  if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb is not installed";
  pid_t pid = Start({"/log", "/jump", "/nosplash"}, 2);  // headless: the box answers itself
  ASSERT_EQ(WaitFor(pid, 60), 0);
  const int complete = StoredValueCount();
  ASSERT_GT(complete, 300);
  std::filesystem::remove(dir + "/registry.db");

  katesting::XvfbServer server;
  ASSERT_TRUE(server.start("1024x768x24"));
  xServer = server.name();
  Display* x = XOpenDisplay(server.name().c_str());
  ASSERT_NE(x, nullptr);
  pid = Start({"/log", "/jump", "/nosplash"}, 600);
  // A shown window whose name starts with `name` (or is `name`, with `whole`).
  auto shown = [&](const std::string& name, bool whole) {
    for (const katesting::TopWindow& w : katesting::TopWindows(x))
      if (w.shown && (whole ? w.name == name : w.name.rfind(name, 0) == 0)) return true;
    return false;
  };
  ASSERT_TRUE(katesting::WaitUntil([&] { return shown("ka", true); })) << "no box";
  EXPECT_FALSE(shown("VEL Quentro", false)) << "the box comes before the main window";
  ASSERT_TRUE(WaitUntilItCatchesSigterm(pid));
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(WaitFor(pid, 60), 0);
  EXPECT_EQ(StoredValueCount(), complete);
  XCloseDisplay(x);
  xServer.clear();
}

// On a desktop with a window manager and a task bar, the maximised start fills the work area the window
// manager leaves: maximised by it, decorated by the program alone, its status line above the task bar.
TEST_F(Program, MaximisedOnADesktopItFillsTheWorkArea) {
  if (!katesting::XvfbServer::Path() || !katesting::WindowManager::Path()) GTEST_SKIP() << "Xvfb or openbox missing";
  katesting::XvfbServer server;
  ASSERT_TRUE(server.start("1024x768x24"));
  katesting::WindowManager wm;
  ASSERT_TRUE(wm.start(server.name()));
  katesting::BottomPanel panel(server.name(), 40);
  const RECT work{0, 0, 1024, 768 - 40};
  ASSERT_TRUE(panel.waitUntilTakenIn());
  ASSERT_EQ(panel.workArea().bottom, work.bottom);
  xServer = server.name();
  pid_t pid = Start({"/nosplash"}, 600);
  Display *x = XOpenDisplay(server.name().c_str());
  ASSERT_NE(x, nullptr);
  const auto maximised = [&](unsigned long w) {
    const std::vector<long> state = katesting::PropertyNumbers(x, w, "_NET_WM_STATE");
    const long vert = static_cast<long>(XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    const long horz = static_cast<long>(XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    return std::count(state.begin(), state.end(), vert) == 1 && std::count(state.begin(), state.end(), horz) == 1;
  };
  unsigned long main = 0;
  RECT shown{};
  for (int i = 0; i < 1200; ++i) {
    main = katesting::WindowNamed(x, "VEL Quentro - Quentro1");
    shown = main ? katesting::ScreenRectOf(x, main) : RECT{};
    if (main && maximised(main) && EqualRect(&shown, &work)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_NE(main, 0u);
  EXPECT_TRUE(maximised(main));
  EXPECT_TRUE(EqualRect(&shown, &work)) << shown.left << "," << shown.top << "," << shown.right << "," << shown.bottom;
  EXPECT_EQ(katesting::PropertyNumbers(x, main, "_NET_FRAME_EXTENTS"), (std::vector<long>{0, 0, 0, 0}));
  XCloseDisplay(x);
  EXPECT_TRUE(WaitUntilItCatchesSigterm(pid));
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitFor(pid, 60), 0);
  xServer.clear();
}

// Minimised by another client (as a task bar or `xdotool windowminimize` asks: WM_CHANGE_STATE to the root
// window) and ended by SIGTERM, the maximised window comes back maximised at the next start, with a window
// manager (which keeps it as an icon) and without one (where it is its own small caption).
TEST_F(Program, EndedMinimisedItComesBackMaximised) {
  if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb is not installed";
  for (const bool managed : {false, true}) {
    if (managed && !katesting::WindowManager::Path()) continue;
    SCOPED_TRACE(managed ? "under openbox" : "without a window manager");
    std::filesystem::remove(dir + "/registry.db");
    katesting::XvfbServer server;
    ASSERT_TRUE(server.start("1024x768x24"));
    katesting::WindowManager wm;
    if (managed) {
      ASSERT_TRUE(wm.start(server.name()));
    }
    xServer = server.name();
    Display* x = XOpenDisplay(server.name().c_str());
    ASSERT_NE(x, nullptr);
    // The main window once it shows maximised (covering the screen; without a window manager its
    // borders lie beyond it), 0 when it does not within the time.
    const auto shownMaximised = [&] {
      for (int i = 0; i < 1200; ++i) {
        const unsigned long main = katesting::WindowNamed(x, "VEL Quentro - Quentro1");
        const RECT shown = main ? katesting::ScreenRectOf(x, main) : RECT{};
        if (main && shown.left <= 0 && shown.top <= 0 && shown.right >= 1024 && shown.bottom >= 768) return main;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      return 0ul;
    };
    pid_t pid = Start({"/jump", "/nosplash"}, 600);
    ASSERT_TRUE(WaitUntilItCatchesSigterm(pid));
    const unsigned long main = shownMaximised();
    ASSERT_NE(main, 0u);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = main;
    e.xclient.message_type = XInternAtom(x, "WM_CHANGE_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 3;  // IconicState
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(x);
    bool minimised = false;
    for (int i = 0; i < 400 && !minimised; ++i) {
      const std::vector<long> state = katesting::PropertyNumbers(x, main, "WM_STATE");
      const RECT shown = katesting::ScreenRectOf(x, main);
      minimised = (!state.empty() && state[0] == 3) || (!managed && shown.bottom - shown.top < 100);
      if (!minimised) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(minimised);
    kill(pid, SIGTERM);
    ASSERT_EQ(WaitFor(pid, 60), 0);
    EXPECT_EQ(StoredValue("window", "maximize"), "1");

    pid = Start({"/jump", "/nosplash"}, 600);
    ASSERT_TRUE(WaitUntilItCatchesSigterm(pid));
    EXPECT_NE(shownMaximised(), 0u);
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitFor(pid, 60), 0);
    XCloseDisplay(x);
    xServer.clear();
  }
}

// The X server going away (killed, or the session ending) leaves the program
// without a screen: it says so on its standard error, closes as File > Exit
// closes it, writing every setting a complete run writes, and ends with 1.
// So too while a start-up box waits for an answer: the start then completes
// with the boxes' default answers.
TEST_F(Program, ItsXServerGoingAwayClosesTheProgramWithItsSettings) {
  namespace fs = std::filesystem;
  if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb is not installed";
  const fs::path folder = OwnProgramFolder();
  const std::string program = (folder / "ka").string();
  for (const bool duringStartUp : {false, true}) {
    SCOPED_TRACE(duringStartUp ? "while a start-up box waits" : "while it runs");
    // The missing device's boxes; the log tells when the first comes.
    auto prepare = [&] {
      fs::remove(dir + "/registry.db");
      if (!duringStartUp) return;
      fs::create_directories(folder / "Devices");
      std::ofstream(folder / "Devices" / "gone.tdv") << kGoneDevice;
      fs::remove(dir + "/" + UserFile("tessra.log"));
      StoreValues("$cfg\\", {{"", "logmask", "1"}});
    };
    prepare();
    pid_t pid = Start({"/jump", "/nosplash"}, 2, program);  // headless: the boxes answer themselves
    ASSERT_EQ(WaitFor(pid, 60), 0);
    const int complete = StoredValueCount();
    ASSERT_GT(complete, 300);
    prepare();

    katesting::XvfbServer server;
    ASSERT_TRUE(server.start("1024x768x24"));
    xServer = server.name();
    errorsFile = dir + "/errors.txt";
    pid = Start({"/jump", "/nosplash"}, 600, program);
    if (duringStartUp) ASSERT_TRUE(Logged("can't locate", 60));
    else ASSERT_TRUE(WaitUntilItCatchesSigterm(pid));
    ASSERT_EQ(kill(server.pid(), SIGKILL), 0);
    EXPECT_EQ(WaitFor(pid, 60), 1) << Read("errors.txt");
    EXPECT_NE(Read("errors.txt").find("the connection to the X server \"" + server.name() + "\" is broken"),
              std::string::npos)
        << Read("errors.txt");
    EXPECT_EQ(StoredValueCount(), complete);
    xServer.clear();
    errorsFile.clear();
  }
}
#endif

}  // namespace
