// Process-wide settings the game asks of the platform (frame rate, multi-touch) and its version.
#pragma once

namespace engine {

struct Application {
    /// Frames per second the window loop aims for; headless runs ignore it.
    static inline int targetFrameRate = 60;
    /// Only the first pointer counts when false (the board turns it off).
    static inline bool multiTouchEnabled = false;
    /// Set by the frame loop's owner while the app is in the background.
    static inline bool isPaused = false;
};

}  // namespace engine
