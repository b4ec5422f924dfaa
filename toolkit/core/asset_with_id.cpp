/*
 * Gives assets lasting ids and keeps two maps, address to id and id to asset, in step. The load,
 * save and enable hooks run ProcessRegistration, which registers an unknown asset, restores a
 * missing half of an entry or issues a fresh id on a clash; repeating it for a consistently
 * registered asset changes nothing. OnDestroy and the destructor take the entries out again.
 */
#include "toolkit/core/asset_with_id.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "toolkit/core/guid.h"

namespace DrovaneTools {
namespace {

// A raw address cannot tell that its asset is gone, so it must be erased before the memory is
// reused; the Ref on the other side can be seen to be stale.
struct Registry {
    std::map<const AssetWithId*, std::string> objectToString;
    std::map<std::string, engine::Ref<AssetWithId>> stringToObject;
};

Registry& State() {
    // Never destroyed: assets may be freed after other statics are gone.
    static Registry* registry = new Registry;
    return *registry;
}

constexpr int64_t kTicksPerMs = 10'000;
constexpr int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;  // 1970-01-01 in ticks since year 1

}  // namespace

AssetWithId::~AssetWithId() {
    // An asset freed without its destroy hook must not leave its address in the registry.
    Registry& r = State();
    if (auto it = r.objectToString.find(this); it != r.objectToString.end()) {
        // Looks up the registered id, because internalId may have changed since. A stale Ref is
        // erased as well, while another live holder of the id keeps its entry.
        if (auto found = r.stringToObject.find(it->second);
            found != r.stringToObject.end() && (found->second.Get() == this || found->second.IsStale()))
            r.stringToObject.erase(found);
        r.objectToString.erase(it);
    }
}

const std::map<const AssetWithId*, std::string>& AssetWithId::ObjectToString() {
    return State().objectToString;
}

AssetWithId* AssetWithId::FindById(const std::string& id) {
    auto it = State().stringToObject.find(id);
    return it == State().stringToObject.end() ? nullptr : it->second.Get();
}

// Unix time 0 with an offset of 60 minutes gives 3,600,000 ms, or 36,000,000,000 ticks past the
// epoch constant: 01:00 on 1 January 1970.
int64_t AssetWithId::TicksFromUnixMs(int64_t unixMs, int utcOffsetMinutes) {
    return (unixMs + static_cast<int64_t>(utcOffsetMinutes) * 60'000) * kTicksPerMs + kTicksAtUnixEpoch;
}

void AssetWithId::OnAfterDeserialize() {
    ProcessRegistration(*this);
}
void AssetWithId::OnBeforeSerialize() {
    ProcessRegistration(*this);
}

void AssetWithId::OnEnable() {
    ProcessRegistration(*this);
    // Also drops the flag that a new id raised in the call above, so it does not outlast enabling.
    _internalIdWasUpdated = false;
}

void AssetWithId::OnDestroy() {
    engine::Log::Warning("Unexpected object destroyed. " + internalId);
    UnregisterObject(*this);
    internalId.clear();
}

void AssetWithId::ProcessRegistration(AssetWithId& obj) {
    Registry& r = State();
    if (auto it = r.objectToString.find(&obj); it != r.objectToString.end()) {
        const std::string id = it->second;
        if (id != obj.internalId) {
            engine::Log::Error("Inconsistency: " + obj.GetName() + " " + obj.internalId + " / " + id);
            obj.internalId = id;  // the registered id wins
        }
        if (!r.stringToObject.count(id)) {
            engine::Log::Warning("Inconsistent database tracking.");
            r.stringToObject[id] = &obj;
        }
        return;
    }
    if (obj.internalId.empty()) {
        GenerateInternalId(obj);
        RegisterObject(obj, false);
        return;
    }
    if (auto found = r.stringToObject.find(obj.internalId); found != r.stringToObject.end()) {
        if (found->second.Get() == &obj) {
            engine::Log::Warning("Inconsistent database tracking.");
            r.objectToString[&obj] = obj.internalId;
        } else if (!found->second) {
            engine::Log::Warning("Unexpected registration problem.");
            // Replacing is needed here: the dead holder's entry is still in the map, and emplace
            // would leave it there.
            RegisterObject(obj, true);
        } else {
            // A copy of another asset's data: the first holder keeps the id.
            GenerateInternalId(obj);
            RegisterObject(obj, false);
        }
        return;
    }
    RegisterObject(obj, false);
}

void AssetWithId::RegisterObject(AssetWithId& obj, bool replace) {
    Registry& r = State();
    if (replace)
        r.stringToObject[obj.internalId] = &obj;
    else
        r.stringToObject.emplace(obj.internalId, &obj);
    r.objectToString[&obj] = obj.internalId;
}

void AssetWithId::UnregisterObject(AssetWithId& obj) {
    Registry& r = State();
    // The id may by now belong to another asset, whose entry has to stay.
    if (auto it = r.stringToObject.find(obj.internalId);
        it != r.stringToObject.end() && it->second.Get() == &obj)
        r.stringToObject.erase(it);
    r.objectToString.erase(&obj);
}

// Fills in the id without registering it; RegisterObject must follow, as it reads internalId for
// both maps.
void AssetWithId::GenerateInternalId(AssetWithId& obj) {
    obj.internalId = NewGuid();
    const engine::IClock& clock = engine::Clock::Get();
    obj.createdAtTicks = TicksFromUnixMs(clock.UnixMilliseconds(), clock.UtcOffsetMinutes());
    obj._internalIdWasUpdated = true;
}

}  // namespace DrovaneTools
