/* The plotting interface of the chart library: pages, graphs, drawing objects,
 * data sets, axes and the coordinate helpers. Every function has C linkage and
 * may be called from C or C++. Descriptors are zero-filled fixed blocks of
 * global memory whose handle is their address.
 *
 * All calls run on the caller's user-interface thread. */
#ifndef TQCHART_H
#define TQCHART_H

#ifdef __cplusplus
#include <win32/types.h>
#include <win32/gdi.h>
#define TQ_EXTERN extern "C"
#else
#include <stddef.h>
#include <stdint.h>
/* The few platform types the interface uses, laid out as the platform defines them. */
typedef int BOOL;
typedef uint32_t DWORD;
typedef uint32_t COLORREF;
typedef int32_t LONG;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef unsigned int UINT;
typedef unsigned short WORD;
typedef unsigned char BYTE;
typedef WORD ATOM;
typedef void* HANDLE;
typedef HANDLE HGLOBAL;
typedef struct HWND__* HWND;
typedef struct HDC__* HDC;
typedef struct HINSTANCE__* HINSTANCE;
typedef struct HRGN__* HRGN;
typedef struct HBITMAP__* HBITMAP;
typedef struct HPEN__* HPEN;
typedef struct HBRUSH__* HBRUSH;
typedef struct HICON__* HCURSOR;
typedef struct HFONT__* HFONT;
typedef char CHAR;
typedef struct tagRECT { LONG left, top, right, bottom; } RECT;
typedef struct tagPOINT { LONG x, y; } POINT;
typedef struct tagLOGFONTA {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[32];
} LOGFONTA, LOGFONT;
#define TQ_EXTERN extern
#endif

#define TQCHART_API TQ_EXTERN __attribute__((visibility("default")))

/* ---- Limits and codes --------------------------------------------------- */
#define TQ_MAX_PAGES 59        /* page numbers 1..59 */
#define TQ_GRAPHS_PER_PAGE 16
#define TQ_MAX_DATASETS 199    /* data-set numbers 1..199 */
#define TQ_SCRATCH_ID 32001    /* the scratch object of a graph */
#define TQ_NO_DATA 100000.0    /* y value of a point without data */
#define TQ_NO_DATA_LOG 100000  /* logical y of a point without data */

/* Object type codes. */
#define TQOBJ_PLOT 1
#define TQOBJ_LINE 4
#define TQOBJ_ARROW 5
#define TQOBJ_AXIS 10
#define TQOBJ_LABELS 11
#define TQOBJ_TEXT 12
#define TQOBJ_ARC 13
#define TQOBJ_ELLIPSE 22
#define TQOBJ_BITMAP 23
#define TQOBJ_POLYGON 24
#define TQOBJ_RECTANGLE 25
#define TQOBJ_PIE 26
#define TQOBJ_CURSOR 27

/* Error numbers of the error handler. */
#define TQERR_NO_BRUSH 17
#define TQERR_NO_PEN 18
#define TQERR_BAD_FORMAT 27
#define TQERR_LOG_NONPOSITIVE 28
#define TQERR_ILLEGAL_FUNCTION 29
#define TQERR_BAD_ARGUMENT 30
#define TQERR_NO_WINDOW 50
#define TQERR_NO_PAGE_SLOT 51
#define TQERR_NO_GRAPH_SLOT 52
#define TQERR_NO_MEMORY 53
#define TQERR_NO_AXIS 54
#define TQERR_BAD_DATASET 55
#define TQERR_NO_OBJECT 56
#define TQERR_TOO_MANY_VALUES 57
#define TQERR_ARRAY_TOO_SHORT 58
#define TQERR_NO_DATASET_SLOT 59
#define TQERR_NO_GRAPH 65
#define TQERR_EMPTY_PLOT_RECT 67
#define TQERR_EQUAL_BOUNDS 68
#define TQERR_REAL_SIZE 69

/* Window data: byte offsets of the pointer-sized window longs of page and
 * graph windows, and the extra bytes each class reserves. A page keeps its
 * PgDesc and the TopDesc; a graph its GrDesc, the TopDesc and its PgDesc. */
#define TQ_WL_DESC 0
#define TQ_WL_TOP 8
#define TQ_WL_PAGE 16
#define TQ_WL_SPARE 24
#define TQ_PAGE_WND_EXTRA 40
#define TQ_GRAPH_WND_EXTRA 32

/* ---- Records ------------------------------------------------------------ */
struct GrDesc;

/* A pen description; the first three fields are laid out as a logical pen. */
typedef struct LineDesc {
  int32_t iStyle;     /* 0..6: solid, dash, dot, dash-dot, dash-dot-dot, null, inside-frame */
  POINT ptWidth;      /* width in logical units (x; y holds a copy) */
  COLORREF crPen;
  int16_t wPixWidth;  /* width in device pixels as requested */
  uint32_t crLine;    /* colour as last requested */
  HWND hWnd;          /* window of the graph holding the description */
} LineDesc;

/* Draws the graph's current object. */
typedef void (*ObjDrawProc)(struct GrDesc* graph, HDC hdc);

/* Common head of every drawing object. */
typedef struct ObjDesc {
  int16_t wType;
  int16_t wSubType;
  ObjDrawProc lpfnDraw;
  RECT rcObj;
  uint16_t wXAxis, wYAxis; /* axes of a plot; twin and partner of an axis */
  LineDesc ld;
  uint8_t bVisible;
  uint32_t fPaint;
} ObjDesc;

/* One data-set slot. */
typedef struct XyDesc {
  int32_t nPoints;  /* 0 = free slot */
  HGLOBAL hX, hY;
  double* pX;
  double* pY;
  uint8_t bFormat;  /* y values per point */
  uint8_t bUse;     /* plots bound to the set */
  char szName[22];
} XyDesc;

/* A plot of a data set (type 1). */
typedef struct PlotObj {
  ObjDesc h;
  double dXMin, dXMax, dYMin, dYMax;
  double dBarWidth;
  uint16_t wMarkSize0;
  int16_t wMarkSize;
  int32_t nMarkLog;
  uint32_t crMark;
  int16_t wMarkType;
  int32_t nMarkStyle;
  int32_t nDataSet;
  uint16_t wXFormat, wYFormat;
  XyDesc xy;
  HGLOBAL hCalc;     /* one POINT per data point, graph logical units */
  HGLOBAL hSpline;   /* smoothed points */
  int32_t nSpline;
  int32_t bFullDraw;
  RECT rcExtent;     /* extent of the converted points */
  int32_t nBaseline; /* y from which areas and bars are drawn */
  uint8_t bJust;
  uint8_t bFillPlot;
  uint32_t crBar;
  int8_t cHatch;
  uint8_t bSpline;
  uint8_t bMarkOpt;
  uint16_t wLabel;
} PlotObj;

/* The type-specific part of an axis object. */
typedef struct AxisDesc {
  double xMin, xMax, yMin, yMax;
  double x0, y0;
  double tickStep;
  double logMin, logMax;
  double firstTick;
  int16_t scale, otherScale, isX;
  uint16_t majorCount;
  int16_t minorTicks, tickDir;
  int32_t majorGrid, minorGrid;
  LineDesc majorGridLine, minorGridLine;
  int32_t drawEnabled;
  void* labels;
  int16_t tickType;
  int32_t piano;
} AxisDesc;

typedef struct AxisObj {
  ObjDesc h;
  AxisDesc ax;
} AxisObj;

/* Free shapes. Each begins with the common head and the flag that asks for
 * its logical form to be computed again from its data coordinates before it
 * is drawn next; those placed with the *Norm creators keep only logical
 * values. Corners and end points are x1, y1, x2, y2. */
typedef struct LineObj { /* type 4 */
  ObjDesc h;
  uint32_t fRecalc;
  double dCoord[4];
  RECT rcEnds; /* the two mapped end points, in the caller's order */
} LineObj;

typedef struct ArrowObj { /* type 5 */
  ObjDesc h;
  uint32_t fRecalc;
  double dCoord[4];
  RECT rcEnds;
  int16_t wHeadLen, wHeadWidth;  /* points */
  int32_t nHeadLen, nHeadWidth;  /* logical units */
  uint32_t fFill;                /* heads filled with the pen colour */
  uint32_t fStartHead, fEndHead; /* a head at the first / second point */
} ArrowObj;

typedef struct RectObj { /* type 25 */
  ObjDesc h;
  uint32_t fRecalc;
  double dCoord[4];
  COLORREF crFill;
  uint8_t bFill;
  uint8_t bStyle; /* 0 plain, 1-2 raised, 3-4 lowered, 5 3D border */
} RectObj;

typedef struct EllipseObj { /* type 22 */
  ObjDesc h;
  uint32_t fRecalc;
  double dCoord[4];
  COLORREF crFill;
  uint8_t bFill;
} EllipseObj;

/* Arcs (type 13) and pies (type 26): bounding box left, top, right, bottom,
 * then the start and the end point. */
typedef struct ArcObj {
  ObjDesc h;
  uint32_t fRecalc;
  int32_t ptArc[8];
  double dArc[8];
} ArcObj;

typedef struct PieObj {
  ObjDesc h;
  uint32_t fRecalc;
  int32_t ptArc[8];
  double dArc[8];
  COLORREF crFill;
  uint8_t bFill;
} PieObj;

typedef struct PolygonObj { /* type 24 */
  ObjDesc h;
  uint32_t fRecalc;
  int32_t nVertices;
  POINT* hPoints; /* the polygon's own logical vertices */
  double* pdX;    /* the caller's arrays (data coordinates), kept while it lives */
  double* pdY;
  COLORREF crFill;
  uint8_t bFill;
} PolygonObj;

#define TQ_BITMAP_NAME_MAX 80
typedef struct BitmapObj { /* type 23 */
  ObjDesc h;
  uint32_t fRecalc;
  double dCoord[4];
  uint32_t fStretch; /* 0 natural size, else stretched over the extent */
  char szFile[TQ_BITMAP_NAME_MAX + 5];
} BitmapObj;

/* A data cursor (type 27). */
typedef struct CursorObj {
  ObjDesc h;
  uint32_t fRecalc;
  double dCoord[4]; /* x1, y1, x2, y2 in data coordinates */
  RECT rcEnds;
  double dCurX, dCurY;
  int16_t wSize;
} CursorObj;

/* A text style: the font and colours of a text or axis-label object, and the
 * default that new ones copy. lf.lfHeight is set from wPoints (minus its
 * size in logical units) just before a font is made. */
typedef struct TextStyle {
  LOGFONT lf;
  COLORREF crText;
  COLORREF crBk;
  uint16_t wBkMode;  /* 1 transparent, 2 opaque */
  uint16_t wFace;    /* index in the font table */
  uint16_t wSize;    /* size in points that WGChangeFontSize matches */
  int16_t wPoints;   /* size in points the font is made with */
} TextStyle;

/* The caller's top descriptor (one per application, zero-initialised). */
typedef struct TopDesc {
  HWND hOwner;
  int32_t bInit;
  HGLOBAL hPgMem[61];
  XyDesc xyDesc[200];
  TextStyle ct;  /* default text style */
  HRGN hClipRgn;
  int32_t nPages;
  HINSTANCE hInstance;
  int32_t bErrMsgs;
  int32_t bAbort;
  HCURSOR hChartCur;
  uint8_t verMajor, verMinor;
  int32_t bGridsOrder;
  int32_t bFrame;
  float fTop;
  uint8_t cLenReal;
} TopDesc;

/* The device descriptor (one, inside the library). */
typedef struct DevDesc {
  int32_t cxScreen, cyScreen;
  int32_t xPixPerInch, yPixPerInch;
  int32_t cxPrinter, cyPrinter, xPrinterPerInch, yPrinterPerInch;
  int32_t xMouse, yMouse;
  HINSTANCE hLibrary;
  int32_t nColors;
} DevDesc;

typedef struct PgDesc PgDesc;
typedef struct GrDesc GrDesc;

/* The caller's page object: its first operation builds the page's graphs. */
typedef struct PageObject PageObject;
typedef struct PageObjectOps {
  void (*BuildPage)(PageObject* self, PgDesc* page);
} PageObjectOps;
struct PageObject { const PageObjectOps* ops; };

/* The caller's graph object: build step and mouse handler. */
typedef struct GraphObject GraphObject;
typedef struct GraphObjectOps {
  void (*BuildGraph)(GraphObject* self, GrDesc* graph, HDC hdc);
  void (*Mouse)(GraphObject* self, HWND hwnd, UINT message, int x, int y, WPARAM flags);
} GraphObjectOps;
struct GraphObject { const GraphObjectOps* ops; };

struct PgDesc {
  uint16_t nPage;
  HWND hWnd;
  PageObject* lpPageObj;
  HWND hParent;
  int32_t cxClient, cyClient;
  int32_t cxLogical, cyLogical;
  COLORREF rgbBack;
  uint16_t nMapMode;
  uint16_t nGraphs;
  uint16_t nSavedMapMode;
  int32_t bBuilt;
  int16_t nCurGraph;
  int16_t nPrevGraph;
  int32_t bHighlight;
  int32_t bBlowup;
  float fSavedPos[4];
  float fxScale, fyScale;
  int32_t cxClient0, cyClient0;
  uint16_t nMajorTickLen, nMinorTickLen;
  char szName[13];
  uint8_t cAspect;
  TopDesc* lpTop;
  HGLOBAL hGrMem[16];
};

struct GrDesc {
  int16_t nGraph;
  HWND hWnd;
  GraphObject* lpGraphObj;
  ObjDesc* lpCurObj;
  COLORREF rgbGraphBack;
  COLORREF rgbPlotBack;
  int32_t bBuilding;
  int32_t bBuilt;
  LineDesc ldBorder;
  int32_t bBorder;
  int32_t bPrint;
  int32_t bKeepGDI;
  RECT rcPlot;
  PgDesc* lpPage;
  int32_t xOL, yOL, xEL, yEL;
  int32_t cxO, cyO, cxE, cyE;
  float fxO, fyO, fxE, fyE;
  float fxE0, fyE0;
  float fPlotPos[4];
  LineDesc ldCurrent;
  uint16_t nXScale, nYScale;
  double dXIntercept, dYIntercept;
  double dXMin, dXMax, dYMin, dYMax;
  double dLogRange[4];
  uint16_t nMapMode;
  int32_t xPix, yPix;
  uint16_t nObjects;
  uint16_t nSelObj;
  uint16_t nXAxis, nYAxis;
  HDC hBuildDC;
  int16_t nObjCap;
  int8_t cRaise;
  HGLOBAL hScratch;
  HGLOBAL hObjTable;
  int32_t bUseK;
  uint16_t nDisabledBars;
  int32_t bTransparent;
  int32_t bClipBorder;
  int32_t bNoDraw;
  HBITMAP hBkBitmap;
  int32_t nFrame;
  COLORREF rgbFrame[2];
};

/* Window procedure type of the page and graph classes. */
typedef LRESULT (*TqWndProc)(HWND, UINT, WPARAM, LPARAM);

/* ---- Library frame ------------------------------------------------------ */
TQCHART_API TopDesc* InitDll(TopDesc* top);
TQCHART_API int WGGetVersion(int* minor);
TQCHART_API ATOM InitTop(TopDesc* top, TqWndProc pageProc, TqWndProc graphProc, UINT graphStyle);
TQCHART_API DevDesc* GetDevDesc(void);
TQCHART_API BOOL Cleanup(TopDesc* top, BOOL freeArrays);
TQCHART_API void SetRemoteRecalc(BOOL flag);
TQCHART_API int ErrHdlr(int error, int mode, const char* text);
TQCHART_API int WGGetLastError(void);
TQCHART_API COLORREF WGCreateShadeColor(COLORREF colour);
/* Integer HLS on the 0..240 scale (RGB channels 0..255); any output pointer
   of RGBtoHLS may be NULL. */
TQCHART_API void RGBtoHLS(COLORREF colour, BYTE* hue, BYTE* lightness, BYTE* saturation);
TQCHART_API COLORREF HLStoRGB(WORD hue, WORD lightness, WORD saturation);
TQCHART_API COLORREF CreateLighterColor(COLORREF colour);
TQCHART_API void RaisedRect(GrDesc* graph, HDC hdc, RECT* rect, COLORREF colour, int style);
TQCHART_API void LowRect(GrDesc* graph, HDC hdc, RECT* rect, COLORREF colour, int style);
TQCHART_API void Rect3DBorder(GrDesc* graph, HDC hdc, RECT* rect, int depth, COLORREF colour);
TQCHART_API void InvalidatePlot(GrDesc* graph, HDC hdc);
TQCHART_API void WGSetOKCursor(HWND dialog);
TQCHART_API HGLOBAL WGCopyMem(HGLOBAL block);
TQCHART_API DWORD Delay(DWORD milliseconds, BOOL pump);
TQCHART_API int WGMenuCheck(PgDesc* page, UINT command, int subMenu);
TQCHART_API int SplitString(char* text, int n);

/* ---- Pages and graphs --------------------------------------------------- */
TQCHART_API PgDesc* InitPage(const char* name, HWND parent, const char* title, const char* menuName,
                             COLORREF background, int mappingStyle, DWORD style, int placement, int x, int y,
                             int cx, int cy, PageObject* pageObject);
TQCHART_API GrDesc* InitGraph(TopDesc* top, PgDesc* page, double left, double top_, double right, double bottom,
                              COLORREF background, COLORREF borderColour, int borderWidth, GraphObject* graphObject);
TQCHART_API PgDesc* GetPgDescPtr(int page);
TQCHART_API GrDesc* GetGrDescNum(PgDesc* page, int slot);
TQCHART_API GrDesc* GetGrDescPtr(int graph);
TQCHART_API PgDesc* WGGetPageDesc(HWND window);
TQCHART_API GrDesc* WGGetGraphDesc(HWND window);
TQCHART_API HWND WGGetPageWindow(PgDesc* page);
TQCHART_API HWND WGGetGraphWindow(GrDesc* graph);
TQCHART_API BOOL WGIsDescValid(const void* pointer);
TQCHART_API BOOL WGIsPageDescValid(const void* pointer);
TQCHART_API BOOL WGIsGraphDescValid(const void* pointer);
TQCHART_API void KillGraphPage(int page);
TQCHART_API void ExitApplication(void);
TQCHART_API void ResizePage(HWND window, int width, int height);
TQCHART_API void HighlightGraph(PgDesc* page, int graph);
TQCHART_API void WGUpdatePage(PgDesc* page);
TQCHART_API void WGBlowupGraph(GrDesc* graph, BOOL on);
TQCHART_API void WGDeleteGraph(GrDesc* graph);
TQCHART_API void WGChangeGraphPos(GrDesc* graph, double left, double top, double right, double bottom);
TQCHART_API void WGGetGraphPos(GrDesc* graph, double* left, double* top, double* right, double* bottom);
TQCHART_API void WGChangePlotPos(GrDesc* graph, double left, double top, double right, double bottom);
TQCHART_API void WGGetPlotPos(GrDesc* graph, double* left, double* top, double* right, double* bottom);
TQCHART_API void WGChangeGraphBackgnd(GrDesc* graph, COLORREF colour);
TQCHART_API COLORREF WGGetGraphBackgnd(GrDesc* graph);
TQCHART_API void WGChangePlotBackgnd(GrDesc* graph, COLORREF colour);
TQCHART_API COLORREF WGGetPlotBackgnd(GrDesc* graph);
TQCHART_API void WGSetGraphBorder(GrDesc* graph, BOOL on, COLORREF colour, int width);
TQCHART_API void WGRaiseGraph(GrDesc* graph, int style);
TQCHART_API void WGRedrawGraph(GrDesc* graph, BOOL recalc);
TQCHART_API void WGSelObject(GrDesc* graph, WORD id);
TQCHART_API WORD WGGetSelObject(GrDesc* graph, int* dataSet, int* other);
TQCHART_API int WGStartZoom(HWND window, UINT message, COLORREF colour);
TQCHART_API LRESULT fnGraphTempProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/* ---- Coordinates and plot area ------------------------------------------ */
TQCHART_API int WGSetPlotArea(GrDesc* graph, HDC hdc, double left, double top, double right, double bottom,
                              COLORREF plotBackground, int frameStyle);
TQCHART_API void WGScalePlotArea(GrDesc* graph, double xMin, double yMin, double xMax, double yMax);
TQCHART_API void WGSetAxesScale(GrDesc* graph, WORD xScale, WORD yScale);
TQCHART_API void WGSetXYIntercepts(GrDesc* graph, double x, double y);
TQCHART_API void WGGetPlotRect(GrDesc* graph, RECT* rect);
TQCHART_API void WGChangePlotRect(GrDesc* graph, const RECT* rect);
TQCHART_API void WGSetBkBitmap(GrDesc* graph, HBITMAP bitmap);

/* ---- Plots -------------------------------------------------------------- */
TQCHART_API WORD WGLinePlot(GrDesc* graph, HDC hdc, int dataSet, uint8_t fill, uint8_t spline);
TQCHART_API WORD WGLineMarkerPlot(GrDesc* graph, HDC hdc, int dataSet, int markType, COLORREF markColour,
                                  int markSize, int markStyle);
TQCHART_API WORD WGScatterPlot(GrDesc* graph, HDC hdc, int dataSet, int markType, COLORREF markColour,
                               int markSize, int markStyle, uint8_t flag);
TQCHART_API WORD WGBargraph(GrDesc* graph, HDC hdc, int dataSet, double barWidth, uint8_t just, int barType,
                            COLORREF fillColour, int hatch, COLORREF edgeColour);
TQCHART_API void WGSetLineStyle(GrDesc* graph, HDC hdc, int style, int width, COLORREF colour);
TQCHART_API void WGSetDataFormat(GrDesc* graph, WORD plotId, WORD xFormat, WORD yFormat);

/* ---- Partial redraws ---------------------------------------------------- */
/* One plot into hdc (recalc: its points are converted again first). */
TQCHART_API void WGRedrawPlot(GrDesc* graph, WORD plotId, HDC hdc, BOOL recalc, int unused);
/* Several line plots into hdc, the first in front; top and bottom receive the
 * vertical band (logical) they touched. */
TQCHART_API void WGRedrawLinePlots(GrDesc* graph, const WORD* plotIds, int count, HDC hdc, short* top,
                                   short* bottom, BOOL recalc);
/* ---- Bars, partial redraws and the RTA bar broadcast -------------------- */
/* Several bar plots into hdc, the first in front (each band shows the tallest
 * bar in front); top and bottom receive the vertical band (logical) that
 * changed. Also sends the bar broadcast when it is on. */
TQCHART_API void WGRedrawBarPlots(GrDesc* graph, const WORD* plotIds, int count, HDC hdc, short* top,
                                  short* bottom, BOOL recalc);
/* The band WGRedrawBarPlots or WGRedrawLinePlots would report, found without
 * drawing (hdc only maps): the plots' points are converted again, so that
 * the redraw after it (recalc 0) draws the very points measured. */
TQCHART_API void WGMeasureBarPlots(GrDesc* graph, const WORD* plotIds, int count, HDC hdc, short* top,
                                   short* bottom);
TQCHART_API void WGMeasureLinePlots(GrDesc* graph, const WORD* plotIds, int count, HDC hdc, short* top,
                                    short* bottom);
/* The band (logical top and bottom) WGRedrawPlot would draw one plot in,
 * found without drawing (hdc only maps); its points are converted again for
 * a redraw with recalc 0. Lines are measured to their pen; other kinds of plot
 * report the whole plot area. FALSE when the plot would draw nothing. */
TQCHART_API BOOL WGMeasurePlot(GrDesc* graph, WORD plotId, HDC hdc, short* top, short* bottom);
/* A cross at the object's first point, arms 1/40 of the plot width; rect
 * receives the logical area drawn (empty when the point has no data). */
TQCHART_API void WGRedrawCrosshair(GrDesc* graph, WORD id, HDC hdc, RECT* rect);
/* A text object drawn again into hdc; rect receives the logical area to
 * refresh (its old and its new place). */
TQCHART_API void WGRedrawText(GrDesc* graph, WORD id, HDC hdc, RECT* rect);
/* One object on the graph window: axes and plain line plots are drawn at
 * once, any other object's area is invalidated for the next paint. */
TQCHART_API void WGRedrawObject(GrDesc* graph, WORD id, BOOL recalc);
/* Repaints the background in a logical rectangle: the plot colour inside the
 * plot area, else the background bitmap or the graph colour. */
TQCHART_API void WGRedrawBackground(GrDesc* graph, HDC hdc, const RECT* rect);
/* Repaints the plot area and its frame. */
TQCHART_API void WGErasePlot(GrDesc* graph, HDC hdc);
/* The program's drawing status: kind 1 the transfer pair, any other kind the
 * RTA pair. The bar broadcast sends only while the RTA pair sums to 1. */
TQCHART_API void WGRTADrawingStatus(BYTE status1, BYTE status2, BYTE kind);

/* ---- Axes and grids ----------------------------------------------------- */
TQCHART_API WORD WGDrawXAxis(GrDesc* graph, HDC hdc, double tickStep, int minorTicks, int tickDir);
TQCHART_API WORD WGDrawYAxis(GrDesc* graph, HDC hdc, double tickStep, int minorTicks, int tickDir);
TQCHART_API void WGDrawGrid(GrDesc* graph, WORD axisId, int which);
TQCHART_API int WGChangeAxisRange(GrDesc* graph, WORD axisId, double min, double max, BOOL redraw);
TQCHART_API int WGChangeAxisIntercept(GrDesc* graph, WORD axisId, double value, BOOL redraw);
TQCHART_API int WGGetAxisRange(GrDesc* graph, WORD axisId, double* min, double* max, double* intercept);
TQCHART_API int WGChangeAxisScale(GrDesc* graph, WORD axisId, int scale, BOOL redraw);
TQCHART_API int WGGetAxisScale(GrDesc* graph, WORD axisId);
TQCHART_API int WGGetAxisDir(GrDesc* graph, WORD axisId);
TQCHART_API int WGChangeAxisTicks(GrDesc* graph, WORD axisId, double tickStep, int minorTicks, int tickDir);
TQCHART_API int WGGetAxisTicks(GrDesc* graph, WORD axisId, double* tickStep, int* minorTicks, int* tickDir);
TQCHART_API int WGChangeAxisTickType(GrDesc* graph, WORD axisId, int tickType);
TQCHART_API int WGSetPiano(GrDesc* graph, WORD axisId, BOOL on);
TQCHART_API int WGGetGrid(GrDesc* graph, WORD axisId, int* majorOn, int* minorOn, LineDesc** majorLine,
                          LineDesc** minorLine);
TQCHART_API int WGChangeGrid(GrDesc* graph, WORD axisId, int which, int style, int width, COLORREF colour);
TQCHART_API int WGToggleGrid(GrDesc* graph, WORD axisId, int which, BOOL on);
TQCHART_API void WGSetTickSize(PgDesc* page, int major, int minor);
TQCHART_API void WGToggleGridsOrder(BOOL flag);
TQCHART_API BOOL WGRedrawAxes(GrDesc* graph, WORD axisId1, WORD axisId2, HDC hdc);
TQCHART_API BOOL WGRedrawGrids(GrDesc* graph, HDC hdc);
TQCHART_API void RoundAxis(int mode, int pixels, double* min, double* max, double* step, int denser);
TQCHART_API void ConnectAxes(GrDesc* graph);
TQCHART_API void UpdateAxisStyle(GrDesc* graph, HGLOBAL axisHandle, AxisDesc* axis);
TQCHART_API int32_t ConnectAxLine(GrDesc* graph, ObjDesc* obj);

/* ---- Object table and attributes ---------------------------------------- */
TQCHART_API ObjDesc* GetObjDesc(GrDesc* graph, WORD id, HGLOBAL* handle);
TQCHART_API LineDesc* GetLineDesc(GrDesc* graph, WORD id, int which);
TQCHART_API int WGGetObjectType(GrDesc* graph, WORD id);
TQCHART_API int WGGetDataSet(GrDesc* graph, WORD plotId);
TQCHART_API int WGGetObjTypeSize(int type);
TQCHART_API int WGGetObjSize(GrDesc* graph, WORD id);
TQCHART_API WORD WGDuplicateObject(GrDesc* graph, WORD id);
TQCHART_API int WGObjUpdate(GrDesc* graph, WORD idA, WORD idB);
TQCHART_API void WGDeleteObject(GrDesc* graph, WORD id);
TQCHART_API void ObjectInterpreter(GrDesc* graph, HDC hdc);
TQCHART_API void ForceLinesUpdate(GrDesc* graph, int axisSlot);
TQCHART_API void ReportIllFunc(ObjDesc* obj);
TQCHART_API void InvalidateObject(GrDesc* graph, ObjDesc* obj);
TQCHART_API int WGChangeLineColor(GrDesc* graph, WORD id, COLORREF colour, int which);
TQCHART_API COLORREF WGGetLineColor(GrDesc* graph, WORD id, int which);
TQCHART_API int WGChangeLineWidth(GrDesc* graph, WORD id, int pixels, int which);
TQCHART_API int WGGetLineWidth(GrDesc* graph, WORD id, int which);
TQCHART_API int WGChangeLineStyle(GrDesc* graph, WORD id, int style, int which);
TQCHART_API int WGGetLineStyle(GrDesc* graph, WORD id, int which);
TQCHART_API int WGChangeAreaColor(GrDesc* graph, WORD id, COLORREF colour, int which);
TQCHART_API COLORREF WGGetAreaColor(GrDesc* graph, WORD id, int which);
TQCHART_API int WGChangeHatchStyle(GrDesc* graph, WORD id, int hatch, int which);
TQCHART_API int WGGetHatchStyle(GrDesc* graph, WORD id, int which);
TQCHART_API int WGChangeBarWidth(GrDesc* graph, WORD plotId, double width);
TQCHART_API int WGGetBarWidth(GrDesc* graph, WORD plotId, double* width);
TQCHART_API int WGChangeBarJust(GrDesc* graph, WORD plotId, int just);
TQCHART_API int WGGetBarJust(GrDesc* graph, WORD plotId);
TQCHART_API int WGToggleSpline(GrDesc* graph, WORD plotId, BOOL on);
TQCHART_API int WGGetSplineFlag(GrDesc* graph, WORD plotId);
TQCHART_API int WGChangeObjFill(GrDesc* graph, WORD id, BOOL fill);
TQCHART_API int WGGetFillFlag(GrDesc* graph, WORD id);
TQCHART_API int WGChangeMarkerColor(GrDesc* graph, WORD plotId, COLORREF colour);
TQCHART_API COLORREF WGGetMarkerColor(GrDesc* graph, WORD plotId);
TQCHART_API int WGChangeMarkerType(GrDesc* graph, WORD plotId, int type, int size, int style);
TQCHART_API int WGGetMarkerType(GrDesc* graph, WORD plotId, int* type, int* style, int* size);
TQCHART_API int WGChangePlotType(GrDesc* graph, WORD id, int subtype);
TQCHART_API int WGGetPlotType(GrDesc* graph, WORD id);
TQCHART_API int WGGetObjectCoord(GrDesc* graph, WORD id, double* x1, double* y1, double* x2, double* y2);
TQCHART_API int WGChangeObjectCoord(GrDesc* graph, WORD id, double x1, double y1, double x2, double y2,
                                    BOOL redraw);
TQCHART_API int WGGetObjectCoordNorm(GrDesc* graph, WORD id, double* x1, double* y1, double* x2, double* y2);
TQCHART_API int WGChangeObjectCoordNorm(GrDesc* graph, WORD id, double x1, double y1, double x2, double y2,
                                        BOOL redraw);
TQCHART_API void WGShowObject(GrDesc* graph, WORD id, BOOL show);

/* ---- Data sets and data cursor ------------------------------------------ */
TQCHART_API int WGDefineDataSet(const char* name, HGLOBAL hX, HGLOBAL hY, int points);
TQCHART_API int WGDefineDataSetPtr(const char* name, double* x, double* y, int points);
TQCHART_API int DefineAnyDataSet(const char* name, HGLOBAL hX, HGLOBAL hY, int points, int format, double* pX,
                                 double* pY);
TQCHART_API void WGFreeDataSet(int set, BOOL freeArrays);
TQCHART_API void FreeAllDataSets(BOOL freeArrays);
TQCHART_API int WGGetDataSetArrays(int set, HGLOBAL* hX, HGLOBAL* hY, int* points, int* format);
TQCHART_API int WGGetDataSetArraysPtr(int set, double** x, double** y, int* points, int* format);
TQCHART_API int GetDataSetInfo(int set, int* points, int* format);
TQCHART_API int CheckDataSetSize(int set, int limit);
TQCHART_API int WGSortDataX(int set, BOOL ascending);
TQCHART_API int WGSortDataY(int set, BOOL ascending);
TQCHART_API int WGGetMinMaxX(int set, double* min, double* max);
TQCHART_API int WGGetMinMaxY(int set, double* min, double* max);
TQCHART_API void WGReconnectDataSet(GrDesc* graph, WORD plotId, int set);
TQCHART_API void AttachDataSet(PlotObj* plot, int set);
TQCHART_API void DetachDataSet(PlotObj* plot);
TQCHART_API void DestroyCalcData(ObjDesc* obj);
TQCHART_API void DropPlotPoints(PlotObj* plot);
TQCHART_API int WGGetNearestPoint(GrDesc* graph, WORD plotId, double x, double y, int mode, double* px, double* py,
                                  int* set, int* index);
TQCHART_API WORD WGSetDataCursor(GrDesc* graph, HDC hdc, int kind, WORD xAxisId, WORD yAxisId, int size,
                                 int width, int style, COLORREF colour);
TQCHART_API void WGMoveDataCursor(GrDesc* graph, WORD cursorId, double x, double y, BOOL show);
TQCHART_API void WGRecalcCursor(GrDesc* graph, WORD cursorId);
TQCHART_API void DrawDataCursor(GrDesc* graph, HDC hdc);

/* ---- Shapes ------------------------------------------------------------- */
/* The plain forms place a shape in data coordinates of two axes (it follows
 * them when their ranges change), the *Norm forms in fractions of the graph's
 * logical size. Each returns the new object id, 0 on failure. All but
 * WGLineNorm, WGArrowNorm and WGBitmap create only during the graph's build
 * step; called later they create nothing and return the next id in sequence.
 * Colours of 0xFFFFFFFF mean no outline. A polygon in data coordinates reads
 * the caller's arrays again whenever it is remapped. Bitmaps are read from
 * their file at every drawing (".BMP" is appended to a name without '.'). */
TQCHART_API WORD WGLineNorm(GrDesc* graph, HDC hdc, double x1, double y1, double x2, double y2);
TQCHART_API WORD WGLine(GrDesc* graph, HDC hdc, WORD xAxisId, WORD yAxisId, double x1, double y1, double x2,
                        double y2);
TQCHART_API WORD WGArrowNorm(GrDesc* graph, HDC hdc, double x1, double y1, double x2, double y2, int headWidth,
                             int headLength, BOOL startHead, BOOL endHead, BOOL fill);
TQCHART_API WORD WGArrow(GrDesc* graph, HDC hdc, WORD xAxisId, WORD yAxisId, double x1, double y1, double x2,
                         double y2, int headWidth, int headLength, BOOL startHead, BOOL endHead, BOOL fill);
TQCHART_API WORD WGRectangleNorm(GrDesc* graph, HDC hdc, double left, double top, double right, double bottom,
                                 COLORREF lineColour, int lineWidth, BOOL fill, COLORREF fillColour);
TQCHART_API WORD WGRectangleNormEx(GrDesc* graph, HDC hdc, double left, double top, double right, double bottom,
                                   COLORREF lineColour, int lineWidth, BOOL fill, COLORREF fillColour, int style);
TQCHART_API WORD WGRectangle(GrDesc* graph, HDC hdc, WORD xAxisId, WORD yAxisId, double x1, double y1, double x2,
                             double y2, COLORREF lineColour, int lineWidth, BOOL fill, COLORREF fillColour);
TQCHART_API WORD WGEllipseNorm(GrDesc* graph, HDC hdc, double left, double top, double right, double bottom,
                               COLORREF lineColour, int lineWidth, BOOL fill, COLORREF fillColour);
TQCHART_API WORD WGEllipse(GrDesc* graph, HDC hdc, WORD xAxisId, WORD yAxisId, double x1, double y1, double x2,
                           double y2, COLORREF lineColour, int lineWidth, BOOL fill, COLORREF fillColour);
TQCHART_API WORD WGArcNorm(GrDesc* graph, HDC hdc, double left, double top, double right, double bottom,
                           double xStart, double yStart, double xEnd, double yEnd);
TQCHART_API WORD WGArc(GrDesc* graph, HDC hdc, WORD xAxisId, WORD yAxisId, double left, double top, double right,
                       double bottom, double xStart, double yStart, double xEnd, double yEnd);
TQCHART_API WORD WGPieNorm(GrDesc* graph, HDC hdc, double left, double top, double right, double bottom,
                           double xStart, double yStart, double xEnd, double yEnd, COLORREF lineColour,
                           int lineWidth, BOOL fill, COLORREF fillColour);
TQCHART_API WORD WGPie(GrDesc* graph, HDC hdc, WORD xAxisId, WORD yAxisId, double left, double top, double right,
                       double bottom, double xStart, double yStart, double xEnd, double yEnd, COLORREF lineColour,
                       int lineWidth, BOOL fill, COLORREF fillColour);
TQCHART_API WORD WGPolygonNorm(GrDesc* graph, HDC hdc, double* x, double* y, int count, COLORREF lineColour,
                               int lineWidth, BOOL fill, COLORREF fillColour);
TQCHART_API WORD WGPolygon(GrDesc* graph, HDC hdc, WORD xAxisId, WORD yAxisId, double* x, double* y, int count,
                           COLORREF lineColour, int lineWidth, BOOL fill, COLORREF fillColour);
TQCHART_API WORD WGBitmapNorm(GrDesc* graph, HDC hdc, double left, double top, double right, double bottom,
                              BOOL stretch, const char* fileName);
TQCHART_API WORD WGBitmap(GrDesc* graph, HDC hdc, WORD xAxisId, WORD yAxisId, double x1, double y1, double x2,
                          double y2, BOOL stretch, const char* fileName);
/* Arrow heads: sizes in points; positions 1 first point, 2 second, 3 both,
 * 0 none. None of them redraws. */
TQCHART_API int WGChangeArrow(GrDesc* graph, WORD id, int length, int width);
TQCHART_API int WGChangeArrowFill(GrDesc* graph, WORD id, BOOL fill);
TQCHART_API int WGChangeArrowPos(GrDesc* graph, WORD id, int position);
TQCHART_API int WGGetArrowLength(GrDesc* graph, WORD id);
TQCHART_API int WGGetArrowWidth(GrDesc* graph, WORD id);
TQCHART_API int WGGetArrowFill(GrDesc* graph, WORD id);
TQCHART_API int WGGetArrowPos(GrDesc* graph, WORD id);
/* Draw routines of the shapes: each draws the graph's current object. A paint
 * draws every shape but lines; lines are drawn by WGRedrawPlot. */
TQCHART_API void DrawLine(GrDesc* graph, HDC hdc);
TQCHART_API void DrawArrow(GrDesc* graph, HDC hdc);
TQCHART_API void DrawRect(GrDesc* graph, HDC hdc);
TQCHART_API void DrawEllipse(GrDesc* graph, HDC hdc);
TQCHART_API void DrawArc(GrDesc* graph, HDC hdc);
TQCHART_API void DrawPie(GrDesc* graph, HDC hdc);
TQCHART_API void DrawPolygon(GrDesc* graph, HDC hdc);
TQCHART_API void DrawBitmap(GrDesc* graph, HDC hdc);

/* ---- Signal processing -------------------------------------------------- */
/* Work in place on the caller's arrays of real and imaginary parts; sizes of
 * the transforms are powers of two (error 31 and result 0 otherwise). The
 * forward transform is X[k] = sum x[m] e^(+j 2 pi k m / n), unscaled; the
 * inverse scales by 1/n. Window kinds: 1 triangular, 2 Hann, 3 Welch,
 * 4 Hamming, 5 Blackman, any other rectangular. */
TQCHART_API void WGDSPWindow(double* re, double* im, int n, int kind);
TQCHART_API int WGComplexFFT(double* re, double* im, int n, BOOL inverse);
/* Forward: x holds n samples; x and y receive all n bins. Inverse: x and y
 * hold bins 0..n/2; x receives the n samples, y is scratch. n >= 2. */
TQCHART_API int WGRealFFT(double* x, double* y, int n, BOOL inverse);
/* Forward transform, then the one-sided power spectrum in re[0..n/2] and the
 * bin frequencies (interval = sample interval in seconds) in im[0..n/2]. */
TQCHART_API int WGPowerSpectrum(double* re, double* im, int n, double interval);
TQCHART_API double* WGFFTMagnitude(double* re, double* im, int n, int k, double* out);
TQCHART_API double* WGFFTPhase(double* re, double* im, int k, double* out);
TQCHART_API double* WGFFTFrequency(int n, double rate, int k, double* out);

/* ---- Coordinate conversions, drawing tools, numbers --------------------- */
TQCHART_API void MapGraph(GrDesc* graph, HDC hdc);
TQCHART_API void SetMapping(HDC hdc, int mode, int viewportX, int viewportY, int windowX, int windowY);
TQCHART_API int EngToLog(GrDesc* graph, WORD xAxisId, WORD yAxisId, double x, double y, int* lx, int* ly);
TQCHART_API int LogToEng(GrDesc* graph, WORD xAxisId, WORD yAxisId, int lx, int ly, double* x, double* y);
TQCHART_API void EngToLogX(GrDesc* graph, AxisDesc* axis, double x, int* lx);
TQCHART_API void EngToLogY(GrDesc* graph, AxisDesc* axis, double y, int* ly);
TQCHART_API int WGGetMousePos(GrDesc* graph, WORD xAxisId, WORD yAxisId, double* x, double* y);
TQCHART_API void WGGetMousePosNorm(GrDesc* graph, double* x, double* y);
TQCHART_API int WGEngToPixel(GrDesc* graph, WORD xAxisId, double x, WORD yAxisId, double y, POINT* pixel);
TQCHART_API int WGNextXPixel(GrDesc* graph, WORD xAxisId, BOOL left, double* x);
TQCHART_API int WGSetMousePos(GrDesc* graph, WORD xAxisId, WORD yAxisId, double x, double y);
TQCHART_API void WGShowMouseCoord(HWND window, int mode, BOOL toggle);
TQCHART_API int PointsToLogSize(GrDesc* graph, HDC hdc, int points);
TQCHART_API void LineWidth(LineDesc* line, HDC hdc, int pixels);
TQCHART_API int OnePixel(GrDesc* graph, HDC hdc);
TQCHART_API void GetAbsPix(GrDesc* graph, int* cx, int* cy);
TQCHART_API void WGExactPixel(HDC hdc, int* x, int* y);
TQCHART_API int OddPixel(HDC hdc, int* size, int* half, int direction);
TQCHART_API void SetLine(LineDesc* line, HDC hdc, COLORREF colour, int style, int pixels);
TQCHART_API HPEN SelectPenIndirect(GrDesc* graph, HDC hdc, LineDesc* line);
TQCHART_API HBRUSH SelectSolidBrush(GrDesc* graph, HDC hdc, COLORREF colour);
TQCHART_API HBRUSH CreateBarBrush(HDC hdc, int hatch, COLORREF colour);
TQCHART_API BOOL CleanGDI(HDC hdc);
TQCHART_API void DrawBevel(HDC hdc, const RECT* r, int depth, COLORREF light, COLORREF dark, BOOL swap);
TQCHART_API void DrawSideBevel(HDC hdc, const RECT* r, int depth, COLORREF light, COLORREF dark, BOOL swap);
TQCHART_API void DrawBarBevel(HDC hdc, const RECT* r, int depth, COLORREF light, COLORREF dark, BOOL swap);
TQCHART_API void DrawBevelPoly(HDC hdc, const RECT* r, int depth, COLORREF light, COLORREF dark, BOOL swap);
TQCHART_API HWND CreateGraphWindow(const char* className, GrDesc* graph, HINSTANCE instance);
TQCHART_API BOOL WGClosePage(PgDesc* page);
TQCHART_API void WGEnableErrorMessages(BOOL on);
TQCHART_API const char* ftoa(double value, int precision, int format);
TQCHART_API void ScaleLog(double* a, double* b);
TQCHART_API double Convert12(double a1, double a2, double b1, double b2, double v);
TQCHART_API char* FirstDig(const char* text);
TQCHART_API char* FirstNotDig(const char* text);
TQCHART_API void StrShiftLeft(char* text, int n);
TQCHART_API void ForceAllLinesUpdate(GrDesc* graph);

/* ---- Texts and fonts ---------------------------------------------------- */
/* Text alignment flags (as the drawing library's): horizontal 0 left, 2 right,
 * 6 centre; vertical 0 top, 8 bottom, 24 baseline. Angles in tenths of a
 * degree, counterclockwise. Style bits: 1 bold, 2 italic, 4 underline. */
TQCHART_API void WGSetTextParams(COLORREF colour, int pitchAndFamily, int size, int style);
TQCHART_API BOOL WGSetTextByName(COLORREF colour, const char* faceName, int size, int style);
TQCHART_API WORD WGTextNorm(GrDesc* graph, HDC hdc, const char* text, double x, double y, DWORD alignment, int angle);
TQCHART_API WORD WGText(GrDesc* graph, HDC hdc, WORD xAxisId, WORD yAxisId, const char* text, double x, double y,
                        DWORD alignment, int angle);
TQCHART_API WORD WGLineLabel(GrDesc* graph, HDC hdc, WORD plotId, WORD xAxisId, WORD yAxisId, const char* text,
                             double x, double y, DWORD alignment, int angle);
TQCHART_API WORD WGTitleAxis(GrDesc* graph, HDC hdc, WORD axisId, int position, const char* text);
TQCHART_API WORD WGTitleGraph(GrDesc* graph, HDC hdc, const char* text);
TQCHART_API int WGChangeString(GrDesc* graph, WORD id, const char* text, int index);
TQCHART_API char* WGGetString(GrDesc* graph, WORD id, int index);
TQCHART_API int WGChangeTextColor(GrDesc* graph, WORD id, COLORREF colour);
TQCHART_API COLORREF WGGetTextColor(GrDesc* graph, WORD id);
TQCHART_API int WGSetTextBkgd(GrDesc* graph, WORD id, COLORREF colour, int mode);
TQCHART_API int WGChangeFont(GrDesc* graph, HDC hdc, WORD id, const char* faceName, int size, int angle, int weight,
                             BOOL italic, BOOL underline, BOOL redraw);
TQCHART_API int WGChangeFontSize(GrDesc* graph, HDC hdc, int oldSize, int newSize);
TQCHART_API char* WGGetFontName(GrDesc* graph, WORD id);
TQCHART_API int WGGetFontSize(GrDesc* graph, WORD id);
TQCHART_API int WGGetFontWeight(GrDesc* graph, WORD id);
TQCHART_API int WGGetFontItal(GrDesc* graph, WORD id);
TQCHART_API int WGGetFontUnder(GrDesc* graph, WORD id);
TQCHART_API int WGGetFontEsc(GrDesc* graph, WORD id);
TQCHART_API int WGGetFontOrient(GrDesc* graph, WORD id);
TQCHART_API void WGGetTextSizeNorm(GrDesc* graph, HDC hdc, BOOL horizontal, const char* text, int count, double* width,
                                   double* height);
/* Makes the font of `font`, selects it into hdc (deleting the font selected
 * before) and sets the background mode and colour and the text colour. The
 * font stays selected until the next selection or CleanGDI; NULL when it
 * cannot be made (the DC's font then stays). */
TQCHART_API HFONT ConfigureText(GrDesc* graph, HDC hdc, LOGFONT* font, COLORREF textColour, COLORREF bkColour,
                                int bkMode);

/* ---- Axis labels and graph display switches ----------------------------- */
/* The type-specific part of an axis-label object (type 11, subtype 1). The
 * head's wXAxis holds the labelled axis, its rcObj the area the labels cover.
 * Positions: 0 under a horizontal axis's ticks, 4 above them, 6 under the
 * plot, 7 above it; 1 left of a vertical axis's ticks, 2 right of them, 8 left
 * of the plot, 9 right of it; 3 at creation means 0 or 1. */
typedef struct LabelDesc {
  TextStyle text;          /* copy of the default text style at creation */
  int16_t position;
  int16_t horizontal;      /* the axis's isX */
  int16_t lastLabel;       /* 0 normal, 1 last label left out, 2 replaced by lastText */
  int16_t kind;            /* 0 numbers, 1 caller texts, 2 months, 3 weekdays */
  HGLOBAL hStrings;        /* block of the caller texts, or none */
  char* strings;           /* caller texts: records of 42 bytes, each NUL-terminated */
  uint16_t format;         /* number format 0..4; only 0 writes text */
  int8_t precision;        /* decimals when fixedPrecision is set */
  uint8_t fixedPrecision;  /* 0: decimals per label from GetPrec */
  int32_t maxWidth;        /* widest label of the last layout, logical units */
  uint8_t firstString;     /* label position of the first caller text */
  char lastText[13];
  uint16_t maxPrecision;   /* most decimals GetPrec may choose */
} LabelDesc;

typedef struct LabelObj {
  ObjDesc h;
  LabelDesc l;
} LabelObj;

/* Number labels of an axis; precision < 0 chooses the decimals per label. */
TQCHART_API WORD WGLabelAxis(GrDesc* graph, HDC hdc, WORD axisId, int position, int format, int precision,
                             int lastLabel, const char* lastText);
/* Caller-text labels; the new object, its id in *id (0 on failure). */
TQCHART_API LabelObj* StartLabs(GrDesc* graph, HDC hdc, WORD axisId, int position, int firstString, WORD* id);
/* The texts stay the caller's and must live while the object is painted; a
 * block given by handle stays locked for the object's life. Only texts that
 * lie inside the memory block holding them are drawn. */
TQCHART_API WORD WGLabelAxisStrings(GrDesc* graph, HDC hdc, WORD axisId, int position, int firstString,
                                    HGLOBAL strings);
TQCHART_API WORD WGLabelAxisStringsPtr(GrDesc* graph, HDC hdc, WORD axisId, int position, int firstString,
                                       char* strings);
/* Month and weekday labels: objects that draw no text. */
TQCHART_API WORD WGLabelAxisMonth(GrDesc* graph, HDC hdc, WORD axisId, int position, int first, int start, int flag);
TQCHART_API WORD WGLabelAxisDayWk(GrDesc* graph, HDC hdc, WORD axisId, int position, int first, int start, int flag);
TQCHART_API int WGGetLastLabelFlag(GrDesc* graph, WORD labelsId);
TQCHART_API char* WGGetLastLabelText(GrDesc* graph, WORD labelsId);
TQCHART_API int WGGetLabelsPos(GrDesc* graph, WORD labelsId);
TQCHART_API int WGGetLabelsFormat(GrDesc* graph, WORD labelsId);
TQCHART_API int WGGetLabelsPrec(GrDesc* graph, WORD labelsId);
TQCHART_API int WGChangeLabelsPos(GrDesc* graph, WORD labelsId, int position);
TQCHART_API int WGChangeLabelsFormat(GrDesc* graph, WORD labelsId, int format);
TQCHART_API int WGChangeLabelsPrec(GrDesc* graph, WORD labelsId, int precision);
TQCHART_API int WGChangeLastLabel(GrDesc* graph, WORD labelsId, int flag, const char* text);
TQCHART_API int WGChangeLabelMaxPrec(GrDesc* graph, WORD labelsId, int maxPrecision);
/* Decimals after which |step| has no further digits, at most maxPrecision. */
TQCHART_API int GetPrec(double step, int maxPrecision);
/* Graph display switches. */
TQCHART_API void WGSetUseK(GrDesc* graph, BOOL on);
TQCHART_API void WGSetNoDraw(GrDesc* graph, BOOL on);
TQCHART_API void WGSetTransparentBkgd(GrDesc* graph, BOOL on);
TQCHART_API void WGSetClipBorder(GrDesc* graph, BOOL on);
TQCHART_API void WGSetDisabledBars(GrDesc* graph, int count);

#endif /* TQCHART_H */
