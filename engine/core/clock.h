#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct DateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;

    // "2026-12-23T08:30:00.000Z" style; the Z is appended only for UTC values.
    std::string ToIso8601(bool utc) const;
    auto operator<=>(const DateTime&) const = default;
};

// Wall-clock time, behind an interface so tests can drive it.
class IClock {
public:
    virtual ~IClock() = default;
    virtual int64_t UnixMilliseconds() const = 0;
    virtual int UtcOffsetMinutes() const = 0;  // local time minus UTC

    int64_t UnixSeconds() const;
    int64_t LocalUnixMilliseconds() const;  // local wall-clock time, counted like Unix time
    DateTime UtcNow() const;
    DateTime LocalNow() const;
};

class SystemClock final : public IClock {
public:
    int64_t UnixMilliseconds() const override;
    int UtcOffsetMinutes() const override;
};

// A clock that moves only when told to.
class ManualClock final : public IClock {
public:
    explicit ManualClock(int64_t unixMs = 1'767'225'600'000 /* 2026-01-01 */, int utcOffsetMinutes = 0)
        : ms_(unixMs), offset_(utcOffsetMinutes) {}
    int64_t UnixMilliseconds() const override { return ms_; }
    int UtcOffsetMinutes() const override { return offset_; }
    void Set(int64_t unixMs) { ms_ = unixMs; }
    void AdvanceSeconds(double seconds) { ms_ += static_cast<int64_t>(seconds * 1000.0); }
    void SetUtcOffsetMinutes(int minutes) { offset_ = minutes; }

private:
    int64_t ms_;
    int offset_;
};

// The clock the program uses; the system clock unless a test installs another.
class Clock {
public:
    static IClock& Get();
    // Not owned; pass nullptr to return to the system clock.
    static void Install(IClock* clock);
    // Installs a clock for its lifetime and returns to the system clock on every return path.
    class InstallScope {
    public:
        explicit InstallScope(IClock* clock) { Install(clock); }
        ~InstallScope() { Install(nullptr); }
        InstallScope(const InstallScope&) = delete;
        InstallScope& operator=(const InstallScope&) = delete;
    };
};

DateTime DateTimeFromUnixMs(int64_t unixMs);
int64_t UnixMsFromDateTime(const DateTime& dt);

}  // namespace engine
