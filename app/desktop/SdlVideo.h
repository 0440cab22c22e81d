#pragma once
// The window: an SDL window whose renderer shows the software-drawn frame each frame, with vsync
// where the display offers it.
#include "engine/render/Bitmap.h"

#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class SdlVideo {
public:
    SdlVideo() = default;
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // Opens the window; false and a message when the display refuses.
    bool Open(const std::string& title, int width, int height, bool fullscreen, std::string& error);
    // The size of the drawable area in pixels (larger than the window on high-density screens).
    void DrawableSize(int& width, int& height) const;
    // Shows the frame, stretched to the drawable area when the sizes differ for a moment.
    void Present(const Engine::Bitmap& frame);
    bool vsync() const { return vsync_; }
    SDL_Window* window() const { return window_; }
    // Window coordinates (mouse, touch) to drawable pixels.
    float PixelsPerPoint() const;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    bool vsync_ = false;
};
