#include "app/render/FrameRenderer.h"

#include "app/render/AdOverlay.h"

#include "engine/core/World.h"
#include "engine/render/Painter.h"
#include "engine/render/PictureCache.h"
#include "engine/render/UiRenderer.h"

namespace {
constexpr std::uint32_t kBackground = Engine::PackPixel(16, 18, 24);
}

void FrameRenderer::Render(const Engine::World& world, Engine::Bitmap& frame) {
    if (levelView_.Build(world.deltaTime(), view_))
        firstPerson_.Draw(view_, frame);
    else
        frame.Fill(kBackground);
    Engine::Painter painter(frame);
    Engine::UiRenderer::Draw(world, painter);
    AdOverlay::Draw(painter);
}

bool FrameRenderer::Screenshot(const Engine::World& world, int width, int height, const std::string& path,
                               std::string& error) {
    if (frame_.width != width || frame_.height != height) frame_.Resize(width, height);
    Render(world, frame_);
    if (!Engine::WritePng(frame_, path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
