#include "engine/backends/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/prefs/prefs.h"

// The page's safe-area insets in CSS pixels, which only CSS can read (env(safe-area-inset-*)): the
// page holds an element #sy-safe-area whose padding is those insets. [top, right, bottom, left]; 0
// without it.
// clang-format off
EM_JS(void, sy_page_safe_insets, (double* out), {
    var probe = document.getElementById("sy-safe-area");
    var style = probe ? getComputedStyle(probe) : null;
    ["Top", "Right", "Bottom", "Left"].forEach(function(side, i) {
        var value = style ? parseFloat(style["padding" + side]) : 0;
        HEAPF64[(out >> 3) + i] = isFinite(value) && value > 0 ? value : 0;
    });
});
// clang-format on

namespace engine {
namespace {

// Phone platforms count 160 dots per inch for each CSS pixel's worth of device pixels.
constexpr double kDpiPerDevicePixelRatio = 160.0;
// From this device pixel ratio on, the page's canvas is drawn without multisampling.
constexpr double kNoMultisampleRatio = 2.0;

struct CssSize {
    double width = 0, height = 0;
};

CssSize CanvasCssSize() {
    CssSize size;
    emscripten_get_element_css_size(WebPage::kCanvas, &size.width, &size.height);
    return size;
}

WebTouchSource::Phase TouchPhase(int type) {
    switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART: return WebTouchSource::Phase::Down;
        case EMSCRIPTEN_EVENT_TOUCHMOVE: return WebTouchSource::Phase::Move;
        case EMSCRIPTEN_EVENT_TOUCHEND: return WebTouchSource::Phase::Up;
        default: return WebTouchSource::Phase::Cancel;
    }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* userData) {
    auto* page = static_cast<WebPage*>(userData);
    const CssSize css = CanvasCssSize();
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        if (!t.isChanged) continue;
        page->touches()->Touch(TouchPhase(type), t.identifier, double(t.targetX), double(t.targetY), css.width,
                               css.height);
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* userData) {
    auto* page = static_cast<WebPage*>(userData);
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const CssSize css = CanvasCssSize();
    WebTouchSource::Phase phase = WebTouchSource::Phase::Move;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) phase = WebTouchSource::Phase::Down;
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) phase = WebTouchSource::Phase::Up;
    page->touches()->Mouse(phase, double(event->targetX), double(event->targetY), css.width, css.height);
    return type == EMSCRIPTEN_EVENT_MOUSEMOVE ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* userData) {
    static_cast<WebPage*>(userData)->SetVisible(!event->hidden);
    return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void*) {
    Log::Error("[Web] the browser took the WebGL context away; reload the page to draw again");
    return EM_FALSE;
}

}  // namespace

std::unique_ptr<WebPage> WebPage::Open(std::string& error) {
    std::unique_ptr<WebPage> page(new WebPage());
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // Multisampling costs a software rasteriser most of a frame at a phone's density, where pixels
    // are small enough that edges look smooth without it; below that it stays on.
    attributes.antialias = emscripten_get_device_pixel_ratio() < kNoMultisampleRatio ? EM_TRUE : EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    // The game draws every frame whole, so the browser may hand the drawn buffer to the compositor
    // rather than copy it; a screenshot of the page reads the compositor's last frame.
    attributes.preserveDrawingBuffer = EM_FALSE;
    page->context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    if (page->context_ <= 0) {
        error = "this browser has no WebGL 2 for the page's canvas (error " + std::to_string(page->context_) + ")";
        return nullptr;
    }
    emscripten_webgl_make_context_current(page->context_);
    emscripten_set_webglcontextlost_callback(
        kCanvas, nullptr, EM_FALSE, reinterpret_cast<em_webgl_context_callback>(&OnContextLost));

    WebPage* self = page.get();
    emscripten_set_touchstart_callback(kCanvas, self, EM_TRUE, &OnTouch);
    emscripten_set_touchmove_callback(kCanvas, self, EM_TRUE, &OnTouch);
    emscripten_set_touchend_callback(kCanvas, self, EM_TRUE, &OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, self, EM_TRUE, &OnTouch);
    emscripten_set_mousedown_callback(kCanvas, self, EM_TRUE, &OnMouse);
    // Moves and releases outside the canvas still belong to a press that began on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_TRUE, &OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_TRUE, &OnMouse);
    emscripten_set_visibilitychange_callback(self, EM_FALSE, &OnVisibility);
    page->SyncScreen();
    return page;
}

WebPage::~WebPage() {
    Stop();
    emscripten_html5_remove_all_event_listeners();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebPage::SyncScreen() {
    const CssSize css = CanvasCssSize();
    const double ratio = emscripten_get_device_pixel_ratio() > 0 ? emscripten_get_device_pixel_ratio() : 1.0;
    const int width = int(std::lround(css.width * ratio));
    const int height = int(std::lround(css.height * ratio));
    if (width <= 0 || height <= 0) return;  // not laid out yet
    if (width != Screen::width() || height != Screen::height()) {
        emscripten_set_canvas_element_size(kCanvas, width, height);
        Screen::SetSize(width, height);
    }
    Screen::SetDpi(float(kDpiPerDevicePixelRatio * ratio));
    double insets[4] = {0, 0, 0, 0};  // top, right, bottom, left
    sy_page_safe_insets(insets);
    const float top = float(insets[0] * ratio), right = float(insets[1] * ratio);
    const float bottom = float(insets[2] * ratio), left = float(insets[3] * ratio);
    Screen::SetSafeArea({left, bottom, float(width) - left - right, float(height) - top - bottom});
}

void WebPage::SetVisible(bool visible) {
    if (!visible) {
        touches_->CancelAll();
        Prefs::Store().Flush();
        if (onHidden_) onHidden_();
    }
    if (Application::isFocused() != visible && world_) world_->SetFocus(visible);
    Application::SetFocused(visible);
}

double WebPage::SecondsSinceNavigation() {
    return emscripten_get_now() / 1000.0;
}

void WebPage::Frame(void* self) {
    auto* page = static_cast<WebPage*>(self);
    const double now = SecondsSinceNavigation();
    const float dt = page->last_ < 0 ? 0.0f : float(now - page->last_);
    page->last_ = now;
    page->SyncScreen();
    const bool more = page->frame_(dt);
    callbackSeconds_ += SecondsSinceNavigation() - now;
    if (!more) page->Stop();
}

void WebPage::Start(FrameFunction frame) {
    frame_ = std::move(frame);
    last_ = -1.0;
    running_ = true;
    // Called at the display's rate by requestAnimationFrame; returns at once.
    emscripten_set_main_loop_arg(&WebPage::Frame, this, 0, EM_FALSE);
}

void WebPage::Stop() {
    if (!running_) return;
    running_ = false;
    emscripten_cancel_main_loop();
}

}  // namespace engine
