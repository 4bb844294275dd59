#pragma once

#include "geometry/transform/AffineTransformation.h"
#include "objects/core/Outlines.h"
#include "styles/LetteringParams.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace corvantia {

class CLettering;
class CLetterSave;
class COldLetter;

/// Characters of a lettering's text that hold no letter: they break lines, change colour, cut the thread or move
/// the next letter.
namespace LetterControl {
inline constexpr char16_t LineFeed = u'\n';
inline constexpr char16_t CarriageReturn = u'\r';
inline constexpr char16_t Space = u' ';
inline constexpr char16_t ColorChange = u'^';
inline constexpr char16_t Trim = u'\u00A4';
inline constexpr char16_t KernLeft = u'\u00AB';
inline constexpr char16_t KernRight = u'\u00BB';
} // namespace LetterControl

/// Whether the character is one of the controls that a lettering keeps in its text but never stitches.
bool IsControlCharacter(char16_t code);

/// One character of a lettering: its code, its alphabet, and the alphabet's outlines of it placed in the design.
/// The letter's own space is the alphabet's: the baseline at y = 0, the letter drawn from its box's left edge.
/// The placement maps that space into the design; the objects it holds are kept placed, so that they draw,
/// sew and hit-test where they are shown.
class CLetter : public COutlines {
public:
    static constexpr std::uint32_t CurrentSchema = 14;

    CLetter();
    ~CLetter() override;

    using COutlines::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;

    /// The lettering the letter belongs to; not owned.
    void SetLettering(CLettering* lettering) { m_pLettering = lettering; }
    CLettering* GetLettering() const { return m_pLettering; }

    char16_t GetChar() const { return m_code; }
    void SetCode(char16_t code) { m_code = code; }
    /// The letter of an older lettering that this letter was read as or made from; owned.
    COldLetter* GetOldLetter() const { return m_oldLetter.get(); }
    void SetOldLetter(std::unique_ptr<COldLetter> letter);
    std::unique_ptr<COldLetter> TakeOldLetter();
    bool IsControl() const { return IsControlCharacter(m_code); }
    const CAlphabetIdentifier& GetAlphabet() const { return m_alphabet; }
    void SetAlphabet(const CAlphabetIdentifier& alphabet) { m_alphabet = alphabet; }

    /// Takes over the alphabet's outlines of the letter, drawn in the letter's own space, and places them.
    void SetOutlines(const CLetterSave& outlines);
    /// A copy of the letter's outlines in its own space, as an alphabet would store them.
    std::unique_ptr<CLetterSave> MakeLetterSave() const;
    /// The same into a letter save of the caller's, whose objects it replaces.
    void MakeLetterSave(CLetterSave& save) const;
    /// The placed objects of the letter, in sewing order.
    const std::vector<std::unique_ptr<COutlines>>& GetObjects() const { return m_objects; }
    /// Appends the placed objects to the list.
    void AppendObjectsTo(OutlineList& list) const;
    bool HasOutlines() const { return !m_objects.empty(); }
    /// Hands the placed objects out; the letter is left without outlines.
    std::vector<std::unique_ptr<COutlines>> ReleaseObjects();
    /// Takes objects that are already placed in the design, as a letter of an older lettering holds them.
    void AdoptPlacedObjects(std::vector<std::unique_ptr<COutlines>> objects);
    /// Leaves the objects where they are and takes the placement as the one from the letter's own space into the
    /// design: the letter's box is measured again in that space.
    void TakeOwnSpace(const CAffineTransformation& placement);
    /// Puts placed objects in place of the letter's own, keeping its placement and box: the next layout moves
    /// them as far as it moves the letter.
    void ReplacePlacedObjects(std::vector<std::unique_ptr<COutlines>> objects);
    /// Takes objects drawn in the letter's own space and places them as the letter is placed now.
    void TakeObjects(std::vector<std::unique_ptr<COutlines>> objects);

    /// The letter's box in its own space (x from left to right, y from the baseline up); empty without outlines.
    const CRect2D& GetLetterBox() const { return m_letterBox; }
    /// The width of the letter in the design, before slant and rotation.
    double GetWidth() const { return m_letterBox.Width() * m_scaleX; }
    double GetHeight() const { return m_letterBox.Height() * m_scaleY; }

    /// Places the letter: its own space scaled, slanted by the angle (radians, positive leaning right), turned
    /// by the rotation (radians, counter-clockwise) and moved so that its baseline's left end lies on the anchor,
    /// all of it then mapped through the lettering's own placement.
    void Place(const CPoint2D& anchor, double scaleX, double scaleY, double slant, double rotation,
        const CAffineTransformation& lettering);
    /// The placement from the letter's own space into the design.
    const CAffineTransformation& GetPlacement() const { return m_placement; }
    /// Places the letter by a placement of the caller's, its objects moved with it.
    void SetPlacement(const CAffineTransformation& placement);
    /// A point of the letter's own space in the design.
    CPoint2D LetterToDesign(const CPoint2D& point) const;
    /// Where the letter's baseline starts, in the design.
    CPoint2D GetBasePoint() const { return LetterToDesign({m_letterBox.left, 0.0}); }
    /// The middle of the letter's box, in the design: what the letter turns about.
    CPoint2D GetReferencePoint() const { return LetterToDesign(m_letterBox.Centre()); }
    /// The turn of the placement, in radians.
    double GetRotation() const { return m_rotation; }

    bool IsSelected() const { return m_bSelected != 0; }
    void SetSelected(bool selected) { m_bSelected = selected ? 1 : 0; }
    /// The colour step the letter sews in: one more after every colour change before it in the text.
    int GetColorStep() const { return m_nColorStep; }
    void SetColorStep(int step) { m_nColorStep = step; }
    /// Where the letter stands in a monogram: 0 first, 1 middle, 2 last; -1 outside a monogram.
    int GetMonogramPlace() const { return m_nMonogramPlace; }
    void SetMonogramPlace(int place) { m_nMonogramPlace = place; }
    /// Whether the thread is cut before the letter: a trim character stands before it in the text.
    bool TrimsBefore() const { return m_bTrimBefore != 0; }
    void SetTrimBefore(bool trim) { m_bTrimBefore = trim ? 1 : 0; }

    // The letter as an object of the design
    int ObjectType() const override;
    std::string GetKindName() const override;
    void CollectObjects(OutlineList& list) override;
    int GetBoundingRect(CRect2D& rect, int flags) override;
    int HitTestPoint(const CPoint2D& position) override;
    /// Moves the letter's objects off the place the layout gives it: the next layout keeps them that far off.
    void MoveOutlines(double dx, double dy);
    /// Moves the letter's objects and its placement together; an affine change moves the straight objects of a
    /// bent letter too.
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;

    // Bending
    /// Shows the letter bent: its objects become copies of the straight ones mapped through the bend. The first
    /// bend keeps the objects as they are as the straight ones; values given to the shown objects since the
    /// last bend pass to the straight ones first.
    void Bend(const CGeneralTransformation& bend);
    /// Shows the straight objects again.
    void Unbend();
    bool IsBent() const { return m_bBent; }
    /// After the shown objects of a bent letter were edited: the straight ones are made again from them through
    /// the way back, so that the next bend keeps the edit.
    void KeepBentEdits(const CGeneralTransformation& unbend);
    /// The objects as the straight layout placed them: the shown ones unless the letter is bent.
    const std::vector<std::unique_ptr<COutlines>>& GetStraightObjects() const
    {
        return m_bBent ? m_straight : m_objects;
    }
    void CalcWireframeAt(const CPoint2D& offset, int mode) override;
    void GenerateStitches(int mode) override;
    int Draw(COutlineDrawParams& params) override;
    /// The objects' tie-ins, stitches and tie-offs in sewing order.
    void AppendStitches(StitchArray& out) override;

private:
    /// Carries the objects from the present placement to the given one; they stay as they are when the two
    /// are the same.
    void MoveObjectsTo(const CAffineTransformation& placement);
    void ApplyToObjects(const CAffineTransformation& change);
    void MeasureLetterBox();
    void DropBend();

    CLettering* m_pLettering = nullptr;
    char16_t m_code = 0;
    CAlphabetIdentifier m_alphabet;
    std::vector<std::unique_ptr<COutlines>> m_objects;
    /// While the letter is bent, its objects as the straight layout placed them; `m_objects` shows them bent.
    std::vector<std::unique_ptr<COutlines>> m_straight;
    bool m_bBent = false;
    CAffineTransformation m_placement;
    CRect2D m_letterBox;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_rotation = 0.0;
    int m_bSelected = 0;
    int m_nColorStep = 0;
    int m_bTrimBefore = 0;
    int m_nMonogramPlace = -1;
    std::unique_ptr<COldLetter> m_oldLetter;
};

} // namespace corvantia
