// The preference properties reading whatever the store holds under their key: a stored value of the
// wrong kind or a broken array block reads as the default or an empty array, never a crash, and the
// value read stores and reads back to the same stored form.
//
// Input: one byte picks the property, one byte the kind of the stored value (int, float, string),
// then the value's bytes (4 for an int or a float; a Long reads two ints).
#include <cstring>
#include <functional>

#include "engine/prefs/prefs.h"
#include "fuzz/support/fuzz_support.h"
#include "toolkit/prefs_property/internal/stored_forms.h"
#include "toolkit/prefs_property/prefs_properties.h"

namespace {

namespace PP = DrovaneTools::PrefsProperty;
constexpr const char* kKey = "fuzzed";

// Every stored value, exactly (floats by their bits, so that NaN compares).
std::string StoredForms(engine::IPrefsStore& store) {
    std::string out;
    for (const std::string& key : store.Keys()) {
        engine::IPrefsStore::Value value;
        store.Get(key, value);
        out += key + "=" + std::to_string(value.index()) + ":";
        if (const int* i = std::get_if<int>(&value)) {
            out += std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            uint32_t bits;
            std::memcpy(&bits, f, sizeof bits);
            out += std::to_string(bits);
        } else {
            out += std::get<std::string>(value);
        }
        out += "\n";
    }
    return out;
}

template <class P, class... Args>
void RoundTrip(engine::IPrefsStore& store, Args&&... args) {
    P property(kKey, std::forward<Args>(args)...);
    property.SetValue(property.Value());
    const std::string first = StoredForms(store);
    property.SetValue(property.Value());
    if (StoredForms(store) != first) sy_fuzz::Fail("a value read and stored again is stored differently");
}

int32_t Int32(const uint8_t* bytes, size_t size) {
    uint8_t b[4] = {};
    std::memcpy(b, bytes, std::min<size_t>(size, 4));
    int32_t v;
    std::memcpy(&v, b, 4);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sy_fuzz::QuietLog();
    if (size < 2) return 0;
    auto store = std::make_shared<engine::MemoryPrefsStore>();
    engine::Prefs::SetStore(store);
    const uint8_t which = data[0];
    const uint8_t kind = data[1];
    const uint8_t* payload = data + 2;
    const size_t length = size - 2;
    const std::string key = which % 17 == 4 ? std::string(kKey) + "_lowBits" : kKey;
    switch (kind % 3) {
        case 0:
            engine::Prefs::SetInt(key, Int32(payload, length));
            break;
        case 1: {
            const int32_t bits = Int32(payload, length);
            float f;
            std::memcpy(&f, &bits, sizeof f);
            engine::Prefs::SetFloat(key, f);
            break;
        }
        default:
            engine::Prefs::SetString(key, sy_fuzz::Text(payload, length));
            break;
    }
    if (which % 17 == 4 && length >= 8)
        engine::Prefs::SetInt(std::string(kKey) + "_highBits", Int32(payload + 4, 4));

    switch (which % 17) {
        case 0:
            RoundTrip<PP::Int>(*store, 3);
            break;
        case 1:
            RoundTrip<PP::Float>(*store, 0.5f);
            break;
        case 2:
            RoundTrip<PP::Bool>(*store, true);
            break;
        case 3:
            RoundTrip<PP::String>(*store, "default");
            break;
        case 4:
            RoundTrip<PP::Long>(*store, int64_t{1} << 40);
            break;
        case 5:
            RoundTrip<PP::Vector2>(*store, engine::Vector2(1, 2));
            break;
        case 6:
            RoundTrip<PP::Vector3>(*store, engine::Vector3(1, 2, 3));
            break;
        case 7:
            RoundTrip<PP::Quaternion>(*store, engine::Quaternion(0, 0, 0, 1));
            break;
        case 8:
            RoundTrip<PP::Color>(*store, engine::Color(1, 1, 1, 1));
            break;
        case 9:
            RoundTrip<PP::IntArray>(*store, 7, 2);
            break;
        case 10:
            RoundTrip<PP::FloatArray>(*store, 0.25f, 2);
            break;
        case 11:
            RoundTrip<PP::BoolArray>(*store, true, 3);
            break;
        case 12:
            RoundTrip<PP::StringArray>(*store, "x", 2);
            break;
        case 13:
            RoundTrip<PP::Vector2Array>(*store, engine::Vector2(1, 2), 2);
            break;
        case 14:
            RoundTrip<PP::Vector3Array>(*store, engine::Vector3(1, 2, 3), 2);
            break;
        case 15:
            RoundTrip<PP::QuaternionArray>(*store, engine::Quaternion(0, 0, 0, 1), 2);
            break;
        default:
            RoundTrip<PP::ColorArray>(*store, engine::Color(1, 1, 1, 1), 2);
            break;
    }

    // The Base64 layer alone: what it decodes encodes and decodes to the same bytes.
    namespace internal = PP::internal;
    std::vector<uint8_t> bytes;
    if (internal::Base64Decode(sy_fuzz::Text(payload, length), bytes)) {
        std::vector<uint8_t> again;
        if (!internal::Base64Decode(internal::Base64Encode(bytes), again) || again != bytes)
            sy_fuzz::Fail("Base64 does not read back its own output");
    }
    engine::Prefs::SetStore(nullptr);
    return 0;
}
