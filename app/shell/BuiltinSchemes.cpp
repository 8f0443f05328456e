/*
 * Holds the colour table and the list of schemes that draw on it. Each table row is one colour and
 * each column one scheme or set of defaults, so a scheme's palette is read down a single column. A
 * scheme entry names its column and adds its background bitmap and button settings. Rows and
 * columns are matched by position alone, so their order must follow the colour indexes and
 * SchemeColumn.
 */
#include "BuiltinSchemes.h"

#define C(r, g, b) RGB(r, g, b)
// Fills the seven columns from kDarkMetallic to kStoredDefault, so exactly one more value, the
// printing colour, has to follow it in a row.
#define SAME7(r, g, b) C(r, g, b), C(r, g, b), C(r, g, b), C(r, g, b), C(r, g, b), C(r, g, b), C(r, g, b)
#define GREY(v) C(v, v, v)

// The row comments are not checked by the compiler: a row inserted or removed shifts the meaning
// of those after it. The empty rows hold their index and read as zero, which is black. For
// example, refa in column kTessra35 (3) is its fourth value, 255, 255, 0, while kPrintingDefault
// (7) gives 128, 64, 0.
const COLORREF kSchemeColumns[kSchemeColors][kSchemeColumnCount] = {
    /* trace0 */ {SAME7(0, 255, 0), C(0, 128, 0)},
    /* trace1 */ {SAME7(0, 255, 255), C(0, 128, 128)},
    /* refa */
    {C(255, 128, 0), C(255, 128, 0), C(255, 128, 0), C(255, 255, 0), C(255, 0, 255), C(255, 0, 255), C(255, 128, 0),
     C(128, 64, 0)},
    /* refb */
    {C(0, 128, 255), C(0, 128, 255), C(0, 128, 255), C(255, 0, 255), C(128, 128, 0), C(128, 128, 0), C(0, 128, 255),
     C(0, 0, 128)},
    /* refc */
    {C(255, 0, 128), C(255, 0, 128), C(255, 0, 128), C(255, 0, 0), C(255, 0, 0), C(255, 0, 0), C(255, 255, 0),
     C(128, 0, 0)},
    /* refd */
    {C(0, 170, 0), C(0, 170, 0), C(0, 170, 0), C(0, 0, 255), C(0, 0, 255), C(0, 0, 255), C(255, 0, 255), C(0, 170, 0)},
    /* refe */
    {C(255, 0, 255), C(255, 0, 255), C(255, 0, 255), GREY(255), GREY(255), GREY(255), C(84, 171, 171),
     C(128, 0, 128)},
    /* grid */ {SAME7(128, 128, 128), GREY(192)},
    /* graphbkgd */
    {GREY(0), GREY(192), GREY(0), GREY(192), GREY(0), GREY(192), GREY(192), GREY(255)},
    /* plot */ {SAME7(0, 0, 0), GREY(255)},
    /* phase3trace */ {SAME7(0, 255, 0), C(0, 128, 0)},
    /* cursor */ {SAME7(255, 255, 255), GREY(0)},
    /* (none) */ {},
    /* (none) */ {},
    /* lowCoherence */ {SAME7(255, 0, 0), C(128, 0, 0)},
    /* lockedCursor */ {SAME7(255, 255, 255), GREY(0)},
    /* timeWindow */ {SAME7(0, 182, 182), C(0, 182, 182)},
    /* (none) */ {},
    /* (none) */ {},
    /* axis */
    {GREY(255), GREY(0), GREY(255), GREY(0), GREY(255), GREY(0), GREY(255), GREY(0)},
    /* harmoniccursor */ {SAME7(255, 0, 0), C(128, 0, 0)},
    /* transfer */
    {C(255, 255, 0), C(255, 255, 0), C(255, 255, 0), C(0, 255, 255), C(255, 255, 0), C(255, 255, 0), C(128, 0, 255),
     C(128, 128, 0)},
    /* buttonlight */
    {C(0, 255, 0), C(0, 255, 255), C(0, 255, 0), C(0, 255, 0), C(0, 255, 0), C(0, 255, 0), C(0, 255, 0), C(0, 255, 0)},
    /* dataBkgd */
    {GREY(0), GREY(0), GREY(0), GREY(192), GREY(0), GREY(0), GREY(0), GREY(0)},
    /* dataText */
    {C(255, 255, 0), C(0, 255, 255), GREY(255), GREY(0), C(0, 255, 0), C(0, 255, 0), C(0, 255, 0), C(0, 255, 0)},
    /* labelBkgd */
    {C(200, 200, 0), C(84, 171, 171), C(186, 192, 199), GREY(192), GREY(192), GREY(192), C(200, 200, 0),
     C(200, 200, 0)},
    /* labelText */ {SAME7(0, 0, 0), GREY(0)},
    /* buttonfirst */
    {GREY(128), GREY(192), GREY(128), GREY(192), GREY(192), GREY(192), GREY(192), GREY(192)},
    /* buttonlast */
    {GREY(63), GREY(192), GREY(63), GREY(192), GREY(192), GREY(192), GREY(192), GREY(192)},
    /* buttonhighlight */
    {GREY(151), GREY(255), GREY(151), GREY(255), GREY(255), GREY(255), GREY(255), GREY(255)},
    /* buttonshadow */
    {GREY(40), GREY(128), GREY(40), GREY(128), GREY(128), GREY(128), GREY(128), GREY(128)},
    /* buttontext */
    {GREY(255), GREY(0), GREY(255), GREY(0), GREY(0), GREY(0), GREY(0), GREY(0)},
    /* buttondisabledtext */
    {GREY(128), GREY(128), GREY(128), GREY(128), GREY(128), GREY(128), C(0, 255, 0), C(0, 255, 0)},
    /* eqcurvecomposite */ {SAME7(255, 128, 0), C(255, 128, 0)},
    /* eqcurvecurrent */ {SAME7(255, 255, 255), GREY(255)},
    /* shortalarm */ {SAME7(255, 0, 0), C(255, 0, 0)},
    /* longalarm */ {SAME7(255, 255, 0), C(255, 255, 0)},
};

// The column is named explicitly, so the order here decides only the order of creation. A null
// bitmap means the scheme has no background file. Light Metallic, for instance, reads column 1 and
// so gets graphbkgd grey 192 and axis black.
const BuiltinScheme kBuiltinSchemes[6] = {
    {"Dark Metallic", kDarkMetallic, "darkMetal.bmp", 1, 1},
    {"Light Metallic", kLightMetallic, "lightMetal.bmp", 2, 1},
    {"Black Marble", kBlackMarble, "blackMarble.bmp", 1, 1},
    {"Tessra 3.5", kTessra35, nullptr, 2, 3},
    {"256 Color Dark", kColorDark256, nullptr, 2, 1},
    {"256 Color Light", kColorLight256, nullptr, 2, 1},
};
