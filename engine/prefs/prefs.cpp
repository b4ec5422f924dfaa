/*
 * Passes the static preference calls on to one installed store and turns its variant values into
 * typed results. The typed getters share Read, which supplies the default; setters wrap their
 * argument in a variant and hand it over. The in-memory store here serves until another is
 * installed.
 */
#include "engine/prefs/prefs.h"

#include "engine/core/float_text.h"

namespace engine {
namespace {

std::shared_ptr<IPrefsStore>& Current() {
    static std::shared_ptr<IPrefsStore> store = std::make_shared<MemoryPrefsStore>();
    return store;
}

// No conversion takes place: with the int 3 stored, GetFloat with default 1.5 gives 1.5. A missing
// key gives the fallback too.
template <class T>
T Read(std::string_view key, T fallback) {
    IPrefsStore::Value v;
    if (!Current()->Get(key, v)) return fallback;
    if (const T* t = std::get_if<T>(&v)) return *t;
    return fallback;
}

}  // namespace

const char* PrefsValueTypeName(const IPrefsStore::Value& value) {
    if (std::holds_alternative<int>(value)) return "int";
    if (std::holds_alternative<float>(value)) return "float";
    return "string";
}

std::string PrefsValueText(const IPrefsStore::Value& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) return ShortestFloatText(*f);
    return std::get<std::string>(value);
}

// A miss leaves `out` as it was. The map's transparent comparison lets find take the view without
// building a string.
bool MemoryPrefsStore::Get(std::string_view key, Value& out) const {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    out = it->second;
    return true;
}

void MemoryPrefsStore::Set(std::string_view key, const Value& value) {
    values_[std::string(key)] = value;
}

bool MemoryPrefsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void MemoryPrefsStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

// Keys come out in the map's sorted order, not the order they were set.
std::vector<std::string> MemoryPrefsStore::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [k, v] : values_)
        keys.push_back(k);
    return keys;
}

void Prefs::SetStore(std::shared_ptr<IPrefsStore> store) {
    // Null installs a new, empty memory store, so the pointer that the other calls dereference is
    // never null.
    Current() = store ? std::move(store) : std::make_shared<MemoryPrefsStore>();
}
// The reference does not keep the store alive: after SetStore it is good only if someone else
// still owns the old one.
IPrefsStore& Prefs::Store() {
    return *Current();
}

int Prefs::GetInt(std::string_view key, int d) {
    return Read<int>(key, d);
}
float Prefs::GetFloat(std::string_view key, float d) {
    return Read<float>(key, d);
}
std::string Prefs::GetString(std::string_view key, std::string_view d) {
    return Read<std::string>(key, std::string(d));
}
void Prefs::SetInt(std::string_view key, int value) {
    Current()->Set(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Current()->Set(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    // The variant holds a std::string, so the viewed text is copied and need not outlive the call.
    Current()->Set(key, std::string(value));
}
bool Prefs::HasKey(std::string_view key) {
    return Current()->HasKey(key);
}
void Prefs::DeleteKey(std::string_view key) {
    Current()->DeleteKey(key);
}
void Prefs::DeleteAll() {
    Current()->DeleteAll();
}
void Prefs::Save() {
    Current()->Flush();
}

}  // namespace engine
