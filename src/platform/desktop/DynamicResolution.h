#pragma once

namespace desktop {

// Chooses each frame the scale the 3D view is drawn at so that a whole frame fits the frame
// rate the player should see, as phone games do: the interface stays sharp, the world gets
// softer only while the device cannot keep up. The cost of drawing is taken to grow with the
// pixels drawn, the square of the scale; the rest of the frame (the game's own step, input)
// is left to it as measured.
class DynamicResolution {
public:
    struct Settings {
        double targetSeconds = 1.0 / 60.0;
        float minScale = 0.5f;
        float maxScale = 1.0f;
        // The share of the frame's budget the drawing aims at, for headroom.
        double aim = 0.9;
        // Of the way to the scale a frame asks for, how far one frame goes: changes are eased so
        // that one slow frame does not blur the next ones.
        float easing = 0.25f;
    };

    DynamicResolution() = default;
    explicit DynamicResolution(const Settings& settings) : settings_(settings) {}

    // After a frame whose drawing took drawSeconds (at the current scale) and whose other work
    // took otherSeconds: the scale to draw the next frame at.
    float Next(double drawSeconds, double otherSeconds);
    float scale() const { return scale_; }

private:
    Settings settings_;
    float scale_ = 1.0f;
};

}  // namespace desktop
