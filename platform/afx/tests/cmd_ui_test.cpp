// The update pass: CCmdUI::DoUpdate through a target's update handlers, the
// disabling of items without a handler, and routing on to the next target.
#include <afx/CCmdUI.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the pass asked of the item instead of showing it.
class RecordingItem : public CCmdUI {
public:
  explicit RecordingItem(UINT id) { m_nID = id; }
  std::vector<std::string> seen;
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    seen.push_back(on ? "enable" : "disable");
  }
  void SetCheck(int check) override { seen.push_back("check " + std::to_string(check)); }
  void SetRadio(BOOL on) override { seen.push_back(on ? "radio on" : "radio off"); }
  void SetText(LPCTSTR text) override { seen.push_back(std::string("text ") + text); }
};

class Panel : public CCmdTarget {
public:
  BOOL flat = FALSE;

protected:
  void OnFlat() {}
  void OnUpdateFlat(CCmdUI* item) {
    item->Enable(!flat);
    item->SetCheck(flat ? 1 : 0);
  }
  void OnUpdateMode(CCmdUI* item) {
    item->SetRadio(item->m_nID == 33802);
    item->SetText("Mode");
  }
  void OnMode(UINT) {}
  void OnUpdatePassOn(CCmdUI* item) { item->ContinueRouting(); }
  void OnHelp() {}
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Panel, CCmdTarget)
  ON_COMMAND(34401, OnFlat)
  ON_UPDATE_COMMAND_UI(34401, OnUpdateFlat)
  ON_COMMAND_RANGE(33800, 33900, OnMode)
  ON_UPDATE_COMMAND_UI_RANGE(33800, 33900, OnUpdateMode)
  ON_UPDATE_COMMAND_UI(500, OnUpdatePassOn)
  ON_COMMAND(501, OnHelp)
END_MESSAGE_MAP()

}  // namespace

TEST(CmdUI, UpdateHandlersSetTheItemState) {
  Panel panel;
  panel.flat = TRUE;
  RecordingItem flat(34401);
  EXPECT_TRUE(flat.DoUpdate(&panel, TRUE));
  EXPECT_EQ(flat.seen, (std::vector<std::string>{"disable", "check 1"}));

  RecordingItem mode(33802);
  EXPECT_TRUE(mode.DoUpdate(&panel, TRUE));
  // The handler neither enabled nor disabled it, and a command handler
  // exists: the pass enables it.
  EXPECT_EQ(mode.seen, (std::vector<std::string>{"radio on", "text Mode", "enable"}));
}

TEST(CmdUI, ItemsWithoutUpdateHandlerFollowTheCommandHandler) {
  struct Case {
    UINT id;
    BOOL disableIfNoHandler;
    BOOL handled;
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {501, TRUE, FALSE, {"enable"}},    // command handler only
      {502, TRUE, FALSE, {"disable"}},   // no handler at all
      {502, FALSE, FALSE, {}},           // left alone
      {500, TRUE, FALSE, {"disable"}},   // the update handler passed it on
      {0, TRUE, TRUE, {}},               // separators are not updated
  };
  Panel panel;
  for (const Case& c : cases) {
    RecordingItem item(c.id);
    EXPECT_EQ(item.DoUpdate(&panel, c.disableIfNoHandler), c.handled) << c.id;
    EXPECT_EQ(item.seen, c.seen) << c.id;
  }
}

TEST(CmdUI, BaseItemAppliesStateThroughTheInstalledEffects) {
  static std::vector<std::string> applied;
  AFX_CMDUI_EFFECTS effects = {
      [](CCmdUI* item, BOOL on) { applied.push_back(std::to_string(item->m_nIndex) + (on ? " on" : " off")); },
      [](CCmdUI*, int check) { applied.push_back("check " + std::to_string(check)); }, nullptr, nullptr};
  AfxSetCmdUIEffects(&effects);
  Panel panel;
  CCmdUI item;
  item.m_nID = 34401;
  item.m_nIndex = 3;
  item.DoUpdate(&panel, TRUE);
  AfxSetCmdUIEffects(nullptr);
  item.DoUpdate(&panel, TRUE);
  EXPECT_EQ(applied, (std::vector<std::string>{"3 on", "check 0"}));
}
