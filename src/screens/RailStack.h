// A column of buttons down one side of a screen: its shown children stack from its top, `step`
// layout units apart, so a button that is switched off leaves no gap.
#pragma once

#include "engine/core/Object.h"

class RailStack : public engine::Component {
public:
    /// Layout units from one child's centre to the next.
    float step = 240;
    /// The first child's centre below the rail's top.
    float top = 0;

    void LateUpdate() override;
    /// Places the shown children now.
    void Arrange();
};
