#pragma once

#include <cstring>
#include <type_traits>

namespace sy_test {

// std::bit_cast, which the web build's libc++ 13 lacks.
template <typename To, typename From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From> &&
                  std::is_trivially_copyable_v<To>);
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

}  // namespace sy_test
