#include "app/render/FrameRenderer.h"

#include "app/render/PoolParts.h"

#include "engine/core/World.h"
#include "engine/render/Painter.h"
#include "engine/render/PictureCache.h"
#include "engine/render/UiRenderer.h"

namespace {
constexpr std::uint32_t kBackground = Engine::PackPixel(16, 18, 24);
}

void FrameRenderer::Advance(const Engine::World& world) { levelView_.Build(world.deltaTime(), view_); }
void FrameRenderer::SetColumnWorkers(unsigned workers) {
    if (workers <= 1) {
        firstPerson_.SetPartRunner(nullptr, 1);
        return;
    }
    // Many more bands than workers: a worker the system wakes late finds the calling thread has
    // taken its share, and the frame waits at most for one small band at its end.
    const int helpers = static_cast<int>(workers) - 1;
    firstPerson_.SetPartRunner(
        [helpers](int parts, const std::function<void(int)>& work) { RunPartsOnPool(parts, helpers, work); },
        static_cast<int>(workers) * 8);
}

void FrameRenderer::Render(const Engine::World& world, Engine::Bitmap& frame) {
    // No time passes in a draw: the view only takes in what the level shows now.
    if (levelView_.Build(0, view_))
        firstPerson_.Draw(view_, frame);
    else
        frame.Fill(kBackground);
    Engine::Painter painter(frame);
    Engine::UiRenderer::Draw(world, painter);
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
