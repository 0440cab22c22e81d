#include "engine/render/UiRenderer.h"

#include "engine/core/World.h"
#include "engine/render/NineSlice.h"
#include "engine/render/OutlinedText.h"
#include "engine/render/Painter.h"
#include "engine/render/PictureCache.h"
#include "engine/render/TextFitter.h"
#include "engine/render/TextRasterizer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Looks of a button's own image: dimmed and faded when it cannot be pressed, darker while held.
constexpr Color kDisabledTint{0.6f, 0.6f, 0.6f, 0.6f};
constexpr Color kPressedTint{0.72f, 0.72f, 0.72f, 1};

Color Multiply(Color c, const Color& by) { return {c.r * by.r, c.g * by.g, c.b * by.b, c.a * by.a}; }

Rect Fitted(const Rect& r, const Bitmap& picture) {
    const float aspect = static_cast<float>(picture.width) / static_cast<float>(picture.height);
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    const float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

void DrawImage(Painter& painter, const Affine2& map, const Rect& rect, const Image& image, float alpha,
               const Button* button) {
    Color color = image.color;
    if (button && !button->IsInteractable())
        color = Multiply(color, kDisabledTint);
    else if (button && image.gameObject().world().pointers().IsHolding(*button))
        color = Multiply(color, kPressedTint);
    color.a *= alpha;
    Rect area = rect;
    if (image.fillAmount < 1) area.width *= std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (const Bitmap* picture = PictureCache::Of(image.sprite)) {
        if (image.type == ImageType::Sliced && !image.sprite->border.Empty()) {
            NineSlice::Draw(painter, map, area, *picture, image.sprite->border, color);
            return;
        }
        painter.Draw(map, image.preserveAspect ? Fitted(area, *picture) : area, *picture, color);
        return;
    }
    if (image.sprite) color = Multiply(color, image.sprite->tint);
    painter.Fill(map, area, color);
}

// Draws `lines` at `pixelSize`, placed across `rect` by `alignment` and centred vertically, first the
// outline (the picture tinted and offset around the text) when there is one.
void DrawPicture(Painter& painter, const Affine2& map, const Rect& rect, const std::string& lines,
                 int pixelSize, float scale, Color color, TextAlignment alignment, const std::string& font,
                 Color outline, float outlineWidth) {
    const Bitmap* picture = TextRasterizer::Render(lines, pixelSize, 0, alignment, font);
    if (!picture) return;
    const float w = static_cast<float>(picture->width) / scale,
                h = static_cast<float>(picture->height) / scale;
    float x = rect.x + (rect.width - w) / 2;
    if (alignment == TextAlignment::Left) x = rect.x;
    if (alignment == TextAlignment::Right) x = rect.x + rect.width - w;
    const float y = rect.y + (rect.height - h) / 2;
    if (outline.a > 0) {
        const float d = outlineWidth;
        constexpr float kDirections[8][2] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                             {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        // Unturned (nearly always), the text and its outline are blended at once, composed
        // beforehand, and faded together; turned, the outline's copies go first, each faded as the
        // text. The placements are kept from frame to frame, so that a frame allocates nothing.
        thread_local OutlinedText::Placements placements;
        bool unturned = painter.SampleAxis(map, Rect{x, y, w, h}, *picture, placements[8]);
        for (std::size_t k = 0; k < 8 && unturned; ++k)
            unturned =
                painter.SampleAxis(map, Rect{x + kDirections[k][0] * d, y + kDirections[k][1] * d, w, h},
                                   *picture, placements[k]);
        if (unturned) {
            int left = 0, top = 0;
            const Bitmap& composed = OutlinedText::Of(
                *picture, placements, Color{color.r, color.g, color.b, 1}, outline, left, top);
            painter.Draw(Affine2{},
                         Rect{static_cast<float>(left), static_cast<float>(top),
                              static_cast<float>(composed.width), static_cast<float>(composed.height)},
                         composed, Color{1, 1, 1, color.a});
            return;
        }
        outline.a *= color.a;
        for (const auto& dir : kDirections)
            painter.Draw(map, Rect{x + dir[0] * d, y + dir[1] * d, w, h}, *picture, outline);
    }
    painter.Draw(map, Rect{x, y, w, h}, *picture, color);
}

// Draws the laid-out lines in `rect`. A one-line text with tabs is set in two columns, as a
// row of a table: what comes before the tabs at the rectangle's left edge, what follows them at
// its right edge ("CASH REWARD\t\t\t300" lines up with a label and a figure in the row under it).
// The layout counted the tabs as spaces, so the columns never meet.
void DrawLines(Painter& painter, const Affine2& map, const Rect& rect, const TextLayout& layout, Color color,
               TextAlignment alignment, const std::string& font, Color outline, float outlineWidth) {
    // Texts are rasterised at the size they show on screen, so they stay sharp at any window size.
    const float scale = std::sqrt(std::abs(map.Determinant()));
    if (scale <= 0 || color.a <= 0 || layout.lines.empty()) return;
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(layout.size) * scale));
    const std::size_t tab = layout.lines.find('\t');
    if (tab != std::string::npos && layout.lines.find('\n') == std::string::npos) {
        const std::size_t after = layout.lines.find_first_not_of('\t', tab);
        DrawPicture(painter, map, rect, layout.lines.substr(0, tab), pixelSize, scale, color,
                    TextAlignment::Left, font, outline, outlineWidth);
        if (after != std::string::npos)
            DrawPicture(painter, map, rect, layout.lines.substr(after), pixelSize, scale, color,
                        TextAlignment::Right, font, outline, outlineWidth);
        return;
    }
    DrawPicture(painter, map, rect, layout.lines, pixelSize, scale, color, alignment, font, outline,
                outlineWidth);
}

void DrawText(Painter& painter, const Affine2& map, const Rect& rect, const Text& text, float alpha) {
    Color color = text.color;
    color.a *= alpha;
    const TextLayout& layout = TextFitter::Layout(text.text, text.font, text.fontSize, text.minFontSize,
                                                  text.bestFit, rect.width, rect.height, text.wrap);
    DrawLines(painter, map, rect, layout, color, text.alignment, text.font, text.outlineColor,
              text.outlineWidth);
}

void DrawObject(Painter& painter, const GameObject& object, const Rect& parentRect, const Affine2& parentMap,
                float parentAlpha) {
    if (!object.ActiveSelf()) return;
    Rect rect = parentRect;
    Affine2 map = parentMap;
    float alpha = parentAlpha;
    const auto* rt = object.GetComponent<RectTransform>();
    if (rt) {
        rect = rt->RectIn(parentRect);
        const Vector3& s = object.transform.localScale;
        const float angle = rt->rotation;
        if (s.x != 1 || s.y != 1 || angle != 0) {
            const float px = rect.x + rect.width * rt->pivot.x, py = rect.y + rect.height * rt->pivot.y;
            map = map * Affine2::Translate(px, py) * Affine2::Rotate(angle) * Affine2::Scale(s.x, s.y) *
                  Affine2::Translate(-px, -py);
        }
    }
    if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled())
        alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    if (alpha <= 0.001f) return;

    if (const auto* image = object.GetComponent<Image>(); image && image->enabled())
        DrawImage(painter, map, rect, *image, alpha, object.GetComponent<Button>());
    if (const auto* text = object.GetComponent<Text>(); text && text->enabled())
        DrawText(painter, map, rect, *text, alpha);

    const PixelRect outerClip = painter.clip();
    // A scroll view shows its content only inside its own rectangle.
    if (const auto* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->enabled())
        painter.SetClip(painter.Bounds(map, rect));
    // By index: drawing changes no hierarchy, and a list of the children would be made each frame.
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        DrawObject(painter, object.Child(i), rect, map, alpha);
    painter.SetClip(outerClip);
}

int SortingOrder(const GameObject& root) {
    const auto* canvas = root.GetComponent<Canvas>();
    return canvas ? canvas->sortingOrder : 0;
}

} // namespace

CanvasFit UiRenderer::Fit(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return {kReferenceWidth, kReferenceHeight, 1};
    const float w = static_cast<float>(pixelWidth), h = static_cast<float>(pixelHeight);
    const float aspect = std::clamp(w / h, kNarrowestAspect, kWidestAspect);
    CanvasFit fit;
    fit.height = kReferenceHeight;
    fit.width = static_cast<int>(std::lround(kReferenceHeight * aspect));
    // By height where the shape is in range; a narrower screen fits the canvas's width instead.
    fit.scale = std::min(h / static_cast<float>(fit.height), w / static_cast<float>(fit.width));
    fit.left = (w - static_cast<float>(fit.width) * fit.scale) / 2;
    fit.bottom = (h - static_cast<float>(fit.height) * fit.scale) / 2;
    return fit;
}

void UiRenderer::DrawText(Painter& painter, const Affine2& map, const Rect& rect, const std::string& text,
                          int fontSize, const Color& color, TextAlignment alignment,
                          const std::string& font) {
    const TextLayout& layout =
        TextFitter::Layout(text, font, fontSize, fontSize, false, rect.width, rect.height);
    DrawLines(painter, map, rect, layout, color, alignment, font, Color{0, 0, 0, 0}, 0);
}

Affine2 UiRenderer::CanvasMap(const Bitmap& target) {
    const float screenW = static_cast<float>(std::max(1, Screen::width()));
    const float screenH = static_cast<float>(std::max(1, Screen::height()));
    const float targetW = static_cast<float>(target.width), targetH = static_cast<float>(target.height);
    const float s = std::min(targetW / screenW, targetH / screenH);
    const float left = (targetW - screenW * s) / 2, bottom = (targetH - screenH * s) / 2;
    // Canvas units have their origin at the bottom left and y upwards; pixel rows run downwards.
    return Affine2{s, 0, 0, -s, left, targetH - bottom};
}

void UiRenderer::Draw(const World& world, Painter& painter) {
    // The canvases by sorting order, equal ones in the order of the roots: what a stable sort
    // gives, without the buffer it allocates on every call. The lists are kept from frame to
    // frame, so that drawing the canvas allocates nothing; drawing calls no game code, so it
    // never comes back here while they are in use.
    struct Layer {
        int order;
        std::size_t index;
        const GameObject* root;
    };
    thread_local std::vector<GameObject*> roots;
    thread_local std::vector<Layer> layers;
    world.RootObjects(roots);
    layers.clear();
    for (const GameObject* root : roots)
        if (root->GetComponent<RectTransform>()) layers.push_back({SortingOrder(*root), layers.size(), root});
    std::sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    const Affine2 toPixels = CanvasMap(painter.target());
    const Rect screen{0, 0, static_cast<float>(std::max(1, Screen::width())),
                      static_cast<float>(std::max(1, Screen::height()))};
    for (const Layer& layer : layers)
        DrawObject(painter, *layer.root, screen, toPixels, 1);
}

} // namespace Engine
