// What a screen tells the elements on it that change with the player's progress: it has been
// entered (visible) or left (invisible). Implemented by components beside those elements.
#pragma once

namespace AFramework {

class IuIChangeAdapter {
public:
    virtual ~IuIChangeAdapter() = default;
    virtual void OnBecomeVisible() = 0;
    virtual void OnBecomeInvisible() = 0;
};

}  // namespace AFramework
