// Declarations of drawing: device contexts, GDI objects, bitmaps, text, printing.
// Text arguments are UTF-8 (TCHAR is char); counts of characters are counts of bytes.
#pragma once

#include <win32/types.h>

// ---------------------------------------------------------------------------
// Colours
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))
// RGB fills the low three bytes, so the top byte is free to mark the kind of colour: 2 here, 1 for
// a palette index. PALETTERGB(255, 0, 0) gives 0x020000FF.
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
// A plain RGB value has a zero top byte, so this cannot be mistaken for a colour; white is
// 0x00FFFFFF.
#define CLR_INVALID 0xFFFFFFFF
// Compare this with a DWORD result. Where long is 64 bits wide, the constant is a positive
// 4294967295, which a signed int holding -1 does not equal.
#define GDI_ERROR 0xFFFFFFFFL
// The cast through LONG_PTR widens -1 to pointer size before it becomes a handle. It is not NULL,
// so a null check alone lets it through.
#define HGDI_ERROR ((HANDLE)(LONG_PTR)-1)

// ---------------------------------------------------------------------------
// Object types (GetObjectType)
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
// A memory DC has its own code, so a test for "is this a DC" has to accept both OBJ_DC and
// OBJ_MEMDC.
#define OBJ_MEMDC 10

// Stock objects
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19

// Pen styles
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_USERSTYLE 7
#define PS_ALTERNATE 8
// A pen style packs four fields into one DWORD, and the masks take them apart. PS_GEOMETRIC |
// PS_JOIN_MITER | PS_ENDCAP_FLAT | PS_DASH is 0x00012201: the masks yield 0x1 for the style, 0x200
// for the cap, 0x2000 for the join and 0x10000 for the type.
#define PS_STYLE_MASK 0x0000000F
// Round caps, round joins and the cosmetic type are zero, so they cannot be tested with a bitwise
// AND against the constant. Apply the field's mask and compare the result with zero.
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_ENDCAP_MASK 0x00000F00
#define PS_JOIN_ROUND 0x00000000
#define PS_JOIN_BEVEL 0x00001000
#define PS_JOIN_MITER 0x00002000
#define PS_JOIN_MASK 0x0000F000
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000
#define PS_TYPE_MASK 0x000F0000

// Brush styles and hatches
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_DIBPATTERN 5
#define BS_DIBPATTERNPT 6
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// Binary raster operations (SetROP2)
#define R2_BLACK 1
// Each code less one is a four-bit truth table, indexed by 2 * pen bit + destination bit.
// R2_COPYPEN is 13 - 1 = 1100 binary, set just where the pen bit is 1; R2_XORPEN is 7 - 1 = 0110,
// set where pen and destination differ.
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Ternary raster operations (BitBlt, PatBlt, StretchBlt)
#define SRCCOPY 0x00CC0020
// Bits 16 to 23 hold the truth table. It can be worked out by applying the operation to 0xF0 for
// the pattern, 0xCC for the source and 0xAA for the destination: SRCPAINT is 0xCC | 0xAA = 0xEE,
// SRCAND is 0xCC & 0xAA = 0x88. The low word is part of the code too, so compare whole values.
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// Background modes, fill modes, stretch modes, arc directions
#define TRANSPARENT 1
// The mode families reuse the same small numbers: TRANSPARENT, ALTERNATE and BLACKONWHITE are all
// 1. Passing a constant of the wrong family compiles and silently selects another mode.
#define OPAQUE 2
#define ALTERNATE 1
#define WINDING 2
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE
#define AD_COUNTERCLOCKWISE 1
#define AD_CLOCKWISE 2

// Mapping modes
#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// Regions
#define ERROR 0
// An empty region is a successful result with a non-zero code. To learn whether there is any area,
// compare with NULLREGION; a test for non-zero rules out just the error.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
// Unlike AND, OR and XOR, the difference depends on operand order: it keeps the part of the first
// region that lies outside the second.
#define RGN_DIFF 4
#define RGN_COPY 5

// Text alignment
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// Centre contains the TA_RIGHT bit (6 = 4 + 2), so `align & TA_RIGHT` is also true for centred
// text. Mask with TA_CENTER first and compare: 0 is left, 2 is right, 6 is centre.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
// Baseline contains the TA_BOTTOM bit (24 = 16 + 8), so the vertical field needs the same
// treatment: mask with TA_BASELINE, then compare with 0, 8 or 24.
#define TA_BASELINE 24
#define TA_RTLREADING 256
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
#define ETO_GLYPH_INDEX 0x0010

// Device capabilities
#define DRIVERVERSION 0
#define TECHNOLOGY 2
// The SIZE pair is in millimetres and the RES pair in pixels, so resolution follows from both:
// 1000 pixels over 254 mm is 100 dots per inch.
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMMARKERS 20
#define NUMFONTS 22
#define NUMCOLORS 24
#define PDEVICESIZE 26
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define SCALINGFACTORX 114
#define SCALINGFACTORY 115
#define VREFRESH 116
// The vertical value comes first here, the reverse of HORZRES and VERTRES, so do not derive one
// index from the other by the same offset.
#define DESKTOPVERTRES 117
#define DESKTOPHORZRES 118
#define DT_PLOTTER 0
// These are answers to the TECHNOLOGY query. They share the DT_ prefix and even values with the
// DrawText flags (DT_RASDISPLAY equals DT_CENTER), so the two sets must not be mixed.
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
// The RC_ values are bits of the single RASTERCAPS answer; test them with a bitwise AND, not with
// equality.
#define RC_BITBLT 1
#define RC_BANDING 2
#define RC_SCALING 4
#define RC_BITMAP64 8
#define RC_GDI20_OUTPUT 0x0010
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_FLOODFILL 0x1000
#define RC_STRETCHDIB 0x2000

// Fonts
#define LF_FACESIZE 32
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define HANGUL_CHARSET 129
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define OUT_OUTLINE_PRECIS 8
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define CLIP_LH_ANGLES 16
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define DEFAULT_PITCH 0
// Pitch sits in the low two bits and family in the high four, so they are combined with OR:
// FIXED_PITCH | FF_MODERN is 0x31.
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
// This bit has the opposite sense to its name: in tmPitchAndFamily it is set for a variable-pitch
// font and clear for a fixed-pitch one. The low bits of that field are flags, unlike the pitch
// values in lfPitchAndFamily.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_DEVICE 0x08
#define TMPF_TRUETYPE 0x04
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

// DIBs
#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
// The channel layout is given by three DWORD masks (red, green, blue) after the basic header. For
// 16-bit 5-6-5 pixels they are 0xF800, 0x07E0 and 0x001F.
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0
// The colour table then holds 16-bit indices into the DC's palette instead of RGBQUADs. 256
// entries take 512 bytes rather than 1024, which moves the pixels of a packed DIB.
#define DIB_PAL_COLORS 1
#define CBM_INIT 0x04

// Images (LoadImage)
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_LOADMAP3DCOLORS 0x00001000
#define LR_CREATEDIBSECTION 0x00002000
#define LR_SHARED 0x00008000

// Palettes
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

// DrawText
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
// DT_VCENTER and DT_BOTTOM take effect just for single-line text, so combine them with this flag.
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
// With this flag, bits 8 to 15 of the format carry the tab width and so overlap the flags from
// DT_NOCLIP to DT_END_ELLIPSIS. A tab width of 4 is 0x0400, the same bit as DT_CALCRECT.
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
// Measures instead of drawing: the caller's rectangle is resized to fit the text, so pass a copy
// if the original bounds are still needed.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

// DrawEdge
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
// An edge is two nested lines, with one pair of bits for the outer and one for the inner.
// BDR_OUTER (3) and BDR_INNER (12) work as masks to pick out either half.
#define BDR_OUTER (BDR_RAISEDOUTER | BDR_SUNKENOUTER)
#define BDR_INNER (BDR_RAISEDINNER | BDR_SUNKENINNER)
#define BDR_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define BDR_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
// Etched and bump mix opposite directions: etched is sunken outside and raised inside (2 | 4 = 6),
// bump the reverse (1 | 8 = 9).
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_TOPLEFT (BF_TOP | BF_LEFT)
#define BF_TOPRIGHT (BF_TOP | BF_RIGHT)
#define BF_BOTTOMLEFT (BF_BOTTOM | BF_LEFT)
#define BF_BOTTOMRIGHT (BF_BOTTOM | BF_RIGHT)
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_MIDDLE 0x0800
#define BF_SOFT 0x1000
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000
#define BF_MONO 0x8000

// System colours (GetSysColor)
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_DESKTOP COLOR_BACKGROUND
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_BTNSHADOW 16
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_BTNHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28

// Printing
#define SP_ERROR (-1)
#define DM_ORIENTATION 0x00000001L
// The DM_ bits go into dmFields and tell which DEVMODE members hold a value; a member set without
// its bit is liable to be ignored.
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DM_SCALE 0x00000010L
#define DM_COPIES 0x00000100L
#define DM_PRINTQUALITY 0x00000400L
#define DM_COLOR 0x00000800L
#define DM_YRESOLUTION 0x00002000L
#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMPAPER_LETTER 1
#define DMPAPER_LEGAL 5
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11
#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2
#define CCHDEVICENAME 32
#define CCHFORMNAME 32

// ---------------------------------------------------------------------------
// Structures
typedef struct tagLOGPEN {
  UINT lopnStyle;
  // A pen has one width, taken from x; y is not used.
  POINT lopnWidth;
  COLORREF lopnColor;
} LOGPEN, *PLOGPEN, *LPLOGPEN;

typedef struct tagEXTLOGPEN {
  DWORD elpPenStyle;
  DWORD elpWidth;
  UINT elpBrushStyle;
  COLORREF elpColor;
  ULONG_PTR elpHatch;
  DWORD elpNumEntries;
  // Declared with one element but sized by elpNumEntries, so a buffer needs the offset of this
  // member plus elpNumEntries * sizeof(DWORD) bytes.
  DWORD elpStyleEntry[1];
} EXTLOGPEN, *PEXTLOGPEN;

typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  // The meaning depends on lbStyle: an HS_ value for BS_HATCHED, a bitmap handle for BS_PATTERN, a
  // pointer to a packed DIB for BS_DIBPATTERNPT. It is pointer-sized so that the last two fit.
  ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;

typedef struct tagLOGFONTA {
  // The sign selects what is measured: negative asks for the character height, positive for the
  // cell height including internal leading, and zero for a default. Ten points at 96 dpi is -(10 *
  // 96 / 72), rounded to -13.
  LONG lfHeight;
  LONG lfWidth;
  // In tenths of a degree, so 900 is a quarter turn.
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
  // The terminating zero counts, leaving 31 bytes for the name. In UTF-8 that is at most 10
  // characters of three bytes, so cut long names at a character boundary.
  CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, LOGFONT, *PLOGFONT, *LPLOGFONT;

typedef struct tagTEXTMETRICA {
  // Height is ascent plus descent and already includes the internal leading; the external leading
  // is extra. With ascent 13, descent 3 and external leading 1, the height is 16 and lines are 17
  // apart.
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  // The four character fields are single bytes, so they cannot express a code point above 255.
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
} TEXTMETRICA, TEXTMETRIC, *PTEXTMETRIC, *LPTEXTMETRIC;

typedef struct tagNEWTEXTMETRICA {
  // The members down to tmCharSet repeat TEXTMETRICA in the same order and types, which lets a
  // font callback read either struct through a TEXTMETRIC pointer. Change both together.
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
} NEWTEXTMETRICA, NEWTEXTMETRIC, *LPNEWTEXTMETRIC;

typedef struct tagENUMLOGFONTA {
  // Must stay first: a callback that receives a LOGFONT pointer may cast it to ENUMLOGFONT to
  // reach the full name and style.
  LOGFONTA elfLogFont;
  BYTE elfFullName[64];
  BYTE elfStyle[32];
} ENUMLOGFONTA, ENUMLOGFONT, *LPENUMLOGFONT;

// The DWORD carries the *_FONTTYPE bits and the LPARAM is the caller's own value handed on.
// Returning 0 ends the enumeration; return non-zero to go on.
typedef int(CALLBACK *FONTENUMPROCA)(const LOGFONTA *, const TEXTMETRICA *, DWORD, LPARAM);
typedef FONTENUMPROCA FONTENUMPROC;

typedef struct tagABC {
  // The advance is A + B + C. A and C are signed because a glyph may overhang its cell: -1 + 9 - 2
  // advances 6 although the ink is 9 wide. B is unsigned, so cast it to int before doing signed
  // arithmetic.
  int abcA;
  UINT abcB;
  int abcC;
} ABC, *LPABC;

typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  // Step between rows with this value rather than computing it from the width. Rows of device
  // bitmaps are padded to 2 bytes but DIB rows to 4: ten 24-bit pixels take 30 bytes in the first
  // case and 32 in the second.
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

typedef struct tagRGBQUAD {
  // Blue comes first, while a COLORREF has red in its lowest byte. Copying one over the other
  // swaps red and blue, so convert member by member.
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

typedef struct tagRGBTRIPLE {
  BYTE rgbtBlue;
  BYTE rgbtGreen;
  BYTE rgbtRed;
} RGBTRIPLE;

typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  // Positive means the first row in memory is the bottom one; negative means rows run from the top
  // down. Use the absolute value for sizes.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  // May be 0 for BI_RGB, where the size follows from ((width * bits + 31) / 32) * 4 bytes per row
  // times the rows. RLE data has no such formula and needs the real size.
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  // Zero means the full table for 8 bits or fewer, that is 1 << biBitCount entries; do not read it
  // as "no colours" there.
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER, *LPBITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // One element stands for a table of variable length, so sizeof(BITMAPINFO) is too small for most
  // indexed images. A full 8-bit table needs 40 + 256 * 4 = 1064 bytes.
  RGBQUAD bmiColors[1];
} BITMAPINFO, *PBITMAPINFO, *LPBITMAPINFO;

// The file header is 14 bytes on disk; it is packed like the file.
#pragma pack(push, 2)
typedef struct tagBITMAPFILEHEADER {
  // Packing to 2 bytes puts bfSize at offset 2 and bfOffBits at 10. With natural alignment bfSize
  // would move to 4 and the struct would grow to 16 bytes, so reading a file straight into it
  // would misplace the fields.
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  // Counted from the start of the file, not from the end of this header: 14 + 1064 = 1078 for an
  // 8-bit image with a full colour table.
  DWORD bfOffBits;
} BITMAPFILEHEADER, *PBITMAPFILEHEADER, *LPBITMAPFILEHEADER;
#pragma pack(pop)

typedef struct tagDIBSECTION {
  // Being first, it lets code that asks GetObject for a plain BITMAP read the head of the same
  // data.
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
} DIBSECTION, *PDIBSECTION, *LPDIBSECTION;

typedef struct tagPALETTEENTRY {
  // Red comes first here, the opposite of RGBQUAD, so a palette cannot be copied byte for byte
  // into a DIB colour table.
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
} PALETTEENTRY, *PPALETTEENTRY, *LPPALETTEENTRY;

typedef struct tagLOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  // Allocate for palNumEntries entries: 4 bytes of header plus 4 for each, so 1028 for 256
  // colours.
  PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *PLOGPALETTE, *LPLOGPALETTE;

typedef struct _POINTL {
  LONG x;
  LONG y;
} POINTL, *PPOINTL;

typedef struct _devicemodeA {
  BYTE dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  // dmSize covers the public struct and dmDriverExtra the private bytes that follow it. Copy
  // dmSize + dmDriverExtra bytes to keep the driver's part.
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  union {
    // The printer and display views share the same 16 bytes. Writing dmPosition.x, for example,
    // overwrites dmOrientation and dmPaperSize, so use one view at a time.
    struct {
      short dmOrientation;
      short dmPaperSize;
      // Convert to dots with value * dpi / 254: A4 is 2970 by 2100, about 3508 by 2480 dots at 300
      // dpi. A short limits either side to 3276.7 mm.
      short dmPaperLength;  // tenths of a millimetre
      short dmPaperWidth;   // tenths of a millimetre
      short dmScale;
      short dmCopies;
      short dmDefaultSource;
      short dmPrintQuality;  // dots per inch when positive
    };
    struct {
      POINTL dmPosition;
      DWORD dmDisplayOrientation;
      DWORD dmDisplayFixedOutput;
    };
  };
  short dmColor;
  short dmDuplex;
  short dmYResolution;
  short dmTTOption;
  short dmCollate;
  BYTE dmFormName[CCHFORMNAME];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  union {
    DWORD dmDisplayFlags;
    DWORD dmNup;
  };
  DWORD dmDisplayFrequency;
  DWORD dmICMMethod;
  DWORD dmICMIntent;
  DWORD dmMediaType;
  DWORD dmDitherType;
  DWORD dmReserved1;
  DWORD dmReserved2;
  DWORD dmPanningWidth;
  DWORD dmPanningHeight;
} DEVMODEA, DEVMODE, *PDEVMODE, *LPDEVMODE;

typedef struct _DOCINFOA {
  // Set to sizeof(DOCINFO) before the call.
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;
  LPCSTR lpszDatatype;
  DWORD fwType;
} DOCINFOA, DOCINFO, *LPDOCINFO;

// Return non-zero to go on printing and zero to cancel the job.
typedef BOOL(CALLBACK *ABORTPROC)(HDC, int);

// ---------------------------------------------------------------------------
// Device contexts
W32_API HDC CreateCompatibleDC(HDC hdc);
// "DISPLAY" (or a NULL driver and device) gives a screen information DC; any
// other device name gives a printer DC whose pages become a PDF file.
W32_API HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA *mode);
W32_API HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA *mode);
W32_API BOOL DeleteDC(HDC hdc);
W32_API int SaveDC(HDC hdc);
// A positive value is a level returned by SaveDC; a negative one counts back from the top, so -1
// undoes the latest save. States saved after the restored one are dropped as well.
W32_API BOOL RestoreDC(HDC hdc, int saved);
W32_API int GetDeviceCaps(HDC hdc, int index);
W32_API HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
W32_API BOOL GdiFlush();

// Attributes
W32_API COLORREF SetTextColor(HDC hdc, COLORREF color);
W32_API COLORREF GetTextColor(HDC hdc);
W32_API COLORREF SetBkColor(HDC hdc, COLORREF color);
W32_API COLORREF GetBkColor(HDC hdc);
// Like the other mode setters, it returns the previous mode so the caller can put it back. Valid
// modes start at 1, which leaves 0 free to signal failure.
W32_API int SetBkMode(HDC hdc, int mode);
W32_API int GetBkMode(HDC hdc);
W32_API int SetROP2(HDC hdc, int rop2);
W32_API int GetROP2(HDC hdc);
W32_API int SetPolyFillMode(HDC hdc, int mode);
W32_API int GetPolyFillMode(HDC hdc);
W32_API int SetStretchBltMode(HDC hdc, int mode);
W32_API int GetStretchBltMode(HDC hdc);
// Here 0 is a valid previous value (TA_LEFT | TA_TOP), so failure is reported as GDI_ERROR
// instead.
W32_API UINT SetTextAlign(HDC hdc, UINT align);
W32_API UINT GetTextAlign(HDC hdc);
W32_API int SetTextCharacterExtra(HDC hdc, int extra);
W32_API int GetTextCharacterExtra(HDC hdc);
W32_API int SetArcDirection(HDC hdc, int direction);
W32_API int GetArcDirection(HDC hdc);
W32_API BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old);
W32_API BOOL GetBrushOrgEx(HDC hdc, LPPOINT org);
// The colour shows just while the stock DC_BRUSH is selected; other brushes keep their own.
W32_API COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
W32_API COLORREF SetDCPenColor(HDC hdc, COLORREF color);
W32_API COLORREF GetNearestColor(HDC hdc, COLORREF color);

// Mapping
W32_API int SetMapMode(HDC hdc, int mode);
W32_API int GetMapMode(HDC hdc);
// Logical x becomes (x - window origin) * viewport extent / window extent + viewport origin. With
// window origin 100, extents 500 over 1000 and viewport origin 20, x = 300 maps to 200 * 500 /
// 1000 + 20 = 120.
W32_API BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
W32_API BOOL GetWindowOrgEx(HDC hdc, LPPOINT org);
// In MM_ISOTROPIC set the window extent before the viewport extent, since the viewport is adjusted
// to keep both axes at the same scale.
W32_API BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old);
W32_API BOOL GetWindowExtEx(HDC hdc, LPSIZE ext);
W32_API BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
W32_API BOOL GetViewportOrgEx(HDC hdc, LPPOINT org);
W32_API BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old);
W32_API BOOL GetViewportExtEx(HDC hdc, LPSIZE ext);
W32_API BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
W32_API BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
// Multiplies the current extent by xn / xd and yn / yd, so neither divisor may be zero.
W32_API BOOL ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old);
W32_API BOOL ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old);
// Converts in place. For a later step in logical units, keep a copy or go back through DPtoLP,
// which may differ by rounding.
W32_API BOOL LPtoDP(HDC hdc, LPPOINT points, int count);
W32_API BOOL DPtoLP(HDC hdc, LPPOINT points, int count);

// Objects
W32_API HGDIOBJ GetStockObject(int index);
// Returns the object it replaces, which the caller keeps and selects again before deleting its
// own. For a region the result is a complexity code instead, with HGDI_ERROR on failure.
W32_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// Select the object out of its DC first; a pen or brush still in use must not be deleted.
W32_API BOOL DeleteObject(HGDIOBJ object);
W32_API int GetObject(HGDIOBJ object, int size, LPVOID buffer);
W32_API DWORD GetObjectType(HGDIOBJ object);
W32_API HPEN CreatePen(int style, int width, COLORREF color);
W32_API HPEN CreatePenIndirect(const LOGPEN *pen);
W32_API HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH *brush, DWORD styleCount, const DWORD *styles);
W32_API HBRUSH CreateSolidBrush(COLORREF color);
W32_API HBRUSH CreateHatchBrush(int hatch, COLORREF color);
W32_API HBRUSH CreatePatternBrush(HBITMAP bitmap);
W32_API HBRUSH CreateBrushIndirect(const LOGBRUSH *brush);
W32_API HBRUSH CreateDIBPatternBrushPt(const void *packedDib, UINT usage);
W32_API BOOL UnrealizeObject(HGDIOBJ object);

// Lines and shapes
W32_API BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
W32_API BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pos);
// Draws from the current position up to but not including the end point, then moves the position
// there, so chained calls do not draw a joint twice.
W32_API BOOL LineTo(HDC hdc, int x, int y);
W32_API BOOL Polyline(HDC hdc, const POINT *points, int count);
W32_API BOOL PolylineTo(HDC hdc, const POINT *points, DWORD count);
// The polylines lie end to end in `points` and `counts` splits them: counts {4, 3} use points 0 to
// 3 and 4 to 6. The array must hold the sum of the counts.
W32_API BOOL PolyPolyline(HDC hdc, const POINT *points, const DWORD *counts, DWORD polylines);
W32_API BOOL Polygon(HDC hdc, const POINT *points, int count);
W32_API BOOL PolyPolygon(HDC hdc, const POINT *points, const INT *counts, int polygons);
W32_API BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
W32_API BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
W32_API BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// The last four arguments are two points, not angles. The arc begins and ends where the rays from
// the ellipse's centre through them cross the curve, so they need not lie on it.
W32_API BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
W32_API BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
W32_API BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
W32_API COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
W32_API BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);
W32_API COLORREF GetPixel(HDC hdc, int x, int y);
W32_API int FillRect(HDC hdc, const RECT *rect, HBRUSH brush);
W32_API int FrameRect(HDC hdc, const RECT *rect, HBRUSH brush);
W32_API BOOL InvertRect(HDC hdc, const RECT *rect);
// Drawn with XOR, so a second call with the same rectangle removes it. Calls must be paired, with
// the rectangle unchanged between them.
W32_API BOOL DrawFocusRect(HDC hdc, const RECT *rect);
// The rectangle is not const because BF_ADJUST shrinks it to the area inside the edge.
W32_API BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags);

// Regions and clipping
W32_API HRGN CreateRectRgn(int left, int top, int right, int bottom);
W32_API HRGN CreateRectRgnIndirect(const RECT *rect);
W32_API HRGN CreatePolygonRgn(const POINT *points, int count, int fillMode);
W32_API HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
// `dest` must already be a valid region, whose old contents are replaced; it may also be one of
// the sources.
W32_API int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
W32_API BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
W32_API int OffsetRgn(HRGN rgn, int dx, int dy);
W32_API int GetRgnBox(HRGN rgn, LPRECT rect);
W32_API BOOL PtInRegion(HRGN rgn, int x, int y);
W32_API BOOL RectInRegion(HRGN rgn, const RECT *rect);
W32_API BOOL EqualRgn(HRGN a, HRGN b);
W32_API BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
W32_API BOOL PaintRgn(HDC hdc, HRGN rgn);
W32_API BOOL InvertRgn(HDC hdc, HRGN rgn);
W32_API BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height);
// Takes device units and works from a copy, so the caller still owns the region; NULL removes the
// clipping. IntersectClipRect and ExcludeClipRect take logical units instead.
W32_API int SelectClipRgn(HDC hdc, HRGN rgn);
W32_API int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode);
W32_API int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
W32_API int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
W32_API int OffsetClipRgn(HDC hdc, int dx, int dy);
W32_API int GetClipBox(HDC hdc, LPRECT rect);
// The result is not a complexity code: 1 means a clip region was copied into `rgn`, 0 that the DC
// has none, and -1 an error.
W32_API int GetClipRgn(HDC hdc, HRGN rgn);
W32_API BOOL PtVisible(HDC hdc, int x, int y);
W32_API BOOL RectVisible(HDC hdc, const RECT *rect);

// Bitmaps and DIBs
W32_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void *bits);
W32_API HBITMAP CreateBitmapIndirect(const BITMAP *bitmap);
W32_API HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// The memory returned through `bits` belongs to the bitmap when no section is given and goes away
// with it, so do not free it. Call GdiFlush before touching the pixels after drawing.
W32_API HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO *info, UINT usage, void **bits, HANDLE section, DWORD offset);
W32_API HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER *header, DWORD init, const void *bits, const BITMAPINFO *info, UINT usage);
W32_API int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage);
W32_API int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void *bits, const BITMAPINFO *info, UINT usage);
W32_API UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD *colors);
W32_API UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD *colors);
W32_API LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);
W32_API LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void *bits);
W32_API BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size);
W32_API int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                              UINT startScan, UINT scanLines, const void *bits, const BITMAPINFO *info, UINT usage);
W32_API int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                          int srcWidth, int srcHeight, const void *bits, const BITMAPINFO *info, UINT usage, DWORD rop);
// LoadImage supports IMAGE_BITMAP from a .bmp file (LR_LOADFROMFILE) or from a module's resources.
W32_API HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
// `instance` NULL means the executable's resources (there are no predefined
// system bitmaps).
W32_API HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);

// Blits
W32_API BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
// Stretching takes the source pixel under each destination pixel's centre,
// whatever the stretch mode.
W32_API BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                        int srcHeight, DWORD rop);
// There is no source, so the raster operation must not depend on one. PATCOPY, PATINVERT,
// DSTINVERT, BLACKNESS and WHITENESS qualify; PATPAINT does not, as its table also uses the
// source.
W32_API BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);

// Palettes
W32_API HPALETTE CreatePalette(const LOGPALETTE *palette);
W32_API HPALETTE CreateHalftonePalette(HDC hdc);
// Palettes go through this call rather than SelectObject, followed by RealizePalette.
W32_API HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
// Surfaces hold true colour: realizing maps no entries (0) unless the display
// is set to 8 bits or fewer, where it reports the entries mapped.
W32_API UINT RealizePalette(HDC hdc);
W32_API UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries);
W32_API UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY *entries);
W32_API UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
W32_API UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, LPPALETTEENTRY entries);
W32_API BOOL ResizePalette(HPALETTE palette, UINT entries);

// Fonts and text. Faces come from fontconfig ("Arial" and the other familiar
// names map to installed faces); glyphs are drawn aliased. The escapement turns
// the text counter-clockwise as seen on the device. A non-zero lfWidth is the
// average character width; glyphs stretch to it.
W32_API HFONT CreateFontIndirect(const LOGFONTA *font);
W32_API HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCSTR face);
W32_API BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
// `dx` holds one advance (logical units) per character (code point) of the text.
W32_API BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT *rect, LPCSTR text, UINT count, const INT *dx);
W32_API int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format);
W32_API BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE size);
W32_API BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, LPSIZE size);
// The entries of `dx` are running totals from the start of the text, not single advances, so they
// cannot be handed to ExtTextOut unchanged.
W32_API BOOL GetTextExtentExPoint(HDC hdc, LPCSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size);
W32_API BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC metrics);
W32_API int GetTextFace(HDC hdc, int count, LPSTR face);
// Both ends are included, so `widths` needs last - first + 1 entries: 95 for the range 32 to 126.
W32_API BOOL GetCharWidth(HDC hdc, UINT first, UINT last, LPINT widths);
W32_API BOOL GetCharWidth32(HDC hdc, UINT first, UINT last, LPINT widths);
W32_API BOOL GetCharABCWidths(HDC hdc, UINT first, UINT last, LPABC widths);
W32_API int EnumFontFamilies(HDC hdc, LPCSTR family, FONTENUMPROC proc, LPARAM param);
W32_API int EnumFonts(HDC hdc, LPCSTR face, FONTENUMPROC proc, LPARAM param);
W32_API int EnumFontFamiliesEx(HDC hdc, LPLOGFONT font, FONTENUMPROC proc, LPARAM param, DWORD flags);

// Printing. A printer DC (CreateDC with a device other than "DISPLAY") has the
// paper size, orientation and resolution of its DEVMODE (default A4 portrait,
// 300 dpi). Each page is drawn into a bitmap of that size; EndDoc writes the
// document as a PDF file: DOCINFO's lpszOutput, else W32SetPrinterOutput, else
// "<document name>-<date>-<time>.pdf" in $KA_PRINT_DIR or the home folder.
W32_API int StartDoc(HDC hdc, const DOCINFOA *doc);
W32_API int EndDoc(HDC hdc);
// Pages go between StartDoc and EndDoc, with StartPage and EndPage paired around the drawing of
// each one.
W32_API int StartPage(HDC hdc);
W32_API int EndPage(HDC hdc);
W32_API int AbortDoc(HDC hdc);
W32_API int SetAbortProc(HDC hdc, ABORTPROC proc);
// Names the PDF file the printer DC writes when StartDoc names no output file.
W32_API BOOL W32SetPrinterOutput(HDC hdc, LPCSTR pdfPath);
// The last document a printer DC of this process began (or tried to begin):
// its PDF file into path (empty when no file could be named) and the number of
// documents begun so far into *number; 1 when EndDoc wrote the file whole, 0
// when it could not be begun or written (or was aborted), -1 when none was begun.
W32_API int W32LastPrintedDocument(LPSTR path, int size, DWORD *number);

// System colours; the window piece uses the same table.
W32_API DWORD GetSysColor(int index);
// The brush belongs to the system; callers must not delete it.
W32_API HBRUSH GetSysColorBrush(int index);
W32_API BOOL SetSysColors(int count, const INT *elements, const COLORREF *colors);

// Rectangle helpers
W32_API BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
W32_API BOOL SetRectEmpty(LPRECT rect);
W32_API BOOL CopyRect(LPRECT dest, const RECT *src);
// Moves both opposite sides, so the width grows by 2 * dx: 10..20 inflated by 3 becomes 7..23.
// Negative amounts shrink it.
W32_API BOOL InflateRect(LPRECT rect, int dx, int dy);
W32_API BOOL OffsetRect(LPRECT rect, int dx, int dy);
W32_API BOOL IsRectEmpty(const RECT *rect);
// The left and top edges are inside, the right and bottom ones outside, so adjacent rectangles do
// not both claim a point on their shared edge.
W32_API BOOL PtInRect(const RECT *rect, POINT pt);
W32_API BOOL IntersectRect(LPRECT dest, const RECT *a, const RECT *b);
W32_API BOOL UnionRect(LPRECT dest, const RECT *a, const RECT *b);
// The result must be a rectangle, so `b` is cut off just when it spans `a` completely in one
// direction. From (0,0,10,10), taking (6,0,10,10) leaves (0,0,6,10), but taking (6,0,10,5) leaves
// `a` whole.
W32_API BOOL SubtractRect(LPRECT dest, const RECT *a, const RECT *b);
W32_API BOOL EqualRect(const RECT *a, const RECT *b);
