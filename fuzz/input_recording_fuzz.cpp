// Input recordings as --replay reads them: anything that is not a whole, undamaged recording is
// refused with a message, never a crash; one that is read writes out to a text that reads back the
// same. A mutated recording fails its checksum, so each input is also read again with its end line
// sealed anew, to reach what lies past the checksum.
#include <cinttypes>
#include <cstdio>

#include "engine/input/input_recording.h"
#include "fuzz/support/fuzz_support.h"

namespace {

uint64_t Fnv(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The text with the checksum of its last "end" line recomputed; empty when it has no such line.
std::string Resealed(std::string_view text) {
    const size_t start = text.rfind("\nend ");
    if (start == std::string_view::npos) return {};
    const size_t line = start + 1;
    const size_t lastSpace = text.rfind(' ');
    if (lastSpace < line) return {};
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, Fnv(text.substr(0, line)));
    std::string out(text.substr(0, lastSpace + 1));
    out += hex;
    out += '\n';
    return out;
}

void Check(std::string_view text) {
    const engine::InputRecordingParse parsed = engine::ParseInputRecording(text);
    if (!parsed.error.empty()) return;
    const std::string written = engine::EncodeInputRecording(parsed.recording);
    const engine::InputRecordingParse again = engine::ParseInputRecording(written);
    if (!again.error.empty()) sy_fuzz::Fail("its own output is refused: " + again.error + "\n" + written);
    if (engine::EncodeInputRecording(again.recording) != written) sy_fuzz::Fail("written twice, read differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sy_fuzz::QuietLog();
    const std::string_view text = sy_fuzz::Text(data, size);
    Check(text);
    if (const std::string resealed = Resealed(text); !resealed.empty()) Check(resealed);
    return 0;
}
