#pragma once

#include "interpreter/font/GlyphObject.h"
#include "interpreter/interface/InterpreterSlots.h"

#include <memory>
#include <string>
#include <vector>

namespace corvantia::interpreter {

/// The font interpreter: a character of an outline font becomes glyph outlines whose processors cut them into
/// columns and fills, with the text's extent and the points where stitching enters and leaves each character, and
/// is written as control points or as the glyph's plain borders. The caller may replace the outline by one of its
/// own. Lengths are in points, y up, the baseline at 0. It owns its glyphs.
struct OIPlacementResult;

class CVelbrim : public FontSlot {
public:
    /// Letter types the interpreter gives a meaning.
    static constexpr int kEmptyLetter = -12;
    static constexpr int kOwnSizeRescaled = 2;
    static constexpr int kPlainOutline = 27;

    CVelbrim();
    ~CVelbrim() override;
    CVelbrim(const CVelbrim&) = delete;
    CVelbrim& operator=(const CVelbrim&) = delete;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    // The interface's font operations.
    int Init(const std::string& faceName, unsigned short character, int glyphIndex, double& height, int entryMode,
        int entryReverse, int letterType, OITrueTypeParams* params, int advanceOverride) override;
    void AddBezierPoint(double x, double y, int curve, int contour, int letterType, OITrueTypeParams* params,
        const CPoint2D* control1, const CPoint2D* control2) override;
    void GetRect(double& left, double& top, double& right, double& bottom) const override;
    double LineHeight() const override { return m_nLineHeight; }
    double LineAdvance() const override { return m_nLineAdvance; }
    bool FirstGlyph(GlyphMetrics& metrics) const override;
    bool SetEntryExit(double entryX, double entryY, double exitX, double exitY) override;
    OIOutputStruct* WriteOutput(OIOutputStruct* tail, OITrueTypeParams* params, int bezierMode, bool borders) override;
    std::vector<OutlineAnalysis*> Glyphs() override;

    /// Builds the glyphs, extent and entry and exit points of the request: 1, or 0 when a glyph could not be read.
    /// Places the text as the face shapes it into the result (when given); answers what the face can do to a
    /// placement (`OIPlacementInfo`).
    static int PlaceText(const FontFace& face, const std::u16string& text, OIPlacementResult* result);
    int CreateFromFont(FontRequest& request, double& size, int entryMode, int entryReverse, int letterType,
        const OITrueTypeParams* params);
    /// Appends every character's nodes: borders (mode 1 with the border flag), else control points.
    OIOutputStruct* WritePoints(
        OIOutputStruct* tail, int mode, const OITrueTypeParams* params, bool borders, int value);
    void ComputeExtent();
    void PlaceEntryExit(int entryMode, int entryReverse);
    CGlyphObject* FindGlyph(std::size_t position) const;
    static bool IsOutlineCharacter(char16_t c);

    std::vector<std::unique_ptr<CGlyphObject>> m_Glyphs;
    std::int32_t m_nLineAdvance = 72;
    std::int32_t m_nLineHeight = 0;
    std::u16string m_strText;
    IntRect m_rcExtent;
    std::vector<CDPoint> m_aEntry;
    std::vector<CDPoint> m_aExit;

private:
    struct PenStop;
    /// The pen's places over the text: for every position with a glyph, where its glyph goes.
    std::vector<PenStop> WalkPen() const;
    OIOutputStruct* WriteBorders(OIOutputStruct* tail, CGlyphObject& glyph, double dx, double dy, std::size_t position);
    void SnapToColumnEnds();
};

} // namespace corvantia::interpreter
