#pragma once
// The built-in style series: 1 the dark series of "Default" and "Dark Gradients", 2 the light
// series of "Light Blue".

#include "fwkw/sdk/IUIStyleMgr.h"

void BuildStyleSeries(int series, UISBLOCK& block);
