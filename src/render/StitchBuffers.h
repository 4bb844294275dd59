#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace corvantia {

/// The geometry of one thread model kept beside its display list: quad strips of vertices, each vertex eight
/// floats (texture s and t, normal, position), as glInterleavedArrays takes them in GL_T2F_N3F_V3F.
struct ModelMesh {
    static constexpr int FloatsPerVertex = 8;
    std::vector<float> vertices;
    /// The number of vertices of each strip, in order.
    std::vector<int> strips;
};

/// One stitch as the renderer lays it: the model list it is drawn with, and from where to where.
struct StitchRecord {
    double fromX = 0;
    double fromY = 0;
    double toX = 0;
    double toY = 0;
    std::int64_t list = 0;

    bool operator==(const StitchRecord&) const = default;
};

/// The stitches that one object draws in one colour, in the order drawn, and the vertex buffer they were
/// baked into. The buffer is made again only when the stitches differ from those it was made of.
struct StitchRun {
    std::vector<StitchRecord> stitches;
    unsigned buffer = 0;
    int vertexCount = 0;
};

/// The runs of every object the renderer has drawn, by object, with the pass in which each was last drawn.
struct ObjectStitchRuns {
    std::vector<StitchRun> runs;
    std::uint64_t lastPass = 0;
};

using StitchRunCache = std::unordered_map<const void*, ObjectStitchRuns>;

} // namespace corvantia

namespace corvantia {

/// What the renderer keeps to draw stitches from vertex buffers: the models' geometry, the runs of every object
/// drawn, and the run being laid now.
struct StitchBufferState {
    /// On unless switched off; then every stitch is drawn through its model's display list.
    bool enabled = true;
    std::vector<ModelMesh> lowModels;
    std::vector<ModelMesh> mediumModels;
    StitchRunCache objects;
    /// The object being drawn, its entry and the number of runs it has laid in this pass.
    const void* object = nullptr;
    ObjectStitchRuns* current = nullptr;
    std::size_t runsLaid = 0;
    std::vector<StitchRecord> pending;
    std::uint64_t pass = 0;
    /// The widths the buffers were made for: the thread's and those the models were built with.
    double threadWidth = 0;
    double lowBuiltWidth = 0;
    double highBuiltWidth = 0;
};

} // namespace corvantia
