#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
class Text;
}  // namespace engine

namespace DrovaneTools::Tessel {

class Agent;
class TesselGUI;

// The inspector's block for one registered component: its title, its method agents and, in a
// grid, its field agents.
class Minion : public engine::Component {
public:
    engine::Ref<TesselGUI> manager;
    engine::Ref<engine::Text> title;        // the class name
    engine::Ref<engine::Text> titleLabel;   // "Class"
    engine::Ref<engine::Text> objectTitle;  // the scene object's name
    engine::Ref<engine::Text> objectLabel;  // "Object"
    engine::Ref<engine::RectTransform> self;
    engine::Ref<engine::RectTransform> fieldHolder;
    engine::Ref<engine::GridLayoutGroup> fieldLayout;
    std::vector<engine::Ref<Agent>> agents;

    static void Reflect(engine::TypeBuilder<Minion>& t);
};

}  // namespace DrovaneTools::Tessel
