// The library's own texts of the error handler: captions, suffixes, one
// message per error number and the names of the object types.
#include "chart_internal.h"

namespace tqchart {

// Turns a number into a fixed text through one switch that ErrHdlr uses for captions, suffixes and
// messages alike. The number also fixes the severity, since ClassifyError goes by range: 16 to 47
// is a warning, 48 to 63 an error, 64 and up fatal. Moving a message to another number can
// therefore change whether drawing stops.
const char* ErrorText(int id) {
  switch (id) {
    case 11: return "\n\nContinue?";
    case 12: return "\n\nDrawing stops.";
    case 13: return "Chart Warning";
    case 14: return "Chart Fatal Error";
    case 15: return "Chart Note";
    // A text ending in a space is completed by the caller's own text, which ErrHdlr appends in
    // mode 2.
    case 16: return "Cannot open bitmap file ";
    case 17: return "Cannot create a brush.";
    case 18: return "Cannot create a pen.";
    case 23: return "Cannot read bitmap file ";
    case 26: return "No memory for bitmap file ";
    case 27: return "Unsuitable data format for ";
    case 28: return "Value not positive on a log axis: ";
    case 29: return "Operation not allowed for ";
    case 30: return "Argument out of range in ";
    case 31: return "Size is not a power of two in ";
    case 50: return "Cannot create window ";
    case 51: return "No free page slot.";
    case 52: return "No free graph slot on the page.";
    case 53: return "Out of memory.";
    case 54: return "Axis missing.";
    case 55: return "Data set missing or invalid.";
    case 56: return "No object with this id.";
    case 57: return "Too many values in data set ";
    case 58: return "Array shorter than data set ";
    case 59: return "No free data set slot.";
    case 65: return "No graph with this number.";
    case 67: return "Empty plot rectangle.";
    case 68: return "Plot range has equal bounds.";
    case 69: return "Unsupported real size: ";
    // Type names sit at 192 plus the type code. ErrHdlr returns before building a message for
    // numbers above 99, so these serve direct look-ups.
    case 192 + TQOBJ_PLOT: return "plot";
    case 192 + TQOBJ_LINE: return "line";
    case 192 + TQOBJ_ARROW: return "arrow";
    case 192 + TQOBJ_AXIS: return "axis";
    case 192 + TQOBJ_LABELS: return "axis labels";
    case 192 + TQOBJ_TEXT: return "text";
    case 192 + TQOBJ_ARC: return "arc";
    case 192 + TQOBJ_ELLIPSE: return "ellipse";
    case 192 + TQOBJ_BITMAP: return "bitmap";
    case 192 + TQOBJ_POLYGON: return "polygon";
    case 192 + TQOBJ_RECTANGLE: return "rectangle";
    case 192 + TQOBJ_PIE: return "pie";
    case 192 + TQOBJ_CURSOR: return "data cursor";
    // Empty rather than null, because ErrHdlr builds a std::string from the result.
    default: return "";
  }
}

}  // namespace tqchart
