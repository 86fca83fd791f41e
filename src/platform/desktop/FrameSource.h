#pragma once

#include "platform/desktop/RenderFrame.h"

namespace desktop {

// Where a frame's contents come from: the world's render components and UI canvas, or a
// demonstration. Called once per drawn frame with the window's size in pixels.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual void Collect(RenderFrame& frame, int width, int height) = 0;
};

}  // namespace desktop
