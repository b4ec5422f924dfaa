#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/data/reflection.h"

namespace DrovaneTools {

// A data asset with a string id generated once and saved with its data, tracked in one two-way
// registry for the process. Loading an asset whose file carries an id registers it under that id;
// a second live asset claiming the same id (a copied file) gets a fresh one.
class AssetWithId : public engine::Asset {
public:
    ~AssetWithId() override;

    const std::string& InternalID() const { return internalId; }

    std::string internalId;
    int64_t createdAtTicks = 0;  // local time of generation, 100 ns ticks since 1 January of year 1

    // The registry, read-only (tools and tests).
    static const std::map<const AssetWithId*, std::string>& ObjectToString();
    static AssetWithId* FindById(const std::string& id);

    // Ticks for a local wall-clock time given as Unix milliseconds plus the UTC offset.
    static int64_t TicksFromUnixMs(int64_t unixMs, int utcOffsetMinutes);

    void OnAfterDeserialize() override;
    void OnBeforeSerialize() override;
    void OnEnable() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<AssetWithId>& t) {
        t.Field("internalId", &AssetWithId::internalId).Field("createdAtTicks", &AssetWithId::createdAtTicks);
    }

protected:
    bool internalIdWasUpdated() const { return _internalIdWasUpdated; }

private:
    static void ProcessRegistration(AssetWithId& obj);
    static void RegisterObject(AssetWithId& obj, bool replace);
    static void UnregisterObject(AssetWithId& obj);
    static void GenerateInternalId(AssetWithId& obj);

    bool _internalIdWasUpdated = false;
};

}  // namespace DrovaneTools
