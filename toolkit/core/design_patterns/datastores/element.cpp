/*
 * Gives each element a guid and a one-time initialisation signal, and checks the record text of
 * saveable elements. Callbacks queue in OnInitialize until Initialize runs them; later ones run
 * straight away.
 */
#include "toolkit/core/design_patterns/datastores/element.h"

#include "engine/core/log.h"
#include "engine/data/json_text.h"
#include "engine/data/reflection_json.h"
#include "toolkit/core/guid.h"

namespace DrovaneTools::Core::DesignPatterns::Datastores {

Element::Element() : guid(NewGuid()) {}

bool Element::Initialize() {
    // Set before the callbacks run, so one that calls AfterInitialization on this element is
    // served at once instead of queueing.
    initialized = true;
    // Taken first: a callback may wait for another element or add more.
    auto waiting = std::move(OnInitialize);
    OnInitialize.clear();
    for (auto& callback : waiting)
        if (callback) callback();
    return true;
}

void Element::AfterInitialization(std::function<void()> callback) {
    if (!callback) return;
    if (initialized)
        callback();
    else
        OnInitialize.push_back(std::move(callback));
}

namespace internal {

bool ParseElementSave(const std::string& text, engine::Json& out, std::string& error) {
    if (!engine::JsonText::Parse(text, out, error)) return false;
    // Valid JSON such as [1] is still refused; the non-empty error is what makes ElementSaveable's
    // Initialize fail.
    if (!out.is_object()) {
        error = "the saved state is not a JSON object";
        return false;
    }
    return true;
}

void ReportElementSave(const Element& element, const std::string& error) {
    engine::Log::Error("[Save] Error, the saved state of element " + element.guid + " (" + element._name +
                       ") cannot be read: " + error);
}

}  // namespace internal
}  // namespace DrovaneTools::Core::DesignPatterns::Datastores
