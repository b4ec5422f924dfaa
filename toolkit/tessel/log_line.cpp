/*
 * Splits a logged line into a coloured icon and the remaining text. Set keeps the whole line,
 * looks for the tag that IconTag gives for the log type, and shows or hides the icon by whether
 * that tag leads the line.
 */
#include "toolkit/tessel/log_line.h"

#include "engine/data/object_template.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "toolkit/effects/size_animation.h"
#include "toolkit/tessel/agent.h"
#include "toolkit/tessel/input_field_agent.h"
#include "toolkit/tessel/minion.h"
#include "toolkit/tessel/nice_toggle.h"
#include "toolkit/tessel/settings.h"
#include "toolkit/tessel/tessel_gui.h"

#include <cstring>

#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace DrovaneTools::Tessel {

const char* LogLine::IconTag(engine::LogType type) {
    switch (type) {
        case engine::LogType::Error:
            return "<sprite name=error>";
        case engine::LogType::Warning:
            return "<sprite name=warning>";
        case engine::LogType::Message:
            return "<sprite name=log>";
    }
    // Log types without an icon get an empty tag, which Set treats as untagged.
    return "";
}

void LogLine::Set(engine::LogType type, std::string wholeLine) {
    line = std::move(wholeLine);
    const char* tag = IconTag(type);
    const size_t tagLength = std::strlen(tag);
    // The length test matters because an empty tag would match any line. A line shorter than the
    // tag simply compares unequal.
    const bool tagged = tagLength > 0 && line.compare(0, tagLength, tag) == 0;
    // Only the tag is cut, so \"<sprite name=error> [9:5:3] text\" loses 19 characters and keeps
    // the space before the bracket.
    if (text) text->text = tagged ? line.substr(tagLength) : line;
    if (icon) {
        icon->sceneObject()->SetActive(tagged);
        // Other types also take messageColor, but their icon is hidden by then.
        icon->color = type == engine::LogType::Error     ? errorColor
                      : type == engine::LogType::Warning ? warningColor
                                                         : messageColor;
    }
}

void LogLine::Reflect(engine::TypeBuilder<LogLine>& t) {
    t.Field("text", &LogLine::text)
        .Field("icon", &LogLine::icon)
        .Field("errorColor", &LogLine::errorColor)
        .Field("warningColor", &LogLine::warningColor)
        .Field("messageColor", &LogLine::messageColor);
}

SY_REGISTER_TYPE(LogLine);

}  // namespace DrovaneTools::Tessel
