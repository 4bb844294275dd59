#pragma once

#include "platform/serial/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CAffineTransformation;
class CCustomID;
class CRect2D;

/// The decorative or sequin pattern parameters of walks, columns and fills, which the style also keeps as its
/// decorative and sequin records: the pattern identifiers and names, how the pattern is sized, spaced and fed, and
/// copies of the pattern's design objects. The objects are kept as class-archive objects that answer
/// `IPatternObject`; the record owns them, and the objects that sew a run, column or fill are these copies. The
/// scales applied to the copies and whether their holder laid them out travel with them.
class CDecorativeParams : public CObject {
public:
    static constexpr int CurrentSchema = 2;
    /// `m_nKind` of a sequin record; 0 is a decorative one.
    static constexpr int kSequinKind = 1;
    /// `m_nSubType` of a pattern laid across the area and along its edges.
    static constexpr int kFillSubType = 1;
    static constexpr int kEdgeFillSubType = 4;

    using PatternObjects = std::vector<std::unique_ptr<CObject>>;

    CDecorativeParams();
    CDecorativeParams(const CDecorativeParams& other);
    CDecorativeParams& operator=(const CDecorativeParams& other);
    ~CDecorativeParams() override;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    /// Written and read through the object writer and reader of the class archive.
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    /// Takes the source's identifiers, values and names; its pattern objects only for a pattern whose name
    /// differs from this record's, so that the objects of the same pattern stay as they were. Objects brought in
    /// come with the scales applied to them and are to be laid out again.
    void CopyFrom(const CDecorativeParams& source);
    /// Whether the holder laid out the pattern objects as they now are; cleared when other objects come in.
    bool IsPatternCurrent() const { return m_nDeco3 != 0; }
    void SetPatternCurrent(bool current) { m_nDeco3 = current ? 1 : 0; }
    /// Measures the pattern: its length from the first to the last stitch and its height (at least 4), which the
    /// record keeps; the objects are then moved so that the first stitch lies at the origin. Answers the length.
    double GetPatternLength();
    /// The union of the pattern objects' rectangles, with a sequin record's sequin pattern centred on the end of
    /// its last sequin; false when no object has a rectangle.
    bool GetPatternRect(CRect2D& rect);
    void TransformPattern(const CAffineTransformation& transformation);
    void RegeneratePattern();

    void MarkSequin() { m_nKind = kSequinKind; }
    bool IsSequin() const { return m_nKind == kSequinKind; }

    /// The decorative pattern's identifier is the third; a sequin record names its pattern in the second and its
    /// shape in the first.
    void SetPatternId(const CCustomID* id);
    void SetSequinIds(const CCustomID* pattern, const CCustomID* sequin);

    std::unique_ptr<CCustomID> m_pPatternId1;
    std::unique_ptr<CCustomID> m_pPatternId2;
    std::unique_ptr<CCustomID> m_pPatternId3;
    /// The names of the patterns whose objects `m_pattern` and `m_sequinPattern` hold.
    std::string m_strPattern1;
    std::string m_strPattern2;
    /// The width and height scales applied to the pattern objects so far.
    double m_dSpacingX = 1.0;
    double m_dSpacingY = 1.0;
    double m_dPatternLength = 100.0;
    double m_dPatternHeight = 100.0;
    std::string m_strDecorativePattern; ///< "DecorativePattern" of the decorative record
    std::string m_strSequinPattern; ///< "SequinPattern" of the sequin record
    std::string m_strSequinShape; ///< "SequinShape" of the sequin record
    /// The decorative effects switch of fill pattern 209.
    int m_nDeco1 = 0;
    /// "AutoAdjust" ("Space,0,Size,1,None,2"); "SeqAutoAdjust" of the sequin record ("Space,0,None,2").
    int m_nAutoAdjust = 1;
    int m_nScalePercent = 100; ///< "Spacing"
    double m_dTargetY = 100.0; ///< "DecHeight", percent
    double m_dTargetX = 100.0; ///< "DecWidth", percent
    /// Set while the holder's layout of the pattern objects is current (not stored).
    int m_nDeco3 = 1;
    int m_nSequinColor = -1; ///< "SequinColor", -1 none
    int m_nDeco5 = 0;
    std::string m_strDeco;
    /// The length of one copy of the pattern before it is sized; a value not above 0 leaves the pattern's own.
    double m_dDeco6 = 50.0;
    double m_dHeightPercent = 100.0; ///< "VerticalSpacing"
    /// The direction of the pattern frame, in degrees.
    double m_dAngle = 0.7853981633974483;
    double m_dDeco7 = 50.0;
    /// The pattern's objects for the rows sewn the other way; empty for most patterns.
    PatternObjects m_objects;
    /// The copies of the pattern's objects (of the sequin pattern in a sequin record).
    PatternObjects m_pattern;
    /// The copies of the sequin shape's outlines.
    PatternObjects m_sequinPattern;
    int m_nKind = 0;
    int m_nSubType = kFillSubType; ///< "StitchMode": 1 "Fill", 4 "EdgeFill"
    int m_nFeedDirection = 0; ///< "FeedDirection": 0 "Tavor", 1 "North", 2 "South"
    /// "SequinCompensation": non-zero is on; the style's switch gives 118 on and 0 off.
    int m_nSequinCompensation = 120;
    int m_nDeco10 = 1;
    /// The decorative kind of a custom column's or fill's pattern. A sequin record of kind 2 is framed like a
    /// pattern.
    int m_nDeco11 = 0;
    int m_nDeco12 = 0;

private:
    /// Replaces the target list by copies of the source's objects; objects brought in take the source's scales
    /// and are no longer current.
    void TakePatternObjects(PatternObjects& target, const PatternObjects& objects, const CDecorativeParams& source);
    /// Reads schema 2 as this program wrote it before its records followed their class schema.
    void LoadEarlierLayout(CArchive& ar);
};

} // namespace corvantia
