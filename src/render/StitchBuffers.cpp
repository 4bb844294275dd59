/*
 * Gathers the stitches of one object into runs and draws each run from a vertex buffer instead of
 * stitch by stitch. Between BeginObjectStitches and EndObjectStitches, LayStitch queues stitches,
 * and FlushStitches turns the queue into the object's next run, bakes it if it differs from what
 * that place held before, and draws it. Runs are matched by their order within the object, so
 * laying them in the same order lets their buffers be reused. DropStitchBuffers clears the entries
 * not drawn in the current pass, or all of them.
 */
#include "render/StitchBuffers.h"
#include "render/DrawThread3dGL.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr double kLowModelLength = 60.0;
constexpr double kSegmentLength = 20.0;

/// The place of a vertex's parts among its eight floats.
constexpr int kNormalAt = 2;
constexpr int kPositionAt = 5;

/// How a model is laid onto one stitch: scaled across and along, turned, and moved to the stitch's start, as the
/// matrices of a stitch drawn through its list do. Normals follow the inverse of the scaling, then are made unit.
struct StitchPlacement {
    double across = 1;
    double along = 1;
    double cosine = 1;
    double sine = 0;
    double x = 0;
    double y = 0;

    void Place(const float* in, float* out) const
    {
        out[0] = in[0];
        out[1] = in[1];
        // Dividing by the scale keeps normals perpendicular to the stretched surface: at across 2
        // the normal (1, 0, 1) becomes (0.5, 0, 1) before it is made unit length. Height is not
        // scaled, so z passes through.
        const double nx = in[kNormalAt] / across;
        const double ny = in[kNormalAt + 1] / along;
        const double nz = in[kNormalAt + 2];
        const double rx = cosine * nx - sine * ny;
        const double ry = sine * nx + cosine * ny;
        const double length = std::sqrt(rx * rx + ry * ry + nz * nz);
        const double unit = length > 0 ? 1 / length : 0;
        out[kNormalAt] = static_cast<float>(rx * unit);
        out[kNormalAt + 1] = static_cast<float>(ry * unit);
        out[kNormalAt + 2] = static_cast<float>(nz * unit);
        const double px = in[kPositionAt] * across;
        const double py = in[kPositionAt + 1] * along;
        out[kPositionAt] = static_cast<float>(x + cosine * px - sine * py);
        out[kPositionAt + 1] = static_cast<float>(y + sine * px + cosine * py);
        out[kPositionAt + 2] = in[kPositionAt + 2];
    }
};

} // namespace

void CDrawThread3dGL::EnableStitchBuffers(bool on)
{
    // Waiting stitches are drawn first, as dropping the buffers also empties the queue.
    FlushStitches();
    if (!on)
        DropStitchBuffers(true);
    m_stitchBuffers->enabled = on;
}

int CDrawThread3dGL::StitchBufferCount() const
{
    int count = 0;
    for (const auto& [object, entry] : m_stitchBuffers->objects)
        count += static_cast<int>(entry.runs.size());
    return count;
}

const ModelMesh* CDrawThread3dGL::MeshOfList(std::int64_t list) const
{
    const StitchBufferState& state = *m_stitchBuffers;
    if (list >= LowModelBase && list < LowModelBase + ModelVariants)
        return &state.lowModels[static_cast<std::size_t>(list - LowModelBase)];
    // Medium models are numbered from one segment up, so their lists begin ModelVariants past
    // MediumModelBase while their meshes begin at index 0.
    const std::int64_t medium = list - MediumModelBase - ModelVariants;
    if (medium >= 0 && medium < static_cast<std::int64_t>(state.mediumModels.size()))
        return &state.mediumModels[static_cast<std::size_t>(medium)];
    return nullptr;
}

void CDrawThread3dGL::BeginObjectStitches(const void* object)
{
    StitchBufferState& state = *m_stitchBuffers;
    // Whatever still waits belongs to the object before, so it is flushed before the entry
    // changes.
    FlushStitches();
    state.object = object;
    state.current = nullptr;
    state.runsLaid = 0;
    if (state.enabled && object && m_b3D) {
        state.current = &state.objects[object];
        state.current->lastPass = state.pass;
    }
}

void CDrawThread3dGL::EndObjectStitches()
{
    StitchBufferState& state = *m_stitchBuffers;
    FlushStitches();
    if (state.current) {
        // Runs the object no longer lays go with their buffers.
        std::vector<StitchRun>& runs = state.current->runs;
        for (std::size_t i = state.runsLaid; i < runs.size(); ++i)
            if (runs[i].buffer)
                glDeleteBuffers(1, &runs[i].buffer);
        runs.resize(std::min(runs.size(), state.runsLaid));
    }
    state.object = nullptr;
    state.current = nullptr;
}

// False means the stitch was not taken, and the caller has to draw it some other way.
bool CDrawThread3dGL::LayStitch(const StitchRecord& stitch)
{
    StitchBufferState& state = *m_stitchBuffers;
    if (!state.current || !MeshOfList(stitch.list))
        return false;
    state.pending.push_back(stitch);
    return true;
}

void CDrawThread3dGL::FlushStitches()
{
    StitchBufferState& state = *m_stitchBuffers;
    if (state.pending.empty() || !state.current)
        return;
    std::vector<StitchRun>& runs = state.current->runs;
    if (runs.size() <= state.runsLaid)
        runs.resize(state.runsLaid + 1);
    StitchRun& run = runs[state.runsLaid++];
    // Only the ends and list numbers are compared, so after a change of thread width or of the
    // models the buffers must be dropped, or the old shapes would be drawn again.
    if (run.stitches != state.pending) {
        run.stitches.swap(state.pending);
        BakeRun(run);
    }
    state.pending.clear();
    if (run.vertexCount == 0)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, run.buffer);
    // With a buffer bound, the null pointer means offset 0 in it. The call also enables the three
    // client arrays, which are disabled again below so that later drawing does not read them.
    glInterleavedArrays(GL_T2F_N3F_V3F, 0, nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, run.vertexCount);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Relies on LayStitch having queued only stitches whose list has a mesh, so the model tables must
// not shrink before the queue is baked.
void CDrawThread3dGL::BakeRun(StitchRun& run) const
{
    // The strips of every stitch become one triangle strip: each strip has an even number of vertices, and two
    // repeated vertices join it to the next without drawing anything, so that every strip keeps its facing.
    constexpr int F = ModelMesh::FloatsPerVertex;
    std::vector<float> vertices;
    if (!run.stitches.empty()) {
        const ModelMesh* first = MeshOfList(run.stitches.front().list);
        vertices.reserve(run.stitches.size() * (first->vertices.size() + 2 * F * first->strips.size()));
    }
    for (const StitchRecord& stitch : run.stitches) {
        const ModelMesh& mesh = *MeshOfList(stitch.list);
        const double dx = stitch.toX - stitch.fromX;
        const double dy = stitch.toY - stitch.fromY;
        const double length = std::hypot(dx, dy);
        // A stitch of no length shows nothing.
        if (length == 0 || mesh.vertices.empty())
            continue;
        const bool lowModel = stitch.list < LowModelBase + ModelVariants;
        // A medium list's number gives its segment count: MediumModelBase + 3 * ModelVariants + v
        // is 60 units long, so a stitch of 45 is laid with along 0.75.
        const double modelLength
            = lowModel ? kLowModelLength : kSegmentLength * ((stitch.list - MediumModelBase) / ModelVariants);
        // Models run up the y axis, so a stitch pointing right, at atan2 0, is turned by minus 90
        // degrees.
        const double angle = std::atan2(dy, dx) - M_PI / 2;
        StitchPlacement placement;
        placement.across = m_options.m_dThreadWidth / (lowModel ? m_dLowBuiltWidth : m_dHighBuiltWidth);
        placement.along = length / modelLength;
        placement.cosine = std::cos(angle);
        placement.sine = std::sin(angle);
        placement.x = stitch.fromX;
        placement.y = stitch.fromY;
        std::size_t at = 0;
        for (const int count : mesh.strips) {
            for (int k = 0; k < count; ++k, at += F) {
                float placed[F];
                placement.Place(&mesh.vertices[at], placed);
                if (k == 0 && !vertices.empty()) {
                    float last[F];
                    // The last vertex is copied out first, as inserting a vector's own elements
                    // into it this way is not allowed. Two strips of 12 vertices become 12 + 2 +
                    // 12 = 26, and the second starts at the even index 14, which preserves its
                    // winding.
                    std::copy(vertices.end() - F, vertices.end(), last);
                    vertices.insert(vertices.end(), last, last + F);
                    vertices.insert(vertices.end(), placed, placed + F);
                }
                vertices.insert(vertices.end(), placed, placed + F);
            }
        }
    }
    if (!run.buffer)
        glGenBuffers(1, &run.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, run.buffer);
    glBufferData(
        GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    run.vertexCount = static_cast<int>(vertices.size() / F);
}

void CDrawThread3dGL::DropStitchBuffers(bool all)
{
    StitchBufferState& state = *m_stitchBuffers;
    for (auto entry = state.objects.begin(); entry != state.objects.end();) {
        if (!all && entry->second.lastPass == state.pass) {
            ++entry;
            continue;
        }
        if (m_target)
            for (const StitchRun& run : entry->second.runs)
                if (run.buffer)
                    glDeleteBuffers(1, &run.buffer);
        entry = state.objects.erase(entry);
    }
    state.pending.clear();
}

} // namespace corvantia
