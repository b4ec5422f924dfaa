#pragma once

// The JSON side of reflection, for the code that really builds or reads JSON values (loaders, save
// files, tools, tests): the whole JSON library, record <-> JSON conversions and the helpers that
// value types use in their messages. Components and assets only need engine/data/reflection.h.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/reflection.h"

namespace engine {

// A record (or any reflected object) as JSON, members in declaration order.
template <class T>
Json ToJson(const T& value, const WriteContext& ctx = {}) {
    Json out = Json::object();
    TypeOf<T>().WriteFields(&value, out, ctx);
    return out;
}

namespace internal {
// "a string", "an array", ... for messages.
std::string TypeOfJson(const Json& j);
// Reads a whole number within [lo, hi]; reports and returns false otherwise.
bool ReadInteger(const Json& in, int64_t lo, uint64_t hi, int64_t& out, ReadContext& ctx);
bool ReadUnsigned(const Json& in, uint64_t& out, ReadContext& ctx);
}  // namespace internal

// Overwrites the fields present in `in`; the others keep their values. Unknown members are skipped,
// as save records are read. Returns false (with errors in ctx) when a member has the wrong form.
template <class T>
bool OverwriteFromJson(const Json& in, T& value, ReadContext& ctx) {
    if (!in.is_object()) {
        ctx.Error("expected an object, found " + internal::TypeOfJson(in));
        return false;
    }
    TypeOf<T>().ReadFields(in, &value, ctx);
    return ctx.ok();
}

}  // namespace engine
