// The two small screens of the ad flow drawn above every game screen: the loading overlay (a
// spinner with a status line, shown for the moment before an interstitial) and the one-button
// alert shown when a rewarded video cannot play. Main thread.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace AFramework::Ads {

inline constexpr int LOADING_OVERLAY_ORDER = 4500;
inline constexpr int ALERT_ORDER = 4600;

class LoadingOverlay : public engine::Component {
public:
    /// The overlay under `host` (made on first use; lives as long as its host).
    static LoadingOverlay* Ensure(engine::GameObject& host);
    static LoadingOverlay* Current();

    void Show(const std::string& text);
    void Hide();
    bool IsShown() const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    engine::GameObject* _panel = nullptr;
    engine::ui::Text* _status = nullptr;
    engine::ui::RectTransform* _spinner = nullptr;
    float _angle = 0;
};

class AlertDialog : public engine::Component {
public:
    AlertDialog() { ++_live; }
    ~AlertDialog() override { --_live; }
    /// Dialogs that exist, shown or not: a look for one each frame skips the scene while none does.
    static int LiveCount() { return _live; }

    /// The alert's OK button; the dialog closes itself.
    static constexpr const char* OK_BUTTON = "AlertOk";
    static AlertDialog* Show(engine::GameObject& host, const std::string& title, const std::string& message,
                             const std::string& button);

private:
    static inline int _live = 0;
};

}  // namespace AFramework::Ads
