// The dbx 240 build: 2 inputs, 4 outputs.
#include "dbx_build.h"

namespace dbx {

const BuildIdentity kBuild = {
    {"dbx eqlink01 240", "dbx eqlink01 240", "4.0.1"},
    "eqlink02.dll",
    {0xA4AC9A7C, 0x5C5F, 0x11d3, {0x9D, 0x4C, 0x00, 0x50, 0x04, 0x6E, 0xD4, 0xE6}},
    k240,
    1,
};

}  // namespace dbx
