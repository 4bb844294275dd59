#include "lettering/LetteringFixture.h"

#include "archive/xml/XmlReadArchive.h"
#include "archive/xml/XmlStoreArchive.h"
#include "geometry/transform/DistortionTransformation.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <algorithm>

namespace corvantia::testing {
namespace {

using EnvelopeLetterings = LetteringFixture;

CRect2D Box(COutlines& object)
{
    CRect2D rect;
    EXPECT_TRUE(object.GetBoundingRect(rect, 0));
    return {std::min(rect.left, rect.right), std::max(rect.left, rect.right), std::max(rect.top, rect.bottom),
        std::min(rect.top, rect.bottom)};
}

/// An envelope of the design 20 units out from the box, its upper rail rising by `rise` in the middle.
DistortionEnvelope Arch(const CRect2D& box, double rise, bool backward = false)
{
    const double left = box.left - 20.0;
    const double right = box.right + 20.0;
    const double top = box.top + 20.0;
    const double bottom = box.bottom - 20.0;
    DistortionEnvelope envelope;
    envelope.firstRail = {{left, top}, {(left + right) / 2.0, top + rise}, {right, top}};
    envelope.secondRail = {{left, bottom}, {right, bottom}};
    envelope.bounds = CRect2D(left, right, top, bottom);
    envelope.backward = backward;
    return envelope;
}

/// How far the middle letter's top stands above the first letter's.
double Rise(const CLettering& lettering)
{
    std::vector<CLetter*> letters;
    lettering.GetLetters(letters);
    return Box(*letters[letters.size() / 2]).top - Box(*letters.front()).top;
}

std::vector<CPoint2D> StitchPoints(const CLettering& lettering)
{
    std::vector<CPoint2D> points;
    for (const CExpandedPoint& stitch : lettering.Stitches())
        points.push_back(stitch.GetPoint2D());
    return points;
}

// The envelope bends the letters as it would bend any outline, and the lettering keeps that bend through every
// later layout: of its text, its height, its spacing.
TEST_F(EnvelopeLetterings, TheBendOfAnEnvelopeOutlivesEveryLayout)
{
    auto lettering = MakeLettering(u"HEHEH", BaselineKind::Distortion);
    const auto straight = MakeLettering(u"HEHEH", BaselineKind::Distortion);
    lettering->SetHeight(100.0);
    straight->SetHeight(100.0);
    EXPECT_NEAR(Rise(*lettering), 0.0, 1e-6);
    const DistortionEnvelope arch = Arch(Box(*lettering), 150.0);
    lettering->ApplyDistortion(arch);
    lettering->GenerateStitches(1);
    EXPECT_GT(Rise(*lettering), 60.0);
    Render(*lettering, "lettering-envelope.png");

    // Every point lies where the envelope maps the straight point, to within the rails' division.
    CDistortionTransformation bend;
    bend.SetupGrid(arch);
    const auto bent = Letters(*lettering);
    const auto plain = Letters(*straight);
    for (std::size_t i = 0; i < bent.size(); ++i)
        for (std::size_t k = 0; k < bent[i]->GetObjects().size(); ++k) {
            const DigitizePtArray& shown = bent[i]->GetObjects()[k]->OutlinePoints(0);
            const DigitizePtArray& flat = plain[i]->GetObjects()[k]->OutlinePoints(0);
            ASSERT_EQ(shown.size(), flat.size());
            for (std::size_t p = 0; p < shown.size(); ++p)
                EXPECT_NEAR(shown[p].GetPoint().Distance(bend.TransformCopy(flat[p].GetPoint())), 0.0, 2.0);
        }

    lettering->SetText(u"HEHEHEH");
    EXPECT_GT(Rise(*lettering), 40.0) << "new text";
    lettering->SetHeight(140.0);
    EXPECT_GT(Rise(*lettering), 40.0) << "new height";
    lettering->SetHorizontalSpacing(30.0);
    EXPECT_GT(Rise(*lettering), 40.0) << "new spacing";
    lettering->Move(100.0, 50.0);
    lettering->KernAndConnectLetters();
    EXPECT_GT(Rise(*lettering), 40.0) << "moved";
    lettering->GenerateStitches(1);
    EXPECT_GT(lettering->Stitches().size(), 50u);
    Render(*lettering, "lettering-envelope-longer.png");
}

// By default the text fills the envelope; without Scale To Fit the envelope keeps its shape round the text at
// the text's own size.
TEST_F(EnvelopeLetterings, ScaleToFitDecidesWhetherTheTextOrTheEnvelopeGivesWay)
{
    for (const int fit : {1, 0}) {
        SCOPED_TRACE(fit);
        auto lettering = MakeLettering(u"HEH", BaselineKind::Distortion);
        lettering->Params().ScaleToFitEnvelope = fit;
        lettering->ApplyDistortion(Arch(Box(*lettering), 100.0));
        const CRect2D before = Box(*lettering);
        lettering->SetText(u"HEHEHEH");
        const CRect2D after = Box(*lettering);
        if (fit) {
            EXPECT_NEAR(after.Width(), before.Width(), 2.0) << "the letters close up inside the envelope";
        } else {
            EXPECT_GT(after.Width(), before.Width() * 1.8) << "the envelope widens with the text";
        }
        EXPECT_GT(Rise(*lettering), 30.0);
        lettering->SyncParams();
        const CRect2D& rect = lettering->BaseLine().Distortion().GetRect();
        EXPECT_DOUBLE_EQ(lettering->Params().EnvelopeCurrentAspect, rect.Width() / (rect.top - rect.bottom));
        EXPECT_GT(lettering->Params().EnvelopeCurrentAspect, fit ? 1.0 : 2.0) << "the page shows the envelope's aspect";
    }
}

// An envelope edit takes its last warp back before it applies the next: the lettering comes back exactly as it
// was. A second envelope, made round the bent lettering, bends it further.
TEST_F(EnvelopeLetterings, AnEnvelopeTakenBackLeavesNoTraceAndASecondOneBendsFurther)
{
    auto lettering = MakeLettering(u"HEHEH", BaselineKind::Distortion);
    const std::vector<CPoint2D> flat = StitchPoints(*lettering);
    const CRect2D box = Box(*lettering);
    lettering->ApplyDistortion(Arch(box, 150.0));
    lettering->ApplyDistortion(Arch(box, 150.0, true));
    lettering->GenerateStitches(1);
    const std::vector<CPoint2D> back = StitchPoints(*lettering);
    ASSERT_EQ(back.size(), flat.size());
    for (std::size_t i = 0; i < flat.size(); ++i)
        EXPECT_NEAR(back[i].Distance(flat[i]), 0.0, 1e-6);

    lettering->ApplyDistortion(Arch(box, 100.0));
    const double once = Rise(*lettering);
    lettering->ApplyDistortion(Arch(Box(*lettering), 100.0));
    EXPECT_GT(Rise(*lettering), once + 30.0);
}

// A straight lettering bent by an envelope takes the distortion baseline, so its bend lasts; other baselines
// keep their own layout and are bent only as they stand.
TEST_F(EnvelopeLetterings, AStraightLetteringTakesTheDistortionBaselineForItsBend)
{
    auto lettering = MakeLettering(u"HEHEH");
    lettering->ApplyDistortion(Arch(Box(*lettering), 150.0));
    EXPECT_EQ(lettering->BaseLine().GetKind(), BaselineKind::Distortion);
    EXPECT_EQ(lettering->Params().BaselineType, BaselineKind::Distortion);
    lettering->SetHeight(90.0);
    EXPECT_GT(Rise(*lettering), 40.0);

    // Another baseline lays the letters out its own way; the envelope waits for the distortion baseline.
    lettering->SetBaselineType(BaselineKind::Straight);
    EXPECT_NEAR(Rise(*lettering), 0.0, 1e-6);
    EXPECT_TRUE(lettering->KeepsEnvelope());
    lettering->SetBaselineType(BaselineKind::Distortion);
    EXPECT_GT(Rise(*lettering), 40.0);

    auto arc = MakeLettering(u"HEHEH", BaselineKind::Arc);
    arc->ApplyDistortion(Arch(Box(*arc), 150.0));
    EXPECT_EQ(arc->BaseLine().GetKind(), BaselineKind::Arc);
}

// Both archives keep the envelope: a copy shows and sews the same stitches, and lays out bent. A record of the
// layout before envelopes were kept reads as a lettering on a fresh, straight envelope.
TEST_F(EnvelopeLetterings, ABentLetteringComesBackFromBothArchives)
{
    auto lettering = MakeLettering(u"HE^HEH", BaselineKind::Distortion);
    lettering->ApplyDistortion(Arch(Box(*lettering), 120.0));
    lettering->GenerateStitches(1);
    const std::vector<CPoint2D> stitches = StitchPoints(*lettering);
    const double rise = Rise(*lettering);

    const auto check = [&](COutlines* copy) {
        auto* read = dynamic_cast<CLettering*>(copy);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->BaseLine().GetKind(), BaselineKind::Distortion);
        const std::vector<CPoint2D> again = StitchPoints(*read);
        ASSERT_EQ(again.size(), stitches.size());
        for (std::size_t i = 0; i < again.size(); ++i)
            EXPECT_NEAR(again[i].Distance(stitches[i]), 0.0, 1e-6);
        read->SetHeight(read->Params().Height + 10.0);
        EXPECT_NEAR(Rise(*read), rise, 20.0) << "laid out again, still bent";
    };
    check(lettering->Clone().get());

    CMemFile memory;
    {
        CArchive target(&memory, CArchive::store);
        CXmlStoreArchive xml(&target, false);
        std::vector<std::unique_ptr<COutlines>> list;
        list.push_back(lettering->Clone());
        SerializeNamedObjectList(xml, "Objects", list);
        xml.Finalize();
        target.Flush();
    }
    const std::vector<std::uint8_t>& bytes = memory.Bytes();
    CXmlReadArchive xml(bytes.data(), bytes.size(), XmlEncodingHint::Utf8);
    std::vector<std::unique_ptr<COutlines>> read;
    SerializeNamedObjectList(xml, "Objects", read);
    ASSERT_EQ(read.size(), 1u);
    check(read.front().get());

    CMemFile older;
    {
        CArchive store(&older, CArchive::store);
        store.SetLayoutRevision(CArchive::kLetteringGroupNamesRevision);
        store.WriteObject(lettering.get());
        store.Close();
    }
    older.Seek(0);
    CArchive load(&older, CArchive::load);
    load.SetLayoutRevision(CArchive::kLetteringGroupNamesRevision);
    std::unique_ptr<CLettering> plain(load.ReadObjectOf<CLettering>());
    ASSERT_TRUE(plain);
    plain->KernAndConnectLetters();
    EXPECT_NEAR(Rise(*plain), 0.0, 1e-6);
}

} // namespace
} // namespace corvantia::testing
