#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/vector2.h"
#include "engine/scene/component.h"
#include "engine/scene/world_local.h"

namespace DrovaneTools::Tessel {

// The inspector's registry: which live components expose marked fields and methods.
//
// A component marks a member in its reflection block, one line each, with `.Attr(Tessel::Command(...))`
// after the member:
//
//   static void Reflect(engine::TypeBuilder<Player>& t) {
//       t.Field("speed", &Player::speed).Attr(Tessel::Command(0.0f, 20.0f))      // slider 0..20
//        .Field("lives", &Player::lives).Attr(Tessel::Command(1))                 // counter, step 1
//        .Field("title", &Player::title).Attr(Tessel::Command("Shown name"))      // text field
//        .Method("Respawn", &Player::Respawn).Attr(Tessel::Command("Back to start"));
//   }
//
// A subclass inherits its base's markers, also on a method it overrides and declares again.
class Tessel {
public:
    // The marker. Each constructor sets one kind of hint and leaves the others at zero or empty.
    // Float forms need float arguments (0.5f): a double would be ambiguous between int and float.
    struct Command {
        struct IntRange {
            int x = 0;  // min
            int y = 0;  // max
            bool operator==(const IntRange&) const = default;
        };

        Command() = default;
        explicit Command(std::string description);
        explicit Command(const char* description);
        explicit Command(int step);
        Command(int min, int max);
        explicit Command(float step);
        Command(float min, float max);

        std::string description;
        int stepInt = 0;
        IntRange rangeInt;
        float stepFloat = 0.0f;
        engine::Vector2 rangeFloat;

        // The form reflection keeps it in, and back; FromAttributes is false when no marker is there.
        operator engine::AttributeSet() const;
        static bool FromAttributes(const engine::Json* attributes, Command& out);
    };

    struct FieldReference {
        std::string name;
        Command command;
        const engine::FieldInfo* info = nullptr;
    };

    struct MethodReference {
        const engine::MethodInfo* method = nullptr;
        Command command;
    };

    // One component with at least one marked member.
    struct Minion {
        engine::Ref<engine::Component> mono;
        const engine::TypeInfo* type = nullptr;
        std::vector<FieldReference> fields;
        std::vector<MethodReference> methods;
    };

    // Per World; rebuilt by every Scan.
    static inline engine::WorldLocal<std::vector<Minion>> minions;

    // Rebuilds the registry from the given components, in order: per component its marked methods,
    // then its marked fields. Components without a marked member get no record.
    static void Scan(const std::vector<engine::Component*>& components);
};

}  // namespace DrovaneTools::Tessel
