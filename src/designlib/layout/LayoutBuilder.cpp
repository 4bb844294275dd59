#include "designlib/layout/LayoutBuilder.h"

#include "designlib/CorvantiaDLL.h"
#include "designlib/DesignDocument.h"
#include "designlib/DesignFormats.h"
#include "designlib/DesignInfoRequest.h"
#include "designlib/TraceLog.h"
#include "designlib/layout/LayoutParts.h"
#include "designlib/layout/XmlLayoutFile.h"
#include "designlib/lettering/LetteringStyle.h"
#include "designlib/lettering/LibraryAlphabets.h"
#include "document/Oru4Doc.h"
#include "geometry/points/Rect2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/core/StatusInfo.h"
#include "objects/core/design/Design.h"
#include "objects/functions/MachineFunctions.h"
#include "platform/numbers/Rounding.h"
#include "platform/serial/TextCodec.h"
#include "styles/FabricStyle.h"
#include "styles/PrjDefaults.h"

namespace corvantia {

namespace {

using namespace layout;

/// Bold stitched letters sew their columns this much wider.
constexpr double kBoldPullFactor = 1.2;
constexpr double kItalicSlantDegrees = 20.0;

/// The build of one layout into its work document.
class LayoutBuild {
public:
    LayoutBuild(COru4Doc& work, const CXmlLayoutFile& reader, bool withPictures, int resolution, int flags)
        : m_work(work), m_reader(reader), m_withPictures(withPictures), m_resolution(resolution), m_flags(flags)
    {
    }

    /// 0, or the fault that ended the build.
    int Run()
    {
        for (int i = 0; i < m_reader.GetDesignCount(); ++i) {
            const CLayoutDesign& design = *m_reader.GetDesign(i);
            if (const int fault = PlaceDesign(design))
                return fault;
            for (int j = 0; j < design.GetLetteringCount(); ++j)
                if (const int fault = GenerateLettering(*design.GetLettering(j), j + 1))
                    return fault;
        }
        return 0;
    }

private:
    int PlaceDesign(const CLayoutDesign& design)
    {
        if (design.designPath.empty())
            return 0;
        const std::string path = Utf16ToUtf8(design.designPath);
        TraceLog::WriteFormatted("Begin Load Design %s", path.c_str());
        TraceLog::WriteFormatted("Open Design %s", path.c_str());
        const int first = m_work.GetDesignCount();
        MakeLastDesignCurrent(m_work);
        if (!ImportDesignFile(m_work, PathOf(design.designPath)))
            return CORV_DESIGN_NOT_OPENED;
        TraceLog::WriteLine("End Load Design");

        TraceLog::WriteLine("Begin Transform Design");
        const std::vector<COutlines*> objects = ObjectsOfDesigns(m_work, first);
        CRect2D rect;
        ObjectsRect(objects, rect);
        const CPoint2D centre = rect.Centre();
        CAffineTransformation placement;
        placement.Translate(-RoundToInt(centre.x), -RoundToInt(centre.y));
        placement.Scale(design.xScale, design.yScale);
        if (design.hMirror)
            placement.MirrorX(0);
        // Upside down is a mirror left to right and a half turn.
        if (design.vMirror) {
            placement.MirrorX(0);
            placement.Rotate(kPi);
        }
        // A positive angle turns clockwise, y growing upwards.
        placement.Rotate(-design.angle * kPi / 180);
        placement.Translate(design.xOffset, design.yOffset);
        for (COutlines* object : objects) {
            object->Transform(placement, 0);
            object->GenerateStitches(1);
            if (TraceLog::IsOn())
                TraceLog::WriteFormatted("Stitch Element Type: %d, Num Stitches", object->ObjectType());
        }
        TraceLog::WriteLine("End Transform Design");
        return 0;
    }

    /// The lettering parameters of the style or the factory, with the layout's values; false when the style of
    /// an alphabet is missing.
    bool PrepareDefaults(const CLayoutLettering& lettering, const std::string& name, CPrjDefaults& defaults) const
    {
        const bool font = IsFontType(lettering.alphabetType);
        bool styled = false;
        if (!font) {
            const auto style = FindAlphabetStyle(name, m_reader.GetStyles(), m_reader.GetDataFolder());
            if (!style)
                return false;
            defaults = *style->Defaults;
            styled = true;
        }
        CLetteringParams& params = defaults.LetteringParams;
        const double styleHeight = params.Height;
        params.BaselineType = lettering.baselineType;
        params.Radius = lettering.arcRadius;
        params.CCW = lettering.counterClockwise;
        params.Height = lettering.height;
        if (styled && styleHeight > 0 && lettering.height / styleHeight != 1) {
            const double factor = lettering.height / styleHeight;
            params.Line *= factor;
            params.Horizontal *= factor;
            params.Vertical *= factor;
        }
        if (lettering.baselineType == 1)
            params.Horizontal = lettering.height;
        params.Justification = lettering.justification;
        if (lettering.alphabetType == kVectorFontType || !styled) {
            CAlphabetIdentifier& alphabet = params.LetterParams.Alphabet;
            alphabet.AlphabetName = ReferenceName(name, font);
            std::uint32_t kind = static_cast<std::uint32_t>(font ? kFontType : lettering.alphabetType);
            if (font && lettering.bold)
                kind |= CAlphabetIdentifier::kBold;
            if (font && lettering.italic)
                kind |= CAlphabetIdentifier::kItalic;
            alphabet.AlphabetType = static_cast<std::int32_t>(kind);
        }
        if (!font && lettering.bold) {
            defaults.LetterStitchParams.m_dXPullComp *= kBoldPullFactor;
            defaults.LetterStitchParams.m_dYPullComp *= kBoldPullFactor;
        }
        return true;
    }

    int GenerateLettering(const CLayoutLettering& lettering, int number)
    {
        TraceLog::WriteLine("Begin Process Lettering");
        const bool followsDesigns = m_work.GetDesignCount() > 0;
        CDesign& design = AppendDesign(m_work);
        if (followsDesigns)
            design.AddChild(std::make_unique<CColorChange>());
        TraceLog::WriteLine("Generate Lettering:");
        const int colourIndex = DocumentColorChanges(m_work);
        const std::u16string text = LetteringText(lettering);
        const std::string name = Utf16ToUtf8(lettering.alphabetName);

        CPrjDefaults defaults;
        if (!PrepareDefaults(lettering, name, defaults))
            return CORV_STYLE_NOT_FOUND;

        const bool chart = !m_reader.GetColorChartPath().empty();
        if (chart)
            TraceLog::WriteLine("Begin Load Color Chart");
        const CColorInfo colour = ChartColour(m_reader.GetColorChartPath(), lettering.color);
        SetPaletteEntry(m_work, colourIndex, colour);
        if (chart)
            TraceLog::WriteLine("End Load Color Chart");

        TraceLog::WriteLine("Begin Gen Lettering");
        std::unique_ptr<CLettering> made = MakeLettering(defaults, &colour, text, CPoint2D());
        TraceLog::WriteLine("End Gen Lettering");
        if (!IsFontType(lettering.alphabetType) && lettering.italic)
            made->SetSlantAngle(kItalicSlantDegrees);

        TraceLog::WriteLine("Begin Transform Lettering");
        Place(*made, lettering);
        TraceLog::WriteLine("End Transform Lettering");
        made->GenerateStitches(1);
        TraceLog::WriteLine("Lettering Stitched");

        const bool failed = GenerationFailed(*made);
        std::unique_ptr<COutlines> object = std::move(made);
        if (!failed && m_withPictures)
            SaveLetteringImage(
                object, colour.m_nColor, LetteringPicturePath(m_reader.GetOutputPath(), number), m_resolution, m_flags);
        if (lettering.alphabetType == kVectorFontType && !failed) {
            TraceLog::WriteLine("Begin Convert Vector");
            for (auto& vector : VectorObjectsOf(static_cast<CLettering&>(*object), defaults, colour.m_nColor))
                design.AddChild(std::move(vector));
            TraceLog::WriteLine("End Convert Vector");
        } else {
            design.AddChild(std::move(object));
        }
        return failed ? CORV_LETTERING_NOT_GENERATED : 0;
    }

    /// Turns the lettering about its centre, scales it there and moves the centre onto the layout's offsets.
    static void Place(CLettering& lettering, const CLayoutLettering& layout)
    {
        CRect2D rect;
        ObjectsRect({&lettering}, rect);
        const CPoint2D centre = rect.Centre();
        CAffineTransformation placement;
        placement.Translate(-centre.x, -centre.y);
        placement.Scale(layout.xScale, layout.yScale);
        placement.Rotate(layout.rotation * kPi / 180);
        placement.Translate(TruncateToInt(layout.xOffset), TruncateToInt(layout.yOffset));
        lettering.Transform(placement, 0);
    }

    COru4Doc& m_work;
    const CXmlLayoutFile& m_reader;
    bool m_withPictures;
    int m_resolution;
    int m_flags;
};

int ProjectStitchCount(const COru4Doc& work)
{
    CStatusInfo status;
    CollectDesignStatus(work, status);
    const int count = status.GetTotalStitches();
    TraceLog::WriteFormatted("Project Stitch Count: %d", count);
    return count;
}

} // namespace

int BuildLayoutProject(
    COru4Doc& document, const CXmlLayoutFile& reader, int type, int resolution, int flags, const RetDataStruct* request)
{
    TraceLog::WriteLine("Begin Process VRS Project");
    if (request)
        resolution = request->bitmapResolution;
    std::unique_ptr<CZIVDesignDocument> own = request ? nullptr : NewLibraryDocument();
    COru4Doc& work = request ? document : *own;
    work.GetPrjDefaults() = CPrjDefaults();

    const ScopedLetterSource letters(LibraryLetterSource());
    const int fault = LayoutBuild(work, reader, !request, resolution, flags).Run();
    if (fault)
        return fault;
    TraceLog::WriteLine("Generate Lock Stitches");
    work.UpdateDesign();
    TraceLog::WriteLine("End Process VRS Project");
    WriteOutputFiles(work, reader, type);
    return ProjectStitchCount(work);
}

void SaveLetteringImage(std::unique_ptr<COutlines>& lettering, std::int32_t colour, const std::filesystem::path& path,
    int resolution, int flags)
{
    auto picture = NewLibraryDocument();
    picture->GetProjectPalette()->SetColor(0, colour);
    CDesign& design = AppendDesign(*picture);
    COutlines* lent = lettering.get();
    design.AddChild(std::move(lettering));
    picture->UpdateDesign();
    DesignImageRequest image;
    image.resolution = resolution;
    image.options = flags;
    RenderDesignImage(*picture, image, nullptr, false, path);
    lettering = design.TakeChild(lent);
}

} // namespace corvantia
