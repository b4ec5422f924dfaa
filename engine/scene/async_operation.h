#pragma once

namespace engine {

// A scene load or unload that finishes over later frames (World::LoadSceneAsync, UnloadSceneAsync).
// Shared between the world and whoever polls it, so it outlives either.
class AsyncOperation {
public:
    // 0 to 1; 1 once done.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // Done without its effect: the scene could not be built, or there was nothing to unload.
    bool failed() const { return failed_; }
    // The handle of the scene loaded or unloaded (World::SceneWithHandle), 0 when there is none.
    int sceneHandle() const { return sceneHandle_; }

private:
    friend class World;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    int sceneHandle_ = 0;
};

}  // namespace engine
