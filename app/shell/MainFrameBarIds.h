// The controls the main frame's bars hold: which kind of bar control and
// which colour role each control id has.
#pragma once

#include <FrameBarIds.h>
#include <win32/types.h>

// What a control is drawn as and how the colour scheme paints it.
enum class BarRole : BYTE {
  Caption,       // caption label: the label pair
  StepCaption,   // caption of a group with arrows: "dataBkgd" with "axis" text
  ParamCaption,  // caption of an input parameter: "labelBkgd" with "axis" text
  Value,         // value label: the data pair
  Push,
  Lamp,
  ArrowUp,
  ArrowDown,
  Line,
  Level,
  Bitmap,
  ColorScale,
};

struct BarControl {
  UINT id;
  BarRole role;
};

// The controls of each bar's templates (a control missing from the template
// in use stays unbound).
struct BarControlTable {
  const BarControl* controls;
  int count;
};
extern const BarControlTable kBarControls[kBarCount];
