/*
 * Builds the pages of the System Control window as tables whose cells read and write the device's
 * channels through small functions. Each row added also records, through Track, a rule telling for
 * which channels its setting exists. UpdateEnables runs these rules and those of the headings
 * against the current image and shows or hides the controls, so a change of configuration or input
 * mode needs another pass. The constructors only describe rows; code that touches controls checks
 * m_hWnd first.
 */
#include "ramsa_system_control.h"

#include <afx/MessageMap.h>
#include <afx/ModuleState.h>
#include <win32/controls.h>

#include "CMyeq.h"

namespace ramsa {
namespace {

// The two radio ids must stay neighbours, as LoadExtras passes them to CheckRadioButton as the
// ends of a range.
constexpr int kPeqRadio = 1650, kGeqRadio = 1651, kModeGroup = 1652;

// The control's own visibility (its page may be hidden behind another tab).
bool Visible(HWND control) { return (::GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0; }

// Touches the window only when its state differs, which spares needless repainting; an id the page
// lacks is ignored.
void Show(HWND page, int id, bool shown) {
  HWND control = ::GetDlgItem(page, id);
  if (control && Visible(control) != shown) ::ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

// An entry's position in the list is its shape index, which AddShapeRow passes to SetFilterType
// unchanged.
std::vector<const char*> Shapes(int count) {
  std::vector<const char*> names;
  for (int s = 0; s < count; ++s) names.push_back(ShapeName(s));
  return names;
}

bool GraphicInputs(const CMyeq& d) { return !d.Image().ParametricInputs(); }
int Configuration(const CMyeq& d) { return d.Image().Configuration(); }

}  // namespace

// The table pages.

CRamsaPage::CRamsaPage(UINT templateId, CMyeq& device, int firstChannel, int rows, int firstCaption)
    : CTablePage(templateId, device, [&] {
        // Called on the spot because the base class needs the finished headers before this
        // constructor's body runs. Inputs are lettered and outputs numbered: channel 0 is 'A',
        // channel kInputs is '1'.
        std::vector<Header> headers;
        for (int r = 0; r < rows; ++r) {
          const int channel = firstChannel + r;
          headers.push_back({firstCaption + r, static_cast<char>(channel < kInputs ? 'A' + channel : '1' + channel - kInputs),
                             channel});
        }
        return headers;
      }()) {}

// Copies the ids out of the row, so it has to run before AddRow is given the row by move.
void CRamsaPage::Track(const Row& row, int firstChannel, Present present) {
  m_cells.push_back({row.firstId, row.firstSpin, firstChannel, row.columns, std::move(present)});
}

// Column c stands for channel firstChannel + c. The functions capture by value because they
// outlive this call.
void CRamsaPage::AddParamRow(int firstId, int firstSpin, int firstChannel, int columns, Param param) {
  Row row{Row::kText, firstId, columns, firstSpin};
  row.getText = [=](const CMyeq& d, int c) { return d.ChannelAt(firstChannel + c).ParamText(param); };
  if (param != Param::kRatio)  // the ratio only steps
    row.setText = [=](CMyeq& d, int c, const std::string& text) { d.Channel(firstChannel + c).SetParam(param, text); };
  row.step = [=](CMyeq& d, int c, bool up) { d.Channel(firstChannel + c).StepParam(param, up); };
  Track(row, firstChannel, [param](const CMyeq& d, int channel) { return d.ChannelAt(channel).HasParam(param); });
  AddRow(std::move(row));
}

// Flags use the same text interface as the other settings, with "1" for on and "0" for off. An
// absent setting gives an empty text and so reads as off.
void CRamsaPage::AddFlagRow(int firstId, int firstChannel, int columns, Param param) {
  Row row{Row::kCheck, firstId, columns};
  row.getInt = [=](const CMyeq& d, int c) { return d.ChannelAt(firstChannel + c).ParamText(param) == "1" ? 1 : 0; };
  row.setInt = [=](CMyeq& d, int c, int value) { d.Channel(firstChannel + c).SetParam(param, value ? "1" : "0"); };
  Track(row, firstChannel, [param](const CMyeq& d, int channel) { return d.ChannelAt(channel).HasParam(param); });
  AddRow(std::move(row));
}

// The rule is IsEdge, not HasParam: a cell appears only where the channel has this high-pass or
// low-pass in the current configuration.
void CRamsaPage::AddFreqRow(int firstId, int firstSpin, int firstChannel, int columns, int handle) {
  Row row{Row::kText, firstId, columns, firstSpin};
  row.getText = [=](const CMyeq& d, int c) { return d.ChannelAt(firstChannel + c).FreqText(handle); };
  row.setText = [=](CMyeq& d, int c, const std::string& text) { d.Channel(firstChannel + c).SetFreq(handle, text); };
  row.step = [=](CMyeq& d, int c, bool up) { d.Channel(firstChannel + c).StepFreq(handle, up); };
  Track(row, firstChannel, [handle](const CMyeq& d, int channel) { return d.ChannelAt(channel).IsEdge(handle); });
  AddRow(std::move(row));
}

// The handle picks the list, as the high-pass and low-pass have different numbers of shapes. A
// channel that cannot report a shape gives -1 instead of an index.
void CRamsaPage::AddShapeRow(int firstId, int firstChannel, int columns, int handle) {
  Row row{Row::kList, firstId, columns};
  row.entries = Shapes(handle == kHighPassHandle ? kHighPassShapes : kLowPassShapes);
  row.getInt = [=](const CMyeq& d, int c) {
    int shape = -1;
    return d.ChannelAt(firstChannel + c).GetFilterTypeIndex(handle, &shape) == 0 ? shape : -1;
  };
  row.setInt = [=](CMyeq& d, int c, int shape) { d.Channel(firstChannel + c).SetFilterType(handle, shape); };
  Track(row, firstChannel, [handle](const CMyeq& d, int channel) { return d.ChannelAt(channel).IsEdge(handle); });
  AddRow(std::move(row));
}

// The setting belongs to the unit, not to a channel, so the row has one column and its rule
// ignores the channel. A nonzero byte shows as checked, and writing stores exactly 0 or 1.
void CRamsaPage::AddHeaderCheck(int id, size_t offset, std::function<bool(int)> shown) {
  Row row{Row::kCheck, id, 1};
  row.getInt = [offset](const CMyeq& d, int) { return d.Image()[offset] ? 1 : 0; };
  row.setInt = [offset](CMyeq& d, int, int value) { d.SetHeaderByte(offset, value ? 1 : 0); };
  Track(row, 0, [shown](const CMyeq& d, int) { return shown(Configuration(d)); });
  AddRow(std::move(row));
}

// For controls that belong to no table row, the input page's radios among them; they are only
// shown or hidden here.
void CRamsaPage::AddHeading(int id, std::function<bool(const CMyeq&)> shown) { m_headings.emplace_back(id, std::move(shown)); }

void CRamsaPage::UpdateEnables() {
  if (!m_hWnd) return;
  for (const Cells& cells : m_cells) {
    for (int c = 0; c < cells.columns; ++c) {
      // The rule gets the channel, not the column: on a row starting at kInputs, column 0 asks
      // about the first output.
      const bool shown = cells.present(m_device, cells.firstChannel + c);
      Show(m_hWnd, cells.firstId + c, shown);
      // A firstSpin of 0 means the row has no spin controls.
      if (cells.firstSpin) Show(m_hWnd, cells.firstSpin + c, shown);
    }
  }
  for (const auto& [id, shown] : m_headings) Show(m_hWnd, id, shown(m_device));
}

CRamsaInputPage::CRamsaInputPage(CMyeq& device) : CRamsaPage(370, device, 0, kInputs, 1062) {
  AddFlagRow(1600, 0, kInputs, Param::kEqOn);
  AddParamRow(1610, 1620, 0, kInputs, Param::kGraphicGain);
  AddParamRow(1630, 1640, 0, kInputs, Param::kGraphicQ);
  AddHeaderCheck(1653, kMonoMix, [](int) { return true; });
  AddHeading(1622, GraphicInputs);
  AddHeading(1642, GraphicInputs);
  // Configuration 2 offers no choice of input mode, so the radios and their group are hidden
  // there.
  for (int id : {kPeqRadio, kGeqRadio, kModeGroup}) AddHeading(id, [](const CMyeq& d) { return Configuration(d) != 2; });
}

void CRamsaInputPage::LoadExtras() {
  if (m_hWnd) CheckRadioButton(kPeqRadio, kGeqRadio, m_device.Image()[kInputMode] ? kPeqRadio : kGeqRadio);
}

// Also marks the radios again, so they follow the model when only the show rules are run.
void CRamsaInputPage::UpdateEnables() {
  CRamsaPage::UpdateEnables();
  LoadExtras();
}

void CRamsaInputPage::OnClicked(int id) {
  if (id == kPeqRadio || id == kGeqRadio) {
    // The mode goes to the device on the click itself and does not wait for an apply.
    m_device.SetInputMode(id == kPeqRadio ? 1 : 0);
    // Every page's show rules follow the mode (the Crossover page's input rows too).
    if (m_owner) m_owner->RefreshFromModel();
    else UpdateEnables();
    // The radios are in no row, so the base class has nothing to do for them.
    return;
  }
  CRamsaPage::OnClicked(id);
}

CRamsaOutputPage::CRamsaOutputPage(CMyeq& device) : CRamsaPage(369, device, kInputs, kOutputs, 1064) {
  AddFlagRow(1502, kInputs, kOutputs, Param::kMute);
  AddFlagRow(1512, kInputs, kOutputs, Param::kEqOn);
  AddFlagRow(1522, kInputs, kOutputs, Param::kGateOn);
  AddParamRow(1532, 1542, kInputs, kOutputs, Param::kGateLevel);
  AddParamRow(1552, 1562, kInputs, kOutputs, Param::kGateRelease);
  // Configuration 1 gives the outputs no filter bands, so this heading goes.
  AddHeading(1516, [](const CMyeq& d) { return Configuration(d) != 1; });
}

CRamsaDelayPage::CRamsaDelayPage(CMyeq& device) : CRamsaPage(368, device, 0, kChannels, 1062) {
  // Ids run on by channel: an output row starts at a last digit of 2 because the outputs follow
  // the two inputs.
  AddFlagRow(1392, kInputs, kOutputs, Param::kPhase);
  AddParamRow(1400, 1410, 0, kChannels, Param::kLevel);
  AddParamRow(1420, 1430, 0, kChannels, Param::kDelay);
  AddParamRow(1442, 1452, kInputs, kOutputs, Param::kDelayB);
  AddParamRow(1462, 1472, kInputs, kOutputs, Param::kSendLevelA);
  AddParamRow(1482, 1492, kInputs, kOutputs, Param::kSendLevelB);
  // These headings repeat a condition that the cells get from HasParam; the two must agree, or a
  // heading would stand over an empty row.
  for (int id : {1456, 1476, 1496}) AddHeading(id, [](const CMyeq& d) { return Configuration(d) == 5; });
}

void CRamsaDelayPage::LoadExtras() {
  // In configuration 5 each output has two delays, one from each input.
  if (m_hWnd) ::SetDlgItemTextA(m_hWnd, 1436, Configuration(m_device) == 5 ? "Delay A (ms)" : "Delay (ms)");
}

CRamsaCrossoverPage::CRamsaCrossoverPage(CMyeq& device) : CRamsaPage(367, device, 0, kChannels, 1062) {
  AddFreqRow(1300, 1310, 0, kChannels, kHighPassHandle);
  AddShapeRow(1322, kInputs, kOutputs, kHighPassHandle);
  AddFreqRow(1332, 1342, kInputs, kOutputs, kLowPassHandle);
  AddShapeRow(1352, kInputs, kOutputs, kLowPassHandle);
  // The high-pass row is shared by inputs and outputs, so either having one is enough. In
  // configuration 3 the heading shows with graphic inputs and hides with parametric ones.
  AddHeading(1316, [](const CMyeq& d) { return GraphicInputs(d) || Configuration(d) <= 2; });
  for (int id : {1326, 1346, 1356}) AddHeading(id, [](const CMyeq& d) { return Configuration(d) <= 2; });
}

CRamsaCompressorPage::CRamsaCompressorPage(CMyeq& device) : CRamsaPage(366, device, 0, kChannels, 1062) {
  AddFlagRow(1200, 0, kChannels, Param::kCompOn);
  AddParamRow(1210, 1220, 0, kChannels, Param::kThreshold);
  AddParamRow(1230, 1240, 0, kChannels, Param::kRatio);
  AddParamRow(1250, 1260, 0, kChannels, Param::kAttack);
  AddParamRow(1270, 1280, 0, kChannels, Param::kRelease);
  // The two link boxes share out configurations 0 to 5 without overlap, so exactly one of them is
  // visible in each.
  AddHeaderCheck(1290, kInputLink, [](int c) { return c == 0 || c == 3 || c == 5; });
  AddHeaderCheck(1291, kOutputLink, [](int c) { return c == 1 || c == 2 || c == 4; });
}

// The window.

CSystemControlDlg::CSystemControlDlg(CMyeq& device)
    : CPagedControlDlg(device, {kTemplate, kTabs, kConfig, "RAMSA"}, {"Input", "Output", "Phase / Level / Delay", "Crossover", "Compressor"}) {}

// Takes in the pages behind other tabs too, since edits may wait on any of them.
void CSystemControlDlg::ApplyPages() {
  for (int p = 0; p < PageCount(); ++p) Page(p)->ApplyToModel();
}

void CSystemControlDlg::AfterWrites() { m_device.ReadBackSoon(); }

void CSystemControlDlg::RefreshFromModel() {
  RefreshPages();
  // Running the rules also marks the input page's radios again, without loading over the values
  // still being typed.
  if (Pending() && m_hWnd) UpdatePageEnables();
}

}  // namespace ramsa
