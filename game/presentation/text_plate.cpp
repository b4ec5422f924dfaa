#include "game/presentation/text_plate.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace StorageYard {

void TextPlate::OnCreate() {
    if (const engine::RectTransform* plate = GetComponent<engine::RectTransform>())
        authoredWidth_ = plate->sizeDelta().x;
}

void TextPlate::AfterUpdate() {
    // Measuring is not free: only a changed text is measured again.
    if (!refreshed_ || (text && text->text != fitted_)) Refresh();
}

void TextPlate::Refresh() {
    engine::RectTransform* plate = GetComponent<engine::RectTransform>();
    const engine::Text* label = text.Get();
    if (!plate || !label) return;
    const engine::RectTransform* area = label->rectTransform();
    if (!area) return;
    refreshed_ = true;
    fitted_ = label->text;
    // The text's width is share x plate + sizeDelta; solve for the plate that holds the text.
    const float share = area->anchorMax().x - area->anchorMin().x;
    const float wanted = label->PreferredSize().x + margin;
    float width = authoredWidth_;
    if (share > 0.0f) width = std::max(width, (wanted - area->sizeDelta().x) / share);
    width = std::min(width, std::max(maxWidth, authoredWidth_));
    if (plate->sizeDelta().x != width) plate->SetSizeDelta({width, plate->sizeDelta().y});
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::TextPlate);
