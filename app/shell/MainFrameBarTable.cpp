// The controls of the six bars and their roles.
#include "MainFrameBarIds.h"

namespace {
using R = BarRole;

// The input parameters: on the right bar (template 418) or on the input bar
// of the compact layout (template 452).
#define INPUT_PARAMETERS                                                                                     \
  {33088, R::ParamCaption}, {33089, R::Value}, {33084, R::ParamCaption}, {33085, R::Value},                 \
      {1568, R::ArrowUp}, {1569, R::ArrowDown}, {33086, R::ParamCaption}, {33087, R::Value},                \
      {1570, R::ArrowUp}, {1571, R::ArrowDown}, {33091, R::ParamCaption}, {33090, R::Value},                \
      {33092, R::ParamCaption}, {33093, R::Value}, {1572, R::ArrowUp}, {1573, R::ArrowDown},                \
      {33094, R::ParamCaption}, {33095, R::Value}, {1574, R::ArrowUp}, {1575, R::ArrowDown}

// Pairs each control id of the frame's bars with the role that decides both its kind and its
// colours. The frame walks a bar's table twice: BindControls creates a control for each id the
// dialog template holds, and ColorBarControls later picks the colours from the same role. Bound
// controls are kept per bar under their id, so an id may recur on another bar, as 1534 does, but
// must stay unique within one table.
const BarControl kRight[] = {
    {1498, R::Bitmap},
    {1499, R::Caption}, {1497, R::Value},
    {1502, R::Value}, {1503, R::Value}, {304, R::Lamp}, {305, R::Lamp}, {306, R::Lamp},
    {33017, R::Lamp}, {32805, R::Lamp}, {32804, R::Lamp}, {33019, R::Line},
    {32771, R::Push}, {32791, R::Push}, {32772, R::Lamp},
    {32869, R::Lamp}, {32870, R::Lamp}, {32871, R::Lamp}, {32872, R::Lamp},
    {32867, R::Lamp}, {32807, R::Lamp}, {32809, R::Lamp},
    {1534, R::StepCaption}, {1542, R::Value}, {32854, R::ArrowUp}, {32855, R::ArrowDown},
    {33037, R::Push}, {33038, R::Push}, {32984, R::Push},
    {1544, R::StepCaption}, {1543, R::Value}, {1546, R::ArrowUp}, {1545, R::ArrowDown},
    {1550, R::StepCaption}, {1547, R::Value}, {1549, R::ArrowUp}, {1548, R::ArrowDown},
    {1561, R::StepCaption}, {1562, R::Value}, {1563, R::ArrowUp}, {1565, R::ArrowDown},
    {1554, R::StepCaption}, {1551, R::Value}, {1553, R::ArrowUp}, {1552, R::ArrowDown},
    {1653, R::StepCaption}, {1654, R::Value}, {1655, R::ArrowUp}, {1656, R::ArrowDown},
    {1558, R::StepCaption}, {1555, R::Value}, {1557, R::ArrowUp}, {1556, R::ArrowDown},
    {1623, R::StepCaption}, {1622, R::Value}, {1624, R::ArrowUp}, {1625, R::ArrowDown},
    {1504, R::StepCaption}, {1433, R::Value}, {32823, R::Push}, {1566, R::ArrowUp}, {1567, R::ArrowDown},
    {1439, R::Caption}, {1440, R::Value}, {1413, R::ColorScale},
    {32992, R::StepCaption}, {1432, R::Value}, {32991, R::Lamp}, {1559, R::ArrowUp}, {1560, R::ArrowDown},
    {1496, R::Caption}, {33042, R::Push},
    {32918, R::Caption}, {32989, R::Push}, {32988, R::Push},
    {1564, R::Value}, {1028, R::Level}, {217, R::Lamp}, {32834, R::Push}, {33127, R::Push}, {1329, R::Lamp},
    INPUT_PARAMETERS,
};

const BarControl kDevice[] = {
    {33043, R::Push}, {33044, R::Push}, {33045, R::Push}, {33046, R::Push}, {33047, R::Push},
    {33048, R::Push}, {33049, R::Push}, {33050, R::Push}, {33051, R::Push}, {33052, R::Push},
};

const BarControl kTop[] = {{1535, R::Value}, {1536, R::Value}, {1537, R::Value}};

const BarControl kBottom[] = {
    {32794, R::Value}, {32846, R::Value}, {32848, R::Value},
    {32843, R::Push}, {32974, R::Push}, {32873, R::Push}, {32814, R::Push}, {32950, R::Push},
    {32836, R::Push}, {32837, R::Push}, {32838, R::Push}, {32839, R::Push}, {32840, R::Push},
    {32868, R::Push},
};

// Ids 33065 to 33069 and 33070 to 33074 are unbroken runs of five. ColorBarControls reaches the
// delay preset lamps and values as a first id plus 0 to 4, so such a run cannot be renumbered
// piecemeal.
const BarControl kImpulse[] = {
    {1534, R::Caption}, {1535, R::Caption},
    {33065, R::Lamp}, {33066, R::Lamp}, {33067, R::Lamp}, {33068, R::Lamp}, {33069, R::Lamp},
    {33070, R::Value}, {33071, R::Value}, {33072, R::Value}, {33073, R::Value}, {33074, R::Value},
    {33096, R::Push}, {32819, R::Push}, {32985, R::ArrowUp}, {32820, R::ArrowDown},
};

// The right bar's table ends with the same entries; RightControl looks on the right bar first,
// then here, so callers need not know which template holds them.
const BarControl kInput[] = {INPUT_PARAMETERS};

// Taking the array by reference lets the compiler deduce its length, so a new row needs no
// separate count: kTop gives 3, kDevice 10.
template <size_t N>
constexpr BarControlTable Table(const BarControl (&controls)[N]) {
  return {controls, static_cast<int>(N)};
}
}  // namespace

// The position is the bar's index, so the order must match kBarSpecs; with two tables swapped,
// BindControls would look for one bar's ids in another bar's window.
const BarControlTable kBarControls[kBarCount] = {Table(kRight), Table(kDevice), Table(kTop),
                                                 Table(kBottom), Table(kImpulse), Table(kInput)};
