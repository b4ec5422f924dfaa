#pragma once

#include <string>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace DrovaneTools::Tessel {

// One line of the inspector's log page. `line` is the whole line as logged, icon tag first
// ("<sprite name=error> [9:5:3] text"); our text has no inline sprites, so the tag is drawn as
// the coloured `icon` beside `text`, which shows the rest.
class LogLine : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> icon;
    engine::Color errorColor{0.93f, 0.3f, 0.27f, 1.0f};
    engine::Color warningColor{0.98f, 0.75f, 0.2f, 1.0f};
    engine::Color messageColor{0.6f, 0.75f, 0.95f, 1.0f};

    std::string line;

    // The icon tag a log type starts its line with.
    static const char* IconTag(engine::LogType type);
    void Set(engine::LogType type, std::string wholeLine);

    static void Reflect(engine::TypeBuilder<LogLine>& t);
};

}  // namespace DrovaneTools::Tessel
