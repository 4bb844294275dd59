/*
 * Checks the affine, projective and chained transformations by sending points through them and
 * comparing with results worked out by hand or with a round trip through the inverse.
 * SampleTransformations feeds the composition and inverse tests with matrices that mix scaling,
 * mirroring, shearing and turning. The affine tests also fix the order of matrix entries, which
 * differs between the setters, the getter and the text forms. The closing tests write chains to an
 * in-memory archive through Stored and read them back through Load, including content that must be
 * refused.
 */
#include "geometry/transform/AffineTransformation.h"
#include "geometry/transform/MultiTransformation.h"
#include "geometry/transform/ProjectiveTransformation.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

using namespace corvantia;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kExact = 1e-12;

// The tolerance is absolute and applies to each coordinate separately, so points with large
// coordinates need a looser one than kExact.
void ExpectNear(const CPoint2D& actual, const CPoint2D& expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

/// A few compositions that together use every composing operation.
std::vector<CAffineTransformation> SampleTransformations()
{
    std::vector<CAffineTransformation> all(5);
    all[0].Scale(2.5, -0.75);
    all[0].Translate(13, -7);
    all[1].RotateAbout(0.7, {100, -40});
    all[1].ShearAbout(0.3, -0.2, {5, 5});
    all[2].MirrorX(12);
    all[2].MirrorY(-3);
    all[2].Rotate(-2.1);
    // The target rectangle comes first and the source second, so this maps 400 by 300 units onto
    // 100 by 40. Rectangles are written left, right, top, bottom.
    all[3].MapRectToRect({-50, 50, 20, -20}, {0, 400, 0, 300});
    // The rightmost operand acts first: a point passes through all[3], then all[1], then all[0].
    all[4] = all[0].Multiply(all[1]).Multiply(all[3]);
    return all;
}

} // namespace

TEST(AffineTransformation, OperationsActAfterWhatIsThere)
{
    struct Case {
        const char* name;
        std::function<void(CAffineTransformation&)> build;
        CPoint2D from;
        CPoint2D to;
    };
    // The first two cases differ only in order. Scaling first takes x = 1 to 2 and then 12;
    // translating first takes it to 11 and then 22.
    const Case cases[] = {
        {"scale then translate", [](auto& t) { t.Scale(2, 1), t.Translate(10, 0); }, {1, 0}, {12, 0}},
        {"translate then scale", [](auto& t) { t.Translate(10, 0), t.Scale(2, 1); }, {1, 0}, {22, 0}},
        {"rotate about",
            [](auto& t) {
                t.RotateAbout(kPi / 2, {10, 0});
            },
            {11, 0}, {10, 1}},
        {"scale about",
            [](auto& t) {
                t.ScaleAbout(2, 3, {10, 20});
            },
            {11, 21}, {12, 23}},
        {"translate then scale about",
            [](auto& t) {
                // The translation takes (10, 20) to (11, 21), which is (1, 1) from the centre;
                // doubling that offset gives (12, 22).
                t.Translate(1, 1), t.ScaleAbout(2, 2, {10, 20});
            },
            {10, 20}, {12, 22}},
        {"mirror x", [](auto& t) { t.MirrorX(5); }, {7, 3}, {3, 3}},
        {"mirror y", [](auto& t) { t.MirrorY(5); }, {7, 3}, {7, 7}},
        {"shear about",
            [](auto& t) {
                // The point lies 2 above the centre, and 0.5 times 2 is added to x.
                t.ShearAbout(0.5, 0, {0, 10});
            },
            {0, 12}, {1, 12}},
        {"map rect",
            [](auto& t) {
                t.MapRectToRect({0, 10, 0, 10}, {0, 5, 0, 5});
            },
            {5, 5}, {10, 10}},
        {"map rect origin",
            [](auto& t) {
                t.MapRectToRect({0, 10, 0, 10}, {0, 5, 0, 5});
            },
            {0, 0}, {0, 0}},
        {"degenerate source",
            [](auto& t) {
                // A source without width cannot be scaled, so the centres are aligned instead: (0,
                // 2.5) moves to (5, 5), a shift of (5, 2.5). The height is not scaled either,
                // although it could be.
                t.MapRectToRect({0, 10, 0, 10}, {0, 0, 0, 5});
            },
            {0, 0}, {5, 2.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAffineTransformation t;
        c.build(t);
        ExpectNear(t.TransformCopy(c.from), c.to, kExact);
    }
}

TEST(AffineTransformation, MultiplyAppliesTheRightOperandFirst)
{
    const auto all = SampleTransformations();
    const CPoint2D p(17.25, -3.5);
    ExpectNear(all[0].Multiply(all[1]).TransformCopy(p), all[0].TransformCopy(all[1].TransformCopy(p)), 1e-9);
}

TEST(AffineTransformation, InverseAfterForwardIsTheIdentity)
{
    for (const CAffineTransformation& t : SampleTransformations()) {
        CAffineTransformation inverse = t;
        inverse.Invert();
        for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(1234.5, -987.25), CPoint2D(-0.001, 5e4)}) {
            ExpectNear(inverse.TransformCopy(t.TransformCopy(p)), p, 1e-9);
            // The inverse mapping is also checked on the uninverted object, so Invert and
            // InverseTransformCopy must agree.
            ExpectNear(t.InverseTransformCopy(t.TransformCopy(p)), p, 1e-9);
        }
    }
}

TEST(AffineTransformation, TransformRectKeepsTheYOrder)
{
    CAffineTransformation t;
    t.Rotate(kPi / 2);
    CRect2D rect(0, 10, 0, 20);
    t.TransformRect(rect);
    // A quarter turn sends (x, y) to (-y, x), so the y range 0 to 20 becomes the x range -20 to 0.
    EXPECT_NEAR(rect.left, -20, kExact);
    EXPECT_NEAR(rect.right, 0, kExact);
    EXPECT_NEAR(rect.top, 0, kExact);
    EXPECT_NEAR(rect.bottom, 10, kExact);
    CRect2D descending(0, 10, 20, 0);
    t.TransformRect(descending);
    // A rectangle given with top above bottom in value keeps that order after the turn, rather
    // than being sorted into ascending y.
    EXPECT_GT(descending.top, descending.bottom);
}

TEST(AffineTransformation, Queries)
{
    CAffineTransformation mirrored;
    mirrored.MirrorX(0);
    // A mirrored matrix does not count as axis aligned, even though its off-diagonal entries are
    // zero.
    EXPECT_FALSE(mirrored.IsAxisAligned());
    CAffineTransformation rotated;
    rotated.Rotate(0.83);
    EXPECT_TRUE(rotated.IsConformal());
    EXPECT_NEAR(rotated.GetRotation(), 0.83, kExact);
    CAffineTransformation moved;
    moved.Translate(3, 4);
    EXPECT_TRUE(moved.IsPureTranslation());
    EXPECT_FALSE(moved.IsIdentity());
    EXPECT_TRUE(CAffineTransformation().IsIdentity());

    CAffineTransformation flipped;
    flipped.Scale(1, -1);
    double angle = 0;
    // A flip in y is read as a half turn combined with a flip in x. Taking out the angle pi
    // therefore leaves -1 and 1 on the diagonal instead of 1 and -1.
    const CAffineTransformation unrotated = flipped.RemoveRotation(&angle);
    EXPECT_NEAR(angle, kPi, kExact);
    EXPECT_NEAR(unrotated.Entry(0, 0), -1, kExact);
    EXPECT_NEAR(unrotated.Entry(1, 1), 1, kExact);
}

TEST(AffineTransformation, ComponentSettersLeaveUnchangedEntries)
{
    constexpr double keep = CAffineTransformation::kUnchanged;
    CAffineTransformation t;
    // The shear is stored multiplied by the y scale: 0.5 times 2 gives the 1 in the second entry.
    t.SetComponents(keep, 2, 0.5, keep, keep, keep);
    double m[6];
    t.GetMatrix(m);
    EXPECT_EQ(std::vector<double>(m, m + 6), (std::vector<double>{1, 1, 0, 0, 2, 0}));

    // SetMatrixValues takes its values column by column, while GetMatrix returns them row by row.
    // That is why the 7 passed fifth appears third in the array.
    t.SetMatrixValues(3, keep, keep, keep, 7, 8);
    t.GetMatrix(m);
    EXPECT_EQ(std::vector<double>(m, m + 6), (std::vector<double>{3, 1, 7, 0, 2, 8}));

    double sx, sy, shx, shy, tx, ty;
    t.GetComponents(sx, sy, shx, shy, tx, ty, nullptr);
    CAffineTransformation rebuilt;
    rebuilt.SetComponents(sx, sy, shx, shy, tx, ty);
    // The comparison is exact, so splitting this matrix into components and rebuilding it may not
    // lose a single bit.
    EXPECT_EQ(rebuilt, t);
}

TEST(AffineTransformation, TextForms)
{
    CAffineTransformation t;
    std::string text;
    t.SerializeAsText(true, text);
    EXPECT_EQ(text, "1 0 0\r\n0 1 0");

    t.SetMatrixValues(0.123456789, -2, 1e7 / 3, 1, 1234.56789, -0.00006);
    t.SerializeAsText(true, text);
    // Values are rounded to four decimals and then shown with at most six significant digits:
    // 0.123456789 becomes 0.1235, 1234.56789 becomes 1234.57, and -0.00006 becomes -0.0001.
    EXPECT_EQ(text, "0.1235 3.33333e+06 1234.57\r\n-2 1 -0.0001");

    CAffineTransformation loaded;
    // Spaces and tabs both separate numbers. The text holds only the first row, and the second
    // comes out as in the identity.
    text = "2 0\t5\r\n";
    loaded.SerializeAsText(false, text);
    double m[6];
    loaded.GetMatrix(m);
    EXPECT_EQ(std::vector<double>(m, m + 6), (std::vector<double>{2, 0, 5, 0, 1, 0}));
    // A word that is no number reads as 0, a leading plus is accepted, and line breaks do not end
    // a row: 15 still lands in the third entry.
    text = "  x +3  \n\n 1.5e1 ";
    loaded.SerializeAsText(false, text);
    loaded.GetMatrix(m);
    EXPECT_EQ(std::vector<double>(m, m + 3), (std::vector<double>{0, 3, 15}));

    CAffineTransformation ps;
    ps.SetMatrixValues(1, 2, 3, 4, 5.5, -6.25);
    // The PostScript form lists the values column by column, in the order SetMatrixValues takes
    // them, with five decimals each.
    EXPECT_EQ(ps.GetPostScriptMatrix(), "[1.00000 2.00000 3.00000 4.00000 5.50000 -6.25000]");
}

TEST(GeneralTransformation, WholeUnitRoundingDiffersByDirection)
{
    CAffineTransformation t;
    t.Translate(-2.7, 0.3);
    IntPoint forward{0, 0};
    t.TransformIntPoint(forward);
    EXPECT_EQ(forward, (IntPoint{-3, 0}));
    CAffineTransformation back;
    back.Translate(2.7, -0.3);
    IntPoint inverse{0, 0};
    back.InverseTransformIntPoint(inverse);
    // Both directions arrive at -2.7. Forward rounds to the nearest unit, -3, while the inverse
    // drops the fraction and gives -2.
    EXPECT_EQ(inverse, (IntPoint{-2, 0}));
}

TEST(ProjectiveTransformation, MapsTheUnitSquareOntoItsCorners)
{
    CProjectiveTransformation identity;
    ExpectNear(identity.TransformCopy({0.25, 0.75}), {0.25, 0.75}, kExact);

    CProjectiveTransformation t;
    // Corners follow the unit square around from (0, 0) through (1, 0) and (1, 1) to (0, 1);
    // swapping two would cross the shape.
    const CPoint2D doubled[4] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    t.SetCorners(doubled);
    ExpectNear(t.TransformCopy({0.5, 0.25}), {1, 0.5}, kExact);
    // The left side is twice as long as the right, so no affine map fits these corners and the
    // projective division is really exercised.
    const CPoint2D kite[4] = {{0, 0}, {2, 0}, {2, 2}, {0, 4}};
    t.SetCorners(kite);
    ExpectNear(t.TransformCopy({0, 1}), {0, 4}, kExact);
    ExpectNear(t.TransformCopy({1, 1}), {2, 2}, kExact);
}

TEST(ProjectiveTransformation, InverseAfterForwardIsTheIdentity)
{
    CProjectiveTransformation t;
    t.SetRect({-100, 300, 50, -150});
    const CPoint2D corners[4] = {{-120, 80}, {310, 60}, {280, -170}, {-90, -140}};
    t.SetCorners(corners);
    CAffineTransformation stage;
    stage.RotateAbout(0.2, {20, 20});
    t.SetMatrix(stage);
    for (double u = 0; u <= 1.0; u += 0.25) {
        for (double v = 0; v <= 1.0; v += 0.25) {
            // The 25 samples cover the source rectangle including its border. Steps of 0.25 are
            // exact in binary, so both loops do reach 1.0.
            const CPoint2D p(-100 + 400 * u, 50 - 200 * v);
            ExpectNear(t.InverseTransformCopy(t.TransformCopy(p)), p, 1e-9);
        }
    }
    // SetRect reports whether the rectangle changed. Repeating the current one leaves the
    // coefficients valid; moving one side marks them as out of date.
    EXPECT_FALSE(t.SetRect({-100, 300, 50, -150}));
    EXPECT_FALSE(t.CoefficientsOutOfDate());
    EXPECT_TRUE(t.SetRect({-100, 300, 50, -160}));
    EXPECT_TRUE(t.CoefficientsOutOfDate());
}

TEST(MultiTransformation, ChainsAndInvertsInReverseOrder)
{
    CAffineTransformation a;
    a.Scale(2, 3);
    CAffineTransformation b;
    b.Translate(5, -1);
    CMultiTransformation undone;
    // The flag true adds the transformation in its inverse direction, so this pair halves and then
    // doubles x, and likewise cancels the factor 3 in y.
    undone.Add(&a, true);
    undone.Add(&a, false);
    ExpectNear(undone.TransformCopy({4, 9}), {4, 9}, kExact);

    CMultiTransformation chain;
    chain.Add(&a, false);
    chain.Add(&b, false);
    // Entries act in the order they were added: (1, 1) scales to (2, 3) and then shifts to (7, 2).
    ExpectNear(chain.TransformCopy({1, 1}), {7, 2}, kExact);
    ExpectNear(chain.InverseTransformCopy({7, 2}), {1, 1}, kExact);

    CMultiTransformation skipped;
    // TransformPointEx passes over an entry added as an inverse. Applying it would have moved the
    // point to (-4, 3).
    skipped.Add(&b, true);
    CPoint2D p(1, 2);
    Vector3 position{9, 9, 9};
    skipped.TransformPointEx(p, &position, nullptr);
    EXPECT_EQ(p, CPoint2D(1, 2));
    EXPECT_EQ(position, (Vector3{9, 9, 9}));
}

namespace {

/// A stored object of a class that is no transformation.
class CStoredNote : public CObject {
public:
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;
};
const CRuntimeClass CStoredNote::classRecord{"CStoredNote", 1, &CreateInstance<CStoredNote>, &CObject::classRecord, {}};

std::vector<std::uint8_t> Stored(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Flush();
    }
    // The archive is flushed and destroyed before the bytes are taken, so nothing can still be
    // waiting in its buffer.
    return file.Detach();
}

void Load(CMultiTransformation& chain, const std::vector<std::uint8_t>& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    chain.Serialize(ar);
}

TEST(MultiTransformation, TheClassArchiveKeepsAnEmptyChainAndRefusesEntriesItCannotStoreOrThatAreNoTransformation)
{
    CMultiTransformation empty;
    const auto bytes = Stored([&](CArchive& ar) { empty.Serialize(ar); });
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 0})) << "the count of the list and nothing more";
    CAffineTransformation scale;
    scale.Scale(2, 2);
    CMultiTransformation loaded;
    // The chain gets an entry before loading so that the count of 0 afterwards proves that loading
    // replaces the old contents.
    loaded.Add(&scale, false);
    Load(loaded, bytes);
    EXPECT_EQ(loaded.GetCount(), 0u);

    // Transformations have no class of their own, so a chain that holds one cannot be stored.
    try {
        Stored([&](CArchive& ar) {
            CMultiTransformation chain;
            chain.Add(&scale, false);
            chain.Serialize(ar);
        });
        // Reached only if nothing was thrown; without it the test would pass when the chain was
        // stored after all.
        ADD_FAILURE() << "a chain with an entry was stored";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }

    RegisterRuntimeClass(CStoredNote::classRecord);
    const CStoredNote note;
    const auto foreign = Stored([&](CArchive& ar) {
        // Writes by hand the layout a chain reads, a count followed by that many objects, because
        // a chain could not produce this content itself.
        ar.WriteCount(1);
        ar.WriteObject(&note);
    });
    try {
        Load(loaded, foreign);
        ADD_FAILURE() << "an object that is no transformation was taken into the chain";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
    // The refused object must not remain in the chain after the exception.
    EXPECT_EQ(loaded.GetCount(), 0u);
}

} // namespace
