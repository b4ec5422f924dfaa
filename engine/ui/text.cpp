/*
 * Breaks a label's string into lines, measures them and turns them into textured glyph quads.
 * Measuring, shrinking and drawing all go through LinesAt, so the size reported to layout comes
 * from the same line breaks that are drawn. Widths and heights are in the rectangle's own units;
 * only Populate converts to on-screen size, to pick glyphs. Nothing is kept between calls, so a
 * changed field shows at the next one.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void ReflectEnum(EnumBuilder<TextAnchor>& e) {
    e.Value("UpperLeft", TextAnchor::UpperLeft)
        .Value("UpperCenter", TextAnchor::UpperCenter)
        .Value("UpperRight", TextAnchor::UpperRight)
        .Value("MiddleLeft", TextAnchor::MiddleLeft)
        .Value("MiddleCenter", TextAnchor::MiddleCenter)
        .Value("MiddleRight", TextAnchor::MiddleRight)
        .Value("LowerLeft", TextAnchor::LowerLeft)
        .Value("LowerCenter", TextAnchor::LowerCenter)
        .Value("LowerRight", TextAnchor::LowerRight);
}

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("shrinkToFit", &Text::shrinkToFit)
        .Field("minFontSize", &Text::minFontSize);
}
SY_REGISTER_TYPE(Text);

// A font set with SetFont wins outright, and bold then has no effect; bold only picks between the
// bundled fonts.
const Font* Text::font() const {
    return font_ ? font_.get() : Font::Default(bold);
}

std::vector<std::string> Text::Lines(float width) const {
    return LinesAt(width, fontSize);
}

// The result always holds at least one line: empty text gives one empty line, and "a\n" gives "a"
// and "". BlockSize and Populate rely on this when they compute lines.size() - 1 on an unsigned
// count.
std::vector<std::string> Text::LinesAt(float width, float size) const {
    std::vector<std::string> lines;
    const Font* f = font();
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        const std::string paragraph =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!wrap || !f || width <= 0.0f || f->MeasureLine(paragraph, size) <= width) {
            lines.push_back(paragraph);
        } else {
            // Greedy word wrap; a single word wider than the line stays whole on its own line.
            std::string line;
            // The space at a break is dropped, while repeated spaces inside a line survive as
            // empty words: "a  b" is read as "a", "" and "b" and joined again with both spaces.
            size_t i = 0;
            while (i < paragraph.size()) {
                size_t j = paragraph.find(' ', i);
                if (j == std::string::npos) j = paragraph.size();
                const std::string word = paragraph.substr(i, j - i);
                const std::string candidate = line.empty() ? word : line + " " + word;
                if (!line.empty() && f->MeasureLine(candidate, size) > width) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                i = j + 1;
            }
            lines.push_back(line);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

Vector2 Text::PreferredSize(float width) const {
    return BlockSize(Lines(width), fontSize);
}

Vector2 Text::BlockSize(const std::vector<std::string>& lines, float size) const {
    const Font* f = font();
    if (!f) return Vector2::zero;
    float w = 0.0f;
    for (const std::string& l : lines)
        w = std::max(w, f->MeasureLine(l, size));
    const float lineHeight = f->LineHeight(size) * lineSpacing;
    // Line spacing stretches only the gaps between baselines. With ascent 12, descent -3 and a
    // line height of 18, three lines take 2 * 18 + 12 + 3 = 51.
    const float h = float(lines.size() - 1) * lineHeight + f->Ascent(size) - f->Descent(size);
    return {w, h};
}

float Text::FittedFontSize(Vector2 area) const {
    if (!shrinkToFit || !font() || area.x <= 0.0f || area.y <= 0.0f) return fontSize;
    // A minFontSize above fontSize must not enlarge the text.
    const float least = std::min(minFontSize, fontSize);
    float size = fontSize;
    // Glyph advances round to pixels, so a size found by proportion is checked and nudged down.
    for (int step = 0; step < 8 && size > least; ++step) {
        const Vector2 block = BlockSize(LinesAt(area.x, size), size);
        if (block.x <= area.x && block.y <= area.y) break;
        const float k = std::min(block.x > 0.0f ? area.x / block.x : 1.0f, block.y > 0.0f ? area.y / block.y : 1.0f);
        // A block 150 wide in an area 100 wide takes size 20 to about 13.3, and the next step
        // wraps and measures again at that size. The 0.99 cap makes each step shrink by at least
        // 1%, unless the minimum stops it.
        size = std::max(least, size * std::min(k, 0.99f));
    }
    return size;
}

void Text::Populate(UiDrawContext& ctx) {
    const RectTransform* rt = rectTransform();
    const Font* f = font();
    if (!rt || !f || text.empty()) return;
    const Color c = DrawColor(ctx.alpha);
    if (c.a <= 0.0f) return;
    const Rect r = rt->rect();
    // Glyphs are picked at the size they reach on screen so that scaled canvases stay crisp.
    const float scale = std::abs(transform()->lossyScale().x);
    if (scale <= 0.0f) return;
    const float size = FittedFontSize({r.width, r.height});
    // Quads are requested in scaled space and divided back below: at scale 2, size 14 becomes 28
    // and x 10 becomes 20, which returns to 10.
    const float px = size * scale;
    const std::vector<std::string> lines = LinesAt(r.width, size);
    const float lineHeight = f->LineHeight(size) * lineSpacing;
    const float ascent = f->Ascent(size);
    const float block = float(lines.size() - 1) * lineHeight + ascent - f->Descent(size);
    // Relies on the enum's row-by-row numbering: MiddleRight is 5, so row 1 and column 2.
    const int a = static_cast<int>(alignment);
    const int row = a / 3, column = a % 3;
    float top = r.yMax();
    if (row == 1) top = r.center().y + block * 0.5f;
    if (row == 2) top = r.yMin() + block;

    std::vector<GlyphQuad> glyphs;
    Quad q;
    q.color = c;
    q.texture = f->atlas();
    for (size_t i = 0; i < lines.size(); ++i) {
        const float width = f->MeasureLine(lines[i], size);
        float x = r.xMin();
        if (column == 1) x = r.center().x - width * 0.5f;
        if (column == 2) x = r.xMax() - width;
        // The y axis points up, so later lines have smaller baselines.
        const float baseline = top - ascent - float(i) * lineHeight;
        glyphs.clear();
        f->LineQuads(lines[i], px, x * scale, baseline * scale, glyphs);
        for (const GlyphQuad& g : glyphs) {
            q.local = Rect::MinMaxRect(g.x0 / scale, g.y0 / scale, g.x1 / scale, g.y1 / scale);
            q.uv = Rect::MinMaxRect(g.u0, g.v0, g.u1, g.v1);
            AddQuad(ctx.list, q);
        }
    }
}

}  // namespace engine
