#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/data/reflection.h"
#include "engine/data/reflection_json.h"
#include "toolkit/core/design_patterns/datastores/store_save.h"

namespace DrovaneTools::Core::DesignPatterns::Datastores {

// An element of a store, found by guid or name. Code that needs it initialised waits through
// AfterInitialization.
class Element : public engine::Asset {
public:
    Element();

    std::string guid;
    std::string _name = "Unnamed";
    bool initialized = false;
    std::vector<std::function<void()>> OnInitialize;

    const std::string& Guid() const { return guid; }
    const std::string& Name() const { return _name; }

    // Marks the element initialised and runs the waiting callbacks in order, once. False when the
    // element's state could not be read (a subclass reports why).
    virtual bool Initialize();
    void AfterInitialization(std::function<void()> callback);

    static void Reflect(engine::TypeBuilder<Element>& t) {
        t.Field("guid", &Element::guid).Field("_name", &Element::_name);
    }
};

// ElementSaveable<> is the element with a store's save record; ElementSaveable<T> keeps its state in
// a record T.
template <class T = void>
class ElementSaveable;

template <>
class ElementSaveable<void> : public Element {
public:
    engine::Ref<StoreSave> storeSave;
    void SetStoreSave(StoreSave* save) { storeSave = save; }
    virtual void Save() {}

    static void Reflect(engine::TypeBuilder<ElementSaveable>& t) { t.Base<Element>(); }
};

// The empty base of the records in which elements keep their state.
struct ElementSave {
    static void Reflect(engine::TypeBuilder<ElementSave>&) {}
};

namespace internal {
// Reads an element's record text; false with the parser's message in `error`.
bool ParseElementSave(const std::string& text, engine::Json& out, std::string& error);
void ReportElementSave(const Element& element, const std::string& error);
}  // namespace internal

// An element whose run-time state is a record T (a class deriving from ElementSave with Reflect).
// Concrete elements reflect their own fields after `t.Base<ElementSaveable<T>>()`.
template <class T>
class ElementSaveable : public ElementSaveable<void> {
public:
    using ElementSave = Datastores::ElementSave;

    // Reads this element's record from the store's save (none when there is no text), hands it to
    // FromElementSave, then marks the element initialised.
    bool Initialize() override {
        const std::string text = storeSave ? storeSave->GetData(guid) : std::string();
        if (text.empty()) {
            FromElementSave(nullptr);
            return Element::Initialize();
        }
        engine::Json data;
        std::string error;
        T record{};
        if (internal::ParseElementSave(text, data, error)) {
            engine::ReadContext ctx("element " + guid);
            ctx.allowUnknownFields = true;
            if (!engine::OverwriteFromJson(data, record, ctx)) error = ctx.errors().front();
        }
        if (!error.empty()) {
            internal::ReportElementSave(*this, error);
            return false;
        }
        FromElementSave(&record);
        return Element::Initialize();
    }
    static void Reflect(engine::TypeBuilder<ElementSaveable>& t) { t.template Base<ElementSaveable<void>>(); }

    // Writes the current state into the store's save as compact JSON; the file is written by the store.
    void Save() override {
        if (storeSave) storeSave->SetData(guid, engine::ToJson(ToElementSave()).dump());
    }

protected:
    // null: no saved state, start from the initial one.
    virtual void FromElementSave(const T* elementSave) = 0;
    virtual T ToElementSave() const = 0;
};

}  // namespace DrovaneTools::Core::DesignPatterns::Datastores
