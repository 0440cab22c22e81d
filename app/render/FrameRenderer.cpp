#include "app/render/FrameRenderer.h"

#include "engine/core/UsableCpus.h"
#include "engine/core/World.h"
#include "engine/render/Painter.h"
#include "engine/render/PictureCache.h"
#include "engine/render/UiRenderer.h"

#include "engine/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr std::uint32_t kBackground = Engine::PackPixel(16, 18, 24);
} // namespace

FrameRenderer::CanvasArea FrameRenderer::CanvasAreaOf(const Engine::Bitmap& frame) {
    // As the UI's canvas is fitted to the frame: the screen's canvas at the largest scale that
    // fits, centred.
    const float w = static_cast<float>(std::max(1, Engine::Screen::width()));
    const float h = static_cast<float>(std::max(1, Engine::Screen::height()));
    const float s = std::min(static_cast<float>(frame.width) / w, static_cast<float>(frame.height) / h);
    CanvasArea area;
    area.width = std::clamp(static_cast<int>(std::lround(w * s)), 1, std::max(1, frame.width));
    area.height = std::clamp(static_cast<int>(std::lround(h * s)), 1, std::max(1, frame.height));
    // A pixel's rounding is no bar.
    if (frame.width - area.width <= 1) area.width = frame.width;
    if (frame.height - area.height <= 1) area.height = frame.height;
    area.left = (frame.width - area.width) / 2;
    area.top = (frame.height - area.height) / 2;
    return area;
}

void FrameRenderer::Advance(const Engine::World& world) { levelView_.Build(world.deltaTime(), view_); }
void FrameRenderer::SetColumnWorkers(unsigned workers) {
    // Threads beyond the CPUs would only take turns with the calling thread.
    const int threads = static_cast<int>(std::min(workers, Engine::UsableCpuCount()));
    firstPerson_.SetPartRunner(nullptr, 1);
    crew_.reset();
    if (threads <= 1) return;
    crew_ = std::make_unique<PartCrew>(threads - 1);
    // Two bands a thread: a thread that the system wakes late finds the others have taken its
    // share, and the frame waits at most for one band at its end. More and narrower bands cost
    // more than they balance: each writes a few pixels of every row.
    firstPerson_.SetPartRunner(crew_.get(), threads * 2);
}

void FrameRenderer::Render(const Engine::World& world, Engine::Bitmap& frame) {
    // No time passes in a draw: the view only takes in what the level shows now.
    const bool level = levelView_.Build(0, view_);
    // The helpers' wake-up passes while the view is prepared.
    if (level && crew_) crew_->Wake();
    if (level) DrawLevel(frame);
    Engine::Painter painter(frame);
    // The menus' background: the painter leaves it out under a full-screen picture that hides it.
    if (!level) painter.Clear(kBackground);
    Engine::UiRenderer::Draw(world, painter);
}

void FrameRenderer::DrawLevel(Engine::Bitmap& frame) {
    const CanvasArea area = CanvasAreaOf(frame);
    if (area.width == frame.width && area.height == frame.height) {
        firstPerson_.Draw(view_, frame);
        return;
    }
    // A shape the canvas does not follow (a portrait window, one wider than 64:27) has bars
    // beside the canvas: the level is seen through the canvas's rectangle as well, so its
    // weapon in hand and the controls over it keep their places, rather than a view across
    // the whole window under a strip of controls.
    if (viewport_.width != area.width || viewport_.height != area.height)
        viewport_.Resize(area.width, area.height);
    firstPerson_.Draw(view_, viewport_);
    frame.Fill(kBackground);
    for (int y = 0; y < area.height; ++y)
        std::copy_n(viewport_.Row(y), area.width, frame.Row(area.top + y) + area.left);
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
