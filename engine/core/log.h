#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogType : uint8_t { Message = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogType type = LogType::Message;
    std::string message;
    std::string contextName;  // name of the context object, empty when none was given
    uint64_t frame = 0;
};

// The engine's one log. Writes to stderr (unless muted) and to every listener in subscription order.
class Log {
public:
    using Listener = std::function<void(const LogEntry&)>;

    static void Message(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Write(LogType type, std::string_view message, const Object* context = nullptr);

    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Echo to stderr; on by default, off in captures and quiet runs.
    static void SetEcho(bool echo);
    static bool Echo();
    // The least type echoed to stderr (Message by default: everything); listeners get every entry.
    static void SetEchoLevel(LogType least);
    static LogType EchoLevel();
};

// Records every entry written while it lives and keeps stderr quiet; for tests.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    std::vector<std::string> Messages(LogType type) const;
    std::vector<std::string> All() const;  // every message in order, regardless of type
    bool Contains(std::string_view text) const;
    size_t Count(LogType type) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    int listenerId_ = 0;
    bool previousEcho_ = true;
};

}  // namespace engine
