// The host's view of the current channel: its filters and crossover edges
// with their values, edits from the plot, flattening and resending.
#include <afx/ModuleState.h>
#include <typed_number.h>

#include <cstdio>
#include <cstdlib>

#include <handle_list.h>

#include "CMyeq.h"

using namespace ramsa;

namespace {

// The channel's setters take text, as typed into a field, so the host's numbers are printed first:
// 1000 becomes "1000.000000".
std::string Text(float value) {
  char text[48];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return text;
}

}  // namespace

// Null when the minor device is not one of the six channels; callers check this before using it.
CRamsaChannel* CMyeq::Current() { return m_minorDevice < kChannels ? m_channels[m_minorDevice].get() : nullptr; }

// Asks GetFreq for each handle, so the handles must belong to the current channel. Handles 0, 1, 2
// at 500, 100 and 500 Hz come out as 1, 0, 2.
void CMyeq::SortedByFrequency(std::vector<EqFilterHandle>* handles) {
  // Selection by ascending frequency; of equal frequencies the earlier handle stays first.
  std::vector<EqFilterHandle> left = *handles;
  handles->clear();
  while (!left.empty()) {
    // If no remaining handle yields a frequency below the start value, the first is taken, so each
    // round removes one and the loop ends.
    size_t best = 0;
    float bestHz = 100000.0f;
    for (size_t i = 0; i < left.size(); ++i) {
      float hz = 0;
      if (GetFreq(&hz, left[i]) == S_OK && hz < bestHz) {
        bestHz = hz;
        best = i;
      }
    }
    handles->push_back(left[best]);
    left.erase(left.begin() + static_cast<long>(best));
  }
}

// The host gets a pointer into m_filterList, which stays good until the next call refills it. A
// minor device outside the channels gives an empty list, not an error.
HRESULT CMyeq::GetFilters(EqFilterHandle** handles, DWORD* count) {
  if (!handles || !count) return -1;
  m_filterList.clear();
  if (m_minorDevice < kChannels) {
    int n = m_image.FilterCount(m_minorDevice);
    int first = 0;
    const int c = m_image.Configuration();
    if (IsOutput() && c >= 3 && c <= 5 && n > 0) {
      // Bands used as the output's crossover are edges, not filters, at their off ends.
      const int k = m_minorDevice - kInputs;
      // A first band with a type above 2 and a frequency code below 3 is left out, so the list
      // then starts at handle 1.
      if (m_image[OutputBandAt(k, 0) + kBandType] > 2 && m_image[OutputBandAt(k, 0) + kBandFreq] < 3) {
        --n;
        first = 1;
      }
      // The last band is found from the full count, because n may already be one lower. The check
      // on n keeps a single band from being taken off twice.
      const size_t last = OutputBandAt(k, m_image.FilterCount(m_minorDevice) - 1);
      if (n > 0 && m_image[last + kBandType] > 2 && m_image[last + kBandFreq] > 239) --n;
    }
    // With five bands and both ends left out, n is 3 and first is 1, giving handles 1, 2 and 3.
    for (int i = 0; i < n; ++i) m_filterList.push_back(static_cast<EqFilterHandle>(first + i));
    SortedByFrequency(&m_filterList);
  }
  *handles = m_filterList.data();
  *count = static_cast<DWORD>(m_filterList.size());
  return S_OK;
}

HRESULT CMyeq::GetEdges(EqFilterHandle** handles, DWORD* count) {
  if (!handles || !count) return -1;
  m_edgeList.clear();
  if (IsOutput() && m_image.OutputEdges()) {
    const size_t out = OutputAt(m_minorDevice - kInputs);
    // An edge at its off end is not listed: a high pass code of 0 or 1, or a low pass code of 249
    // and above. GetUpperEdge and GetLowerEdge use the same limits.
    if (m_image[out + kHighPass] > 1) m_edgeList.push_back(kHighPassHandle);
    if (m_image[out + kLowPass] < 249) m_edgeList.push_back(kLowPassHandle);
  } else if (m_minorDevice < kInputs && !m_image.ParametricInputs()) {
    // An input has just a high pass, and that only in graphic mode.
    if (m_image[InputAt(m_minorDevice) + kInputHighPass] > 1) m_edgeList.push_back(kHighPassHandle);
  }
  SortedByFrequency(&m_edgeList);
  *handles = m_edgeList.data();
  *count = static_cast<DWORD>(m_edgeList.size());
  return S_OK;
}

HRESULT CMyeq::GetUpperEdge(EqFilterHandle** handles, DWORD* count) {
  if (!IsOutput() || !m_image.OutputEdges() || m_image[OutputAt(m_minorDevice - kInputs) + kLowPass] >= 249)
    return NoHandles(handles, count);
  // Kept in a member because its address is handed out and must outlive this call. GetLowerEdge
  // uses the same member, so the next call of either replaces it.
  m_oneEdge = kLowPassHandle;
  return plugin::HandOutOne(&m_oneEdge, handles, count);
}

HRESULT CMyeq::GetLowerEdge(EqFilterHandle** handles, DWORD* count) {
  // Offset 0 stands for a channel without a high pass in its present mode.
  size_t at = 0;
  if (IsOutput() && m_image.OutputEdges()) at = OutputAt(m_minorDevice - kInputs) + kHighPass;
  else if (m_minorDevice < kInputs && !m_image.ParametricInputs()) at = InputAt(m_minorDevice) + kInputHighPass;
  if (!at || m_image[at] <= 1) return NoHandles(handles, count);
  m_oneEdge = kHighPassHandle;
  return plugin::HandOutOne(&m_oneEdge, handles, count);
}

HRESULT CMyeq::GetFilterType(DWORD* type, LONG handle) {
  CRamsaChannel* channel = Current();
  unsigned code = 0;
  // The channel's methods report success as 0, which is turned into the host's S_OK or -1 here and
  // in the methods below.
  if (!type || !channel || channel->FilterTypeCode(HandleOf(handle), &code) != 0) return -1;
  *type = code;
  return S_OK;
}

HRESULT CMyeq::GetFreq(float* frequency, LONG handle) {
  CRamsaChannel* channel = Current();
  if (!frequency || !channel) return -1;
  return channel->GetFreq(HandleOf(handle), frequency) == 0 ? S_OK : -1;
}

HRESULT CMyeq::GetGain(float* gain, LONG handle) {
  CRamsaChannel* channel = Current();
  if (!gain || !channel) return -1;
  return channel->GetGain(HandleOf(handle), gain) == 0 ? S_OK : -1;
}

HRESULT CMyeq::GetBandwidth(float* bandwidth, LONG handle) {
  CRamsaChannel* channel = Current();
  const EqFilterHandle h = HandleOf(handle);
  // Edges have no bandwidth, so they are refused before the channel is asked for its text.
  if (!bandwidth || !channel || h == kHighPassHandle || h == kLowPassHandle) return -1;
  const std::string text = channel->BandwidthText(h);
  if (text.empty()) return -1;
  const float octaves = static_cast<float>(plugin::TypedNumber(text.c_str()));
  // Written as a negated range so that a NaN, which fails both comparisons, is refused as well.
  if (!(octaves > 0 && octaves < 100)) return -1;
  *bandwidth = octaves;
  return S_OK;
}

HRESULT CMyeq::SetFreq(LONG handle, float frequency) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CRamsaChannel* channel = Current();
  if (!channel || channel->SetFreq(HandleOf(handle), Text(frequency)) != 0) return -1;
  // System Control shows the edges too, so its pages are refreshed when one moves; a band needs no
  // refresh.
  if (channel->IsEdge(HandleOf(handle))) RefreshSystemControl();
  return S_OK;
}

HRESULT CMyeq::SetGain(LONG handle, float gain) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CRamsaChannel* channel = Current();
  return channel && channel->SetGain(HandleOf(handle), Text(gain)) == 0 ? S_OK : -1;
}

HRESULT CMyeq::SetBandwidth(LONG handle, float bandwidth) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CRamsaChannel* channel = Current();
  return channel && channel->SetBandwidth(HandleOf(handle), Text(bandwidth)) == 0 ? S_OK : -1;
}

HRESULT CMyeq::StepFreq(LONG handle, LONG up) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CRamsaChannel* channel = Current();
  // Any nonzero up steps upwards and 0 steps downwards.
  if (!channel || channel->StepFreq(HandleOf(handle), up != 0) != 0) return -1;
  if (channel->IsEdge(HandleOf(handle))) RefreshSystemControl();
  return S_OK;
}

HRESULT CMyeq::StepGain(LONG handle, LONG up) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CRamsaChannel* channel = Current();
  return channel && channel->StepGain(HandleOf(handle), up != 0) == 0 ? S_OK : -1;
}

HRESULT CMyeq::StepBandwidth(LONG handle, LONG up) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CRamsaChannel* channel = Current();
  return channel && channel->StepBandwidth(HandleOf(handle), up != 0) == 0 ? S_OK : -1;
}

int CMyeq::SendFilterParams(int channel, int handle) {
  if (!m_online || m_local || handle < 0 || channel < 0 || channel >= kChannels) return -1;
  // Handles below kHighPassHandle are band numbers and must lie within the channel's count; with
  // four bands, handle 4 is refused. The edge handles pass on to QueueFilter.
  if (handle < kHighPassHandle && handle >= m_image.FilterCount(channel)) return -1;
  const int queued = m_channels[channel]->QueueFilter(handle);
  if (queued == 0 && m_channels[channel]->IsEdge(handle)) RefreshSystemControl();
  return queued;
}

// Handles that are not bands give 0, as does a send that is refused after the gain was set, so 0
// does not mean the gain is unchanged.
int CMyeq::ZeroFilterGain(int handle, bool send) {
  CRamsaChannel* channel = Current();
  if (!channel || !channel->IsBand(handle) || channel->SetGain(handle, "0.0") != 0) return 0;
  UpdateModified();
  if (send && SendFilterParams(m_minorDevice, handle) != 0) return 0;
  return 1;
}

HRESULT CMyeq::FlattenFilter(LONG handle) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return ZeroFilterGain(HandleOf(handle), true) ? S_OK : -1;
}

HRESULT CMyeq::FlattenAll() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CRamsaChannel* channel = Current();
  if (!channel) return -1;
  // The bands are zeroed without sending one by one, and handles that are not bands are passed
  // over. SpreadFlatBands then runs once, when the gains are already flat.
  for (int i = 0; i < m_image.FilterCount(m_minorDevice); ++i) ZeroFilterGain(i, false);
  channel->SpreadFlatBands();
  return S_OK;
}

HRESULT CMyeq::SendFilter(LONG handle) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return SendFilterParams(m_minorDevice, HandleOf(handle)) == 0 ? S_OK : -1;
}
