#pragma once
// The level canvas: scrolls the strip to the highest unlocked level and hangs the marker arrow
// under that level's button.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

#include <array>
#include <string>
#include <vector>

class LevelSelection : public Engine::Component {
public:
    static constexpr int LevelCount = 20;

    Engine::Ref<Engine::ScrollRect> levelsScrollRect;
    std::vector<Engine::Ref<Engine::Image>> levelBorderImgs; // element i belongs to level i + 1
    std::string selectedLvlArrowTemplate;                    // object template with a RectTransform

    // While the canvas starts: the index (from 0) of the highest unlocked level. Once a level is
    // chosen in the menu: that level's number (from 1), which the level reads when it is won.
    static int selectedLvlIdx;

    void OnStart() override;

    // Horizontal position of each level in the strip, in the content's units.
    static constexpr std::array<float, LevelCount> levelPositions{188,  438,  639,  911,  1173, 1431, 1649,
                                                                  1871, 2136, 2391, 2620, 2936, 3209, 3514,
                                                                  3808, 4040, 4297, 4549, 4844, 5044};
};
