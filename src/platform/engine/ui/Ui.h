#pragma once

// The UI widgets in one include: canvases, rects, images, labels, buttons, sliders and the
// pointer routing.

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/HandlerList.h"
#include "platform/engine/ui/Icon.h"
#include "platform/engine/ui/IconArt.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/PointerHandler.h"
#include "platform/engine/ui/PointerTrigger.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/UiSystem.h"
