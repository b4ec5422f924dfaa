#pragma once

#include "engine/data/reflection.h"

namespace engine {

// How the navigation mesh is built: the voxel size and the agent it is built for. Lengths are in
// world units, the slope in degrees.
struct NavMeshSettings {
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float regionMinSize = 8.0f;     // cells on a side; smaller islands are dropped
    float regionMergeSize = 20.0f;  // cells on a side; smaller regions merge into neighbours
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;  // cells
    float detailSampleDistance = 6.0f;    // cells
    float detailSampleMaxError = 1.0f;    // cell heights

    static void Reflect(TypeBuilder<NavMeshSettings>& t) {
        t.Field("cellSize", &NavMeshSettings::cellSize)
            .Field("cellHeight", &NavMeshSettings::cellHeight)
            .Field("agentRadius", &NavMeshSettings::agentRadius)
            .Field("agentHeight", &NavMeshSettings::agentHeight)
            .Field("agentMaxClimb", &NavMeshSettings::agentMaxClimb)
            .Field("agentMaxSlope", &NavMeshSettings::agentMaxSlope)
            .Field("regionMinSize", &NavMeshSettings::regionMinSize)
            .Field("regionMergeSize", &NavMeshSettings::regionMergeSize)
            .Field("maxEdgeLength", &NavMeshSettings::maxEdgeLength)
            .Field("maxSimplificationError", &NavMeshSettings::maxSimplificationError)
            .Field("detailSampleDistance", &NavMeshSettings::detailSampleDistance)
            .Field("detailSampleMaxError", &NavMeshSettings::detailSampleMaxError);
    }
};

}  // namespace engine
