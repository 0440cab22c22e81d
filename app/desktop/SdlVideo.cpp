/*
 * Opens a window with a renderer and shows each finished frame through one streaming texture,
 * which is kept between frames and made anew only when the frame size changes. Open must succeed
 * before Present can show anything; without a renderer Present does nothing.
 */
#include "app/desktop/SdlVideo.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include "app/desktop/SdlLibrary.h" // last: SDL calls go through the loaded library

// Destroys in the reverse order of creation, since the texture belongs to the renderer and the
// renderer to the window. The tests cover an Open that stopped halfway, and an object never opened
// makes no SDL call at all.
SdlVideo::~SdlVideo() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool SdlVideo::Open(const std::string& title, int width, int height, bool fullscreen, std::string& error) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Fullscreen is a window manager's service; without one the window would keep its size.
        // Made as large as the screen and placed on it, it fills the screen either way.
        SDL_Rect screen{};
        if (SDL_GetDisplayBounds(0, &screen) == 0 && screen.w > 0 && screen.h > 0) {
            x = screen.x, y = screen.y;
            width = screen.w, height = screen.h;
        }
    }
    window_ = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    // Three attempts, from best to plainest: accelerated with vsync, any driver with vsync, then
    // software drawing.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        // Read back from the renderer, because the flags given at creation are only a request.
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Engine::Log::Info(std::string("Window: ") + std::to_string(width) + "x" + std::to_string(height) +
                          " through the " + info.name + " renderer" + (vsync_ ? " with vsync" : ""));
    }
    return true;
}

void SdlVideo::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &width, &height) == 0) return;
    // Window points stand in for pixels here; without a window both sizes stay 0.
    if (window_) SDL_GetWindowSize(window_, &width, &height);
}

float SdlVideo::PixelsPerPoint() const {
    int w = 0, h = 0, pw = 0, ph = 0;
    if (!window_) return 1;
    SDL_GetWindowSize(window_, &w, &h);
    DrawableSize(pw, ph);
    // A window 1280 points wide with 2560 pixels of output gives 2. An unknown width gives 1, so
    // coordinates pass unscaled.
    return w > 0 && pw > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
}

void SdlVideo::Present(const Engine::Bitmap& frame) {
    if (!renderer_ || frame.Empty()) return;
    if (!texture_ || textureWidth_ != frame.width || textureHeight_ != frame.height) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     frame.width, frame.height);
        textureWidth_ = frame.width;
        textureHeight_ = frame.height;
        // The new size is already recorded, but the null texture_ makes the next frame try again.
        if (!texture_) {
            Engine::Log::Error(std::string("Window: cannot make the frame texture: ") + SDL_GetError());
            return;
        }
    }
    // The last argument is the bytes per row: 4 per pixel, so 2560 for a frame 640 wide.
    SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), frame.width * 4);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}
