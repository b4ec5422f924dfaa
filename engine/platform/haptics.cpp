/*
 * Routes feedback patterns to one shared backend, which logs them until another is installed.
 * Haptics::Play checks the enabled flag and then calls the backend; the recording backend keeps
 * each pattern with its frame number. The flag and the backend are independent, so installing a
 * backend does not change whether feedback is on.
 */
#include "engine/platform/haptics.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

std::shared_ptr<IHaptics>& Backend() {
    static std::shared_ptr<IHaptics> backend = std::make_shared<LogHaptics>();
    return backend;
}
bool g_enabled = true;

}  // namespace

std::string_view HapticPatternName(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection:
            return "Selection";
        case HapticPattern::Success:
            return "Success";
        case HapticPattern::LightImpact:
            return "LightImpact";
        case HapticPattern::MediumImpact:
            return "MediumImpact";
        case HapticPattern::HeavyImpact:
            return "HeavyImpact";
    }
    // Reached only by a value outside the named patterns, such as one cast from a number.
    return "Unknown";
}

void LogHaptics::Play(HapticPattern pattern) {
    Log::Message("[Haptics] " + std::string(HapticPatternName(pattern)));
}

void RecordingHaptics::Play(HapticPattern pattern) {
    played_.push_back({pattern, Time::frameCount()});
}

std::vector<HapticPattern> RecordingHaptics::patterns() const {
    std::vector<HapticPattern> out;
    out.reserve(played_.size());
    for (const Played& p : played_)
        out.push_back(p.pattern);
    return out;
}

void Haptics::Play(HapticPattern pattern) {
    if (g_enabled) Backend()->Play(pattern);
}

void Haptics::Install(std::shared_ptr<IHaptics> backend) {
    // Null becomes a fresh log backend, so the pointer that Play and Current dereference is never
    // null.
    Backend() = backend ? std::move(backend) : std::make_shared<LogHaptics>();
}

// The reference does not keep the backend alive, so do not hold it across an Install; calling Play
// on it directly also bypasses the enabled flag.
IHaptics& Haptics::Current() {
    return *Backend();
}
void Haptics::SetEnabled(bool enabled) {
    g_enabled = enabled;
}
bool Haptics::enabled() {
    return g_enabled;
}

}  // namespace engine
