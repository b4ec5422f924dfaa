#pragma once

#include <string>

#include "engine/core/log.h"
#include "engine/data/reflection.h"
#include "engine/data/reflection_json.h"

namespace DrovaneTools::Core::Save {

// Whole records as compact JSON files, fields by name in declaration order.
class SerializationManager {
public:
    enum class ExistingFileResolveMode { Replace = 0, Increment = 1, Ignore = 2 };
    friend void ReflectEnum(engine::EnumBuilder<ExistingFileResolveMode>& e) {
        e.Value("Replace", ExistingFileResolveMode::Replace)
            .Value("Increment", ExistingFileResolveMode::Increment)
            .Value("Ignore", ExistingFileResolveMode::Ignore);
    }

    // Replace overwrites filePath; Increment writes beside an existing file (a.save -> a_0001.save ->
    // a_0002.save); Ignore leaves an existing file alone and returns false. The file is replaced as
    // a whole: written to a temporary file in the same folder, synced, and renamed over the target,
    // so a crash or a full disk leaves the old file or the new one, never a mix. False (with an
    // error logged) when it cannot be written.
    template <class T>
    static bool SaveToJson(const T& dataToSave, const std::string& filePath, ExistingFileResolveMode mode) {
        return WriteRecord(engine::ToJson(dataToSave).dump(), filePath, mode);
    }

    // Fields present in the file overwrite the record's; others keep their values. False when the
    // file is missing (warning) or unreadable (error; the record is left as it was).
    template <class T>
    static bool OverwriteFromJson(T& dataToOverwrite, const std::string& filePath) {
        engine::Json data;
        if (!ReadRecord(filePath, data)) return false;
        // Checked on a fresh record first, so that a file with a bad field changes nothing.
        if constexpr (std::is_default_constructible_v<T>) {
            T scratch;
            if (!Overwrite(data, scratch, filePath)) return false;
        }
        return Overwrite(data, dataToOverwrite, filePath);
    }

    // The target that Increment mode picks for filePath.
    static std::string ResolveIncrement(const std::string& filePath);
    // Writes text to path through a synced temporary file and a rename; false with `error` set.
    static bool WriteFileDurably(const std::string& path, const std::string& text, std::string& error);
    // A record's JSON text, already made, saved as SaveToJson saves it.
    static bool WriteRecord(const std::string& text, const std::string& filePath,
                            ExistingFileResolveMode mode);

private:
    static bool ReadRecord(const std::string& filePath, engine::Json& out);
    static void ReportUnreadable(const std::string& filePath, const std::string& why);

    template <class T>
    static bool Overwrite(const engine::Json& data, T& record, const std::string& filePath) {
        engine::ReadContext ctx(filePath);
        ctx.allowUnknownFields = true;  // files from older or newer builds
        if (engine::OverwriteFromJson(data, record, ctx)) return true;
        ReportUnreadable(filePath, ctx.errors().empty() ? "" : ctx.errors().front());
        return false;
    }
};

}  // namespace DrovaneTools::Core::Save
