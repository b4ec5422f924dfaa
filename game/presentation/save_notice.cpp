/*
 * Switches the notice object to match the write-fault state, and only when the fault generation
 * has moved.
 */
#include "game/presentation/save_notice.h"

#include "engine/platform/write_faults.h"

namespace StorageYard {

void SaveNotice::Reflect(engine::TypeBuilder<SaveNotice>& t) {
    t.Field("notice", &SaveNotice::notice);
}

void SaveNotice::Refresh() {
    const uint64_t generation = engine::WriteFaults::Generation();
    // applied_ lets the first call through even at generation 0, where seen_ starts.
    if (applied_ && generation == seen_) return;
    seen_ = generation;
    applied_ = true;
    if (engine::SceneObject* object = notice.Get()) object->SetActive(engine::WriteFaults::Failing());
}

SY_REGISTER_TYPE(SaveNotice);

}  // namespace StorageYard
