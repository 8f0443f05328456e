// Every dialog template of the program, of each device plug-in and of each wizard in the program folder,
// made headless with the font its template names: the text of each static control, push button, check box,
// radio button and group box fits the room its control draws it in, as it did where the templates were made.
#include <gtest/gtest.h>

#include <katesting/ui_driver.h>
#include <plugin_description.h>
#include <win32/controls.h>
#include <win32/kernel.h>
#include <win32/resources.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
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

// Texts the templates give less room than they need even in the face that stands in for theirs (its letters
// as wide as the templates' face's, its dialog units theirs): listed, not failed. Each is the start of the
// text of a control of that template; the room in pixels is the stand-in's.
struct Tight {
  const char *dialog;
  const char *text;
};
const Tight kTight[] = {
    // "COM n" radio buttons 28 units (42 pixels) wide: 25 pixels beside the glyph for 31 of text.
    {"#354", "COM "}, {"#356", "COM "}, {"#364", "COM "}, {"#372", "COM "}, {"#373", "COM "},
    // A 68-unit default-sized button: 96 pixels inside its edges for 102 of text.
    {"#403", "Assign To &Device Bar..."}, {"#477", "Assign To &Device Bar..."},
    // Check boxes 14 units wide: 4 pixels beside the glyph for the 5 of "L".
    {"#466", "L"},
    // Seven ideographs of 11 pixels on a check box with 67 pixels beside its glyph.
    {"#429", "\xE5\xBB\xB6\xE6\x97\xB6"},
    // Two-line check box labels 24 pixels high on controls of 23.
    {"#428", "Active Color Text"}, {"#428", "Plot Color Text"}, {"#428", "Same As Non-Active"},
    // Digit radio buttons 6 units (10 pixels) high for glyphs of 11.
    {"#352", "1"}, {"#352", "2"}, {"#352", "3"}, {"#352", "4"},
    {"#353", "1"}, {"#353", "2"}, {"#353", "3"}, {"#353", "4"},
    // Two-line labels whose second line wraps again in controls one or two lines high.
    {"#366", "\n"}, {"#386", "\n"}, {"#369", "HPF\n"}, {"#369", "LPF\n"}, {"#389", "HPF\n"}, {"#389", "LPF\n"},
    {"#129", "Phase (deg.)"},
    // Spaced rows of labels exactly as wide as their static (75 pixels), which wrap at their last word.
    {"#361", "1    2    3"}, {"#357", "LPF Freq"}, {"#356", "LPF Freq"}, {"#129", "LPF Freq"},
    // A push button two pixels short of its text, and a label one pixel short.
    {"#350", "Recall From &Device"}, {"#353", "Low Cut"}, {"#356", "Low Cut"},
};

bool IsTight(const std::string &dialog, const std::string &text) {
  for (const Tight &t : kTight)
    if (dialog == t.dialog && text.rfind(t.text, 0) == 0) return true;
  return false;
}

// Each control of the dialog whose own text needs more room than it has: clipped, or tight when listed.
void CheckControls(HWND dialog, const std::string &name, const std::string &where, std::vector<std::string> &clipped,
                   std::vector<std::string> &tight) {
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
    (IsTight(name, text) ? tight : clipped).push_back(line.str());
  }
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
  std::vector<std::string> clipped, tight;
  for (const std::string &name : names) {
    std::vector<BYTE> bytes = TemplateMadeWhatever(module, name);
    ASSERT_FALSE(bytes.empty()) << m.name << " " << name;
    HWND dialog = CreateDialogIndirectParamA(module, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), host,
                                             PlainDialog, 0);
    ASSERT_NE(dialog, nullptr) << m.name << " dialog " << name << " could not be made";
    CheckControls(dialog, name, m.name + " dialog " + name, clipped, tight);
    DestroyWindow(dialog);
  }
  if (!m.library.empty()) FreeLibrary(module);
  std::ostringstream all, listed;
  for (const std::string &c : clipped) all << "\n  " << c;
  for (const std::string &t : tight) listed << "\n  " << t;
  if (!tight.empty()) std::cout << tight.size() << " texts tight in their templates:" << listed.str() << "\n";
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
