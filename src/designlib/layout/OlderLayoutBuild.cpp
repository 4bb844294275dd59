/*
 * Builds one document from a parsed layout and writes its output files. For each design block in
 * turn, the design file is imported, fitted to size, mirrored, turned and moved, and then its
 * letterings are stitched, saved as pictures and added to it. The centre of the first design
 * becomes the shared origin from which later designs and all letterings are placed, so the first
 * block has to be handled first. The reader must have been parsed beforehand, since only its
 * stored designs and paths are read here.
 */
#include "designlib/layout/LayoutBuilder.h"

#include "designlib/DesignDocument.h"
#include "designlib/DesignFormats.h"
#include "designlib/layout/LayoutParts.h"
#include "designlib/layout/XmlLayoutFile.h"
#include "designlib/lettering/LibraryAlphabets.h"
#include "document/Oru4Doc.h"
#include "geometry/points/Rect2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/core/design/Design.h"
#include "objects/functions/MachineFunctions.h"
#include "platform/numbers/Rounding.h"
#include "platform/serial/TextCodec.h"
#include "styles/PrjDefaults.h"

#include <cmath>

namespace corvantia {

namespace {

using namespace layout;

/// The resolution of the lettering pictures, in dots per inch.
constexpr int kPictureResolution = 72;
/// A size of -1 keeps the design at the size it has.
constexpr double kKeepSize = -1;

// The centre of the objects' common bounds, or a default-constructed point when none of them has
// bounds.
CPoint2D ReferencePoint(const std::vector<COutlines*>& objects)
{
    CRect2D rect;
    return ObjectsRect(objects, rect) ? rect.Centre() : CPoint2D();
}

/// The design takes its target width and height in design units, its centre on the origin.
void FitToSize(const std::vector<COutlines*>& objects, const CLayoutDesign& design)
{
    // A single size of -1 skips the whole step, so the design is then not centred on the origin
    // either.
    if (design.xScale == kKeepSize || design.yScale == kKeepSize)
        return;
    CRect2D rect;
    if (!ObjectsRect(objects, rect))
        return;
    const double width = rect.right - rect.left;
    const double height = rect.top - rect.bottom;
    const CPoint2D centre = rect.Centre();
    CAffineTransformation fit;
    // Centring first makes the scale work about the design's middle: bounds from 100 to 300 become
    // -100 to 100, and a target width of 50 scales them by 0.25 to -25 to 25.
    fit.Translate(-centre.x, -centre.y);
    // A design without width or height keeps its size along that axis.
    fit.Scale(width > 0 ? design.xScale / width : 1, height > 0 ? design.yScale / height : 1);
    TransformObjects(objects, fit);
}

/// In this build the vertical element flips left to right, the horizontal one upside down.
void Mirror(const std::vector<COutlines*>& objects, const CLayoutDesign& design)
{
    // The flips run about the axis through 0, so a design that is not centred there changes place
    // as well.
    if (design.vMirror) {
        CAffineTransformation flip;
        flip.MirrorX(0);
        TransformObjects(objects, flip);
    }
    if (design.hMirror) {
        CAffineTransformation flip;
        flip.MirrorX(0);
        // The half turn takes (x, y), already flipped to (-x, y), on to (x, -y). With both
        // elements set the two flips cancel and only the half turn remains.
        flip.Rotate(kPi);
        TransformObjects(objects, flip);
    }
}

// Keeps references to the document and the reader, so both must outlive it.
class OlderLayoutBuild {
public:
    OlderLayoutBuild(COru4Doc& work, const CXmlLayoutFile& reader) : m_work(work), m_reader(reader) { }

    void Run()
    {
        for (int i = 0; i < m_reader.GetDesignCount(); ++i) {
            const CLayoutDesign& design = *m_reader.GetDesign(i);
            CDesign* inserted = InsertDesign(design, i == 0);
            // A failed insertion ends the build; the designs and letterings added so far stay in
            // the document.
            if (!inserted)
                return;
            for (int j = 0; j < design.GetLetteringCount(); ++j)
                AddLettering(*inserted, *design.GetLettering(j), j + 1);
        }
    }

private:
    /// The inserted and placed design; null when its file could not be inserted.
    CDesign* InsertDesign(const CLayoutDesign& design, bool first)
    {
        // The count before the import is the index of the first design it adds, so the steps below
        // reach every design the file brings in.
        const int index = m_work.GetDesignCount();
        MakeLastDesignCurrent(m_work);
        if (!ImportDesignFile(m_work, PathOf(design.designPath)) || m_work.GetDesignCount() <= index)
            return nullptr;
        const std::vector<COutlines*> objects = ObjectsOfDesigns(m_work, index);
        FitToSize(objects, design);
        Mirror(objects, design);
        // Measured after fitting and mirroring, which can move the centre; the turn below is about
        // this point and leaves it in place.
        const CPoint2D reference = ReferencePoint(objects);
        if (first)
            m_origin = reference;
        if (design.angle != 0) {
            CAffineTransformation turn;
            // Negated because a positive layout angle turns clockwise.
            turn.RotateAbout(-design.angle * kPi / 180, reference);
            TransformObjects(objects, turn);
        }
        if (!first) {
            CAffineTransformation move;
            // Puts the centre at the offset from the first design's: with the origin at 10, the
            // centre at 30 and an offset of 50, the move is 30 and the centre lands on 60.
            move.Translate(RoundToInt(design.xOffset - (reference.x - m_origin.x)),
                RoundToInt(design.yOffset - (reference.y - m_origin.y)));
            TransformObjects(objects, move);
        }
        return m_work.GetDesign(m_work.GetDesignCount() - 1);
    }

    void AddLettering(CDesign& design, const CLayoutLettering& lettering, int number)
    {
        design.AddChild(std::make_unique<CColorChange>());
        // Read after the new colour change has been added, so that the palette index takes it into
        // account.
        const int colourIndex = DocumentColorChanges(m_work);
        CPrjDefaults defaults;
        CLetteringParams& params = defaults.LetteringParams;
        params.BaselineType = lettering.baselineType;
        params.Radius = lettering.arcRadius;
        params.CCW = lettering.counterClockwise;
        params.Height = lettering.height;
        params.RotationAngle = lettering.rotation * kPi / 180;
        CAlphabetIdentifier& alphabet = params.LetterParams.Alphabet;
        alphabet.AlphabetName = ReferenceName(Utf16ToUtf8(lettering.alphabetName), false);
        // The style flags are combined with the type in unsigned arithmetic and stored as one
        // signed value.
        std::uint32_t kind = static_cast<std::uint32_t>(lettering.alphabetType);
        if (lettering.bold)
            kind |= CAlphabetIdentifier::kBold;
        if (lettering.italic)
            kind |= CAlphabetIdentifier::kItalic;
        alphabet.AlphabetType = static_cast<std::int32_t>(kind);

        const CColorInfo colour = ChartColour(m_reader.GetColorChartPath(), lettering.color);
        SetPaletteEntry(m_work, colourIndex, colour);
        // Offsets count from the first design's centre, whichever design owns the lettering: 12.4
        // with an origin of 100 gives 112.
        const CPoint2D at(RoundToInt(lettering.xOffset) + m_origin.x, RoundToInt(lettering.yOffset) + m_origin.y);
        std::unique_ptr<COutlines> made = MakeLettering(defaults, &colour, LetteringText(lettering), at);
        // The picture has to be saved before the move below, which leaves the pointer null.
        SaveLetteringImage(
            made, colour.m_nColor, LetteringPicturePath(m_reader.GetOutputPath(), number), kPictureResolution, 0);
        design.AddChild(std::move(made));
    }

    COru4Doc& m_work;
    const CXmlLayoutFile& m_reader;
    // Set while the first design is inserted, before any lettering or later design reads it.
    CPoint2D m_origin;
};

} // namespace

void BuildOlderLayoutProject(const CXmlLayoutFile& reader, int type)
{
    auto work = NewLibraryDocument();
    // Named so that it lasts until the function returns and covers both the build and the writing
    // of the files.
    const ScopedLetterSource letters(LibraryLetterSource());
    OlderLayoutBuild(*work, reader).Run();
    work->UpdateDesign();
    WriteOutputFiles(*work, reader, type);
}

} // namespace corvantia
