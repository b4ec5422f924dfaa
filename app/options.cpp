#include "app/options.h"

#include <charconv>

namespace app {
namespace {

bool ParseUnsigned(const std::string& text, uint64_t& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string UsageText() {
    return "usage: storage-yard [options]\n"
           "\n"
           "  --headless      run without a window, with a fixed 1/60 s frame time\n"
           "  --frames N      stop after N frames\n"
           "  --seed S        seed the random generator (a run with the same seed repeats itself)\n"
           "  --data-dir DIR  keep preferences, saves and the analytics journal in DIR\n"
           "  --help          show this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                r.error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            r.options.headless = true;
        } else if (a == "--help" || a == "-h") {
            r.options.help = true;
        } else if (a == "--frames") {
            const std::string* v = value("a number of frames");
            if (!v) return r;
            if (!ParseUnsigned(*v, r.options.frames)) {
                r.error = "--frames needs a whole number, not '" + *v + "'";
                return r;
            }
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return r;
            uint64_t seed = 0;
            if (!ParseUnsigned(*v, seed)) {
                r.error = "--seed needs a whole number, not '" + *v + "'";
                return r;
            }
            r.options.seed = seed;
        } else if (a == "--data-dir") {
            const std::string* v = value("a folder");
            if (!v) return r;
            r.options.dataDir = *v;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    return r;
}

}  // namespace app
