/*
 * Compiles the display lists of the thread models that stitches are drawn with: low ones, medium
 * ones by number of segments, and twisted ones of two strands. Each model runs along the y axis
 * and arches upward on a path of two quadratic curves, which EvaluateStitchPath samples for the
 * cross-sections. Low and medium models are also kept as meshes beside their lists, from which
 * stitches can be baked into buffers; twisted models are compiled as lists only. The thread width
 * a model was built with is recorded, so that stitches of another width can be scaled.
 */
#include "render/DrawThread3dGL.h"
#include "render/StitchBuffers.h"
#include "render/gl/GlHeaders.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvantia {

namespace {

/// The arch of a stitch rises at most this high above the fabric, and never above this share of its length.
constexpr double kMaxRise = 20.0;
constexpr double kRiseShare = 0.4;
/// Model lengths in design units.
constexpr double kLowModelLength = 60.0;
constexpr double kSegmentLength = 20.0;
/// One repeat of the thread texture along this much model length.
constexpr double kTextureRepeat = 34.0;
/// Texture bands: a variant uses band v of twenty across the texture.
constexpr double kTextureBands = 20.0;
/// Vertex pairs of a tube ring, over half a turn.
constexpr int kRingSteps = 5;

/// A quad strip that goes into the display list being compiled and is kept in a model's mesh as well.
class MeshStrip {
public:
    // glBegin here and glEnd in the destructor tie the strip to the object's scope, which must
    // close before glEndList. m_first marks where its vertices start, so the destructor can count
    // them.
    explicit MeshStrip(ModelMesh& mesh) : m_mesh(mesh), m_first(mesh.vertices.size()) { glBegin(GL_QUAD_STRIP); }
    ~MeshStrip()
    {
        glEnd();
        m_mesh.strips.push_back(static_cast<int>((m_mesh.vertices.size() - m_first) / ModelMesh::FloatsPerVertex));
    }
    MeshStrip(const MeshStrip&) = delete;
    MeshStrip& operator=(const MeshStrip&) = delete;

    void Normal(const Vector3& n)
    {
        m_normal = n;
        glNormal3d(n.x, n.y, n.z);
    }
    void Vertex(double s, double t, const Vector3& p)
    {
        glTexCoord2d(s, t);
        glVertex3d(p.x, p.y, p.z);
        for (const double value : {s, t, m_normal.x, m_normal.y, m_normal.z, p.x, p.y, p.z})
            m_mesh.vertices.push_back(static_cast<float>(value));
    }

private:
    ModelMesh& m_mesh;
    std::size_t m_first;
    Vector3 m_normal{0, 0, 1};
};

} // namespace

// The first curve leaves the start straight up and the second comes straight down onto the end;
// they meet level at the top. A length of 20 rises min(8, 20) = 8, one of 60 rises min(24, 20) =
// 20. If either end has a z other than zero, the path is a straight line.
CDrawThread3dGL::StitchPath CDrawThread3dGL::BuildStitchPath(const Vector3& start, const Vector3& end)
{
    StitchPath path;
    const double length = std::hypot(end.x - start.x, end.y - start.y);
    const bool flat = start.z != 0.0 || end.z != 0.0;
    const double rise = flat ? 0.0 : std::min(kRiseShare * length, kMaxRise);
    const Vector3 middle{(start.x + end.x) / 2, (start.y + end.y) / 2, (start.z + end.z) / 2};
    path.points[0] = start;
    path.points[1] = {start.x, start.y, start.z + rise};
    path.points[2] = {middle.x, middle.y, middle.z + rise};
    path.points[3] = {end.x, end.y, end.z + rise};
    path.points[4] = end;
    path.parameters[2] = length / 2;
    path.parameters[4] = length;
    return path;
}

// The derivative is taken with respect to the curve's own t, not u, so only its direction can be
// used.
void CDrawThread3dGL::EvaluateStitchPath(
    const StitchPath& path, double u, Vector3& position, Vector3& derivative, bool eased)
{
    const int b = u <= path.parameters[2] ? 2 : 4;
    const double span = path.parameters[b] - path.parameters[b - 2];
    double t = span > 0 ? (u - path.parameters[b - 2]) / span : 0.0;
    // Plain t moves slowly along y near both ends of the arch, since y grows with t squared there.
    // The root undoes this: a quarter of the way through the first curve gives t 0.5, and 0.5
    // squared is again a quarter of its y span.
    if (eased)
        t = b == 2 ? std::sqrt(t) : 1.0 - std::sqrt(1.0 - t);
    const Vector3& a = path.points[b - 2];
    const Vector3& m = path.points[b - 1];
    const Vector3& c = path.points[b];
    const double wa = (1 - t) * (1 - t);
    const double wm = 2 * t * (1 - t);
    const double wc = t * t;
    position = {wa * a.x + wm * m.x + wc * c.x, wa * a.y + wm * m.y + wc * c.y, wa * a.z + wm * m.z + wc * c.z};
    const double da = -2 * (1 - t);
    const double dm = 2 * (1 - 2 * t);
    const double dc = 2 * t;
    derivative = {da * a.x + dm * m.x + dc * c.x, da * a.y + dm * m.y + dc * c.y, da * a.z + dm * m.z + dc * c.z};
}

Vector3 CDrawThread3dGL::PerpendicularUnit(Vector3 a, Vector3 b)
{
    a.Normalize();
    b.Normalize();
    Vector3 cross{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    cross.Normalize();
    // Of the two perpendicular directions the one facing up is kept, so that normals do not point
    // into the fabric.
    if (cross.z < 0)
        cross = {-cross.x, -cross.y, -cross.z};
    return cross;
}

void CDrawThread3dGL::TubeSweep(
    const StitchPath& path, double radius, double length, int steps, int variant, ModelMesh& mesh)
{
    const Vector3 side{1, 0, 0};
    // The arch starts straight up, so (0, 0, 1) stands for the direction at its start; the up
    // vector there is (0, -1, 0), pointing back along the thread.
    Vector3 previousUp = PerpendicularUnit(side, {0, 0, 1});
    Vector3 previousCentre = path.points[0];
    const double turn = m_options.m_nFullRound ? 2 * M_PI : M_PI;
    for (int i = 1; i <= steps; ++i) {
        Vector3 centre;
        Vector3 derivative;
        EvaluateStitchPath(path, i * length / steps, centre, derivative, false);
        const Vector3 up = PerpendicularUnit(side, derivative);
        // Each step is a strip of its own between the previous ring and this one: six vertex
        // pairs, so 12 vertices, an even count that the joining in BakeRun relies on.
        MeshStrip strip(mesh);
        for (int k = 0; k <= kRingSteps; ++k) {
            const double theta = k * turn / kRingSteps;
            const double t = variant / kTextureBands + k * (1.0 / kTextureBands) / kRingSteps;
            auto emit = [&](const Vector3& c, const Vector3& u, double s) {
                const Vector3 ring{std::cos(theta) * side.x + std::sin(theta) * u.x,
                    std::cos(theta) * side.y + std::sin(theta) * u.y, std::cos(theta) * side.z + std::sin(theta) * u.z};
                // Halfway between the ring's direction and up, which lights the sides as if they
                // were turned partly upward.
                strip.Normal({(ring.x + u.x) / 2, (ring.y + u.y) / 2, (ring.z + u.z) / 2});
                strip.Vertex(s, t, {c.x + radius * ring.x, c.y + radius * ring.y, c.z + radius * ring.z});
            };
            emit(centre, up, length * i / steps / kTextureRepeat);
            emit(previousCentre, previousUp, length * (i - 1) / steps / kTextureRepeat);
        }
        previousUp = up;
        previousCentre = centre;
    }
}

void CDrawThread3dGL::BuildLowStitchModels(int steps)
{
    m_dLowBuiltWidth = m_options.m_dLowDetailThreadWidth;
    const double radius = m_dLowBuiltWidth / 2;
    const Vector3 side{1, 0, 0};
    std::vector<ModelMesh>& meshes = m_stitchBuffers->lowModels;
    meshes.assign(ModelVariants, ModelMesh{});
    for (int v = 0; v < ModelVariants; ++v) {
        glNewList(LowModelBase + v, GL_COMPILE);
        if (m_options.m_bTubeMode) {
            // The path is shortened by a radius at each end because the end rings lie flat and
            // reach nearly a radius past it, so the tube stays within 0 to 60.
            const StitchPath path = BuildStitchPath({0, radius, 0}, {0, kLowModelLength - radius, 0});
            TubeSweep(path, radius, kLowModelLength - 2 * radius, steps, v, meshes[v]);
        } else {
            // A flat ribbon lying across the arch.
            const StitchPath path = BuildStitchPath({0, 0, 0}, {0, kLowModelLength, 0});
            MeshStrip strip(meshes[v]);
            for (int i = 0; i <= steps; ++i) {
                Vector3 p;
                Vector3 derivative;
                EvaluateStitchPath(path, i * kLowModelLength / steps, p, derivative, false);
                const Vector3 up = PerpendicularUnit(side, derivative);
                const double s = kLowModelLength * i / steps / kTextureRepeat;
                strip.Normal(up);
                strip.Vertex(s, (v + 1) / kTextureBands, {p.x + radius, p.y, p.z});
                strip.Vertex(s, v / kTextureBands, {p.x - radius, p.y, p.z});
            }
        }
        glEndList();
    }
}

void CDrawThread3dGL::BuildMediumStitchModels(int steps, int segments)
{
    m_dHighBuiltWidth = m_options.m_dThreadWidth;
    const double radius = m_options.m_dThreadWidth / 2;
    std::vector<ModelMesh>& meshes = m_stitchBuffers->mediumModels;
    meshes.assign(static_cast<std::size_t>(ModelVariants * segments), ModelMesh{});
    for (int s = 1; s <= segments; ++s) {
        const double length = kSegmentLength * s;
        const StitchPath path = BuildStitchPath({0, 0, 0}, {0, length, 0});
        for (int v = 0; v < ModelVariants; ++v) {
            // One segment is list MediumModelBase + ModelVariants + v but mesh v, the shift that
            // MeshOfList takes back.
            glNewList(MediumModelBase + ModelVariants * s + v, GL_COMPILE);
            TubeSweep(path, radius, length, steps, v, meshes[static_cast<std::size_t>(ModelVariants * (s - 1) + v)]);
            glEndList();
        }
    }
}

} // namespace corvantia

namespace corvantia {

namespace {

/// Samples of the arch profile from which positions at true arc length are taken.
constexpr int kProfileSamples = 100;
constexpr int kFanRim = 12;
/// Strand normals lean this much towards the thread's up vector.
constexpr double kRingShare = 0.4;
constexpr double kUpShare = 0.6;
/// Each half turn draws a new helix radius between this share below the strand radius and the radius itself.
constexpr double kRadiusSpread = 0.2;

} // namespace

void CDrawThread3dGL::BuildTwistedStitchModels()
{
    m_dTwistBuiltPly = m_options.m_dPlyFactor;
    glDeleteLists(TwistedFineBase - 1, 100);
    // Number 10 is left out, as its last digit 0 would give a length of -20. Models 1 to 9 use 5
    // steps per half turn, 11 to 19 use 3.
    for (int a = 1; a <= 9; ++a)
        BuildTwistedStitchModel(a == 1 ? 0.5 : a, 5, a);
    for (int a = 11; a <= 19; ++a)
        BuildTwistedStitchModel(a == 11 ? 0.5 : a - 10, 3, a);
}

void CDrawThread3dGL::BuildTwistedStitchModel(double lengthFactor, int steps, int number)
{
    const int segments = number % 10;
    const double length = segments == 1 ? 10.0 : kSegmentLength * segments - kSegmentLength;
    // Two strands, each of radius rho and up to rho off the centre line, together span 4 * rho,
    // the thread width.
    const double rho = m_options.m_dThreadWidth / 4;
    m_dHighBuiltWidth = m_options.m_dThreadWidth;
    const StitchPath path = BuildStitchPath({0, 0, 0}, {0, length, 0});

    // The arch's profile as a polyline, measured so that strand steps are spread by true length.
    std::vector<double> along(kProfileSamples);
    std::vector<double> measured(kProfileSamples, 0.0);
    std::vector<double> parameters(kProfileSamples);
    Vector3 previous;
    for (int i = 0; i < kProfileSamples; ++i) {
        parameters[i] = i * length / (kProfileSamples - 1);
        Vector3 p;
        Vector3 d;
        EvaluateStitchPath(path, parameters[i], p, d, false);
        along[i] = p.y;
        if (i > 0)
            measured[i] = measured[i - 1] + std::hypot(p.y - previous.y, p.z - previous.z);
        previous = p;
    }
    // Finds the path parameter at a fraction of the measured length, interpolating between the two
    // samples around it. The clamp to index 1 keeps the sample before it valid when the target is
    // 0, and fractions beyond 1 give the end of the arch.
    auto parameterAt = [&](double fraction) {
        const double target = std::clamp(fraction, 0.0, 1.0) * measured.back();
        const auto it = std::lower_bound(measured.begin(), measured.end(), target);
        const std::size_t i = std::clamp<std::size_t>(it - measured.begin(), 1, kProfileSamples - 1);
        const double span = measured[i] - measured[i - 1];
        const double t = span > 0 ? (target - measured[i - 1]) / span : 0.0;
        return parameters[i - 1] + t * (parameters[i] - parameters[i - 1]);
    };

    const double f = m_options.m_dPlyFactor * lengthFactor;
    // Rounded up to whole half turns: f 0.75 gives 2 * 0.75 = 1.5, so 2 are drawn. With 5 steps
    // the fraction reaches 1 at point 7.5, and points 8 to 10 stay at the arch's end, turning only
    // about the centre line.
    const int halfTurns = std::max(1, static_cast<int>(std::ceil(2 * f)));
    const Vector3 up{0, 0, 1};
    glNewList(number + 10, GL_COMPILE);
    // The start is closed by a disc below the strands.
    glBegin(GL_TRIANGLE_FAN);
    glNormal3d(0, 0, -1);
    glVertex3d(0, 0, 0);
    for (int i = 0; i <= kFanRim; ++i) {
        const double angle = -i * 2 * M_PI / kFanRim;
        glVertex3d(2 * rho * std::cos(angle), 2 * rho * std::sin(angle), 0);
    }
    glEnd();
    double radius = rho;
    for (int h = 0; h < halfTurns; ++h) {
        // The draws come from one sequence, so changing the number or order of the models changes
        // the shape of those built later.
        const double next = (1 - kRadiusSpread * m_twistRandom.Next() / static_cast<double>(Random15::kMax)) * rho;
        auto strandCentre = [&](int j, double extra) {
            const int g = j + steps * h;
            Vector3 p;
            Vector3 d;
            EvaluateStitchPath(path, parameterAt(g / (2.0 * steps * f)), p, d, true);
            // The radius moves evenly from that of the last half turn to the new one, so strands
            // do not jump where two half turns meet.
            const double r = radius + (next - radius) * j / steps;
            const double angle = g * M_PI / steps + extra;
            return Vector3{p.x + r * std::cos(angle), p.y, p.z + r * std::sin(angle)};
        };
        // The strand in front is drawn last, as depth testing is off.
        for (int strand = 0; strand < 2; ++strand) {
            const double extra = ((strand + h) % 2) * M_PI;
            for (int j = 0; j < steps; ++j) {
                const Vector3 c0 = strandCentre(j, extra);
                const Vector3 c1 = strandCentre(j + 1, extra);
                glBegin(GL_QUAD_STRIP);
                // With 5 steps the ring runs from -54 to 234 degrees, open at the bottom; with 3
                // steps it runs from -90 to 270, a full turn.
                for (int k = 0; k <= steps + 3; ++k) {
                    // Around the strand, starting where its ring faces away from the fabric at one side.
                    const double phi = M_PI / 2 - std::floor((steps + 3) / 2.0) * M_PI / steps + k * M_PI / steps;
                    const Vector3 ring{std::cos(phi), 0, std::sin(phi)};
                    glNormal3d((kRingShare * ring.x + kUpShare * up.x) / 2, (kRingShare * ring.y + kUpShare * up.y) / 2,
                        (kRingShare * ring.z + kUpShare * up.z) / 2);
                    glTexCoord2d(1, k);
                    glVertex3d(c1.x + rho * ring.x, c1.y, c1.z + rho * ring.z);
                    glTexCoord2d(0, k);
                    glVertex3d(c0.x + rho * ring.x, c0.y, c0.z + rho * ring.z);
                }
                glEnd();
            }
        }
        radius = next;
    }
    glEndList();
}

} // namespace corvantia
