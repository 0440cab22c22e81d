#pragma once
// A fingerprint of everything a frame's UI would show: for every object the canvas walk would
// draw, its rectangle, scale, rotation and opacity, its image (picture, colour, fill, a button's
// dimmed or held look) and its text (words, font, size, colour, outline), in drawing order, and
// the screen's size. Two frames with the same fingerprint show the same picture, so the window
// need neither draw nor upload the second one. A running level is not fingerprinted: its frames
// are always drawn. An ad's card and banner are canvases like any other: a playing ad's countdown
// and progress bar change its fingerprint, a banner alone does not.
#include <cstdint>

namespace Engine {
class World;
}

class FrameSignature {
public:
    // Of the frame the world would show at `pixelWidth` x `pixelHeight` now.
    static std::uint64_t Of(const Engine::World& world, int pixelWidth, int pixelHeight);
    // Whether the frame changes on its own from one frame to the next (a level's view, an ad).
    static bool AlwaysMoving(const Engine::World& world);
};
