#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/services/AdTypes.h"

namespace services {

// The video advertising service as the game sees it: placements (the default one, and named
// rewarded ones) that become ready once an ad has been fetched. A show reports its outcome to
// the callback later, on the game thread from the game loop, never inside the show call
// itself; a show of a placement that is not ready reports Failed the same way.
class VideoAdService {
public:
    using ResultCallback = std::function<void(ShowResult)>;

    virtual ~VideoAdService() = default;

    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    // An empty placement is the default one.
    virtual bool IsReady(std::string_view placement = {}) const = 0;
    virtual void Show(std::string_view placement = {}, ResultCallback callback = {}) = 0;
};

}  // namespace services
