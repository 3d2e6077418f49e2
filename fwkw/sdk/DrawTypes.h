#pragma once
// The point record of the drawing requests is the geometry library's.

#include "fwkc/sdk/GeomTypes.h"
