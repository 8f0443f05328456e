// The dbx 480 build: 4 inputs, 8 outputs.
#include "dbx_build.h"

namespace dbx {

const BuildIdentity kBuild = {
    {"dbx eqlink01 480", "dbx", "4.0.7"},
    "eqlink01.dll",
    {0xA4AC9A75, 0x5C5F, 0x11d3, {0x9D, 0x4C, 0x00, 0x50, 0x04, 0x6E, 0xD4, 0xE6}},
    k480,
    0,
};

}  // namespace dbx
