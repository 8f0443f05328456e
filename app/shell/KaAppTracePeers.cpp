#include "KaAppTracePeers.h"

#include "KaApp.h"

#include <ka_trace.h>

#include <iterator>

namespace {
const CKaTrace* TraceOf(CKaApp& app, int index) {
  return index >= 0 && index < static_cast<int>(std::size(app.m_pTraces)) ? app.m_pTraces[index] : nullptr;
}
}  // namespace

BOOL CKaAppTracePeers::IsTraceUsable(int index) {
  const CKaTrace* t = TraceOf(m_app, index);
  return t && t->flags && t->graphs && t->input;
}

BOOL CKaAppTracePeers::IsTraceFlaggedAndBound(int index) {
  const CKaTrace* t = TraceOf(m_app, index);
  return t && t->flags && t->input;
}

// The graph mask has bit 0 for the upper and bit 1 for the lower graph, as the
// magnitude predicate does.
BOOL CKaAppTracePeers::IsTraceInMagnitudeGraph(int index) {
  const CKaTrace* t = TraceOf(m_app, index);
  return t && (t->graphs & m_app.ShowsMagnitude()) != 0;
}
