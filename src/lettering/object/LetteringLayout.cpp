#include "geometry/transform/MultiTransformation.h"
#include "lettering/object/Letter.h"
#include "lettering/object/LetterProfile.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/core/ObjectTypes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace corvantia {

namespace {

constexpr double kDegreesToRadians = std::numbers::pi / 180.0;
constexpr double kPercent = 100.0;
/// The word space of the alphabet, as a percentage of the letter height, when the lettering keeps no own.
constexpr double kDefaultWordSpacePercent = 60.0;
/// Letters of a perspective line shrink from their full size at its start to this share at its end.
constexpr double kPerspectiveFarScale = 0.5;
/// Kerning compares the ink of two letters in this many bands of the letter height.
constexpr double kKernBandsPerHeight = 20.0;
/// The places of a monogram's letters.
constexpr int kFirstPlace = 0;
constexpr int kMiddlePlace = 1;
constexpr int kLastPlace = 2;
/// The wireframe mode in which a moved object recomputes its wireframe from its points.
constexpr int kWireframeAtOrigin = 4;
constexpr int kGenerateAll = 1;

/// Whether the object after this one is entered where it comes closest to this one's last stitch, rather than
/// to its outline.
bool SewsOnFromItsLastStitch(COutlines& object)
{
    const int type = object.ObjectType();
    return type == ObjectTypeCode::kWalk || type == ObjectTypeCode::kManual;
}

/// The widths and offsets of one line's letters along it, before the baseline places them.
struct LineRun {
    std::vector<double> start;
    std::vector<double> width;
    double length = 0.0;
};

/// How the distortion baseline shows the letters: out of the design into the lettering's own space, the fit of
/// the straight letters into the envelope's rectangle, the bend into the band, and back into the design.
class LetteringBend {
public:
    LetteringBend(
        const CAffineTransformation& placement, const CAffineTransformation& fit, const CDistortionTransformation& bend)
        : m_placement(placement), m_fit(fit), m_bend(bend)
    {
        m_forward.Add(&m_placement, true);
        m_forward.Add(&m_fit, false);
        m_forward.Add(&m_bend, false);
        m_forward.Add(&m_placement, false);
    }
    LetteringBend(const LetteringBend&) = delete;
    LetteringBend& operator=(const LetteringBend&) = delete;

    const CGeneralTransformation& Forward() const { return m_forward; }
    /// Bent points back to where the straight layout has them.
    const CGeneralTransformation& Backward() const { return m_backward; }

private:
    class Inverse : public CGeneralTransformation {
    public:
        explicit Inverse(const CGeneralTransformation& of) : m_of(of) { }
        void TransformPoint(CPoint2D& point) const override { m_of.InverseTransform(point); }
        void InverseTransform(CPoint2D& point) const override { m_of.TransformPoint(point); }

    private:
        const CGeneralTransformation& m_of;
    };

    CAffineTransformation m_placement;
    CAffineTransformation m_fit;
    CDistortionTransformation m_bend;
    CMultiTransformation m_forward;
    Inverse m_backward{m_forward};
};

} // namespace

bool CLettering::IsMonogram() const
{
    return m_params.ModeEnabled != 0 || m_params.LetterParams.Alphabet.AlphabetMonogram != 0;
}

double CLettering::HeightOf(const CLetter& letter) const
{
    switch (letter.GetMonogramPlace()) {
    case kFirstPlace:
        return m_params.FirstLetterHeight;
    case kMiddlePlace:
        return m_params.MiddleLetterHeight;
    case kLastPlace:
        return m_params.LastLetterHeight;
    default:
        return m_params.Height;
    }
}

double CLettering::ScaleOf(const CLetter& letter) const
{
    const double capital = CurrentLetterSource().CapitalHeight(letter.GetAlphabet());
    return capital > 0.0 && std::isfinite(capital) ? HeightOf(letter) / capital : 1.0;
}

void CLettering::MarkMonogramPlaces()
{
    std::vector<CLetter*> stitched;
    for (auto& letter : m_letterList) {
        letter->SetMonogramPlace(-1);
        if (letter->HasOutlines())
            stitched.push_back(letter.get());
    }
    if (!IsMonogram() || stitched.empty())
        return;
    // Two letters are the first and the last, one alone the middle; letters after the third take the last's.
    const std::size_t count = stitched.size();
    for (std::size_t i = 0; i < count; ++i) {
        int place = i == 0 ? kFirstPlace : i + 1 == count || i >= 2 ? kLastPlace : kMiddlePlace;
        if (count == 1)
            place = kMiddlePlace;
        stitched[i]->SetMonogramPlace(place);
    }
}

void CLettering::ApplyMonogramDensities()
{
    const double densities[] = {m_params.FirstLetterDensity, m_params.MiddleLetterDensity, m_params.LastLetterDensity};
    for (auto& letter : m_letterList) {
        const int place = letter->GetMonogramPlace();
        if (place < 0)
            continue;
        // Runs and manual stitches have no density.
        for (const auto& object : letter->GetObjects())
            if (object->ObjectType() != ObjectTypeCode::kWalk && object->ObjectType() != ObjectTypeCode::kManual)
                object->StitchParam().m_dDensity = densities[place];
    }
}

double CLettering::LinePitch() const
{
    return m_params.Height + m_params.Line + m_params.Vertical;
}

std::vector<std::vector<CLetter*>> CLettering::TextLines() const
{
    std::vector<std::vector<CLetter*>> lines(1);
    for (const auto& letter : m_letterList) {
        lines.back().push_back(letter.get());
        if (letter->GetChar() == LetterControl::LineFeed)
            lines.emplace_back();
    }
    return lines;
}

std::vector<std::vector<CLetter*>> CLettering::StitchLines() const
{
    std::vector<std::vector<CLetter*>> lines = TextLines();
    if (m_params.VerticalStitchOrder == LetterOrder::BottomToTop)
        std::reverse(lines.begin(), lines.end());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<CLetter*>& line = lines[i];
        bool backwards = m_params.HorizontalStitchOrder == LetterOrder::RightToLeft;
        if (m_params.VerticalStitchOrder == LetterOrder::EveryOtherLine && i % 2 == 1)
            backwards = !backwards;
        if (m_params.HorizontalStitchOrder == LetterOrder::CentreOut && line.size() > 1) {
            // From the middle letter to the end, then from the one before the middle back to the start.
            const std::size_t middle = line.size() / 2;
            std::vector<CLetter*> order(line.begin() + static_cast<std::ptrdiff_t>(middle), line.end());
            order.insert(order.end(), line.rend() - static_cast<std::ptrdiff_t>(middle), line.rend());
            line = std::move(order);
        } else if (backwards) {
            std::reverse(line.begin(), line.end());
        }
    }
    return lines;
}

void CLettering::MarkControls()
{
    int colourStep = 0;
    bool trim = false;
    for (auto& letter : m_letterList) {
        const char16_t code = letter->GetChar();
        if (code == LetterControl::ColorChange)
            ++colourStep;
        else if (code == LetterControl::Trim)
            trim = true;
        letter->SetColorStep(colourStep);
        letter->SetTrimBefore(trim && letter->HasOutlines());
        if (letter->HasOutlines())
            trim = false;
    }
    while (static_cast<int>(m_extraColors.size()) < colourStep)
        m_extraColors.push_back(m_extraColors.empty() ? m_colorInfo : m_extraColors.back());
}

void CLettering::KernAndConnectLetters(int /*mode*/)
{
    m_layoutPending = false;
    m_baseline.SetKind(m_params.BaselineType);
    const bool bent = m_baseline.GetKind() == BaselineKind::Distortion;
    if (!bent)
        for (auto& letter : m_letterList)
            letter->Unbend();
    MarkControls();
    MarkMonogramPlaces();
    ApplyMonogramDensities();
    const auto lines = TextLines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        LayOutLine(lines[i], static_cast<int>(i));
    if (bent)
        BendLetters();
    ConnectLetters();
    for (auto& letter : m_letterList)
        letter->CalcWireframeAt({}, kWireframeAtOrigin);
    SetBoundsValid(0);
}

void CLettering::LayOutLine(const std::vector<CLetter*>& line, int lineIndex)
{
    const double height = m_params.Height;
    const double width = m_params.WidthPercent > 0.0 ? m_params.WidthPercent : 1.0;
    const bool vertical = m_baseline.GetKind() == BaselineKind::Vertical;
    const double wordSpace
        = height * (m_params.UseDefaultWordSpace ? kDefaultWordSpacePercent : m_params.WordSpace) / kPercent;
    const double white = height * m_params.AutoKernSpace / kPercent;
    const double gap = m_params.Horizontal + white;
    // Down a vertical line the horizontal spacing is the pitch from one letter's top to the next one's: a letter
    // taller than that still keeps the white space below it.
    const auto spaceAfter = [&](double extent) {
        return vertical && m_params.Horizontal != 0.0 ? std::max(std::fabs(m_params.Horizontal) - extent, 0.0) + white
                                                      : gap;
    };
    const double kernStep = height * kKernStep;
    const double slant = m_params.SlantAngle * kDegreesToRadians;
    const bool autoKern = m_params.AutoKern != 0 && !vertical;

    // Along the line: letters one after the other with the gap between their boxes, or with auto kerning the gap
    // between their ink; a space advances by the word space, a kern character moves the next letter.
    LineRun run;
    double pen = 0.0;
    double kern = 0.0;
    // The letter before, whose ink the next one is kerned against, and where it starts.
    std::optional<LetterProfile> kernedAgainst;
    double kernedStart = 0.0;
    // The space after the line's last letter, which the line's length leaves out.
    double trailing = gap;
    for (CLetter* letter : line) {
        const char16_t code = letter->GetChar();
        double extent = 0.0;
        if (code == LetterControl::KernLeft)
            kern -= kernStep;
        else if (code == LetterControl::KernRight)
            kern += kernStep;
        else if (code == LetterControl::Space)
            extent = wordSpace;
        else if (letter->HasOutlines()) {
            const double scale = ScaleOf(*letter);
            extent
                = vertical ? letter->GetLetterBox().Height() * scale : letter->GetLetterBox().Width() * scale * width;
        }
        if (code == LetterControl::Space)
            kernedAgainst.reset();
        if (letter->HasOutlines()) {
            if (autoKern) {
                const double scale = ScaleOf(*letter);
                LetterProfile profile(*letter, scale * width, scale, slant, height / kKernBandsPerHeight);
                double advance = 0.0;
                if (kernedAgainst && kernedAgainst->AdvanceTo(profile, gap, advance))
                    pen = kernedStart + advance;
                kernedAgainst = std::move(profile);
            }
            pen += kern;
            kern = 0.0;
            kernedStart = pen;
        }
        run.start.push_back(pen);
        run.width.push_back(extent);
        if (extent > 0.0) {
            pen += extent;
            if (letter->HasOutlines()) {
                const double after = spaceAfter(extent);
                pen += after;
                if (vertical)
                    trailing = after;
            }
        }
    }
    run.length = std::max(0.0, pen - (line.empty() ? 0.0 : trailing));

    const double offset = m_baseline.StartDistance(run.length, m_params.Justification);
    const bool perspective = m_baseline.GetKind() == BaselineKind::Perspective;
    double shrink = 0.0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        CLetter& letter = *line[i];
        const double scale = ScaleOf(letter);
        // In perspective each letter takes the size of where its middle falls, and the line closes up behind it.
        double factor = 1.0;
        if (perspective && run.length > 0.0) {
            const double middle = (run.start[i] + run.width[i] / 2.0) / run.length;
            factor = 1.0 - (1.0 - kPerspectiveFarScale) * std::clamp(middle, 0.0, 1.0);
        }
        LetterSlot slot;
        slot.distance = offset + run.start[i] - shrink;
        // Along a vertical line the run holds heights; the slot always takes the letter's own width.
        slot.width = (vertical && letter.HasOutlines() ? letter.GetLetterBox().Width() * scale * width : run.width[i])
            * factor;
        slot.height = letter.GetLetterBox().Height() * scale * factor;
        slot.line = lineIndex;
        shrink += run.width[i] * (1.0 - factor);
        const LetterPlace place = m_baseline.Place(slot, LinePitch());
        letter.Place(place.anchor, scale * width * factor, scale * factor, slant, place.rotation, m_placement);
    }
}

void CLettering::ConnectLetters()
{
    if (m_params.ConnectionType != LetterConnection::ClosestPoint)
        return;
    COutlines* previous = nullptr;
    for (const auto& line : StitchLines())
        for (CLetter* letter : line)
            for (const auto& object : letter->GetObjects()) {
                if (previous) {
                    // Its stitches come first, so that its last stitch is the one it will end on.
                    if (SewsOnFromItsLastStitch(*previous)) {
                        previous->CalcWireframeAt({}, kWireframeAtOrigin);
                        previous->GenerateStitches(kGenerateAll);
                    }
                    object->ConnectEntryExit(previous);
                }
                previous = object.get();
            }
}

bool CLettering::StraightBounds(CRect2D& bounds) const
{
    CAffineTransformation toOwnSpace = m_placement;
    toOwnSpace.Invert();
    bool any = false;
    for (const auto& letter : m_letterList) {
        if (!letter->HasOutlines())
            continue;
        const CRect2D& box = letter->GetLetterBox();
        for (const CPoint2D corner : {CPoint2D(box.left, box.top), CPoint2D(box.right, box.top),
                 CPoint2D(box.left, box.bottom), CPoint2D(box.right, box.bottom)}) {
            CPoint2D p = letter->LetterToDesign(corner);
            toOwnSpace.TransformPoint(p);
            if (!any)
                bounds = CRect2D(p.x, p.x, p.y, p.y);
            bounds.left = std::min(bounds.left, p.x);
            bounds.right = std::max(bounds.right, p.x);
            bounds.top = std::max(bounds.top, p.y);
            bounds.bottom = std::min(bounds.bottom, p.y);
            any = true;
        }
    }
    return any && bounds.Width() > 0.0 && bounds.top > bounds.bottom;
}

bool CLettering::PrepareEnvelope(CAffineTransformation& fit)
{
    CRect2D straight;
    if (!StraightBounds(straight))
        return false;
    CLetteringDistortionBaseLine& envelope = m_baseline.Distortion();
    if (!envelope.IsSet())
        envelope.Reset(straight);
    // The text fills the envelope, or the envelope keeps its shape around the text at the text's own size.
    fit = CAffineTransformation();
    if (m_params.ScaleToFitEnvelope != 0)
        fit.MapRectToRect(envelope.GetRect(), straight);
    else
        envelope.FitTo(straight);
    return true;
}

void CLettering::BendLetters()
{
    CAffineTransformation fit;
    if (!PrepareEnvelope(fit)) {
        for (auto& letter : m_letterList)
            letter->Unbend();
        return;
    }
    const LetteringBend bend(m_placement, fit, m_baseline.Distortion().Bend());
    for (auto& letter : m_letterList)
        letter->Bend(bend.Forward());
}

void CLettering::KeepBentEdits(CLetter& letter)
{
    CAffineTransformation fit;
    if (!letter.IsBent() || !PrepareEnvelope(fit))
        return;
    const LetteringBend bend(m_placement, fit, m_baseline.Distortion().Bend());
    letter.KeepBentEdits(bend.Backward());
}

void CLettering::ApplyDistortion(const DistortionEnvelope& envelope)
{
    CLetteringDistortionBaseLine& own = m_baseline.Distortion();
    if (m_baseline.GetKind() == BaselineKind::Straight && !envelope.backward) {
        own.Clear();
        SetBaselineType(BaselineKind::Distortion);
    }
    if (m_baseline.GetKind() != BaselineKind::Distortion) {
        COutlines::ApplyDistortion(envelope);
        return;
    }
    // A lettering laid out under a layout lock may not have made its envelope yet.
    if (!own.IsSet())
        KernAndConnectLetters();
    if (!own.IsSet())
        return;
    own.ApplyEnvelope(envelope, m_placement);
    KernAndConnectLetters();
}

} // namespace corvantia
