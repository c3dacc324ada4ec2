#pragma once

#include "Lv2Rig.h"

#include <map>
#include <string>

// The parameters' values in the state the plug-in saves through its LV2 state interface, read back as
// the plug-in reads them: what a host stores for it, whatever its ports hold.
std::map<std::string, float> savedParameters(Lv2Rig& rig);
