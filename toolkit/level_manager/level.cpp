/*
 * Switches a level's root objects together, skipping empty references, and records the requested
 * state even when there are no roots.
 */
#include "toolkit/level_manager/level.h"

#include "engine/scene/scene_object.h"
#include "toolkit/level_manager/level_data.h"

namespace DrovaneTools::Levels {

void Level::SetActive(bool value) {
    for (const auto& root : RootObjects)
        if (root) root->SetActive(value);
    IsActivated = value;
}

}  // namespace DrovaneTools::Levels

SY_REGISTER_TYPE(DrovaneTools::Levels::Level);
