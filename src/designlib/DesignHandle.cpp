#include "designlib/DesignHandle.h"

#include "artwork/colors/ColorReduction.h"
#include "designlib/layout/XmlLayoutFile.h"
#include "document/Oru4Doc.h"
#include "render/OffscreenContext.h"

#include <QImage>
#include <atomic>

namespace corvantia {

namespace {

std::atomic<int> liveHandleCount{0};
std::atomic<bool> graphicsStarted{false};

} // namespace

DesignHandle::DesignHandle()
{
    if (liveHandleCount.fetch_add(1) + 1 == 1)
        graphicsStarted = true;
}

DesignHandle::~DesignHandle()
{
    document.reset();
    layoutReader.reset();
    picture.reset();
    // The last handle gives back the off-screen drawing context that thumbnails and pictures were rendered in.
    if (liveHandleCount.fetch_sub(1) - 1 == 0 && graphicsStarted.exchange(false))
        ReleaseSharedOffscreenContext();
}

int LiveHandleCount()
{
    return liveHandleCount.load();
}

bool GraphicsStarted()
{
    return graphicsStarted.load();
}

} // namespace corvantia
