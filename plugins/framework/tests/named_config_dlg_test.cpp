// The base of the configuration dialogs a plug-in lays out itself, run
// headless from the framework's configuration template: the caption and the
// System Control button, OK refused by the names' rules and accepted, and the
// two ways the System Control button follows OK.
#include <gtest/gtest.h>

#include <dialog_ids.h>
#include <fake_eq_host.h>
#include <katesting/dialog_driver.h>
#include <named_config_dlg.h>
#include <win32/controls.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// The base alone: the form's fields are all it has.
class CTestConfigDlg : public plugin::CNamedConfigDlg {
public:
  CTestConfigDlg(const plugin::NamedConfigForm& form, plugin::SerialConfigActions actions)
      : CNamedConfigDlg(form, std::move(actions), nullptr) {}
};

struct Outcome {
  INT_PTR result = 0;
  std::string caption;
  bool systemControlShown = false;
  std::vector<std::string> calls;  // "close", "open", and what was said
  int boxes = 0;                   // message boxes of the data exchange
};

// Opens the dialog with the device name and a shown channel's name, presses button and ends it with
// Cancel where it is still open.
Outcome RunDialog(const plugin::NamedConfigForm& form, bool fromPanel, const std::string& name, const std::string& channel,
              int button) {
  Outcome run;
  FakeEqHost2 host2;
  host2.taken = {"Taken"};
  plugin::SerialConfigActions actions{&host2, [&run](const std::string& text) { run.calls.push_back(text); },
                                      fromPanel, [&run] { run.calls.push_back("close"); },
                                      [&run] { run.calls.push_back("open"); }};
  CTestConfigDlg dialog(form, std::move(actions));
  dialog.m_deviceName = name.c_str();
  dialog.m_channelNames[0] = channel.c_str();
  dialog.m_show[0] = 1;
  katesting::MessageBoxes boxes;
  katesting::ModalHandlers handlers;
  handlers.on(form.templateId, [&](HWND modal) {
    run.caption = katesting::WindowText(modal);
    run.systemControlShown = ::IsWindowVisible(::GetDlgItem(modal, IDC_CFG_SYSTEM_CONTROL)) != FALSE;
    katesting::PressButton(modal, button);
    // Cancel where the dialog is still open once the button's work is done.
    ::PostMessageA(modal, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  run.result = dialog.DoModal();
  run.boxes = boxes.count();
  return run;
}

// One channel, on the template's first channel fields.
const plugin::NamedConfigForm kClosing{.templateId = IDD_CONFIG_DEVICE,
                                       .longName = "Maker Model",
                                       .deviceNameId = IDC_CFG_DEVICE_NAME,
                                       .systemControlId = IDC_CFG_SYSTEM_CONTROL,
                                       .firstShowId = IDC_CFG_SHOW_FIRST,
                                       .firstNameId = IDC_CFG_NAME_FIRST,
                                       .channels = 1};
const plugin::NamedConfigForm kKeeping = [] {
  plugin::NamedConfigForm form = kClosing;
  form.okClosesSystemControl = false;
  form.systemControlOnlyWhenAccepted = true;
  return form;
}();

TEST(NamedConfigDialog, CaptionAndSystemControlButtonFollowWhereTheConfigurationWasAskedFor) {
  EXPECT_TRUE(kHeadless);
  const Outcome fromHost = RunDialog(kClosing, false, "Mine", "Out", IDCANCEL);
  EXPECT_EQ(fromHost.caption, "Maker Model Configuration");
  EXPECT_FALSE(fromHost.systemControlShown);
  EXPECT_TRUE(RunDialog(kClosing, true, "Mine", "Out", IDCANCEL).systemControlShown);
}

TEST(NamedConfigDialog, OkAcceptsOnlyNamesThatPassTheRules) {
  struct Case {
    const char* name;
    const char* channel;
    INT_PTR result;
    std::vector<std::string> calls;
    bool boxed = false;  // the data exchange said why it stopped
  };
  const Case cases[] = {
      {"Mine", "Out", IDOK, {"close"}},
      {"", "Out", IDCANCEL, {plugin::ConfigNameRefusal(plugin::ConfigNameFault::kNoDeviceName, "")}},
      {"Taken", "Out", IDCANCEL, {plugin::ConfigNameRefusal(plugin::ConfigNameFault::kNameInUse, "Taken")}},
      {"Mine", "", IDCANCEL, {plugin::ConfigNameRefusal(plugin::ConfigNameFault::kShownWithoutName, "Mine")}},
      // A name longer than the form's 19 characters stops the exchange before the rules.
      {"Mine", "Twenty characters!!!", IDCANCEL, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + c.channel);
    const Outcome run = RunDialog(kClosing, false, c.name, c.channel, IDOK);
    EXPECT_EQ(run.result, c.result);
    EXPECT_EQ(run.calls, c.calls);
    EXPECT_EQ(run.boxes > 0, c.boxed);
  }
  // A form whose OK leaves the System Control window alone.
  EXPECT_EQ(RunDialog(kKeeping, false, "Mine", "Out", IDOK).calls, std::vector<std::string>{});
}

TEST(NamedConfigDialog, SystemControlButtonOpensTheWindowAfterTheCheckAsTheFormSays) {
  const std::string refusal = plugin::ConfigNameRefusal(plugin::ConfigNameFault::kNameInUse, "Taken");
  // Opened whatever the check found, after OK's own closing.
  EXPECT_EQ(RunDialog(kClosing, true, "Mine", "Out", IDC_CFG_SYSTEM_CONTROL).calls,
            (std::vector<std::string>{"close", "open"}));
  EXPECT_EQ(RunDialog(kClosing, true, "Taken", "Out", IDC_CFG_SYSTEM_CONTROL).calls,
            (std::vector<std::string>{refusal, "open"}));
  // Opened only once the names are accepted.
  const Outcome accepted = RunDialog(kKeeping, true, "Mine", "Out", IDC_CFG_SYSTEM_CONTROL);
  EXPECT_EQ(accepted.result, IDOK);
  EXPECT_EQ(accepted.calls, std::vector<std::string>{"open"});
  EXPECT_EQ(RunDialog(kKeeping, true, "Taken", "Out", IDC_CFG_SYSTEM_CONTROL).calls,
            std::vector<std::string>{refusal});
}

}  // namespace
