#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// The named feedback patterns the game plays; the device pattern behind each is the backend's.
enum class HapticPattern : uint8_t { Selection, Success, LightImpact, MediumImpact, HeavyImpact };

std::string_view HapticPatternName(HapticPattern pattern);

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Play(HapticPattern pattern) = 0;
};

// Writes "[Haptics] <pattern>" to the log: the desktop has nothing to vibrate.
class LogHaptics final : public IHaptics {
public:
    void Play(HapticPattern pattern) override;
};

// Remembers what was played, with the frame number; for tests.
class RecordingHaptics final : public IHaptics {
public:
    struct Played {
        HapticPattern pattern;
        uint64_t frame;
    };
    void Play(HapticPattern pattern) override;
    const std::vector<Played>& played() const { return played_; }
    std::vector<HapticPattern> patterns() const;
    void Clear() { played_.clear(); }

private:
    std::vector<Played> played_;
};

// The haptics every caller goes through. A log backend until the platform installs another.
class Haptics {
public:
    static void Play(HapticPattern pattern);
    static void Selection() { Play(HapticPattern::Selection); }
    static void Success() { Play(HapticPattern::Success); }
    static void LightImpact() { Play(HapticPattern::LightImpact); }
    static void MediumImpact() { Play(HapticPattern::MediumImpact); }
    static void HeavyImpact() { Play(HapticPattern::HeavyImpact); }

    // Null puts the log backend back.
    static void Install(std::shared_ptr<IHaptics> backend);
    // Installs a backend for its lifetime (none: leaves the current one) and puts the log backend
    // back on every return path.
    class InstallScope {
    public:
        explicit InstallScope(std::shared_ptr<IHaptics> backend) : installed_(backend != nullptr) {
            if (installed_) Install(std::move(backend));
        }
        ~InstallScope() {
            if (installed_) Install(nullptr);
        }
        InstallScope(const InstallScope&) = delete;
        InstallScope& operator=(const InstallScope&) = delete;

    private:
        bool installed_;
    };
    static IHaptics& Current();
    // Off: nothing plays (a player's setting).
    static void SetEnabled(bool enabled);
    static bool enabled();
};

}  // namespace engine
