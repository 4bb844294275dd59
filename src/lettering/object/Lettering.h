#pragma once

#include "geometry/transform/AffineTransformation.h"
#include "lettering/object/BaseLine.h"
#include "objects/core/Outlines.h"
#include "styles/LetteringParams.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CLetter;
class COldLettering;
class CPrjDefaults;
struct EditContext;

/// Orders in which a lettering sews its letters: along a line, and from line to line.
namespace LetterOrder {
inline constexpr int LeftToRight = 1;
inline constexpr int RightToLeft = 2;
inline constexpr int CentreOut = 4;
inline constexpr int TopToBottom = 8;
inline constexpr int BottomToTop = 16;
/// Line by line from the top, every other line sewn backwards.
inline constexpr int EveryOtherLine = 32;
} // namespace LetterOrder

/// How a lettering joins one letter to the next.
namespace LetterConnection {
inline constexpr int AsDigitized = 0;
inline constexpr int BottomConnect = 1;
inline constexpr int ClosestPoint = 2;
} // namespace LetterConnection

/// A text sewn in the letters of an alphabet: one letter for each character, laid along a baseline by the
/// lettering parameters and stitched in the lettering's stitch order. Control characters stay in the text as
/// letters without outlines: a line feed breaks the line, "^" changes colour, U+00A4 cuts the thread before the
/// next letter, U+00AB and U+00BB move the next letter left or right by a kern step.
///
/// The letters' objects are kept placed in the design; the lettering's stitches are theirs in sewing order,
/// with colour changes and trims between them.
class CLettering : public COutlines {
public:
    static constexpr std::uint32_t CurrentSchema = 13;
    /// Schemas below this hold a lettering of the older layout.
    static constexpr std::uint32_t kFirstCurrentLayoutSchema = 7;
    /// One kern step, as a fraction of the letter height.
    static constexpr double kKernStep = 0.05;
    /// The edit flags of the design's stitch objects.
    static constexpr int kStitchObjectEditFlags = 5;

    CLettering();
    /// A lettering with the defaults' lettering parameters, alphabet and stitch parameters; null: factory values.
    explicit CLettering(const CPrjDefaults* defaults);
    ~CLettering() override;

    using COutlines::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;

    // Text
    /// The text; line breaks as "\r\n" when asked, else as line feeds.
    std::u16string GetText(bool crlf = false) const;
    /// Replaces the text (carriage returns dropped) and rebuilds the letters when it changed.
    void SetText(const std::u16string& text);
    /// Inserts characters before the letter at the position and lays out.
    void InsertText(int position, const std::u16string& text);
    /// Deletes `count` letters from the position and lays out; a line break given as "\r\n" counts twice when
    /// `countLineBreaks` is set. Nothing for a negative position or a count of 0.
    void DeleteCharacters(int position, int count, bool countLineBreaks);
    /// The codes of the letters that the alphabet gives no outlines, spaces and controls left out.
    std::u16string GetMissingCharacters() const;

    // Letters
    int GetLetterCount() const override;
    /// The letters in text order, or in stitch order; with `selectedOnly` the selected ones alone.
    void GetLetters(std::vector<CLetter*>& letters, bool selectedOnly = false, bool stitchOrder = false) const;
    void GetLettersInStitchOrder(std::vector<CLetter*>& letters) const { GetLetters(letters, false, true); }
    /// The number of letters; with `withOutlines` only those that have outlines, and with `stop` the count stops
    /// at the first.
    int CountLetters(bool withOutlines, bool stop = false) const;
    int CountSelectedLetters() const;
    /// Deselects every letter; true when any was selected.
    bool ClearLetterSelection();
    CLetter* GetSingleSelectedLetter() const;
    /// The objects of the letters in stitch order; with a selection only the selected letters'.
    void GetLetterObjects(OutlineList& objects) const;
    /// The alphabet of all the letters (or the selected ones); empty name when they differ.
    CAlphabetIdentifier GetCommonAlphabet() const;
    /// Sets the alphabet; with `apply` the letters (the selected ones, when any) take it and are rebuilt.
    void SetAlphabet(const CAlphabetIdentifier& alphabet, bool apply);
    /// Moves the other lettering's letters into this one, behind its own.
    void TakeLettersFrom(CLettering& other);
    /// Reverses the order along the lines: left to right and right to left change places.
    void ReverseOrder();
    /// A full copy; with `withoutGroupNames` the copy has group names off.
    std::unique_ptr<CLettering> CloneLettering(bool withoutGroupNames) const;

    // Parameters
    CLetteringParams& Params() { return m_params; }
    const CLetteringParams& Params() const { return m_params; }
    void SetHeight(double height);
    /// The stitch length of the lettering, which its letters' runs take.
    void SetStitchLength(double length);
    /// The width of the letters as they sew, percent: their own width with the stretch across that the placement
    /// keeps. Setting it makes the letters sew at that width, whatever the stretch.
    double GetWidthPercent() const;
    void SetWidthPercent(double percent);
    void SetSlantAngle(double degrees);
    void SetLineSpacing(double spacing);
    void SetHorizontalSpacing(double spacing);
    void SetVerticalSpacing(double spacing);
    void SetJustification(int justification);
    void SetHorizontalStitchOrder(int order);
    void SetVerticalStitchOrder(int order);
    void SetConnections(int connection);
    void SetWordSpace(double percent);
    void SetUseDefaultWordSpace(bool useDefault);
    void SetMonogramMode(bool on);
    /// The values of the TrueType parameters that are not mixed; letters made by a font are made again.
    void SetTrueTypeParams(const CTrueTypeParams& params);
    const CTrueTypeParams& GetTrueTypeParams() const { return m_params.LetterParams.TrueTypeParams; }
    /// The names the lettering can be sewn with, one design each, and how they are shortened and laid out.
    const CGroupNamesParams& GetGroupNames() const { return m_groupNames; }
    void SetGroupNames(const CGroupNamesParams& names) { m_groupNames = names; }
    /// The height or density of the monogram's first (0), middle (1) or last (2) letter; other indexes do nothing.
    void SetMonogramHeight(int index, double height);
    void SetMonogramDensity(int index, double density);
    void SetBaselineType(int kind);
    void SetBaselineRadius(double radius);
    void SetBaselineAngle(double radians);
    void SetBaselineDirection(int counterClockwise);
    /// The baseline, in the lettering's own space.
    CLetteringBaseLine& BaseLine() { return m_baseline; }
    const CLetteringBaseLine& BaseLine() const { return m_baseline; }
    /// Where the lettering's own space lies in the design: a new lettering is made at its origin.
    const CAffineTransformation& GetPlacement() const { return m_placement; }
    /// Puts the lettering's origin at the point and lays it out there.
    void PlaceAt(const CPoint2D& point);
    /// Whether the lettering keeps an envelope for its distortion baseline.
    bool KeepsEnvelope() const { return m_baseline.Distortion().IsSet(); }
    /// Whether the letters are sized as a monogram: the switch is on or the alphabet is a monogram alphabet.
    bool IsMonogram() const;
    /// Brings the parameters up to date from the baseline before they are read.
    void SyncParams();

    // Layout
    /// With true, changes wait; with false, a lettering whose layout waited is laid out once.
    void LockLayout(bool lock);
    /// Fetches every letter's outlines from its alphabet again and lays the lettering out.
    void RebuildLetters();
    /// With 1, pushes the lettering's stitch values into its letters: runs take its stitch length, columns its
    /// densities and stitch lengths with those of its underlays. Fills and manual stitches keep their own.
    void ApplyParamsToLetters(int mode);
    /// Sizes and places every letter on the baseline, then joins them as the connection asks.
    void KernAndConnectLetters(int mode = 0);

    // The lettering as an object of the design
    int ObjectType() const override;
    std::string GetKindName() const override;
    int IsLetteringObject() const override;
    /// A stitch object of the design: the document ties it in and off and trims before and after it.
    int GetEditFlags() const override { return kStitchObjectEditFlags; }
    void CollectObjects(OutlineList& list) override;
    int GetBoundingRect(CRect2D& rect, int flags) override;
    int HitTestPoint(const CPoint2D& position) override;
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;
    /// The collected stitches follow every transformation of the letters.
    bool TransformsItsStitches() const override { return true; }
    /// On the distortion baseline an envelope bends the baseline's band, so that the bend stays through every
    /// later layout; a straight lettering takes the distortion baseline for it, as its letters stand alike on
    /// both. Other baselines bend only the letters' present outlines.
    void ApplyDistortion(const DistortionEnvelope& envelope) override;
    void CalcWireframeAt(const CPoint2D& offset, int mode) override;
    void GenerateStitches(int mode) override;
    void CollectSelectedLetters(OutlineList& letters) override;
    /// The stitches run by run, with the thread cut and the colour changed where the lettering does so between
    /// its letters, so that a machine reading the condensed records sews the text as it shows.
    int EmitCondensedOutput(CondensedList& list) override;

    // Editing one letter
    /// The letter shown at the position, the last one laid there first; null when none is.
    CLetter* LetterAt(const CPoint2D& position) const;
    /// Makes the letter at the position the only selected one; true when a letter lies there. A position
    /// beside every letter deselects them all.
    bool SelectLetterAt(const CPoint2D& position);
    /// Gives the one selected letter back the outlines its alphabet holds, at the place the layout gives it; with
    /// `query` only answers whether its alphabet can give them.
    bool RestoreSelectedLetter(bool query);
    /// Stores the one selected letter, as it is drawn now, into its alphabet in the alphabet's own size; false,
    /// with the alphabet unchanged, when there is no single selected letter or its alphabet cannot take it.
    bool SaveSelectedLetter();
    /// With one selected letter, the points of its outlines are edited and the letter is dragged by a press on
    /// it, and any other press is left to the selection frame; without one, the lettering edits as any object.
    int HitTestHandles(EditContext& context, const CPoint2D& position, int mode, int a, int b) override;
    int EditEndAt(EditContext& context, const CPoint2D& position, int mode, int a) override;
    int EditBeginAt(const CPoint2D& position, EditContext& context) override;
    int EditQueryAt(EditContext& context, const CPoint2D& position) override;
    /// In expanded editing the marked stitches go, and the lettering keeps its stitches as edited.
    using COutlines::DeleteSelectedPoints;
    int DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection) override;
    /// The lettering parameters and the text go into the style record's lettering record (`toStyle`), or come
    /// back from it: a changed alphabet rebuilds the letters, a changed text replaces them.
    void GetParamsRecord(CStyleDefaults& style, int objectType, int toStyle, int skipColors) override;
    /// A click places the lettering's origin there: the input is complete.
    int BeginCreateAt(CEditView& view, COru4ViewInterface* viewInterface, const CPoint2D& position, int mode) override;
    /// The older lettering of layout `schema` (4 to 6) that stands for this one in a save for an older version:
    /// its letters' objects in stitch order, one character record for each character of the text.
    std::unique_ptr<COldLettering> MakeOlderLettering(std::uint32_t schema);

    /// What the ties and trims of the object after the lettering look at: the lettering itself, whose own
    /// stitches carry its letters' and its tie-off; null before it has stitches.
    COutlines* GetLastChild() const override;

protected:
    /// The letters as the lettering owns them, for kinds that place letters of their own.
    std::vector<std::unique_ptr<CLetter>>& LetterList() { return m_letterList; }
    const std::vector<std::unique_ptr<CLetter>>& LetterList() const { return m_letterList; }

private:
    void TakeDefaults(const CPrjDefaults* defaults);
    void BuildLetters(std::size_t from, const std::u16string& text);
    std::unique_ptr<CLetter> MakeLetter(char16_t code) const;
    void FetchOutlines(CLetter& letter) const;
    void NoteLayoutChange();
    void LayOut();
    void MarkControls();
    void MarkMonogramPlaces();
    /// The height a letter is sized to: the letter height, or in a monogram that of its place.
    double HeightOf(const CLetter& letter) const;
    void ApplyMonogramDensities();
    void LayOutLine(const std::vector<CLetter*>& line, int lineIndex);
    /// The box of the letters as the straight layout placed them, in the lettering's own space, its larger y on
    /// top; false when no letter has outlines.
    bool StraightBounds(CRect2D& bounds) const;
    /// On the distortion baseline: the envelope made around the letters when it has none, and the affine fit
    /// that brings the straight letters into its rectangle; false when there is nothing to bend.
    bool PrepareEnvelope(CAffineTransformation& fit);
    /// Shows the letters bent by the distortion baseline's envelope.
    void BendLetters();
    /// A placement that scales the lettering's own space along its axes hands the scale of its height to the sizes
    /// of the lettering, so that its letter height is the height it sews at; the letters are laid out at once
    /// where the placement had put them.
    void TakeScaleIntoSizes();
    /// How much wider than tall the placement draws the lettering: 1 unless it stretches along square axes.
    double PlacementStretch() const;
    /// Makes the straight objects of a bent letter again from its edited outlines.
    void KeepBentEdits(CLetter& letter);
    double ScaleOf(const CLetter& letter) const;
    double LinePitch() const;
    void ConnectLetters();
    /// The lines of the text, their letters in text order; line feeds end their lines.
    std::vector<std::vector<CLetter*>> TextLines() const;
    /// The lines and their letters in stitch order.
    std::vector<std::vector<CLetter*>> StitchLines() const;
    void CollectStitches();
    /// Lays the letter's stitches out anew after its outlines changed, and the lettering's with them.
    void RegenerateLetter(CLetter& letter);
    /// Hands a press to the objects of the selected letter, which edit their points as in wireframe editing.
    template <class Ask> int AskSelectedLetter(EditContext& context, const Ask& ask);
    /// Follows the drag of the pressed letter until the button comes up; true when it moved.
    bool DragLetter(CLetter& letter, EditContext& context, const CPoint2D& press);
    void SerializeLetters(CArchive& ar);
    /// The distortion baseline's envelope, or none when it has not been made.
    void SerializeEnvelope(CArchive& ar);
    /// Sews the letters as on any load while the lettering keeps the hand-edited stitches it was read with.
    void SewLettersKeepingEditedStitches();
    /// Reads a lettering record of the older layouts and makes its letters this lettering's.
    void ReadOlderLettering(CArchive& ar, std::uint32_t schema);
    void TakeOlderLettering(COldLettering& older);
    /// Takes the older lettering's bending envelope as the distortion baseline's band and bends the letters.
    void TakeOlderEnvelope(const COldLettering& older);
    /// The box of the letter as its alphabet holds it, in the letter's own space; false without the alphabet.
    bool AlphabetBox(const CLetter& letter, CRect2D& box) const;
    /// Gives the letters read from an older lettering own spaces and a lettering placement under which the
    /// layout keeps them as the older layout placed them (`placedObjects`, one list for each letter).
    void PlaceOlderLetters(
        const COldLettering& older, std::vector<std::vector<std::unique_ptr<COutlines>>>& placedObjects);
    /// Writes the lettering as a lettering record of the older layout `schema`, made from its letters.
    void WriteOlderLettering(CArchive& ar, std::uint32_t schema);
    /// Puts the distortion baseline's rails and rectangle into the older lettering's envelope, in the upright
    /// frame of its letters turned by `rotation`.
    void GiveEnvelopeTo(COldLettering& older, double rotation) const;

    std::vector<std::unique_ptr<CLetter>> m_letterList;
    CLetteringParams m_params;
    CGroupNamesParams m_groupNames;
    CLetteringBaseLine m_baseline;
    /// Where the lettering's own space, in which the baseline lies, is in the design.
    CAffineTransformation m_placement;
    bool m_layoutLocked = false;
    bool m_layoutPending = false;
    /// The older lettering last written in this lettering's place.
    std::unique_ptr<COldLettering> m_olderCompanion;
};

/// Makes the lettering and letter classes known to the class archive and to keyed archives. Called once at
/// start-up; repeating it is harmless.
/// Adds the texts the lettering objects name themselves with.
void RegisterLetteringTexts();
void RegisterLetteringClasses();

} // namespace corvantia
