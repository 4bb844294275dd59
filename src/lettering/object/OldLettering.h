#pragma once

#include "generator/params/LetterParams.h"
#include "geometry/points/Point2D.h"
#include "geometry/transform/RailGrid.h"
#include "lettering/object/OldLetter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CArchive;
class CLetter;
class CLettering;
class CTransGuide;

/// A lettering as older versions stored it: the text, the letter parameters, the letters as placed and bent by
/// an optional envelope, the same letters unbent, one record per character of the text, and the placement
/// values of the older layout. It exists while a lettering record of those versions is read, and when a
/// lettering is saved for those versions it is made from the lettering and written in its place.
class COldLettering {
public:
    static constexpr std::uint32_t kFirstSchema = 1;
    static constexpr std::uint32_t kLastSchema = 6;
    /// The oldest layout written: older versions read all layouts from this one on.
    static constexpr std::uint32_t kFirstWrittenSchema = 4;

    COldLettering();
    ~COldLettering();
    COldLettering(const COldLettering&) = delete;
    COldLettering& operator=(const COldLettering&) = delete;

    /// Reads a lettering record of the given older schema.
    void ReadRecord(CArchive& ar, std::uint32_t schema);
    /// Writes the record in layout 4, 5 or 6; another layout is refused with an archive error.
    void WriteRecord(CArchive& ar, std::uint32_t schema);

    // Made from a lettering of the current layout (the lettering sets the parameters, the text, the base stitch
    // parameters and the source first).
    /// One character record for each character of the text, inserted from the position on.
    void MakeRecords(int position, const std::u16string& text);
    /// Makes the letters, their stitch order, their unbent copies and the envelope from the source lettering;
    /// letters are turned by `angle` (radians) while they are converted. Layouts up to 5 split columns whose
    /// entry or exit lies inside them into the pieces they are sewn as.
    void Rebuild(std::uint32_t schema, double angle);
    /// Every letter takes the base stitch parameters and recomputes its wireframe.
    void ApplyLetteringToLetters();
    /// Gives the envelope the rails and the rectangle of a distortion baseline (`top` the edge of the first rail)
    /// and bends the letters through it; nothing without an envelope or with a rail of fewer than two points.
    void TakeEnvelope(
        const std::vector<CPoint2D>& firstRail, const std::vector<CPoint2D>& secondRail, const CRect2D& source);
    /// Turns the envelope, and the letters bent by it, by the angle (radians) about the origin.
    void Rotate(double angle);
    /// The envelope's band as its rails stand now; only with an envelope.
    CTransformation EnvelopeBand() const;
    /// Whether the envelope bends the letters: its band takes its rectangle other than a turn, a scale or a
    /// shear would.
    bool EnvelopeBends() const;

    /// Puts `count` colour changes at the end (`atEnd`) or the start of the letter's objects, and clears count.
    static void AddColorChanges(int& count, COldLetter* letter, bool atEnd);
    /// The union of the unbent letters' boxes, top the larger y; false without letters or objects.
    bool GetUnbentBox(CRect2D& box) const;
    /// The box of the unbent letters' digitised points (connectors and machine functions left out), top the
    /// larger y, scaled about the start point by the vertical scale and truncated to whole units.
    CRect2D GetScaledPointBox() const;
    /// The text without colour changes, trims, spaces and kern marks; line breaks kept.
    std::u16string StripControlCharacters() const;
    /// Exchanges the left-to-right and right-to-left bits of the order flags.
    void ToggleDirection();
    /// Puts the letters into their stitching order by the order flags.
    void OrderLetters();
    void ClearLetters();

    /// The lettering being written in the older layout; not owned.
    CLettering* m_pSource = nullptr;
    /// Whether the letters stand on an arc.
    int m_arcFlag = 0;

    CLetterParam m_letterParam;
    CStitchParam m_stitchParam;
    std::string m_text;
    double m_storedA = 0;
    double m_storedB = 1.0;
    double m_height = 0;
    double m_horizontalScale = 1.0;
    double m_verticalScale = 1.0;
    double m_rotation = 0;
    CPoint2D m_start;
    CPoint2D m_arcCentre;
    std::int32_t m_envelopeBox[4] = {0, 0, 0, 0};
    std::uint32_t m_outlineValues[2] = {0, 0};
    std::unique_ptr<CTransGuide> m_envelope;
    std::vector<std::unique_ptr<COldLetter>> m_letters;
    std::vector<std::unique_ptr<COldLetter>> m_unbentLetters;
    std::vector<std::unique_ptr<CLtr>> m_records;
    bool m_trueTypeInterpreter = false;
    int m_monogramPosition = 0;
    int m_lineIndex = 0;

private:
    void ConvertLetters(bool splitColumns, double angle);
    /// One letter of the source made an older letter; false when it gave none.
    bool ConvertLetter(CLetter& letter, bool splitColumns, double angle, std::size_t recordIndex, int& colorChanges,
        bool& pendingTrim, bool rightToLeft);
    void PlaceRecord(CLtr& record, const CLetter& letter, const CRect2D& box) const;
    void MakeEnvelope();
    void PlaceStartPoint();
    /// The placed letters again from the unbent ones, bent through the envelope.
    void BendLetters();
    std::unique_ptr<COldLetter> CopyLetter(const COldLetter& letter) const;
    static void BindRecord(COldLetter& letter, CLtr& record);
    void WriteLetters(CArchive& ar, std::vector<std::unique_ptr<COldLetter>>& letters);
    void WritePlacement(CArchive& ar, std::uint32_t schema);

    void ReadRecords(CArchive& ar, std::uint32_t schema);
    void ReadLetters(CArchive& ar, std::uint32_t schema, std::vector<std::unique_ptr<COldLetter>>& letters);
    void ReadPlacement(CArchive& ar, std::uint32_t schema);
    /// A record may name a letter that neither array lists; that letter is gone with its wrapper. A record that
    /// names none is linked to the letters whose records it is.
    void ForgetUnlistedLetters();
    void LinkOldestRecords();
    void FinishReading(std::uint32_t schema);

    /// The letter records read so far; their older letters are handed to the two arrays.
    std::vector<std::unique_ptr<CObject>> m_readWrappers;
    /// The letter records written, each of which held a letter while it was stored.
    std::vector<std::unique_ptr<CLetter>> m_letterWrappers;
};

} // namespace corvantia
