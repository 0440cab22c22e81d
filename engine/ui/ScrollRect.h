#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// A horizontal (or vertical) scroll view over a content rectangle. The normalised position is
// what scripts and drags change; after each frame's updates the content is placed from it, its
// left (or bottom) edge moving from the view's edge (0) to where its far edge meets the view's (1).
// A finger dragged anywhere over the view (its elements, or a raycast target of its own that
// fills the gaps between them) moves the content with it; such a press is a drag, so the button
// it started on is not clicked.
// A mouse wheel over it scrolls it too; a view that scrolls one way only takes either wheel.
class ScrollRect : public Component, public PointerDragHandler, public PointerScrollHandler {
public:
    bool horizontal = true;
    bool vertical = false;
    Ref<RectTransform> content;
    float horizontalNormalizedPosition = 0; // 0 left edge, 1 right edge
    float verticalNormalizedPosition = 0;   // 0 bottom edge, 1 top edge

    // Moves the content by a drag of `delta` canvas units (positive: the content follows a
    // finger moving right or up).
    void ScrollBy(Vector2 delta);
    void OnPointerDrag(const PointerData& pointer) override { ScrollBy(pointer.delta); }
    void OnPointerScroll(const PointerData& pointer) override;
    void OnLateUpdate() override;

private:
    // How far the content can travel inside the view on each axis (0 when it fits).
    Vector2 Travel() const;
};

} // namespace Engine
