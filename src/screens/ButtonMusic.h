// The music switch's look. The game keeps no music setting, so it only shows what it is told.
#pragma once

#include "screens/ToggleButton.h"

class ButtonMusic : public ToggleButton {};
