/*
 * Stores points and transformations and loads them back, in the binary stream form and in the
 * keyed XML form. Four helpers hide the archive handling: each takes a callback that writes to or
 * reads from an open archive, and the bytes or text of one call are the input of another. Besides
 * equal values, the tests pin down the stored layout by size and offset, and the handling of short
 * or incomplete input.
 */
#include "archive/xml/XmlReadArchive.h"
#include "archive/xml/XmlStoreArchive.h"
#include "geometry/points/PointArchive.h"
#include "geometry/transform/ProjectiveTransformation.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace corvantia;

namespace {

// The inner scope ends the archive before Detach takes the bytes, so nothing is still held in the
// archive at that point.
std::vector<std::uint8_t> Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Flush();
    }
    return file.Detach();
}

void Load(const std::vector<std::uint8_t>& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    read(ar);
}

std::string StoreXml(const std::function<void(CXArchive&)>& write)
{
    CMemFile file;
    {
        CArchive target(&file, CArchive::store);
        CXmlStoreArchive ar(&target, true);
        ar.ObjectBegin("Doc");
        write(ar);
        ar.ObjectEnd();
        // The root object must be closed before this, and ar goes out of scope before the target
        // it writes to.
        ar.Finalize();
    }
    const auto bytes = file.Detach();
    return std::string(bytes.begin(), bytes.end());
}

void LoadXml(const std::string& xml, const std::function<void(CXArchive&)>& read)
{
    CXmlReadArchive ar(xml.data(), xml.size());
    // A failed assertion leaves only this helper: the callback is skipped, but the calling test
    // carries on.
    ASSERT_TRUE(ar.ObjectBegin("Doc"));
    read(ar);
}

CProjectiveTransformation SampleEnvelope()
{
    CProjectiveTransformation t;
    // The fractional x bounds make a difference between the exact and the whole-number rectangle
    // visible.
    t.SetRect({0.4, 10.6, 0, 5});
    const CPoint2D corners[4] = {{-1.5, 2}, {12, 0.25}, {11, 7}, {0, 6.125}};
    t.SetCorners(corners);
    CAffineTransformation stage;
    stage.Scale(2, 0.5);
    stage.Translate(3, -4);
    t.SetMatrix(stage);
    return t;
}

} // namespace

TEST(GeometryArchive, PointIsSixteenBytesAndRefusesTheWrongDirection)
{
    const auto bytes = Store([](CArchive& ar) { ar << CPoint2D(1.5, -2); });
    // Two doubles of 8 bytes, x first.
    ASSERT_EQ(bytes.size(), 16u);
    double x = 0;
    std::memcpy(&x, bytes.data(), 8);
    EXPECT_EQ(x, 1.5);
    Load(bytes, [](CArchive& ar) {
        CPoint2D p;
        ar >> p;
        EXPECT_EQ(p, CPoint2D(1.5, -2));
        EXPECT_THROW(ar << p, CArchiveException);
    });
    // Three bytes cannot hold even one coordinate, so reading has to throw.
    Load({1, 2, 3}, [](CArchive& ar) {
        CPoint2D p;
        EXPECT_THROW(ar >> p, CArchiveException);
    });
}

TEST(GeometryArchive, AffineRoundTripsInBothForms)
{
    CAffineTransformation t;
    t.RotateAbout(0.3, {5, 7});
    t.Scale(1.25, -2);
    const auto bytes = Store([&](CArchive& ar) { t.Serialize(ar); });
    // Six matrix entries of 8 bytes, starting with entry (0, 0).
    ASSERT_EQ(bytes.size(), 48u);
    double first = 0;
    std::memcpy(&first, bytes.data(), 8);
    EXPECT_EQ(first, t.Entry(0, 0));
    CAffineTransformation loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded, t);

    CAffineTransformation simple;
    // These values are exact in binary and short in decimal, so the text form can return them
    // without loss. The fifth one is the x translation, stored under V02.
    simple.SetMatrixValues(2, 0.5, -0.25, 3, 10.125, -7);
    const std::string xml = StoreXml([&](CXArchive& ar) { simple.Serialize(ar); });
    EXPECT_NE(xml.find("<V02>10.125</V02>"), std::string::npos) << xml;
    CAffineTransformation fromXml;
    // Starts away from the identity, so entries that loading failed to overwrite would show.
    fromXml.Translate(99, 99);
    LoadXml(xml, [&](CXArchive& ar) { EXPECT_TRUE(fromXml.Serialize(ar)); });
    EXPECT_EQ(fromXml, simple);

    CAffineTransformation partial;
    partial.Translate(4, 5);
    // Keys absent from the XML leave their entries alone: V02 keeps the 4 set by Translate.
    LoadXml("<Doc><V00>3</V00></Doc>", [&](CXArchive& ar) { partial.Serialize(ar); });
    EXPECT_EQ(partial.Entry(0, 0), 3);
    EXPECT_EQ(partial.Entry(0, 2), 4);
}

TEST(GeometryArchive, ProjectiveStreamFormWithWholeNumberRectangle)
{
    const CProjectiveTransformation t = SampleEnvelope();
    CProjectiveTransformation copy = t;
    const auto bytes = Store([&](CArchive& ar) { copy.SerializeData(ar, false); });
    // The affine stage takes 48 bytes, the rectangle four 32-bit integers and the corners four
    // pairs of doubles.
    ASSERT_EQ(bytes.size(), 48u + 16u + 64u);
    std::int32_t rect[4];
    std::memcpy(rect, bytes.data() + 48, 16);
    // Stored as low x, low y, high x, high y, unlike the order SetRect is given; 0.4 rounds to 0
    // and 10.6 to 11.
    EXPECT_EQ(std::vector<std::int32_t>(rect, rect + 4), (std::vector<std::int32_t>{0, 0, 11, 5}));

    CProjectiveTransformation loaded;
    // With the rectangle stored as doubles no rounding occurs, so transformed points must be
    // equal, not just close.
    Load(Store([&](CArchive& ar) { copy.SerializeData(ar, true); }),
        [&](CArchive& ar) { loaded.SerializeData(ar, true); });
    for (const CPoint2D& p : {CPoint2D(1, 1), CPoint2D(4, 2.5), CPoint2D(-3, 8)})
        EXPECT_EQ(loaded.TransformCopy(p), t.TransformCopy(p));
}

TEST(GeometryArchive, ProjectiveKeyedForm)
{
    CProjectiveTransformation t = SampleEnvelope();
    const std::string xml = StoreXml([&](CXArchive& ar) { t.Serialize(ar); });
    EXPECT_NE(xml.find("<Point4 X=\"0\" Y=\"6.125\"/>"), std::string::npos) << xml;
    CProjectiveTransformation loaded;
    loaded.TransformCopy({0.5, 0.5}); // works out the default coefficients first
    // Loading must discard the coefficients worked out above, or the points below would still
    // follow the default corners.
    LoadXml(xml, [&](CXArchive& ar) { EXPECT_TRUE(loaded.Serialize(ar)); });
    EXPECT_EQ(loaded.GetRect(), t.GetRect());
    EXPECT_EQ(loaded.GetAffineStage(), t.GetAffineStage());
    for (const CPoint2D& p : {CPoint2D(1, 1), CPoint2D(4, 2.5)})
        EXPECT_EQ(loaded.TransformCopy(p), t.TransformCopy(p));

    CPoint2D p(7, 8);
    // With Y missing the read fails as a whole, and X must not be taken over either.
    LoadXml("<Doc><P X=\"1\"/></Doc>", [&](CXArchive& ar) { EXPECT_FALSE(SerializePoint(ar, "P", p)); });
    EXPECT_EQ(p, CPoint2D(7, 8));
}
