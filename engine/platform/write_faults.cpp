/*
 * Keeps one entry per file whose writes failed, in a process-wide list searched by file name.
 * Report opens an entry or makes it worse, and Cleared ends the spell. Both raise the generation
 * only when the list really changed, so repeated failures do not wake a watcher.
 */
#include "engine/platform/write_faults.h"

#include <algorithm>

namespace engine {
namespace {

struct State {
    std::vector<WriteFaults::Fault> faults;
    uint64_t generation = 0;
};

// Never destroyed: stores closed by static destructors at exit still report what they lose.
State& Faults() {
    static State* state = new State;
    return *state;
}

// The pointer goes into the vector, so it holds only until an entry is added or erased.
WriteFaults::Fault* Find(const std::string& file) {
    auto& faults = Faults().faults;
    auto it = std::find_if(faults.begin(), faults.end(), [&](const WriteFaults::Fault& f) { return f.file == file; });
    return it == faults.end() ? nullptr : &*it;
}

}  // namespace

void WriteFaults::Report(const std::string& file, const std::string& reason, bool lost) {
    State& s = Faults();
    Fault* f = Find(file);
    if (!f) {
        s.faults.push_back({file, reason, true, lost});
    } else if (!f->failing || (lost && !f->lost)) {
        // A loss reported in mid-spell keeps the spell's first reason.
        if (!f->failing) f->reason = reason;
        f->failing = true;
        f->lost = f->lost || lost;
    } else {
        return;  // the same spell, already told
    }
    ++s.generation;
}

void WriteFaults::Cleared(const std::string& file) {
    State& s = Faults();
    Fault* f = Find(file);
    if (!f || !f->failing) return;
    // Without a loss the entry goes, and Any() can turn false again.
    if (f->lost)
        f->failing = false;
    else
        std::erase_if(s.faults, [&](const Fault& other) { return other.file == file; });
    ++s.generation;
}

bool WriteFaults::Failing() {
    const auto& faults = Faults().faults;
    return std::any_of(faults.begin(), faults.end(), [](const Fault& f) { return f.failing; });
}

bool WriteFaults::Any() {
    return !Faults().faults.empty();
}

std::vector<WriteFaults::Fault> WriteFaults::Current() {
    return Faults().faults;
}

uint64_t WriteFaults::Generation() {
    return Faults().generation;
}

void WriteFaults::Reset() {
    State& s = Faults();
    s.faults.clear();
    // Counts on rather than restarting at 0, so a watcher notices the reset.
    ++s.generation;
}

}  // namespace engine
