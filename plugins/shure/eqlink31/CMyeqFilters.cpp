// The filters as the host sees them: the handle lists, the values, the
// setters and steppers with their sending, and the panel order.
#include <handle_list.h>

#include "CMyeq.h"

using namespace dfr;

// Answers the host's questions about filters and edges from m_model and passes its edits on to the
// unit. A setter lets the model take the value, then calls SendFilter; a stepper asks the model
// for the next value and goes through the setter. An edit stays in the model when sending is
// refused, so -1 from a setter does not prove that nothing changed. GetFilters sorts parametric
// filters by frequency first and hands out a pointer into the model's own handle list.
HRESULT CMyeq::GetFilters(EqFilterHandle** handles, DWORD* count) {
  if (!m_model.Graphic()) m_model.SortByFreq();
  if (handles) *handles = m_model.handles.data();
  if (count) *count = static_cast<DWORD>(m_model.count);
  return S_OK;
}

// The list is rebuilt at each call, low edge before high, with just the edges the model shows.
HRESULT CMyeq::GetEdges(EqFilterHandle** handles, DWORD* count) {
  m_edgeList.clear();
  for (int h : {kLowEdge, kHighEdge})
    if (m_model.EdgeShown(h)) m_edgeList.push_back(static_cast<EqFilterHandle>(h));
  return plugin::HandOutList(m_edgeList, handles, count);
}

HRESULT CMyeq::Edge(bool shown, int h, EqFilterHandle** handles, DWORD* count) {
  if (!shown) return NoHandles(handles, count);
  // Each edge has a member of its own, so asking for one does not overwrite the handle kept for
  // the other.
  EqFilterHandle& kept = h == kLowEdge ? m_lowerEdge : m_upperEdge;
  kept = static_cast<EqFilterHandle>(h);
  return plugin::HandOutOne(&kept, handles, count);
}

HRESULT CMyeq::GetUpperEdge(EqFilterHandle** handles, DWORD* count) {
  return Edge(m_model.EdgeShown(kHighEdge), kHighEdge, handles, count);
}

HRESULT CMyeq::GetLowerEdge(EqFilterHandle** handles, DWORD* count) {
  return Edge(m_model.EdgeShown(kLowEdge), kLowEdge, handles, count);
}

// Last step of the setters: 0 when all messages were queued, -1 for a unit not detected, local
// editing, an invalid handle or a refused message.
HRESULT CMyeq::SendFilter(LONG handle) {
  const int h = HandleOf(handle);
  // A unit not detected is sent nothing: the edit stays in the model until the unit is read again.
  if (!m_detected || m_local || !m_model.Valid(h)) return -1;
  UpdateModified();
  return m_model.Graphic() ? SendGraphicFilter(h) : SendParametricFilter(h);
}

int CMyeq::ZeroFilterGain(int h, bool send) {
  if (!m_model.ZeroGain(h)) return -1;
  UpdateModified();
  return send ? SendFilter(h) : 1;
}

HRESULT CMyeq::FlattenFilter(LONG handle) {
  const int h = HandleOf(handle);
  if (!m_model.Valid(h)) return -1;
  // ZeroFilterGain with send set passes on SendFilter's answer, so 0 is the only success here.
  return ZeroFilterGain(h, true) == 0 ? S_OK : -1;
}

HRESULT CMyeq::FlattenAll() {
  m_model.ResetFilters();
  // Every handle is tried even if an earlier one was refused; SendAllFilters stops at the first
  // refusal instead.
  for (int h = 0; h < m_model.count; ++h) SendFilter(h);
  SendFilter(kLowEdge);
  SendFilter(kHighEdge);
  // Blocks until the queue is empty or a reply stays out. S_OK is returned in either case.
  sendQSync();
  return S_OK;
}

bool CMyeq::SendAllFilters() {
  for (int h = 0; h < m_model.count; ++h)
    if (SendFilter(h) != S_OK) return false;
  return SendFilter(kLowEdge) == S_OK && SendFilter(kHighEdge) == S_OK;
}

HRESULT CMyeq::GetFreq(float* frequency, LONG handle) {
  return plugin::ReadHandleValue(frequency, handle, [&](int h) { return m_model.Valid(h); },
                                 [&](int h) { return m_model.filter[h].frequency; });
}

HRESULT CMyeq::GetGain(float* gain, LONG handle) {
  return plugin::ReadHandleValue(gain, handle, [&](int h) { return m_model.Valid(h); },
                                 [&](int h) { return m_model.filter[h].gain; });
}

HRESULT CMyeq::GetBandwidth(float* bandwidth, LONG handle) {
  return plugin::ReadHandleValue(bandwidth, handle, [&](int h) { return m_model.Valid(h); },
                                 [&](int h) { return m_model.filter[h].bandwidth; });
}

HRESULT CMyeq::SetFreq(LONG handle, float frequency) {
  const int h = HandleOf(handle);
  if (!m_model.SetFreq(h, frequency)) return -1;
  return SendFilter(h);
}

HRESULT CMyeq::SetGain(LONG handle, float gain) {
  const int h = HandleOf(handle);
  if (!m_model.SetGain(h, gain)) return -1;
  return SendFilter(h);
}

HRESULT CMyeq::SetBandwidth(LONG handle, float bandwidth) {
  // The model names each handle it altered, which need not be just the one asked for. An empty
  // list means that the value was not taken.
  const std::vector<int> changed = m_model.SetBandwidth(HandleOf(handle), bandwidth);
  if (changed.empty()) return -1;
  HRESULT result = S_OK;
  // A refusal makes the result -1 but does not keep the remaining handles from being sent.
  for (int h : changed)
    if (SendFilter(h) != S_OK) result = -1;
  return result;
}

// Any nonzero up steps upwards. The new value goes through SetFreq, so a step is checked and sent
// like a value set directly.
HRESULT CMyeq::StepFreq(LONG handle, LONG up) {
  double value = 0;
  if (!m_model.SteppedFreq(HandleOf(handle), up != 0, &value)) return -1;
  return SetFreq(handle, static_cast<float>(value));
}

HRESULT CMyeq::StepGain(LONG handle, LONG up) {
  double value = 0;
  if (!m_model.SteppedGain(HandleOf(handle), up != 0, &value)) return -1;
  return SetGain(handle, static_cast<float>(value));
}

HRESULT CMyeq::StepBandwidth(LONG handle, LONG up) {
  double value = 0;
  if (!m_model.SteppedBandwidth(HandleOf(handle), up != 0, &value)) return -1;
  return SetBandwidth(handle, static_cast<float>(value));
}

HRESULT CMyeq::GetNextFilter(LONG handle, EqFilterHandle* next) {
  if (!next) return -1;
  *next = static_cast<EqFilterHandle>(m_model.NextFilter(HandleOf(handle)));
  // At the end of the order the host finds -1 both in *next and in the result.
  return *next == -1 ? -1 : S_OK;
}

HRESULT CMyeq::GetPrevFilter(LONG handle, EqFilterHandle* previous) {
  if (!previous) return -1;
  *previous = static_cast<EqFilterHandle>(m_model.PrevFilter(HandleOf(handle)));
  return *previous == -1 ? -1 : S_OK;
}

std::string CMyeq::GetFilterLabel(int h) const { return m_model.FilterLabel(h); }

void CMyeq::SetOutputGain(double db) {
  m_model.SetOutputGain(db);
  // QueueWrites sends nothing to a unit not detected, but the model keeps the new gain.
  SendOutput();
  UpdateModified();
}

void CMyeq::StepOutputGain(bool up) {
  m_model.StepOutputGain(up);
  SendOutput();
  UpdateModified();
}
