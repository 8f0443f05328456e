// Axis-label objects: creation for an axis (numbers, caller texts, months,
// weekdays), the getters and changers of their settings.
#include "label_internal.h"
#include "text_style.h"

#include <win32/kernel.h>

#include <cstddef>
#include <cstring>

using namespace tqchart;

// Text operations reach a label's style where they reach a text's.
static_assert(offsetof(LabelObj, l.text) == offsetof(TextStyledObj, ts));

namespace {

void CopyLastText(LabelDesc& l, const char* text) {
  strncpy(l.lastText, text, kLastTextMax);
  // strncpy writes no terminator when the text has 12 characters or more, so it is set here;
  // longer texts are cut to 12.
  l.lastText[kLastTextMax] = '\0';
}

// A new label object for an axis, counted in the graph; nullptr (error 54)
// when the id names no axis.
LabelObj* NewLabelObject(GrDesc* graph, HDC hdc, WORD axisId, int position, int kind) {
  if (!graph) return nullptr;
  // The id is checked against the capacity before it is used for the lookup.
  AxisObj* axis = axisId <= graph->nObjCap ? GetAxisObj(graph, axisId) : nullptr;
  if (!axis) {
    ErrHdlr(TQERR_NO_AXIS, 0, nullptr);
    return nullptr;
  }
  auto* obj = reinterpret_cast<LabelObj*>(NewObject(graph, TQOBJ_LABELS, 1));
  if (!obj) return nullptr;
  LabelDesc& l = obj->l;
  obj->h.lpfnDraw = DrawLabelObject;
  obj->h.wXAxis = axisId;
  CopyDefaultTextStyle(graph, hdc, &l.text);
  l.horizontal = axis->ax.isX;
  // Position 3 stands for the usual side: 0 on a horizontal axis, 1 on a vertical one.
  if (position == 3) position = axis->ax.isX ? 0 : 1;
  l.position = static_cast<int16_t>(position);
  l.kind = static_cast<int16_t>(kind);
  ++graph->nObjects;
  // The axis points at its newest label object only; an older one stays in the graph.
  axis->ax.labels = obj;
  return obj;
}

// The id of a new object is the object count, so this must be read before another object is
// created.
WORD IdOf(GrDesc* graph) { return graph->nObjects; }

LabelObj* LabelsFor(GrDesc* graph, WORD id) {
  return reinterpret_cast<LabelObj*>(ObjectFor(graph, id, {TQOBJ_LABELS}));
}

// These kinds show no numbers, so the number fields carry other settings: start is stored from
// zero in precision (3 becomes 2, 0 stays 0) and flag in fixedPrecision. A flag other than 0 also
// keeps StoredPrecision from replacing the start.
WORD CalendarLabels(GrDesc* graph, HDC hdc, WORD axisId, int position, int first, int start, int flag, int kind) {
  LabelObj* obj = NewLabelObject(graph, hdc, axisId, position, kind);
  if (!obj) return 0;
  WORD id = IdOf(graph);
  obj->l.firstString = static_cast<uint8_t>(first);
  obj->l.precision = static_cast<int8_t>(start > 0 ? start - 1 : 0);
  obj->l.fixedPrecision = static_cast<uint8_t>(flag);
  DrawLabels(graph, hdc, axisId, obj->l.position, obj);
  return id;
}

}  // namespace

WORD WGLabelAxis(GrDesc* graph, HDC hdc, WORD axisId, int position, int format, int precision, int lastLabel,
                 const char* lastText) {
  LabelObj* obj = NewLabelObject(graph, hdc, axisId, position, kLabelNumbers);
  if (!obj) return 0;
  WORD id = IdOf(graph);
  LabelDesc& l = obj->l;
  l.format = static_cast<uint16_t>(format);
  // A negative precision asks for automatic decimals, chosen for each value.
  l.fixedPrecision = precision >= 0 ? 1 : 0;
  l.precision = static_cast<int8_t>(precision >= 0 ? precision : 0);
  l.lastLabel = static_cast<int16_t>(lastLabel);
  if (lastLabel == 2 && lastText) CopyLastText(l, lastText);
  DrawLabels(graph, hdc, axisId, l.position, obj);
  return id;
}

// The first layout runs before the caller has stored its texts, so it finds none and measures no
// width. Callers set the texts and call DrawLabels again.
LabelObj* StartLabs(GrDesc* graph, HDC hdc, WORD axisId, int position, int firstString, WORD* id) {
  if (id) *id = 0;
  LabelObj* obj = NewLabelObject(graph, hdc, axisId, position, kLabelTexts);
  if (!obj) return nullptr;
  if (id) *id = IdOf(graph);
  obj->l.firstString = static_cast<uint8_t>(firstString);
  DrawLabels(graph, hdc, axisId, obj->l.position, obj);
  return obj;
}

WORD WGLabelAxisStrings(GrDesc* graph, HDC hdc, WORD axisId, int position, int firstString, HGLOBAL strings) {
  WORD id = 0;
  LabelObj* obj = StartLabs(graph, hdc, axisId, position, firstString, &id);
  if (!obj) return 0;
  obj->l.hStrings = strings;
  // The lock is kept as long as the object uses the texts, so their address stays valid;
  // ForgetLabelObject releases it.
  obj->l.strings = strings ? static_cast<char*>(GlobalLock(strings)) : nullptr;
  // Laid out again now that the texts are known, so that the widest one is.
  DrawLabels(graph, hdc, axisId, obj->l.position, obj);
  return id;
}

// The pointer is stored, not copied: the caller must keep the texts alive while the labels are
// drawn.
WORD WGLabelAxisStringsPtr(GrDesc* graph, HDC hdc, WORD axisId, int position, int firstString, char* strings) {
  WORD id = 0;
  LabelObj* obj = StartLabs(graph, hdc, axisId, position, firstString, &id);
  if (!obj) return 0;
  obj->l.strings = strings;
  DrawLabels(graph, hdc, axisId, obj->l.position, obj);
  return id;
}

WORD WGLabelAxisMonth(GrDesc* graph, HDC hdc, WORD axisId, int position, int first, int start, int flag) {
  return CalendarLabels(graph, hdc, axisId, position, first, start, flag, kLabelMonths);
}

WORD WGLabelAxisDayWk(GrDesc* graph, HDC hdc, WORD axisId, int position, int first, int start, int flag) {
  return CalendarLabels(graph, hdc, axisId, position, first, start, flag, kLabelWeekdays);
}

int WGGetLastLabelFlag(GrDesc* graph, WORD labelsId) {
  LabelObj* obj = LabelsFor(graph, labelsId);
  return obj ? obj->l.lastLabel : 0;
}

// The result points into the label object and must not be used after that is deleted. It is null
// unless flag 2 is set.
char* WGGetLastLabelText(GrDesc* graph, WORD labelsId) {
  LabelObj* obj = LabelsFor(graph, labelsId);
  return obj && obj->l.lastLabel == 2 ? obj->l.lastText : nullptr;
}

int WGGetLabelsPos(GrDesc* graph, WORD labelsId) {
  LabelObj* obj = LabelsFor(graph, labelsId);
  return obj ? obj->l.position : 0;
}

int WGGetLabelsFormat(GrDesc* graph, WORD labelsId) {
  LabelObj* obj = LabelsFor(graph, labelsId);
  return obj ? obj->l.format : 0;
}

// With automatic decimals this is the value StoredPrecision left, which can differ from the
// decimals actually drawn.
int WGGetLabelsPrec(GrDesc* graph, WORD labelsId) {
  LabelObj* obj = LabelsFor(graph, labelsId);
  return obj ? obj->l.precision : 0;
}

// Like the other changers it only stores the value, which shows at the next draw. A position that
// does not suit the axis direction makes the labels disappear, and 3 is translated only at
// creation.
int WGChangeLabelsPos(GrDesc* graph, WORD labelsId, int position) {
  LabelObj* obj = LabelsFor(graph, labelsId);
  if (!obj) return 0;
  obj->l.position = static_cast<int16_t>(position);
  return 1;
}

int WGChangeLabelsFormat(GrDesc* graph, WORD labelsId, int format) {
  LabelObj* obj = LabelsFor(graph, labelsId);
  if (!obj) return 0;
  if (format < 0 || format > 4) {
    ErrHdlr(TQERR_BAD_ARGUMENT, 2, "WGChangeLabelsFormat");
    return 0;
  }
  obj->l.format = static_cast<uint16_t>(format);
  return 1;
}

// Ends the automatic choice of decimals; none of the changers here turns it back on.
int WGChangeLabelsPrec(GrDesc* graph, WORD labelsId, int precision) {
  LabelObj* obj = LabelsFor(graph, labelsId);
  if (!obj) return 0;
  obj->l.precision = static_cast<int8_t>(precision);
  obj->l.fixedPrecision = 1;
  return 1;
}

int WGChangeLastLabel(GrDesc* graph, WORD labelsId, int flag, const char* text) {
  LabelObj* obj = LabelsFor(graph, labelsId);
  if (!obj) return 0;
  obj->l.lastLabel = static_cast<int16_t>(flag);
  // A null text keeps the old one, so the flag can be switched on its own.
  if (text) CopyLastText(obj->l, text);
  return 1;
}

// Limits the automatic decimals only: 0.25 needs 2, but a maximum of 1 gives 1.
int WGChangeLabelMaxPrec(GrDesc* graph, WORD labelsId, int maxPrecision) {
  LabelObj* obj = LabelsFor(graph, labelsId);
  if (!obj) return 0;
  obj->l.maxPrecision = static_cast<uint16_t>(maxPrecision);
  return 1;
}

namespace tqchart {

void ForgetLabelObject(GrDesc* graph, ObjDesc* obj) {
  if (!obj || obj->wType != TQOBJ_LABELS) return;
  auto* labels = reinterpret_cast<LabelObj*>(obj);
  if (AxisObj* axis = GetAxisObj(graph, obj->wXAxis))
    if (axis->ax.labels == labels) axis->ax.labels = nullptr;
  // Balances the lock taken in WGLabelAxisStrings. The memory is not freed, and clearing the
  // handle keeps a second call from unlocking twice.
  if (labels->l.hStrings) GlobalUnlock(labels->l.hStrings);
  labels->l.hStrings = nullptr;
  labels->l.strings = nullptr;
}

}  // namespace tqchart
