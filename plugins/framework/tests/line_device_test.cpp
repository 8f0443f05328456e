// The device base of units on a line of their own: the order in which opening
// reads the configuration, opens the line, retitles the EQ window, connects
// and sends what waits; the refusals; and what the destructor's first step
// closes.
#include <gtest/gtest.h>

#include <fake_eq_host.h>
#include <line_device.h>

#include <string>
#include <vector>

namespace {

const plugin::DeviceIdentity kNames = {"Maker Model", "Model", "1.0"};

// The EQ window's part of the panel slots: it records being retitled and destroyed.
class RecordingPanels final : public plugin::PanelSlots {
public:
  explicit RecordingPanels(std::vector<std::string>& asked) : m_asked(asked) {}
  HRESULT GetPanelTemplate(DWORD*, HMODULE*) override { return S_OK; }
  HRESULT SetDialogBar(HWND) override { return S_OK; }
  HRESULT OnCmdMsg(HWND, UINT, int, void*, void*, DWORD*) override { return S_OK; }
  HRESULT CreatePanel(HWND) override { return S_OK; }
  HRESULT ShowPanel(LONG) override { return S_OK; }
  HRESULT UpdatePanel() override { return S_OK; }
  bool TakeDialogKey(MSG*) override { return false; }
  void Retitle() override { m_asked.push_back("retitle"); }
  void Destroy() override { m_asked.push_back("destroy"); }

private:
  std::vector<std::string>& m_asked;
};

// Channels 0 and 1; it records what the base asks of it.
class TestLineDevice final : public plugin::LineDevice {
public:
  TestLineDevice() : LineDevice(kNames, "<No Memory>") { AttachPanels(&panels); }
  ~TestLineDevice() override { AttachPanels(nullptr); }

  bool ParsePortDescription(const char* text) override {
    asked.push_back(std::string("parse ") + text);
    return true;
  }
  void SendIdRequest() override { asked.push_back("id"); }
  int Channel() const { return m_minorDevice; }

  std::vector<std::string> asked;
  bool lineOpens = true;
  RecordingPanels panels{asked};

protected:
  bool OpenLine() override {
    asked.push_back("open line");
    return lineOpens;
  }
  void SendWaiting() override { asked.push_back(m_active ? "send" : "send while closed"); }
  void CloseLink() override { asked.push_back("close line"); }
  void ResetModel() override { asked.push_back("reset"); }
  std::string DefaultPortDescription() const override { return "COM 1"; }
  BYTE LastMinorDevice() const override { return 1; }
};

class LineDeviceTest : public ::testing::Test {
protected:
  void SetUp() override {
    device_.AddRef();
    device_.Init(&host_, 7);
  }
  void TearDown() override { device_.Release(); }

  FakeEqHost host_;
  TestLineDevice& device_ = *new TestLineDevice;
};

TEST_F(LineDeviceTest, OpeningOpensTheLineThenConnectsAndSendsWhatWaitsOnceOpen) {
  ASSERT_EQ(device_.Open("COM 2, ID 3", 1, nullptr), S_OK);
  EXPECT_EQ(device_.asked, (std::vector<std::string>{"parse COM 2, ID 3", "open line", "retitle",
                                                      // The connection reopens the line on the same text.
                                                      "close line", "parse COM 2, ID 3", "open line", "reset", "id",
                                                      "send"}));
  EXPECT_EQ(device_.IsActive(), S_OK);
  EXPECT_EQ(device_.Channel(), 1);
}

TEST_F(LineDeviceTest, OpeningIsRefusedOnAnotherChannelOrALineThatCannotOpen) {
  struct Case {
    const char* what;
    DWORD minorId;
    bool lineOpens;
    std::vector<std::string> asked;
  } cases[] = {
      {"no such channel", 2, true, {"parse COM 1"}},
      {"line does not open", 0, false, {"parse COM 1", "open line"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestLineDevice* device = new TestLineDevice;
    device->AddRef();
    device->lineOpens = c.lineOpens;
    EXPECT_EQ(device->Open("COM 1", c.minorId, nullptr), -1);
    EXPECT_EQ(device->asked, c.asked);
    EXPECT_EQ(device->IsActive(), -1);
    device->Release();
  }
}

TEST_F(LineDeviceTest, BeforeDestructionTheEqWindowGoesBeforeTheLineCloses) {
  device_.CloseBeforeDestruction();
  EXPECT_EQ(device_.asked, (std::vector<std::string>{"destroy", "close line"}));
}

}  // namespace
