// System presets and named configurations in the running program: the
// commands of the menus and bars, their dialogs driven as a user drives
// them, the title button, and what a second start of the program finds.
#include "frame_fixture.h"
#include "program_dialogs.h"

#include <CBarButton.h>
#include <CSwitchHost.h>
#include <plugins/switcher.h>
#include <KaView.h>
#include <MainFrameBarIds.h>
#include <katesting/dialog_driver.h>
#include <katesting/text_rules.h>
#include <win32/controls.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// A switcher that keeps one program (two outputs) and counts its calls.
class ProgramSwitcher final : public ISwitcher {
public:
  int input[2] = {7, 7}, gain[2] = {7, 7}, micLine[2] = {7, 7};
  int reads = 0, writes = 0;
  bool answers = true;

  STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP Init(ISwitcherHost*) override { return S_OK; }
  STDMETHODIMP Reserved4() override { return -1; }
  STDMETHODIMP Reserved5() override { return -1; }
  STDMETHODIMP GetTypeName(char* buffer, LONG size) override {
    std::snprintf(buffer, static_cast<size_t>(size), "Matrix");
    return S_OK;
  }
  STDMETHODIMP Reserved7() override { return -1; }
  STDMETHODIMP Reserved8() override { return -1; }
  STDMETHODIMP LoadSettings(const char*, const char*) override { return S_OK; }
  STDMETHODIMP SaveSettings(const char*, const char*) override { return S_OK; }
  STDMETHODIMP OnTimer(DWORD) override { return S_OK; }
  STDMETHODIMP GetDefaultConfig(char*, LONG) override { return -1; }
  STDMETHODIMP Configure(char*, LONG, char*, LONG, SwitcherHandle, HWND) override { return -1; }
  STDMETHODIMP GetNumOutputs(LONG* count) override { *count = 2; return S_OK; }
  STDMETHODIMP GetNumInputs(LONG* count) override { *count = 8; return S_OK; }
  STDMETHODIMP GetPresetListCount(LONG, LONG* count) override { *count = 4; return S_OK; }
  STDMETHODIMP GetPresetListCount2(LONG, LONG* count) override { *count = 2; return S_OK; }
  STDMETHODIMP GetPresetDefault(LONG, LONG* value) override { *value = 2; return S_OK; }
  STDMETHODIMP GetPresetDefault2(LONG, LONG* value) override { *value = 1; return S_OK; }
  STDMETHODIMP GetOutputName(LONG, char*, LONG, LONG*) override { return -1; }
  STDMETHODIMP GetInputName(LONG index, char* buffer, LONG size, LONG* available) override {
    std::snprintf(buffer, static_cast<size_t>(size), "In %ld", static_cast<long>(index + 1));
    *available = 1;
    return S_OK;
  }
  STDMETHODIMP GetPresetListItem(LONG, LONG item, char* buffer, LONG size) override {
    std::snprintf(buffer, static_cast<size_t>(size), "%ld dB", static_cast<long>(item * 10));
    return S_OK;
  }
  STDMETHODIMP GetPresetListItem2(LONG, LONG item, char* buffer, LONG size) override {
    std::snprintf(buffer, static_cast<size_t>(size), "%s", item ? "Line" : "Mic");
    return S_OK;
  }
  STDMETHODIMP GetProgram(const char*, int* in, int* g, int* m, LONG) override {
    ++reads;
    if (!answers) return -1;
    std::copy(input, input + 2, in);
    std::copy(gain, gain + 2, g);
    std::copy(micLine, micLine + 2, m);
    return S_OK;
  }
  STDMETHODIMP SetProgram(const char*, int* in, int* g, int* m, LONG) override {
    ++writes;
    std::copy(in, in + 2, input);
    std::copy(g, g + 2, gain);
    std::copy(m, m + 2, micLine);
    return S_OK;
  }
  STDMETHODIMP Reserved26() override { return -1; }
  STDMETHODIMP ShowPanel(HWND, const char*, const char*, SwitcherHandle) override { return -1; }
  STDMETHODIMP GetLink(char*, LONG, char*, LONG, SwitcherHandle) override { return -1; }
  STDMETHODIMP SetLink(const char*, const char*, SwitcherHandle) override { return -1; }
  STDMETHODIMP Remove(SwitcherHandle) override { return S_OK; }
};

using PresetsInProgram = ProgramWithDialogs;

// The title button follows the current preset: nothing before the first load
// or store, the label after it, "*" after a change, nothing on a change when
// the label is to be cleared.
TEST_F(PresetsInProgram, StoreLoadAndTheTitle) {
  FrameTestApp& a = *app;
  EXPECT_EQ(Title(), "VEL Quentro");
  std::strcpy(a.m_presets[2].label, "Front fill");
  a.m_average0rta = 32;
  a.answer = IDYES;
  Command(CKaView::kCmdPresetSave1 + 2);  // Ctrl+Shift+3
  ASSERT_FALSE(a.shown.empty());
  EXPECT_EQ(a.shown.back(), "Save current settings in Preset 3?\r\n\r\nLabel = \"Front fill\"");
  EXPECT_EQ(a.m_currentPreset, 2);
  EXPECT_EQ(a.m_presets[2].averageLevel0, 32);
  EXPECT_EQ(Title(), "VEL Quentro - Front fill");

  a.m_average0rta = 4;
  a.m_pView->setPresetModified();
  EXPECT_EQ(Title(), "VEL Quentro - Front fill*");
  a.m_bNoPresetOnModify = 1;
  a.m_pView->updateTitle();
  EXPECT_EQ(Title(), "VEL Quentro");
  a.m_bNoPresetOnModify = 0;

  // Ctrl+3 brings the stored averaging back and clears the mark.
  Command(CKaView::kCmdPresetLoad1 + 2);
  EXPECT_EQ(a.m_average0rta, 32);
  EXPECT_EQ(Title(), "VEL Quentro - Front fill");
  // Z takes the label out of the title and puts it back.
  Command(CKaView::kCmdTogglePresetInTitle);
  EXPECT_EQ(Title(), "VEL Quentro");
  Command(CKaView::kCmdTogglePresetInTitle);
  EXPECT_EQ(Title(), "VEL Quentro - Front fill");
  // A size chosen from the right bar's FFT popup (the second entry) marks it too.
  Command(36232 + 1);
  EXPECT_EQ(Title(), "VEL Quentro - Front fill*");
  Command(CKaView::kCmdPresetLoad1 + 2);
  EXPECT_EQ(Title(), "VEL Quentro - Front fill");

  // A preset that warns asks first; No changes nothing.
  a.m_presets[2].warning = 1;
  a.m_average0rta = 8;
  a.m_currentPreset = -1;
  a.answer = IDNO;
  Command(CKaView::kCmdPresetLoad1 + 2);
  EXPECT_EQ(a.shown.back(), "Load Preset 3?\r\n\r\nLabel = \"Front fill\"");
  EXPECT_EQ(a.m_average0rta, 8);
  EXPECT_EQ(a.m_currentPreset, -1);
  // A program change that a device plug-in passes on recalls the preset too.
  a.m_presets[2].warning = 0;
  static_cast<CHostServices&>(a).RecallPreset(2);
  EXPECT_EQ(a.m_average0rta, 32);
  EXPECT_EQ(a.m_currentPreset, 2);
  // Paused, the load keys other than Ctrl+1 are greyed.
  a.m_bPaused = 1;
  EXPECT_TRUE(Enabled(CKaView::kCmdPresetLoad1));
  EXPECT_FALSE(Enabled(CKaView::kCmdPresetLoad2));
  a.m_bPaused = 0;
}

// A spectrum preset picks its panes in the order RTA, spectrograph, SPL
// history; a transfer preset switches the mode with its phase pane.
TEST_F(PresetsInProgram, LoadSetsModeAndPanes) {
  FrameTestApp& a = *app;
  SystemPreset& p = a.m_presets[5];
  for (BOOL& keep : p.keep) keep = 0;
  p.runMode = 0;
  p.paneRta = 1;
  p.paneSpectrograph = 1;
  p.paneSplHistory = 1;
  p.srRta = 48000;
  a.m_pView->loadPreset(5);
  EXPECT_EQ(a.m_specPane[0], 1);
  EXPECT_EQ(a.m_specPane[1], 2);
  EXPECT_TRUE(a.IsSpectrumMode());

  p.runMode = 1;
  p.phase = 1;
  p.fftTransfer = 0xFFFF;
  p.keep[23] = 1;  // TransferSRDontChange: the rate stays, and so does the FFT size
  const int fft = a.m_fftTransfer = 8192;
  a.m_pView->loadPreset(5);
  EXPECT_TRUE(a.IsTransferMode());
  EXPECT_TRUE(a.ShowsPhase());
  EXPECT_EQ(a.m_fftTransfer, fft);
}

// The preset number dialog: its texts by mode, the number following the
// label and the spinner, OK loading the chosen preset.
TEST_F(PresetsInProgram, PresetNumberDialog) {
  FrameTestApp& a = *app;
  std::strcpy(a.m_presets[6].label, "Delay towers");
  a.m_presets[6].averageLevel1 = 64;
  for (BOOL& keep : a.m_presets[6].keep) keep = 0;
  a.m_currentPreset = 3;
  std::string caption, okText, label;
  ModalHandlers modals;
  modals.on(413, [&](HWND dialog) {
    char text[128] = "";
    ::GetWindowTextA(dialog, text, sizeof text);
    caption = text;
    okText = katesting::ItemText(dialog, IDOK);
    EXPECT_EQ(katesting::ItemText(dialog, 296), "4");
    SetItemText(dialog, 296, "6");
    Spin(dialog, 1505, true);
    EXPECT_EQ(katesting::ItemText(dialog, 296), "7");
    label = katesting::ItemText(dialog, 1231);
    PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdPresetLoadAny);
  EXPECT_EQ(caption, "Load Preset Into Current Settings");
  EXPECT_EQ(okText, "&Load");
  EXPECT_EQ(label, "Delay towers");
  EXPECT_EQ(a.m_currentPreset, 6);
  EXPECT_EQ(a.m_average1rta, 64);
}

// The editor: edits reach the table at the next control event, moving to the
// next preset and back keeps them, Clear makes the preset a default one, and
// MIDI numbers outside their ranges never reach the preset.
TEST_F(PresetsInProgram, EditorFieldsRoundTripThroughTheStore) {
  FrameTestApp& a = *app;
  a.m_currentPreset = 6;
  a.m_presets[6].progSendMode = 1;
  // A scale the preset sets (not "no change"), one step below the largest.
  a.m_presets[6].keep[kKeepSpectrumScale] = FALSE;
  a.m_presets[6].spectrumScale = 5;
  ModalHandlers modals;
  modals.on(475, [&](HWND dialog) {
    EXPECT_EQ(katesting::ItemText(dialog, 2101), "7");
    SetItemText(dialog, 2104, "Sub check");
    PressButton(dialog, 2103);             // warn before loading
    PressButton(dialog, 2106);             // spectrum mode
    Spin(dialog, 2128, true);              // scale up
    SetItemText(dialog, 2136, "-4.5");     // dB shift of channel 1
    SetItemText(dialog, 2140, "off");
    SetItemText(dialog, 2236, "0");        // MIDI channel 0: not a channel
    SetItemText(dialog, 2238, "200");      // program 200: not a program
    Spin(dialog, 2102, true);              // to preset 8, storing 7
    EXPECT_EQ(katesting::ItemText(dialog, 2101), "8");
    EXPECT_NE(katesting::ItemText(dialog, 2104), "Sub check");
    Spin(dialog, 2102, false);             // back to 7
    EXPECT_EQ(katesting::ItemText(dialog, 2104), "Sub check");
    EXPECT_EQ(katesting::ItemText(dialog, 2136), "-4.5");
    EXPECT_EQ(katesting::ItemText(dialog, 2140), "Off");
    PressButton(dialog, IDOK);
  });
  const int scale = a.m_presets[6].spectrumScale;
  Command(CKaView::kCmdOptionsPresets);
  const SystemPreset& p = a.m_presets[6];
  EXPECT_STREQ(p.label, "Sub check");
  EXPECT_TRUE(p.warning);
  EXPECT_EQ(p.runMode, 0);
  EXPECT_EQ(p.spectrumScale, scale + 1);
  EXPECT_FLOAT_EQ(p.shift0, -4.5f);
  EXPECT_EQ(p.magThreshold, 0);
  EXPECT_EQ(p.pcChannel, 1);
  EXPECT_STREQ(p.spcProgram, "7");
  EXPECT_FALSE(a.m_bBusy);

  // Stored with the configuration, and read back.
  Command(CKaView::kCmdSaveCfg);
  a.SelectConfig(a.GetConfigName());
  a.ReadPreset(6);
  EXPECT_STREQ(a.m_presets[6].label, "Sub check");
  EXPECT_FLOAT_EQ(a.m_presets[6].shift0, -4.5f);

  // Clear: a default preset again.
  ModalHandlers clear;
  clear.on(475, [&](HWND dialog) {
    PressButton(dialog, 1483);
    EXPECT_EQ(katesting::ItemText(dialog, 2104), "Preset 7");
    PressButton(dialog, IDCANCEL);
  });
  Command(CKaView::kCmdOptionsPresets);
  EXPECT_EQ(a.IsPresetDefault(6), 1);
}

// The editor's channel radios stand clear of every other control, in spectrum
// mode and (disabled) with "No Change"; Config says there is no switcher
// plug-in when none is loaded.
TEST_F(PresetsInProgram, EditorChannelRadiosStandClearAndConfigAnswers) {
  FrameTestApp& a = *app;
  a.m_currentPreset = 3;
  ModalHandlers modals;
  modals.on(475, [&](HWND dialog) {
    for (int mode : {2106, 2105}) {
      PressButton(dialog, mode);
      for (int id : {2124, 2125}) {
        ASSERT_TRUE(::IsWindowVisible(::GetDlgItem(dialog, id))) << mode;
        EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(dialog, id)) != 0, mode == 2106) << id;
        EXPECT_EQ(katesting::ControlsOver(dialog, id), std::vector<int>{}) << "radio " << id << " in mode " << mode;
      }
    }
    EXPECT_EQ(katesting::ItemText(dialog, 2124), "Meas Sig");
    a.shown.clear();
    PressButton(dialog, 2234);
    EXPECT_EQ(a.shown, std::vector<std::string>{"No valid switcher DLLs were found."});
    PressButton(dialog, IDCANCEL);
  });
  Command(CKaView::kCmdOptionsPresets);
  EXPECT_EQ(modals.seen().size(), 1u);
}

// Each run mode shows its own rows of the editor in the same place: in each, every text as drawn keeps the
// text rules (the external device's check boxes inside their group among them).
TEST_F(PresetsInProgram, EditorTextsKeepTheTextRulesInEveryRunMode) {
  ModalHandlers modals;
  modals.on(475, [&](HWND dialog) {
    for (int mode : {2106, 2107, 2108, 2105}) {
      PressButton(dialog, mode);
      const katesting::TextFindings found = katesting::CheckDialogTexts(dialog, katesting::NameOfDialog(dialog));
      EXPECT_EQ(found.faults, std::vector<std::string>{}) << "run mode " << mode;
    }
    PressButton(dialog, IDCANCEL);
  });
  Command(CKaView::kCmdOptionsPresets);
  EXPECT_EQ(modals.seen().size(), 1u);
}

// Configurations: Save As refuses reserved and unusable names, Delete
// refuses the configuration in use whatever its case, Load switches the
// settings, and the next start opens the configuration last used.
TEST_F(PresetsInProgram, ConfigurationsSurviveARestart) {
  {
    std::vector<std::string> refused;
    ModalHandlers modals;
    modals.on(173, [&](HWND dialog) {
      for (const char* name : {"$DUMMY", "a\\b", "   "}) {
        const size_t before = app->shown.size();
        SetItemText(dialog, 1044, name);
        PressButton(dialog, IDOK);
        if (app->shown.size() > before) refused.push_back(app->shown.back());
      }
      SetItemText(dialog, 1044, "Hall");
      PressButton(dialog, IDOK);
    });
    Command(CKaView::kCmdSaveCfgAs);
    ASSERT_EQ(refused.size(), 3u);
    for (const std::string& text : refused) EXPECT_EQ(text, "Sorry, that name is reserved.");
  }
  EXPECT_STREQ(app->GetConfigName(), "Hall");
  app->m_timer = 120;
  Command(CKaView::kCmdSaveCfg);

  SaveAs("Club");
  app->m_timer = 90;
  Load("Hall");  // the outgoing configuration is saved first
  EXPECT_STREQ(app->GetConfigName(), "Hall");
  EXPECT_EQ(app->m_timer, 120);
  EXPECT_FALSE(app->m_bRunning);

  // Delete: "hall" is the configuration in use; "Club" goes.
  std::string message;
  int before = 0, after = 0;
  ModalHandlers modals;
  modals.on(385, [&](HWND dialog) {
    before = ListCount(dialog, 1043);
    for (int i = 0; i < before; ++i) EXPECT_NE(ListText(dialog, 1043, i), "$cfg");
    SelectListItem(dialog, 1043, "Hall");
    PressButton(dialog, 1357);
    if (!app->shown.empty()) message = app->shown.back();
    SelectListItem(dialog, 1043, "Club");
    PressButton(dialog, 1357);
    after = ListCount(dialog, 1043);
    PressButton(dialog, IDCANCEL);
  });
  app->SelectConfig("hall");  // the name in use, written in another case than its key
  Command(CKaView::kCmdDeleteCfg);
  app->SelectConfig("Hall");
  EXPECT_EQ(message, "Current configuration cannot be deleted.");
  EXPECT_EQ(after, before - 1);

  Stop();
  Start();
  EXPECT_STREQ(app->GetConfigName(), "Hall");
  EXPECT_EQ(app->m_timer, 120);
}

// A reset from the menu puts the defaults into the configuration in use: it stays current (the caption
// names it) and takes them over an exit; another saved configuration keeps what it held.
TEST_F(PresetsInProgram, ResetFromTheMenuChangesOnlyTheCurrentConfiguration) {
  app->m_timer = 100;
  Command(CKaView::kCmdSaveCfg);  // "Quentro1"
  SaveAs("Tour");
  std::strcpy(app->m_tr0Label, "MicA");
  app->m_engDB = 12.5f;
  Command(CKaView::kCmdSaveCfg);
  Command(CKaView::kCmdDefaultsCfg);
  EXPECT_STREQ(app->GetConfigName(), "Tour");
  EXPECT_NE(FrameCaption().find("Tour"), std::string::npos) << FrameCaption();
  EXPECT_STREQ(app->m_tr0Label, "Meas Sig");
  EXPECT_EQ(app->m_timer, 250);

  Stop();
  Start();
  EXPECT_STREQ(app->GetConfigName(), "Tour");
  EXPECT_STREQ(app->m_tr0Label, "Meas Sig");
  EXPECT_FLOAT_EQ(app->m_engDB, 0.0f);
  Load("Quentro1");
  EXPECT_EQ(app->m_timer, 100);
  EXPECT_STREQ(app->m_tr0Label, "Meas Sig");
}

// Export writes every configuration; a failed export says so; an import
// restores them and selects the configuration named in the file, and a
// file's keys outside the program's store are not written.
TEST_F(PresetsInProgram, ExportAndImport) {
  namespace fs = std::filesystem;
  const std::string folder = test_registry::folder() + "/export";
  fs::create_directories(folder);
  const std::string file = folder + "/venue.reg";
  app->m_timer = 140;
  SaveAs("Arena");
  auto exportTo = [&](const std::string& path) {
    ModalHandlers modals;
    modals.otherwise([&](HWND dialog) {
      SetItemText(dialog, edt1, path);
      PressButton(dialog, IDOK);
    });
    Command(CKaView::kCmdExportCfg);
  };
  exportTo(file);
  ASSERT_TRUE(fs::exists(file));
  const size_t shown = app->shown.size();
  exportTo(folder + "/missing/venue.reg");
  ASSERT_EQ(app->shown.size(), shown + 1);
  EXPECT_EQ(app->shown.back().rfind("Error opening file: No such file or directory.", 0), 0u) << app->shown.back();

  app->m_timer = 60;
  SaveAs("Other");
  {
    std::ofstream out(file, std::ios::app);
    out << "\n[HKEY_CURRENT_USER\\Software\\Elsewhere]\n\"run\"=\"evil\"\n";
  }
  ModalHandlers modals;
  modals.otherwise([&](HWND dialog) {
    SetItemText(dialog, edt1, file);
    PressButton(dialog, IDOK);
  });
  const size_t before = app->shown.size();
  Command(CKaView::kCmdImportCfg);
  EXPECT_STREQ(app->GetConfigName(), "Arena");
  EXPECT_EQ(app->m_timer, 140);
  EXPECT_FALSE(test_registry::keyExists("Software\\Elsewhere"));
  // The user learns that a key was skipped.
  ASSERT_EQ(app->shown.size(), before + 1);
  EXPECT_EQ(app->shown.back(), "1 key of \"" + file + "\" lies outside the program's settings and was skipped.");
}

// A file the import refuses changes nothing and says which line is wrong and how: another version, a file cut
// in the middle of a line, a number setting that is not a number or not a value it takes. The program goes on
// as it was: still running, its configuration not reloaded.
TEST_F(PresetsInProgram, ImportRefusesAFaultyFileWholeAndNamesTheLine) {
  namespace fs = std::filesystem;
  const std::string folder = test_registry::folder() + "/import";
  fs::create_directories(folder);
  const std::string file = folder + "/venue.reg";
  app->m_engDB = 12.5f;
  SaveAs("Venue");
  ExportTo(file);
  const std::string text = FileText(file);
  ASSERT_EQ(text.rfind("REGEDIT4\n", 0), 0u);
  auto lineOf = [&](size_t at) { return std::to_string(std::count(text.begin(), text.begin() + at, '\n') + 1); };
  // Cut after the first five bytes of a value line half way through the file.
  const size_t half = text.find("\n\"", text.size() / 2) + 1;
  const size_t engDB = text.find("\"engDB\"=\"");
  const size_t engDBEnd = text.find('\n', engDB);
  const size_t fft = text.find("\"fftRta\"=\"");
  const size_t fftEnd = text.find('\n', fft);
  ASSERT_NE(engDB, std::string::npos);
  ASSERT_NE(fft, std::string::npos);
  struct Case {
    const char* name;
    std::string text;
    std::string fault;
  };
  const Case cases[] = {
      {"other version", "Windows Registry Editor Version 5.00" + text.substr(8),
       "Line 1: \"Windows Registry Editor Version 5.00\" stands where a settings file begins with \"REGEDIT4\"."},
      {"cut in a name", text.substr(0, half + 5),
       "Line " + lineOf(half) + ": the value name \"" + text.substr(half + 1, 4) +
           "\" has no closing quotation mark: the line is cut short."},
      {"not a number", text.substr(0, engDB) + "\"engDB\"=\"141,85\"" + text.substr(engDBEnd),
       "Line " + lineOf(engDB) + ": \"engDB\" = \"141,85\": not a number."},
      {"not an FFT size", text.substr(0, fft) + "\"fftRta\"=\"3000\"" + text.substr(fftEnd),
       "Line " + lineOf(fft) + ": \"fftRta\" = \"3000\": not one of the values this setting takes."},
  };
  app->m_engDB = 3.0f;
  SaveAs("Other");
  Command(CKaView::kCmdAnalyzerOnOff);
  ASSERT_TRUE(app->m_bRunning);
  for (const Case& c : cases) {
    const std::string bad = folder + "/bad.reg";
    std::ofstream(bad) << c.text;
    app->shown.clear();
    ImportFrom(bad);
    EXPECT_EQ(app->shown, std::vector<std::string>{"\"" + bad + "\" is not a readable settings file.\n\n" + c.fault +
                                                   "\n\nNothing was imported."})
        << c.name;
    EXPECT_STREQ(app->GetConfigName(), "Other") << c.name;
    EXPECT_FLOAT_EQ(app->m_engDB, 3.0f) << c.name;
    EXPECT_TRUE(app->m_bRunning) << c.name;
    EXPECT_FALSE(app->m_bBusy) << c.name;
  }
  Command(CKaView::kCmdAnalyzerOnOff);
  EXPECT_EQ(test_registry::rawValue(std::string(kProductKey) + "\\DuriRova\\Venue\\inputs", "engDB"), "12.500000");
}

// What the program exports imports back value for value: the store holds every value of the file again (its
// export straight after the import is the same file), and the program works with them.
TEST_F(PresetsInProgram, AnExportImportsBackValueForValue) {
  namespace fs = std::filesystem;
  const std::string folder = test_registry::folder() + "/round";
  fs::create_directories(folder);
  std::strcpy(app->m_tr0Label, "Mikrofön");
  app->m_engDB = 141.85f;
  app->m_timer = 120;
  SaveAs("Tour");
  ExportTo(folder + "/a.reg");
  app->m_engDB = 3.0f;
  app->m_timer = 60;
  Command(CKaView::kCmdSaveCfg);
  app->shown.clear();
  ImportFrom(folder + "/a.reg");
  EXPECT_TRUE(app->shown.empty()) << app->shown.front();
  EXPECT_FLOAT_EQ(app->m_engDB, 141.85f);
  EXPECT_EQ(app->m_timer, 120);
  EXPECT_STREQ(app->m_tr0Label, "Mikrofön");
  ASSERT_EQ(app->Config().ExportConfig("DuriRova", (folder + "/b.reg").c_str()), 1);
  EXPECT_EQ(FileText(folder + "/a.reg"), FileText(folder + "/b.reg"));
}

// A switcher preset routes the measurement signal straight through the main
// switcher and the reference signal through a second switcher; a named
// switcher that does not answer stops the whole step.
TEST_F(PresetsInProgram, SwitcherPresetRoutesBothOutputs) {
  CSwitchHost& host = *app->SwitchHost;
  ProgramSwitcher main, second;
  SwitcherType& mainType = host.m_types.emplace_back();
  mainType.switcher = ComPtr<ISwitcher>::Share(&main);
  SwitcherType& secondType = host.m_types.emplace_back();
  secondType.switcher = ComPtr<ISwitcher>::Share(&second);
  SwitcherDevice& mainDevice = host.m_switchers.emplace_back();
  mainDevice.type = &mainType;
  std::strcpy(mainDevice.name, "Stage rack");
  SwitcherDevice& secondDevice = host.m_switchers.emplace_back();
  secondDevice.type = &secondType;
  std::strcpy(secondDevice.name, "Mic split");

  SystemPreset& p = app->m_presets[9];
  p.keep[0] = 1;
  p.delayKeep = 1;
  p.extKeep = 1;
  p.progSendMode = 2;
  p.progDevice = "Stage rack";
  p.progChanDev[0] = 0, p.progChannel[0] = 3, p.progGain[0] = 1, p.progMicLine[0] = 1;
  p.progChanDev[1] = 1, p.progChannel[1] = 4, p.progGain[1] = 2, p.progMicLine[1] = 0;
  p.progSecondName[0] = "Mic split";
  p.progSecondIn[0] = 5;
  p.progSecondOut[0] = 1;
  app->m_pView->loadPreset(9);
  EXPECT_EQ(main.input[0], 3);
  EXPECT_EQ(main.gain[0], 1);
  EXPECT_EQ(main.micLine[0], 1);
  EXPECT_EQ(main.input[1], 5);  // fed by the second switcher
  EXPECT_EQ(main.gain[1], 0);
  EXPECT_EQ(second.input[1], 4);
  EXPECT_EQ(second.gain[1], 2);
  EXPECT_EQ(second.input[0], 7);  // not assigned: as read

  // The editor shows the routing by name; its input spinner moves the
  // measurement signal on with the new input's default gain and mic/line.
  ModalHandlers modals;
  modals.on(475, [&](HWND dialog) {
    EXPECT_EQ(katesting::ItemText(dialog, 2232), "Stage rack");
    EXPECT_EQ(katesting::ItemText(dialog, 2241), "In 4");
    EXPECT_EQ(katesting::ItemText(dialog, 2244), "10 dB");
    EXPECT_EQ(katesting::ItemText(dialog, 2249), "(A) In 5");
    Spin(dialog, 2242, true);
    EXPECT_EQ(katesting::ItemText(dialog, 2241), "In 5");
    PressButton(dialog, IDOK);
  });
  app->m_currentPreset = 9;
  Command(CKaView::kCmdOptionsPresets);
  EXPECT_EQ(p.progChannel[0], 4);
  EXPECT_EQ(p.progGain[0], 2);
  EXPECT_EQ(p.progMicLine[0], 1);

  second.answers = false;
  const int writes = main.writes;
  app->m_pView->loadPreset(9);
  EXPECT_EQ(main.writes, writes);

  host.m_switchers.clear();
  host.m_types.pop_back();
  host.m_types.pop_back();
}

}  // namespace
