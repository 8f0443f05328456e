// Start-up of the application object: the command line, the libraries of
// "kareg.txt", the device resolution and its messages, the sample-rate probe
// on the loopback card, and the rule that only a started application saves.
#include "app_fixture.h"
#include "MainFrameAppHosts.h"
#include <ExternalDevice.h>
#include <SwitcherDevice.h>

#include <afx/CWinApp.h>
#include <ref_file_writer.h>
#include <ka_trace.h>
#include <kainput.h>
#include <octave_tables.h>
#include <tqchart.h>
#include <win32/mm.h>
#include <win32/registry.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The application object with its message boxes recorded rather than shown.
class RecordingApp : public CKaApp {
public:
  std::vector<std::string> shown;
  // Both vectors are filled by the same override, so entry i here gives the busy flag for box i in
  // shown.
  std::vector<BOOL> busyWhileShown;
  int answer = IDOK;  // the button "pressed" in every box

protected:
  // Returns the preset answer at once, so code that would wait for a user runs straight through.
  // The UINT flags are dropped, which means these tests cannot tell which buttons or icon a box
  // asked for.
  int ShowMessageBox(const char* text, UINT) override {
    shown.push_back(text);
    busyWhileShown.push_back(m_bBusy);
    return answer;
  }
};

class Startup : public ::testing::Test {
protected:
  // The stored settings branch is removed before InitSettings runs, so values saved by an earlier
  // test cannot show up here. OnlyAStartedApplicationSavesAtExit writes below that same "DuriRova"
  // key.
  void SetUp() override {
    app.SelectConfig(nullptr);
    app.m_config.RemoveSubKey(nullptr, "DuriRova");
    app.InitSettings();
  }
  // The added wave devices are registered through free functions and not on the app object, so
  // they would outlive the test and shift the device counts and numbers seen by the next one.
  void TearDown() override { W32WaveRemoveQueryDevices(); }
  RecordingApp app;
};

// --- Command line -----------------------------------------------------------

struct CommandLineCase {
  const char* name;
  std::vector<const char*> args;
  int splash, jump, log;
  // Expected result of WantsSplash(), which is not simply the splash flag. "/nosplash" alone
  // clears the flag yet the splash still shows, while "/Embedding" leaves the flag at 1 and shows
  // none.
  BOOL splashShown;
  const char* fileName;
  BOOL runEmbedded;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CommandLineCase. A failing case is then printed by its name instead of as raw bytes.
void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, Parses) {
  const CommandLineCase& c = GetParam();
  // Element 0 stands for the program name, so the arguments under test start at index 1, as they
  // do in a real argv.
  std::vector<const char*> argv{"ka"};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  AfxSetCommandArguments(static_cast<int>(argv.size()), argv.data());
  RecordingApp app;
  app.ParseCommandLine(app.m_cmdInfo);
  EXPECT_EQ(app.m_cmdInfo.m_bSplash, c.splash);
  EXPECT_EQ(app.m_cmdInfo.m_bJump, c.jump);
  EXPECT_EQ(app.m_cmdInfo.m_bLog, c.log);
  EXPECT_EQ(app.m_cmdInfo.WantsSplash(), c.splashShown);
  EXPECT_STREQ(app.m_cmdInfo.m_strFileName, c.fileName);
  EXPECT_EQ(app.m_cmdInfo.m_bRunEmbedded, c.runEmbedded);
}

// The numbers in a row are splash, jump, log and splashShown, in that order. In JoinedVel the two
// words are joined by a space and the ending ".vel" is exchanged for ".wav", giving "My
// Recording.wav". The exchange needs the whole extension, in either case, so "notes.velx" passes
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(CommandLineCase{"Nothing", {}, 1, 0, 0, 1, "", FALSE},
                      CommandLineCase{"NoSplashAlone", {"/nosplash"}, 0, 0, 0, 1, "", FALSE},
                      CommandLineCase{"JumpAndNoSplash", {"/jump", "/nosplash"}, 0, 1, 0, 0, "", FALSE},
                      CommandLineCase{"Log", {"-log"}, 1, 0, 1, 1, "", FALSE},
                      // Case matters: these go to the class library and change nothing here.
                      CommandLineCase{"OtherSpellings", {"/NoSplash", "/JUMP", "/Log"}, 1, 0, 0, 1, "", FALSE},
                      CommandLineCase{"JoinedVel", {"My", "Recording.vel"}, 1, 0, 0, 1, "My Recording.wav", FALSE},
                      CommandLineCase{"UpperVel", {"take.VEL"}, 1, 0, 0, 1, "take.wav", FALSE},
                      CommandLineCase{"VelPrefixOnly", {"notes.velx"}, 1, 0, 0, 1, "notes.velx", FALSE},
                      // A flag after the names: the joined name is never handed on.
                      CommandLineCase{"FlagLast", {"My", "file.vel", "/jump"}, 1, 1, 0, 1, "", FALSE},
                      CommandLineCase{"Embedding", {"/Embedding"}, 1, 0, 0, 0, "", TRUE}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

// --- Libraries of "kareg.txt" -----------------------------------------------

std::string WriteList(const std::string& text) {
  // Each call overwrites the same file. The temporary stream is destroyed at the end of its
  // statement, so the text is flushed and the file closed before the path is returned.
  std::string path = test_registry::folder() + "/kareg.txt";
  std::ofstream(path) << text;
  return path;
}

TEST_F(Startup, MissingLibrariesAreReportedOnceEachAndStartUpGoesOn) {
  // Of these six lines only two name a library. The comment, the empty line and the lines that
  // begin with a space or a tab are passed over, and a name ends at its first blank, so
  // "nosuchlib.dll ; trailing words" gives "nosuchlib.dll".
  std::string list = WriteList(
      "; a comment line\n"
      "\n"
      "   indented.dll\n"
      "nosuchlib.dll ; trailing words\n"
      "\tnothing-after-tab.dll\n"
      "other-missing\n");
  app.RegisterLibrariesFrom(list.c_str());
  // An ASSERT and not an EXPECT, because the lines below index into the vector and must not run if
  // it is shorter.
  ASSERT_EQ(app.shown.size(), 2u);
  // Named as the file that was looked for on this system.
  EXPECT_EQ(app.shown[0], "Unable to locate \"" + W32ModuleFolder() + "/nosuchlib.so\"");
  // A name without an extension gains ".so", just as ".dll" is exchanged for it in the case above.
  EXPECT_EQ(app.shown[1], "Unable to locate \"" + W32ModuleFolder() + "/other-missing.so\"");
  // The busy flag is up while the box is open and down again once the whole list has been worked
  // through.
  EXPECT_TRUE(app.busyWhileShown[0]);
  EXPECT_FALSE(app.m_bBusy);
}

TEST_F(Startup, BareLibraryNamesAreNotSearchedAlongTheSystemPath) {
  // The C maths library exists on every system, but not in the program folder.
  std::string list = WriteList("libm.so.6\n");
  app.RegisterLibrariesFrom(list.c_str());
  ASSERT_EQ(app.shown.size(), 1u);
  // The name already has a library ending for this system, so it appears in the message as
  // written, with only the program folder put in front.
  EXPECT_EQ(app.shown[0], "Unable to locate \"" + W32ModuleFolder() + "/libm.so.6\"");
}

TEST_F(Startup, NoListNoMessage) {
  // The folder "absent" does not exist either, so this covers a path that cannot be opened at all.
  // A missing list counts as a normal start.
  app.RegisterLibrariesFrom((test_registry::folder() + "/absent/kareg.txt").c_str());
  EXPECT_TRUE(app.shown.empty());
}

TEST_F(Startup, LibraryWithoutRegisterProcedureIsOnlyLogged) {
  // The logging library is loadable and exports no registration procedure.
  std::string lib = std::string(std::getenv("KA_BIN_DIR")) + "/libtqlog.so";
  app.registerFile(lib.c_str());
  EXPECT_TRUE(app.shown.empty());
}

// --- Devices ------------------------------------------------------------------

BOOL AcceptAll(void*, const W32WaveFormatInfo*) { return TRUE; }

TEST_F(Startup, WaveInNameNotPresentFallsBackToDeviceZeroWithOneMessage) {
  // With this second input present, the fallback has a real choice, and the checks below show that
  // it takes device 0 and not the device added last.
  W32WaveAddQueryDevice(TRUE, "Desk In", AcceptAll, nullptr);
  std::strcpy(app.m_waveInName, "Gone Card");
  // The result is 1 even though the wanted card was missing, so the return value does not reveal a
  // fallback. The changed name and the message do.
  EXPECT_EQ(app.ResolveWaveInDevice(), 1);
  EXPECT_EQ(app.m_waveInDevice.id, 0);
  EXPECT_STREQ(app.m_waveInName, "Loopback sound card");
  ASSERT_EQ(app.shown.size(), 1u);
  EXPECT_EQ(app.shown[0],
            "Unable to access the selected audio input device:\n\n(Gone Card)\n\nAnother device was selected by "
            "default:\n\n(Loopback sound card)\n\nTo change this, select Devices from the Options menu and\nchoose "
            "another Wave In device to use for audio input.");
  // The corrected name is found next time, silently.
  EXPECT_EQ(app.ResolveWaveInDevice(), 1);
  EXPECT_EQ(app.shown.size(), 1u);
}

TEST_F(Startup, ExactNameIsTakenAndEmptyNameMeansDeviceZero) {
  W32WaveAddQueryDevice(TRUE, "Desk In", AcceptAll, nullptr);
  W32WaveAddQueryDevice(FALSE, "Desk Out", AcceptAll, nullptr);
  // Counted after "Desk In" was added. New devices go to the end of the list, so its number is
  // inCount - 1.
  UINT inCount = waveInGetNumDevs();
  std::strcpy(app.m_waveInName, "Desk In");
  EXPECT_EQ(app.ResolveWaveInDevice(), 1);
  EXPECT_EQ(app.m_waveInDevice.id, static_cast<int>(inCount - 1));
  std::strcpy(app.m_waveInName, "desk in");  // case matters
  app.ResolveWaveInDevice();
  EXPECT_EQ(app.m_waveInDevice.id, 0);
  // The lower-case name above was not found and fell back to device 0. Clearing the record here
  // lets the later check for silence speak only for the empty output name.
  app.shown.clear();
  app.m_waveOutName[0] = '\0';
  EXPECT_EQ(app.ResolveWaveOutDevice(), 1);
  EXPECT_EQ(app.m_waveOutDevice.id, 0);
  EXPECT_TRUE(app.shown.empty());
  // A name that is set but not found falls back with a message, unlike the empty name just tried,
  // although both end in a result of 1.
  std::strcpy(app.m_waveOutName, "Old Out");
  EXPECT_EQ(app.ResolveWaveOutDevice(), 1);
  ASSERT_EQ(app.shown.size(), 1u);
  EXPECT_NE(app.shown[0].find("(Old Out)"), std::string::npos);
  EXPECT_NE(app.shown[0].find("Wave Out device to use for audio output."), std::string::npos);
}

// The device records' resolution with no device at all (the loopback card is
// always there, so the messages of that case are driven through a record
// that finds none).
TEST_F(Startup, NoMidiOutputPortMeansNoMidiOutput) {
  CMidiOutDevice out;
  out.SetName("No Such Synth");
  int result = out.setId();
  // Only virtual ports and raw MIDI devices exist here; a name that matches none
  // falls back to the first hardware port, or to nothing.
  if (result == kNoDevice) {
    // With no port to take, the id is -1 and the wanted name is kept, so the user's choice is not
    // lost.
    EXPECT_EQ(out.id, -1);
    EXPECT_STREQ(out.Name(), "No Such Synth");
  } else {
    EXPECT_EQ(result, kFallbackDevice);
    EXPECT_EQ(out.caps.wTechnology, MOD_MIDIPORT);
  }
}

// The MIDI devices as the device host opens them again after one went away: only the devices of the names
// chosen, none taken in their place, and the names chosen kept for when the device is back.
TEST_F(Startup, ChosenMidiDevicesAreTakenOnlyByTheirNames) {
  std::strcpy(app.m_midiInName, "Virtual MIDI 2");
  std::strcpy(app.m_midiOutName, "Virtual MIDI 2");
  // The value 99 matches no expected id, so the checks below prove that both outputs were really
  // written. Ids count from 0, which makes "Virtual MIDI 2" id 1.
  UINT in = 99, out = 99;
  ASSERT_TRUE(app.GetChosenMidiDeviceIds(&in, &out));
  EXPECT_EQ(in, 1u);
  EXPECT_EQ(out, 1u);
  std::strcpy(app.m_midiOutName, "MIDI 0 0");  // an interface unplugged
  // One missing name of the two is enough for a FALSE result, though the input is still there.
  // Neither name is rewritten, in contrast to ResolveWaveInDevice, which replaces a name it cannot
  // find.
  EXPECT_FALSE(app.GetChosenMidiDeviceIds(&in, &out));
  EXPECT_STREQ(app.m_midiOutName, "MIDI 0 0");
  EXPECT_STREQ(app.m_midiInName, "Virtual MIDI 2");
}

// --- Sample-rate probe ----------------------------------------------------------

TEST_F(Startup, DefaultRatesNeverOfferNinetySixKilohertz) {
  // Each bit of the mask asks for one table entry. 511 is bits 0 to 8, so entry 9, the 96000 one,
  // is never probed, and the transfer rate set here has to drop to 48000, the highest rate left.
  app.m_srTransfer = 96000;
  app.SetSupportedSrs();  // "SampleRatesToTest" 511: entries 0 to 8
  EXPECT_EQ(app.m_srTable[9].supported, 0);
  EXPECT_EQ(app.m_srTransfer, 48000);
}

TEST_F(Startup, ProbeOnTheLoopbackCard) {
  app.m_sampleRatesToTest = 511 | (1 << 9);  // up to 96000, the user's own rate not tested
  app.m_otherSampleRate = 44100;               // judges the configured 44100 rates: unsupported
  app.m_srRta = 12345;                         // no entry: becomes the highest supported
  app.m_srTransfer = 44100;
  app.m_largeSR = 48000;
  app.m_bits = 18;                             // not tested (InputBitSize 13): becomes 16
  app.SetSupportedSrs();
  // Entries 0 to 9 were asked for and accepted. Entry 10, the user's own rate, stays at 0 because
  // its bit is not in the mask.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(app.m_srTable[i].supported, i < 10) << app.m_srTable[i].rate;
  EXPECT_TRUE(app.m_bSupports44100 && app.m_bSupports48000 && app.m_bSupports96000);
  EXPECT_EQ(app.m_srRta, 96000);
  // The 44100 set above is matched against the untested user entry of the same rate, so it counts
  // as unsupported and moves to the highest supported rate. The 48000 in m_largeSR has a supported
  // entry and stays.
  EXPECT_EQ(app.m_srTransfer, 96000);
  EXPECT_EQ(app.m_largeSR, 48000);
  EXPECT_EQ(app.m_samplerate0, 96000);
  EXPECT_FALSE(app.IsOtherSrDuplicate());
  // InputBitSize 13 is binary 1101, which asks for entries 0, 2 and 3 and leaves out entry 1, the
  // 18-bit one.
  EXPECT_EQ(app.m_inBitsTable[0].supported, 1);
  EXPECT_EQ(app.m_inBitsTable[1].supported, 0);  // 18 not asked
  EXPECT_EQ(app.m_inBitsTable[3].supported, 1);
  EXPECT_EQ(app.m_bits, 16);
  // Follows from the 16 bits just settled on: 2^15 - 1 = 32767, and 20 * log10(32767) is about
  // 90.31 dB, within the tolerance of the next check.
  EXPECT_DOUBLE_EQ(app.m_maxAmplitude, 32767.0);
  EXPECT_NEAR(app.m_fullScaleDb, 90.3, 0.01);
  EXPECT_TRUE(app.shown.empty());
}

// A card with only 22050 Hz: no fixed points per octave, announced once.
BOOL Only22050(void*, const W32WaveFormatInfo* f) { return f->rate == 22050 && !f->extensible; }

TEST_F(Startup, CardWithoutTheStandardRates) {
  W32WaveAddQueryDevice(TRUE, "Old Card", Only22050, nullptr);
  // Without this name the probe would use device 0, the loopback card, which accepts the standard
  // rates.
  std::strcpy(app.m_waveInName, "Old Card");
  // 0xFFFF stands for fixed points per octave in place of a real FFT size. Without a standard rate
  // it cannot be kept, so the probe replaces it with 32768, and in transfer mode m_fftsize0
  // follows.
  app.m_fftTransfer = 0xFFFF;
  app.m_programMode = 2;
  app.m_srTransfer = 44100;
  app.SetSupportedSrs();
  for (auto& entry : app.m_srTable) EXPECT_EQ(entry.supported, entry.rate == 22050) << entry.rate;
  ASSERT_EQ(app.shown.size(), 1u);
  // rfind with position 0 can match only at the start, so this checks how the message begins and
  // leaves the rest of its text open.
  EXPECT_EQ(app.shown[0].rfind("The wave in device does not support a 44100, 48000, or 96000 sample rate.", 0), 0u);
  EXPECT_EQ(app.m_fftTransfer, 32768);
  EXPECT_EQ(app.m_fftsize0, 32768);
  EXPECT_EQ(app.m_srTransfer, 22050);
}

// --- Saving at exit -----------------------------------------------------------------

TEST_F(Startup, OnlyAStartedApplicationSavesAtExit) {
  const std::string key = std::string(kProductKey) + "\\DuriRova\\Quentro1\\devices";
  app.InitSettings();
  std::strcpy(app.m_waveInName, "Changed");
  // MarkStarted has not been called yet, so the changed name stays in memory and nothing reaches
  // the store.
  app.ExitInstance();
  EXPECT_EQ(test_registry::rawValue(key, "waveinname"), "<missing>");

  // The name is not set again. It survived the first ExitInstance, and the started mark alone
  // makes the second one write it.
  app.MarkStarted();
  app.ExitInstance();
  EXPECT_EQ(test_registry::rawValue(key, "waveinname"), "Changed");
}

// --- Message boxes and helpers -------------------------------------------------------

TEST_F(Startup, ASettingsFileSetAsideIsToldToTheUser) {
  std::string path = W32RegistryPath();
  // The store is closed before its file is overwritten, then opened again so that the damaged
  // content is really read. Opening still reports success, because the bad file is set aside and
  // start-up can go on.
  W32RegistryClose();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(3000, 'z');
  ASSERT_EQ(W32RegistryOpen(), ERROR_SUCCESS);
  app.ReportRegistryNotice();
  ASSERT_EQ(app.shown.size(), 1u);
  EXPECT_NE(app.shown[0].find("could not be used"), std::string::npos) << app.shown[0];
  EXPECT_NE(app.shown[0].find(path), std::string::npos) << app.shown[0];
  app.ReportRegistryNotice();  // told once
  EXPECT_EQ(app.shown.size(), 1u);
  // The file set aside lies in the same folder with ".bad-" in its name. It is removed here so
  // that it does not pile up from run to run.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
    if (entry.path().filename().string().find(".bad-") != std::string::npos) std::filesystem::remove(entry.path());
  }
}

TEST_F(Startup, MessageBoxesKeepTheOuterBusyState) {
  // Starts as if an outer operation were already busy. A box must put back the value it found: 1
  // stays 1 here, and in the second half 0 returns to 0 although the flag was up while the box was
  // open.
  app.m_bBusy = 1;
  app.AppMessageBoxFmt2(62139, "a.frq", "gone");
  EXPECT_TRUE(app.m_bBusy);
  ASSERT_EQ(app.shown.size(), 1u);
  EXPECT_EQ(app.shown[0], "The file 'a.frq' cannot be opened or is corrupt.\n\ngone");
  app.m_bBusy = 0;
  app.AppMessageBoxFmt("%s and %s", "one", "two");
  EXPECT_FALSE(app.m_bBusy);
  EXPECT_EQ(app.shown[1], "one and two");
  EXPECT_TRUE(app.busyWhileShown[1]);
}

TEST_F(Startup, PumpMessagesLeavesTheQuitMessageForTheMainLoop) {
  ::PostMessageA(nullptr, WM_USER + 5, 0, 0);  // to this thread
  // Returns 1 once the messages in the given range are handled. The peek below confirms that the
  // posted one has left the queue.
  EXPECT_EQ(app.PumpMessages(WM_USER, WM_USER + 10), 1);
  MSG msg;
  EXPECT_FALSE(::PeekMessageA(&msg, nullptr, WM_USER, WM_USER + 10, PM_NOREMOVE));
  ::PostQuitMessage(3);
  // A range of 0 to 0 means no filter, so the pump meets WM_QUIT. It answers 0 and leaves the
  // message queued with its exit code, since swallowing it would keep the main loop from ending.
  EXPECT_EQ(app.PumpMessages(0, 0), 0);
  // PM_REMOVE also takes the quit message off this thread's queue, so later tests that pump
  // messages do not meet it.
  ASSERT_TRUE(::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
}

// --- Engine objects and the live traces -------------------------------------------

TEST_F(Startup, EngineTableAndLiveTracesWithoutAnInputDevice) {
  // The schemes come first because AllocateEngine already colours the traces from the current one,
  // as the colour checks below show before setTraceColors is called.
  app.LoadColorSchemes();
  ASSERT_EQ(app.AllocateEngine(), 1);
  for (CKaInput* input : app.m_pInputs) EXPECT_NE(input, nullptr);
  for (CKaTrace* trace : app.m_pTraces) EXPECT_NE(trace, nullptr);
  EXPECT_EQ(app.m_pInputs[0]->GetType(), CKaInput::kTypeLive);
  EXPECT_EQ(app.m_pInputs[3]->GetType(), CKaInput::kTypeReference);
  // Traces 8 and 9 are the peak-hold companions of the live traces 0 and 1. The link is a plain
  // pointer into the same table.
  EXPECT_EQ(app.m_pTraces[0]->peakHold, app.m_pTraces[8]);
  EXPECT_EQ(app.m_pTraces[1]->peakHold, app.m_pTraces[9]);
  const COLORREF* colors = app.m_pCurrentScheme->m_colors;
  EXPECT_EQ(app.m_pTraces[7]->colour, static_cast<int32_t>(colors[16]));
  EXPECT_EQ(app.m_pTraces[12]->colour, static_cast<int32_t>(colors[3]));
  EXPECT_EQ(app.m_pTraces[1]->colour, static_cast<int32_t>(colors[1]));
  app.m_programMode = 2;
  // Changing m_programMode does not recolour anything by itself. After this call trace 1 moves
  // from colour 1 to colour 21.
  app.setTraceColors();
  EXPECT_EQ(app.m_pTraces[1]->colour, static_cast<int32_t>(colors[21]));

  // The live input was never set up: it has no device, so the live traces stay unbound.
  app.InitLiveTraces();
  EXPECT_EQ(app.m_pInputs[0]->active, 0);
  for (int i : {0, 1, 7, 8, 9}) {
    EXPECT_EQ(app.m_pTraces[i]->type, CKaTrace::kTypeUnbound) << i;
    EXPECT_EQ(app.m_pTraces[i]->input, nullptr) << i;
  }
  app.FreeEngine();
  for (CKaInput* input : app.m_pInputs) EXPECT_EQ(input, nullptr);
}

TEST_F(Startup, LiveInputOnTheLoopbackCardBindsTheLiveTraces) {
  app.LoadColorSchemes();
  // The probe settles the rate and m_fftsize0 before the live input is set up with them. The
  // input's FFT size is compared with that field below.
  app.SetSupportedSrs();
  ASSERT_EQ(app.AllocateEngine(), 1);
  app.SetUpLiveInput();
  ASSERT_TRUE(app.m_pInputs[0]->IsValid());
  EXPECT_EQ(app.m_pInputs[0]->GetFftSize(), app.m_fftsize0);
  app.InitLiveTraces();
  EXPECT_EQ(app.m_pInputs[0]->active, 1);
  EXPECT_EQ(app.m_pTraces[0]->type, CKaTrace::kTypeLive);
  EXPECT_EQ(app.m_pTraces[1]->channel, 1);
  EXPECT_EQ(app.m_pTraces[7]->type, CKaTrace::kTypeLiveTimeWindowed);
  EXPECT_EQ(app.m_pTraces[0]->input, app.m_pInputs[0]);
  EXPECT_EQ(app.m_pTraces[8]->type, CKaTrace::kTypeUnbound);
  app.FreeEngine();
}

// --- Reference register colours --------------------------------------------------

TEST_F(Startup, EmptyRegistersAreGreyedByLightness) {
  app.LoadColorSchemes();
  COLORREF* colors = app.m_pCurrentScheme->m_colors;
  colors[3] = 0x0000FF;  // group B: pure red, lightness 120
  colors[4] = 0x000040;  // group C: dark red, lightness 30 (wraps)
  // The index is group * 4 + slot, so this fills slot 2 of group 1 in the spectrum bank and leaves
  // the other slots empty.
  app.m_refRegisters[0][1 * 4 + 2].state = 1;
  EXPECT_EQ(app.GetRefRegisterColor(1, 2), 0x0000FFu);  // holds a trace: the group colour
  // COLORREF keeps red in the low byte, so 0x0000FF is pure red. An empty slot keeps hue and
  // saturation and loses 60 of lightness: 120 - 60 = 60.
  EXPECT_EQ(app.GetRefRegisterColor(1, 0), HLStoRGB(0, 60, 240));
  BYTE h, l, s;
  RGBtoHLS(0x000040, &h, &l, &s);
  // Here 30 - 60 is -30, which wraps to 226 in a BYTE. The cast repeats that wrap, so the expected
  // colour is light, not dark.
  EXPECT_EQ(app.GetRefRegisterColor(2, 0), HLStoRGB(h, static_cast<BYTE>(l - 60), s));
  app.m_programMode = 2;  // the transfer bank holds nothing
  EXPECT_EQ(app.GetRefRegisterColor(1, 2), HLStoRGB(0, 60, 240));
  // On a display with few colours an empty slot gets one fixed light grey, whatever its group
  // colour is.
  app.m_bLowColorDisplay = 1;
  EXPECT_EQ(app.GetRefRegisterColor(1, 2), 0xC0C0C0u);
}

// --- Logging ---------------------------------------------------------------------------

TEST_F(Startup, ToggleLoggingAsksBeforeSwitchingOn) {
  app.m_logMask = 0;
  app.answer = IDNO;
  app.ToggleLogging();
  EXPECT_EQ(app.m_logMask, 0);
  ASSERT_EQ(app.shown.size(), 1u);
  EXPECT_EQ(app.shown[0],
            "Enabling logging may decrease VEL Quentro performance.\n\nDo you really want to enable logging?");
  // Agreeing sets all 16 bits of the mask. Switching off again asks nothing and only announces the
  // result.
  app.answer = IDYES;
  app.ToggleLogging();
  EXPECT_EQ(app.m_logMask, 0xFFFF);
  app.ToggleLogging();
  EXPECT_EQ(app.m_logMask, 0);
  EXPECT_EQ(app.shown.back(), "Logging Disabled");
  // The menu command reaches the same operation through the message map.
  app.answer = IDNO;
  EXPECT_TRUE(app.OnCmdMsg(kIdToggleLogging, CN_COMMAND, nullptr, nullptr));
  // The four boxes are the refused question, the accepted one, "Logging Disabled" and the question
  // raised by the menu command.
  EXPECT_EQ(app.shown.size(), 4u);
}

// --- Device-bar buttons --------------------------------------------------------------

TEST_F(Startup, ButtonsOfVanishedDevicesAndSwitchersAreEmptied) {
  // Button 0 names an external device and button 1 a switcher, so both kinds of lookup are tried.
  // When the name is not found, the label and the device flag are cleared along with it.
  app.m_deviceButtons[0].name = "Gone EQ";
  app.m_deviceButtons[0].label = "EQ";
  app.m_deviceButtons[0].isExternalDevice = 1;
  app.m_deviceButtons[1].name = "Gone switcher";
  app.m_deviceButtons[1].label = "SW";
  app.ValidateDeviceButtons();
  for (int i : {0, 1}) {
    EXPECT_TRUE(app.m_deviceButtons[i].name.IsEmpty()) << i;
    EXPECT_TRUE(app.m_deviceButtons[i].label.IsEmpty()) << i;
    EXPECT_EQ(app.m_deviceButtons[i].isExternalDevice, 0) << i;
  }
}

TEST_F(Startup, ConfigureSwitchersWithoutSwitcherPluginsSaysSo) {
  CAppFrameHosts hosts(app);
  hosts.ConfigureSwitchers(nullptr);
  EXPECT_EQ(app.shown, std::vector<std::string>{"No valid switcher DLLs were found."});
}

TEST_F(Startup, PresetUsageReadsTheSystemPresets) {
  // Presets are reported counting from 1, so indexes 2 and 11 read "3, 12" and index 4 reads "5".
  app.m_presets[2].eqDev = "Rack";
  app.m_presets[2].eqChannel = "Left";
  app.m_presets[11].eqDev = "Rack";
  app.m_presets[11].eqChannel = "Left";
  app.m_presets[4].progSecondName[1] = "S1";
  ExternalDevice rack;
  // The name "Rack" enters the device only through the first entry, and the second one is the
  // channel asked about. A preset counts when both its device and its channel match.
  MinorDevice entries[] = {{255, 1, "Rack"}, {0, 1, "Left"}};
  rack.SetMinorDevices(2, entries);
  EXPECT_EQ(rack.GetPresetUsage(app, "Left"), "3, 12");
  SwitcherDevice s1;
  std::strcpy(s1.name, "S1");
  EXPECT_EQ(s1.GetPresetUsage(app), "5");
}

// --- Weighting curves ------------------------------------------------------------------

TEST_F(Startup, WeightingCurvesSortedWithDuplicatesAndReservedNamesDiscarded) {
  const char* bin = std::getenv("KA_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  ASSERT_EQ(app.m_pOctaves->initializeoctaves((std::string(bin) + "/").c_str(), nullptr), 1);
  std::string folder = test_registry::folder() + "/Weighting/";
  std::filesystem::create_directories(folder);
  // "None" is a reserved name and is compared without regard to case, so "NoNe" is discarded with
  // a message.
  for (const char* name : {"Room", "Hall", "Bass", "NoNe"}) {
    RefImage image;
    image.comment = name;
    image.Write(folder + name + ".ref");
  }
  // Two files end up with the curve name "Pink", the first written with the default comment. One
  // is kept and the other discarded, and the test does not say which.
  RefImage pink;
  pink.Write(folder + "Pink.ref");
  pink.comment = "Pink";
  pink.Write(folder + "pink2.ref");
  RefImage spectrum;  // not a curve: skipped without a message
  spectrum.mode = 1;
  spectrum.chunks = {"4.5D"};
  spectrum.Write(folder + "spectrum.ref");
  // The chosen names are stored before loading, because loading also applies them. "Hall" exists
  // and is applied, while "Absent" leaves the transfer weighting null without a message.
  app.m_config.SetCfgStr("weighting", "RTACurve", "Hall");
  app.m_config.SetCfgStr("weighting", "TransferCurve", "Absent");

  app.LoadWeightingCurvesFrom(folder.c_str());
  std::vector<std::string> names;
  for (WeightingCurve* c = app.m_pWeightingList; c; c = c->next) {
    std::string name;
    c->GetName(name);
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Bass", "Hall", "Pink", "Room"}));
  // Sorted before comparing, because the order in which a folder lists its files is not fixed. The
  // curve list above is compared unsorted, since its order is part of what is tested.
  std::sort(app.shown.begin(), app.shown.end());
  EXPECT_EQ(app.shown, (std::vector<std::string>{"Discarding weighting curve:  NoNe",
                                                 "Discarding weighting curve:  Pink"}));
  EXPECT_EQ(app.AppliedWeightingName(0), "Hall");
  EXPECT_EQ(app.m_pTransferWeighting, nullptr);
  EXPECT_EQ(app.m_engineHost.LiveWeighting(), app.m_pRtaWeighting);
  app.FreeWeightingCurves();
  EXPECT_EQ(app.m_pWeightingList, nullptr);
  std::filesystem::remove_all(folder);
}

// --- External programs -----------------------------------------------------------------

class JumpListFile : public ::testing::Test {
protected:
  // The fixture owns the list and callers only borrow it. An earlier list is freed before the
  // pointer is replaced, so a pointer from one Read is no longer valid after the next.
  JumpEntry* Read(const std::string& text) {
    std::string path = test_registry::folder() + "/kajumps.txt";
    std::ofstream(path) << text;
    FreeJumpList(&list);
    list = ReadJumpList(path.c_str(), "C:\\Ka\\");
    return list;
  }
  void TearDown() override { FreeJumpList(&list); }
  JumpEntry* list = nullptr;
};

TEST_F(JumpListFile, SectionsKeysAndSorting) {
  // Keys before the first section are ignored, blanks around names and keys are trimmed, and keys
  // match in either case. NoPath is dropped for lack of a path. [Lost] follows Hall without an
  // empty line between them: it ends Hall but opens no entry, so its path goes nowhere.
  JumpEntry* e = Read(
      "outside=ignored\n"
      "[ Room ]\r\n"
      "; comment\n"
      " PATH = Tools\\room.exe \n"
      "wave=yes\n"
      "TEXT=No\n"
      "exit=\n"
      "args = -x\n"
      "\n"
      "[Bass]\n"
      "path=D:\\bass.exe\n"
      "path=2\n"
      "tessra=n\n"
      "\n"
      "[NoPath]\n"
      "wave=y\n"
      "\n"
      "[Hall]\n"
      "path=\\\\server\\hall.exe\n"
      "[Lost]\n"
      "path=lost.exe\n");
  std::vector<std::string> names;
  for (JumpEntry* p = e; p; p = p->next) names.push_back(static_cast<const char*>(p->name));
  EXPECT_EQ(names, (std::vector<std::string>{"Bass", "Hall", "Room"}));
  JumpEntry* bass = e;
  // A colon keeps a path as it is; a second PATH line appends, relative to the program folder.
  EXPECT_STREQ(bass->path, "D:\\bass.exeC:\\Ka\\2");
  EXPECT_EQ(bass->tessra, 0);
  // Bass has no exit line and gets the default 1. Room's "exit=" with nothing after it counts as a
  // no and gives 0.
  EXPECT_EQ(bass->exit, 1);
  JumpEntry* hall = bass->next;
  EXPECT_STREQ(hall->path, "\\\\server\\hall.exe");
  JumpEntry* room = hall->next;
  EXPECT_STREQ(room->path, "C:\\Ka\\Tools\\room.exe");
  EXPECT_EQ(room->wave, 1);
  EXPECT_EQ(room->text, 0);
  EXPECT_EQ(room->exit, 0);
  EXPECT_STREQ(room->args, "-x");
}

TEST_F(JumpListFile, MissingFileAndDuplicateNames) {
  FreeJumpList(&list);
  // A missing file gives an empty list and not an error.
  list = ReadJumpList("/nonexistent/kajumps.txt", "");
  EXPECT_EQ(list, nullptr);
  JumpEntry* e = Read("[Same]\npath=first\n\n[Same]\npath=second\n");
  ASSERT_NE(e, nullptr);
  ASSERT_NE(e->next, nullptr);
  EXPECT_STREQ(e->path, "C:\\Ka\\first");  // an equal name goes after the existing one
  EXPECT_STREQ(e->next->path, "C:\\Ka\\second");
}

// Only 0 to 4 are groups. Anything outside gives '?' and never a letter past E.
TEST(GroupLetter, Range) {
  EXPECT_EQ(CKaApp::GroupLetter(0), 'A');
  EXPECT_EQ(CKaApp::GroupLetter(4), 'E');
  EXPECT_EQ(CKaApp::GroupLetter(5), '?');
  EXPECT_EQ(CKaApp::GroupLetter(-1), '?');
}

}  // namespace
