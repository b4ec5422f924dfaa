#include "app/commands.h"

#include "engine/backends/web/web_storage.h"

// In the browser the data folder is the page's persistent folder, which the page mounts itself.
namespace app {

std::string DefaultDataDir() {
    return engine::WebStorage::kFolder;
}

std::string DefaultDataDirDescription() {
    return std::string(engine::WebStorage::kFolder) + " (the browser's storage for the page)";
}

}  // namespace app
