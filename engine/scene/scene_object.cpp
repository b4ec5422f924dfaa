/*
 * Object and component calls that store a change and leave its consequences to the World.
 * SceneObject owns its components and flags, while the World decides which handlers a change sets
 * off, so the setters here write the new value first and notify it afterwards. Components reach
 * the World and its routines through the object that Attach gave them.
 */
#include "engine/scene/scene_object.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {

SceneObject::SceneObject(World& world, Scene* scene, std::string name) : world_(&world), scene_(scene) {
    SetName(std::move(name));
}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layer " + std::to_string(layer) + " is outside 0..31", this);
        return;
    }
    layer_ = layer;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->NotifyActiveChanged(*this);
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component, uint8_t callbackBits,
                                     int executionOrder) {
    Component* raw = component.get();
    internal::ComponentCallbacks::Set(*raw, callbackBits, executionOrder);
    Attach(std::move(component));
    return raw;
}

// object_ is set before Created, because OnCreate may already ask for its object or world. On an
// inactive object no handler runs; NotifyActiveChanged calls Created at the first activation.
void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->object_ = this;
    components_.push_back(std::move(component));
    ComponentsChanged();
    if (activeInHierarchy_) world_->Created(*c);
}

void SceneObject::KeepAcrossSceneLoads() {
    MoveToScene(*world_->persistentScene());
}

// Starts from the root, so moving a child takes its ancestors and their other branches along.
void SceneObject::MoveToScene(Scene& scene) {
    Transform* root = transform_->root();
    std::vector<SceneObject*> stack{root->sceneObject()};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->scene_ = &scene;
        for (Transform* child : o->transform_->children())
            stack.push_back(child->sceneObject());
    }
}

Transform* Component::transform() const {
    return object_->transform();
}

World& Component::world() const {
    return object_->world();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    object_->world().NotifyStateChanged(*this);
}

// Reads the flag that NotifyStateChanged keeps, so it turns true just before OnEnable runs and
// false just before OnDisable.
bool Component::IsActiveAndEnabled() const {
    return enableNotified_;
}

const std::string& Component::GetName() const {
    static const std::string unattached;
    return object_ ? object_->GetName() : unattached;
}

void Component::SetName(std::string name) {
    object_->SetName(std::move(name));
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return world().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    handle.Stop();
}

void Component::StopAllRoutines() {
    world().routines().StopAllOf(*this);
}

}  // namespace engine
