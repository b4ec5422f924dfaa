#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
void ReflectEnum(EnumBuilder<TextAnchor>& e);

// A label drawn with the bundled font (or one set from code), laid out inside its rectangle:
// lines break at '\n' and, with wrap on, between words that would overflow the width.
class Text final : public Graphic {
public:
    std::string text;
    float fontSize = 14.0f;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool wrap = true;
    float lineSpacing = 1.0f;
    // Drawn smaller, down to minFontSize, when the text at fontSize would overflow its rectangle
    // (a long number on a fixed plate); fontSize itself is left as authored.
    bool shrinkToFit = false;
    float minFontSize = 10.0f;

    Text() { raycastTarget = false; }

    void SetText(std::string value) { text = std::move(value); }
    // A font of one's own; null goes back to the bundled one.
    void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }
    const Font* font() const;

    // The lines as laid out for a given width (wrap off: only '\n' breaks).
    std::vector<std::string> Lines(float width) const;
    // Width of the longest line and the height of all lines, wrapped at `width` when it is positive.
    Vector2 PreferredSize(float width = -1.0f) const;
    // The size the text is drawn at in a rectangle of this size: fontSize, or less with shrinkToFit.
    float FittedFontSize(Vector2 size) const;

    void Populate(UiDrawContext& ctx) override;

    static void Reflect(TypeBuilder<Text>& t);

private:
    std::vector<std::string> LinesAt(float width, float size) const;
    Vector2 BlockSize(const std::vector<std::string>& lines, float size) const;

    std::shared_ptr<Font> font_;
};

}  // namespace engine
