// The users area's windows that are not yet on TModuleWindow take its fixed
// frame from there.
#pragma once

#include "framework/forms/widgets/modulewindow.h"
