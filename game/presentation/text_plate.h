#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

namespace StorageYard {

// A plate behind a number (the money counter's pill, a price plate, a gains label) that widens
// with its text, from its authored width up to maxWidth, so that a long amount keeps its size;
// past maxWidth the text itself shrinks (Text::shrinkToFit). The text is a child stretched across
// the plate (any horizontal anchors), and the plate's own horizontal anchors are one point.
class TextPlate : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    float margin = 16.0f;   // free room beside the text, canvas units
    float maxWidth = 0.0f;  // at most this wide; 0: never wider than authored

    // Sizes the plate for the text now (also done after every frame's updates when the text changed).
    void Refresh();
    float AuthoredWidth() const { return authoredWidth_; }

    static void Reflect(engine::TypeBuilder<TextPlate>& t) {
        t.Field("text", &TextPlate::text).Field("margin", &TextPlate::margin).Field("maxWidth", &TextPlate::maxWidth);
    }

protected:
    void OnCreate() override;
    void AfterUpdate() override;

private:
    float authoredWidth_ = 0.0f;
    std::string fitted_;
    bool refreshed_ = false;
};

}  // namespace StorageYard
