/*
 * Cuts the type out of the compiler's function signature text and joins its namespaces with dots,
 * so "[with T = engine::Transform]" gives "engine.Transform"; text without "T = " is converted
 * whole.
 */
#include "engine/scene/type_name.h"

namespace engine::internal {

// g++ and clang print "... [with T = ns::Type]" or "... [T = ns::Type]".
std::string DotTypeName(std::string_view pretty) {
    std::string_view name = pretty;
    const size_t eq = pretty.find("T = ");
    if (eq != std::string_view::npos) {
        name = pretty.substr(eq + 4);
        // g++ may list further aliases after a semicolon, hence the two end marks.
        const size_t end = name.find_first_of(";]");
        if (end != std::string_view::npos) name = name.substr(0, end);
    }
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}

}  // namespace engine::internal
