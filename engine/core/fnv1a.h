#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// 64-bit FNV-1a: cheap and the same on every platform and build, for cache keys and file checksums
// (not for anything an attacker chooses).
inline constexpr uint64_t kFnv1aOffset = 14695981039346656037ull;

inline uint64_t Fnv1a(const void* data, size_t size, uint64_t hash = kFnv1aOffset) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

inline uint64_t Fnv1a(std::string_view bytes, uint64_t hash = kFnv1aOffset) {
    return Fnv1a(bytes.data(), bytes.size(), hash);
}

}  // namespace engine
