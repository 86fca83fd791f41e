#pragma once

#include <string_view>

namespace services {

// The banner sizes the banner service knows: a standard strip and a medium rectangle.
enum class BannerSize { Standard, MediumRectangle };

// Where on the screen a banner sits.
enum class AdPosition { TopLeft, BottomLeft, BottomRight, Bottom };

// How a video ad ended, as the video service reports it to the show call's callback.
enum class ShowResult { Failed, Skipped, Finished };

// Names one banner or interstitial of an ad service. Zero names none; a handle of an object
// that was destroyed is simply unknown to the service.
struct AdHandle {
    int id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const AdHandle&, const AdHandle&) = default;
};

std::string_view ShowResultName(ShowResult result);

}  // namespace services
