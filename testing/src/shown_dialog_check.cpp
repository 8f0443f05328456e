// Linked into every test executable that shows the program's dialogs: each dialog made from a template of a
// module's resources (the program's, a plug-in's, a wizard's) and each dialog of the platform's own (common
// dialogs) is checked against the text rules when it is shown, as its code has filled it; each fault is a
// failure of the test that showed it, once per test.
// KA_TEXT_RULES=off leaves the check out; KA_TEXT_RULES_LOG=<file> also appends each fault to that file.
#include <gtest/gtest.h>

#include <katesting/text_rules.h>
#include <win32/control_texts.h>
#include <win32/kernel.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

namespace {

bool Wanted() {
  const char *setting = std::getenv("KA_TEXT_RULES");
  return !(setting && std::strcmp(setting, "off") == 0);
}

void Log(const std::string &test, const std::string &fault) {
  const char *path = std::getenv("KA_TEXT_RULES_LOG");
  if (!path || !*path) return;
  if (FILE *f = std::fopen(path, "a")) {
    std::string line = test + "\t" + fault + "\n";
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
  }
}

void CheckShownDialog(HWND dialog, void *) {
  katesting::DialogName name = katesting::NameOfDialog(dialog);
  // Dialogs a test makes from templates of its own in memory are none of the program's.
  if (name.dialog.empty() && name.module != "platform") return;
  if (name.dialog.empty()) {
    char caption[128] = "";
    GetWindowTextA(dialog, caption, sizeof caption);
    name.dialog = std::string("\"") + caption + "\"";
  }
  katesting::TextFindings found = katesting::CheckDialogTexts(dialog, name);
  if (found.faults.empty()) return;
  // The templates a test executable carries itself are those of the code it was built from: its name tells
  // which.
  std::string carrier;
  if (name.module == "program") {
    char path[1024] = "";
    GetModuleFileName(nullptr, path, sizeof path);
    carrier = " (in " + std::filesystem::path(path).stem().string() + ")";
  }
  const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string testName = test ? std::string(test->test_suite_name()) + "." + test->name() : "(no test)";
  static std::mutex lock;
  static std::set<std::string> reported;
  for (const std::string &fault : found.faults) {
    {
      std::lock_guard<std::mutex> hold(lock);
      if (!reported.insert(testName + "\t" + fault).second) continue;
    }
    Log(testName, fault + carrier);
    ADD_FAILURE() << "text rules: " << fault << carrier;
  }
}

[[maybe_unused]] const int kObserver = Wanted() ? W32AddDialogShownObserver(CheckShownDialog, nullptr) : 0;

}  // namespace
