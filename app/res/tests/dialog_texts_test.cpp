// Every dialog template of the program, of each device plug-in and of each wizard in the program folder,
// made headless with the font its template names: the text of each static control, push button, check box,
// radio button and group box fits the room its control draws it in, as it did where the templates were made.
#include <gtest/gtest.h>

#include <katesting/ui_driver.h>
#include <plugin_description.h>
#include <win32/controls.h>
#include <win32/kernel.h>
#include <win32/resources.h>
#include <win32/user.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

std::string ProgramFolder() {
  const char *bin = std::getenv("KA_BIN_DIR");
  return std::string(bin && *bin ? bin : KA_BIN_FOLDER) + "/";
}

// A module whose dialogs are checked: the program (its resources are linked into this test) or a library
// named by a description file of the program folder.
struct Module {
  std::string name;
  std::string library;  // empty: the program
};

void PrintTo(const Module &m, std::ostream *out) { *out << m.name; }

std::vector<Module> Modules() {
  std::vector<Module> out{{"program", ""}};
  for (const char *sub : {"Devices", "Wizards"}) {
    std::vector<std::filesystem::path> descriptions;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(ProgramFolder() + sub, ec)) {
      std::string ext = entry.path().extension().string();
      if (ext == ".tdv" || ext == ".twz") descriptions.push_back(entry.path());
    }
    std::sort(descriptions.begin(), descriptions.end());
    for (const auto &path : descriptions) {
      PluginDescription d;
      if (ReadPluginDescription(path.c_str(), d) && !d.file.empty())
        out.push_back({path.stem().string(), (path.parent_path() / d.file).string()});
    }
  }
  return out;
}

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR list) {
  auto *names = reinterpret_cast<std::vector<std::string> *>(list);
  names->push_back(IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name);
  return TRUE;
}

std::vector<std::string> DialogNames(HMODULE module) {
  std::vector<std::string> names;
  EnumResourceNames(module, RT_DIALOG, CollectName, reinterpret_cast<LONG_PTR>(&names));
  return names;
}

LPCSTR ResourceName(const std::string &name) {
  return name[0] == '#' ? MAKEINTRESOURCE(std::stoi(name.substr(1))) : name.c_str();
}

// The template with DS_NOFAILCREATE added: controls of classes only the running program registers are left
// out; they are none of the controls checked here.
std::vector<BYTE> TemplateMadeWhatever(HMODULE module, const std::string &name) {
  HRSRC res = FindResource(module, ResourceName(name), RT_DIALOG);
  const BYTE *data = res ? static_cast<const BYTE *>(LockResource(LoadResource(module, res))) : nullptr;
  if (!data) return {};
  std::vector<BYTE> bytes(data, data + SizeofResource(module, res));
  bool extended = bytes.size() >= 4 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF;
  size_t styleAt = extended ? 12 : 0;
  if (bytes.size() < styleAt + 4) return {};
  DWORD style;
  std::memcpy(&style, &bytes[styleAt], 4);
  style |= DS_NOFAILCREATE;
  style &= ~static_cast<DWORD>(WS_VISIBLE);
  std::memcpy(&bytes[styleAt], &style, 4);
  return bytes;
}

INT_PTR CALLBACK PlainDialog(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// Each control of the dialog whose own text, as the control draws it, does not lie in the room it has.
void CheckControls(HWND dialog, const std::string &where, std::vector<std::string> &clipped) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    RECT room;
    SIZE needed;
    if (!W32GetControlTextFit(c, &room, &needed) || (needed.cx == 0 && needed.cy == 0)) continue;  // no text
    int width = room.right - room.left, height = room.bottom - room.top;
    if (needed.cx <= width && needed.cy <= height) continue;
    char text[256] = "";
    GetWindowTextA(c, text, sizeof text);
    std::ostringstream line;
    line << where << " control " << GetDlgCtrlID(c) << " \"" << text << "\": needs " << needed.cx << "x"
         << needed.cy << ", has " << width << "x" << height;
    clipped.push_back(line.str());
  }
}

// KA_DIALOG_SHOTS=<folder>: each dialog is also shown and the screen written there as <module>-<dialog>.png,
// to look at.
void ShowForReview(HWND dialog, const std::string &name) {
  const char *folder = std::getenv("KA_DIALOG_SHOTS");
  if (!folder || !*folder) return;
  HWND top = (GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD) ? GetParent(dialog) : dialog;
  ShowWindow(top, SW_SHOWNA);
  ShowWindow(dialog, SW_SHOWNA);
  UpdateWindow(top);
  katesting::PumpPending();
  W32WriteScreenPng((std::string(folder) + "/" + name + ".png").c_str());
  ShowWindow(dialog, SW_HIDE);
  ShowWindow(top, SW_HIDE);
}

class DialogTexts : public ::testing::TestWithParam<Module> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    host = CreateWindowExA(0, "Static", "host", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
  }
  void TearDown() override {
    DestroyWindow(host);
    katesting::PumpPending();
  }
  katesting::ManualClock clock;
  HWND host = nullptr;
};

TEST_P(DialogTexts, EveryControlTextFitsItsControl) {
  const Module &m = GetParam();
  HMODULE module = m.library.empty() ? GetModuleHandle(nullptr) : LoadLibrary(m.library.c_str());
  ASSERT_NE(module, nullptr) << m.library;
  std::vector<std::string> names = DialogNames(module);
  EXPECT_FALSE(names.empty()) << m.name << " has no dialog templates";
  std::vector<std::string> clipped;
  for (const std::string &name : names) {
    std::vector<BYTE> bytes = TemplateMadeWhatever(module, name);
    ASSERT_FALSE(bytes.empty()) << m.name << " " << name;
    HWND dialog = CreateDialogIndirectParamA(module, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), host,
                                             PlainDialog, 0);
    ASSERT_NE(dialog, nullptr) << m.name << " dialog " << name << " could not be made";
    CheckControls(dialog, m.name + " dialog " + name, clipped);
    ShowForReview(dialog, m.name + "-" + name);
    DestroyWindow(dialog);
  }
  if (!m.library.empty()) FreeLibrary(module);
  std::ostringstream all;
  for (const std::string &c : clipped) all << "\n  " << c;
  EXPECT_TRUE(clipped.empty()) << clipped.size() << " clipped texts:" << all.str();
}

TEST(DialogTextsModules, TheProgramFolderHoldsPlugInsAndWizards) {
  std::vector<Module> modules = Modules();
  auto count = [&](const char *folder) {
    return std::count_if(modules.begin(), modules.end(),
                         [&](const Module &m) { return m.library.find(folder) != std::string::npos; });
  };
  EXPECT_GT(count("/Devices/"), 0);
  EXPECT_GT(count("/Wizards/"), 0);
}

INSTANTIATE_TEST_SUITE_P(ProgramFolder, DialogTexts, ::testing::ValuesIn(Modules()),
                         [](const ::testing::TestParamInfo<Module> &info) { return info.param.name; });

}  // namespace
