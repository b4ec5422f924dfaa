/*
 * Converts between Unix milliseconds and calendar dates with integer arithmetic, and supplies the
 * current time through a replaceable clock. The IClock helpers derive seconds and dates from the
 * two virtual calls, so an installed clock drives them all. Local time is the UTC count shifted by
 * the offset, then split as if it were UTC.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

IClock* g_installed = nullptr;

// Days since 1970-01-01 for a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so that a leap day comes last; January and February belong to
    // the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 + 135080 -
    // 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

DateTime DateTimeFromUnixMs(int64_t unixMs) {
    int64_t ms = unixMs % 1000;
    int64_t secs = unixMs / 1000;
    // Division truncates toward zero, so times before 1970 leave a negative remainder; borrowing a
    // second keeps ms in 0 to 999. An input of -1 becomes ms 999 and secs -1.
    if (ms < 0) {
        ms += 1000;
        --secs;
    }
    int64_t days = secs / 86400;
    int64_t rem = secs % 86400;
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    // civil_from_days
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections cancel the leap days before dividing by 365. Without the last one, doe
    // 146096 would give year 400 of the era instead of 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    DateTime dt;
    dt.year = static_cast<int>(y + (m <= 2));
    dt.month = static_cast<int>(m);
    dt.day = static_cast<int>(d);
    dt.hour = static_cast<int>(rem / 3600);
    dt.minute = static_cast<int>((rem % 3600) / 60);
    dt.second = static_cast<int>(rem % 60);
    dt.millisecond = static_cast<int>(ms);
    return dt;
}

int64_t UnixMsFromDateTime(const DateTime& dt) {
    const int64_t days =
        DaysFromCivil(dt.year, static_cast<unsigned>(dt.month), static_cast<unsigned>(dt.day));
    return ((days * 86400) + dt.hour * 3600 + dt.minute * 60 + dt.second) * 1000 + dt.millisecond;
}

std::string DateTime::ToIso8601(bool utc) const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%s", year, month, day, hour, minute,
                  second, millisecond, utc ? "Z" : "");
    return buf;
}

int64_t IClock::UnixSeconds() const {
    const int64_t ms = UnixMilliseconds();
    // Rounds down for negative times too: -1 ms gives -(1000 / 1000) = -1, where plain division
    // would give 0.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

DateTime IClock::UtcNow() const {
    return DateTimeFromUnixMs(UnixMilliseconds());
}

int64_t IClock::LocalUnixMilliseconds() const {
    return UnixMilliseconds() + int64_t{UtcOffsetMinutes()} * 60000;
}

DateTime IClock::LocalNow() const {
    return DateTimeFromUnixMs(LocalUnixMilliseconds());
}

int64_t SystemClock::UnixMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SystemClock::UtcOffsetMinutes() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

IClock& Clock::Get() {
    static SystemClock system;
    return g_installed ? *g_installed : system;
}

void Clock::Install(IClock* clock) {
    g_installed = clock;
}

}  // namespace engine
