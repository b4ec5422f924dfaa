/*
 * Stamps each message with its type, context name and frame, prints it to stderr if echo and level
 * allow, then hands it to the listeners. Message, Warning and Error all go through Write. One
 * process-wide state holds the listeners and echo settings. LogCapture builds on the public calls:
 * it swaps the echo flag and subscribes a listener that stores entries until its destructor undoes
 * both.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct LogState {
    std::vector<std::pair<int, Log::Listener>> listeners;
    // Only counts up, so a removed listener's id is not handed out again.
    int nextId = 1;
    bool echo = true;
    LogType echoLevel = LogType::Message;
};

LogState& State() {
    // Built on first use, so static initialisers in other files can already log.
    static LogState state;
    return state;
}

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Warning:
            return "warning: ";
        case LogType::Error:
            return "error: ";
        default:
            return "";
    }
}

}  // namespace

void Log::Message(std::string_view message, const Object* context) {
    Write(LogType::Message, message, context);
}
void Log::Warning(std::string_view message, const Object* context) {
    Write(LogType::Warning, message, context);
}
void Log::Error(std::string_view message, const Object* context) {
    Write(LogType::Error, message, context);
}

void Log::Write(LogType type, std::string_view message, const Object* context) {
    LogEntry entry;
    entry.type = type;
    entry.message.assign(message);
    if (context) entry.contextName = context->GetName();
    entry.frame = Time::frameCount();
    LogState& state = State();
    // Compares enum order: with echoLevel Warning (1), a Message (0) stays off stderr while an
    // Error (2) prints.
    if (state.echo && type >= state.echoLevel) {
        if (entry.contextName.empty())
            std::fprintf(stderr, "%s%s\n", Prefix(type), entry.message.c_str());
        else
            std::fprintf(stderr, "%s%s (%s)\n", Prefix(type), entry.message.c_str(),
                         entry.contextName.c_str());
    }
    // A listener may subscribe or unsubscribe while it runs: iterate over a copy.
    auto listeners = state.listeners;
    // A listener removed during this loop still gets the current entry; one added starts with the
    // next.
    for (auto& [id, listener] : listeners)
        listener(entry);
}

int Log::AddListener(Listener listener) {
    LogState& state = State();
    int id = state.nextId++;
    state.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    auto& listeners = State().listeners;
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetEcho(bool echo) {
    State().echo = echo;
}
bool Log::Echo() {
    return State().echo;
}
void Log::SetEchoLevel(LogType least) {
    State().echoLevel = least;
}
LogType Log::EchoLevel() {
    return State().echoLevel;
}

LogCapture::LogCapture(bool echo) : previousEcho_(Log::Echo()) {
    Log::SetEcho(echo);
    // The listener holds this, so the capture must stay at one address while subscribed.
    listenerId_ = Log::AddListener([this](const LogEntry& entry) { entries_.push_back(entry); });
}

LogCapture::~LogCapture() {
    // Nested captures must end in reverse order, or an older echo setting is restored too early.
    Log::RemoveListener(listenerId_);
    Log::SetEcho(previousEcho_);
}

std::vector<std::string> LogCapture::Messages(LogType type) const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.type == type) out.push_back(e.message);
    return out;
}

std::vector<std::string> LogCapture::All() const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        out.push_back(e.message);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

size_t LogCapture::Count(LogType type) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [type](const LogEntry& e) { return e.type == type; }));
}

}  // namespace engine
