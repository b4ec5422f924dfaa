#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A persisted key-value store of int, float and string values (NaN and the infinities included).
// Every write is committed at once; Flush makes everything durable (called when the app goes to the
// background or quits). A write that fails is kept for reads in this run and tried again with the
// next write or Flush.
class IPrefsStore {
public:
    using Value = std::variant<int, float, std::string>;
    virtual ~IPrefsStore() = default;

    virtual bool Get(std::string_view key, Value& out) const = 0;
    virtual void Set(std::string_view key, const Value& value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    virtual std::vector<std::string> Keys() const = 0;
    // False while some writes could not be committed (they stay readable and are tried again).
    virtual bool Flush() { return true; }
};

// "int", "float" or "string".
const char* PrefsValueTypeName(const IPrefsStore::Value& value);
// An int in decimal, a float in the shortest form that reads back as the same float, a string as
// it is.
std::string PrefsValueText(const IPrefsStore::Value& value);

// For tests and tools: lives in memory only.
class MemoryPrefsStore final : public IPrefsStore {
public:
    bool Get(std::string_view key, Value& out) const override;
    void Set(std::string_view key, const Value& value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override { values_.clear(); }
    std::vector<std::string> Keys() const override;

private:
    std::map<std::string, Value, std::less<>> values_;
};

// The process-wide preferences. A value read as another type than it was stored with gives the
// default (an int is not silently read as a float).
class Prefs {
public:
    static void SetStore(std::shared_ptr<IPrefsStore> store);
    static IPrefsStore& Store();  // an in-memory store until one is set

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();  // flush to durable storage
};

}  // namespace engine
