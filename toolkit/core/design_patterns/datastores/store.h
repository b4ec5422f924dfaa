#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/data/reflection.h"
#include "toolkit/core/design_patterns/datastores/element.h"
#include "toolkit/core/design_patterns/datastores/store_save.h"
#include "toolkit/core/guid.h"

namespace DrovaneTools::Core::DesignPatterns::Datastores {

// Store<> is the common base; Store<T> holds authored elements of type T (asset names in its file).
template <class T = void>
class Store;

template <>
class Store<void> : public engine::Asset {};

template <class T>
class Store : public Store<void> {
public:
    std::vector<engine::Ref<T>> elements;

    const std::vector<engine::Ref<T>>& Elements() const { return elements; }
    // Exact, case-sensitive comparison; the first match in list order.
    T* GetElementByGuid(const std::string& guid) const {
        for (const auto& e : elements)
            if (e && e->guid == guid) return e.Get();
        return nullptr;
    }
    T* GetElementByName(const std::string& name) const {
        for (const auto& e : elements)
            if (e && e->_name == name) return e.Get();
        return nullptr;
    }
    // Each element in order; stops at the first that fails.
    virtual bool Initialize() {
        for (const auto& e : elements)
            if (e && !e->Initialize()) return false;
        return true;
    }

    static void Reflect(engine::TypeBuilder<Store>& t) { t.Field("elements", &Store::elements); }
};

// A store whose elements keep their state in one save file, "<saveName>.save" in the data folder.
template <class T>
class StoreSaveable : public Store<T> {
public:
    std::string saveName = NewGuid();
    std::unique_ptr<StoreSave> storeSave;  // not authored

    // Loads the save file (none yet: an empty table), hands it to every element, then initialises
    // them, so each reads its own state.
    bool Initialize() override {
        storeSave = StoreSave::Create(saveName);
        storeSave->Load();
        for (const auto& e : this->elements)
            if (e) e->SetStoreSave(storeSave.get());
        return Store<T>::Initialize();
    }
    // Every element writes its state into the table, then the table goes to the file.
    bool Save() {
        if (!storeSave) {
            engine::Log::Error("[Save] Store " + saveName +
                               " is saved before it was initialised; nothing is written");
            return false;
        }
        for (const auto& e : this->elements)
            if (e) e->Save();
        return storeSave->Save();
    }

    static void Reflect(engine::TypeBuilder<StoreSaveable>& t) {
        t.template Base<Store<T>>().Field("saveName", &StoreSaveable::saveName);
    }
};

}  // namespace DrovaneTools::Core::DesignPatterns::Datastores
