// The monitoring service: started in every launch once the remote switch "IsEmbraceSample" has read
// true (the switch is carried to the next launch in the preference "EnableEmbrace"), and told when
// the app's start-up is over. Without the vendor SDK on this platform, the monitor records its
// marks (SDK start, end of start-up with the seconds it took) in the log.
#pragma once

#include <string_view>

#include "framework/SingletonMono.h"

class EmbraceManager : public AFramework::SingletonMono<EmbraceManager> {
public:
    static constexpr std::string_view ENABLE_EMBRACE_KEY = "EnableEmbrace";
    /// The splash scene that then loads the game.
    static constexpr int SPLASH_SCENE_INDEX = 1;

    static inline bool _didCallStartSDK = false;
    static inline bool _didCallEndAppStartup = false;
    static inline bool _didCallStartMono = false;

    /// The remote switch, after each read-back of the remote values.
    static void SetEmbraceEnable(bool enabled);
    /// The stored switch ("EnableEmbrace" holds 1).
    static bool IsEmbraceEnable();
    /// Starts the SDK when the stored switch is on and it has not been started yet.
    static void SetUpEmbraceSDKIfNeed();
    /// The board is up: the app's start-up phase ends (once, and only with the SDK started).
    static void EndAppStartUp();

    void Awake() override;
    void OnEnable() override;

private:
    static inline double _startedAt = 0;
};
