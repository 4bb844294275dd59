#pragma once

#include "interpreter/processor/OutlineProcessor.h"
#include "platform/serial/Object.h"

#include <cstdint>
#include <string>

namespace corvantia {
class CPoint2D;
class FontFace;
struct GlyphCurve;
} // namespace corvantia

namespace corvantia::interpreter {

/// What one font request asks of the glyphs it builds.
struct FontRequest {
    std::string faceName;
    int bold = 0;
    int italic = 0;
    /// The caller's size in points, truncated.
    int nPointSize = 0;
    /// The mode of the junction search: 1 makes every group a complex fill, -1 lets the search choose.
    int nStitchMode = -1;
    std::u16string strText;
    int bGlyphIndex = 0;
    /// When not -1, its low 16 bits replace the advance x and its high 16 bits the advance y.
    int nAdvanceOverride = -1;
};

/// One character of a font: its metrics and an outline processor whose outline set holds the glyph's contours
/// twice, flattened into short straight pieces for the analysis and as corners with cubic handles (the source
/// outlines) for the border output, with the curve segments the flattened points came from. It owns its
/// processor.
class CGlyphObject : public CObject {
public:
    CGlyphObject();
    ~CGlyphObject() override;
    CGlyphObject(const CGlyphObject&) = delete;
    CGlyphObject& operator=(const CGlyphObject&) = delete;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    /// `m_bEdited` is stored from version 4.
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    /// Reads the character's outline from the face, moved by (dx, dy). 1 also for a glyph without outline; 0 when
    /// the font has no such glyph.
    int LoadOutline(std::uint32_t code, const FontFace& face, double dx, double dy, const FontRequest& request);
    /// One point of an outline the caller drew (points, y up); the gap from the contour's last point is filled so
    /// that points stay within 5 of each other. The handles are in design units.
    void AddEditedPoint(double x, double y, int curve, int contour, const CPoint2D* control1, const CPoint2D* control2);

    /// The flattening tolerance of the point size the glyph was loaded at.
    double Tolerance() const;
    static std::int32_t ToFixed(double value);

    std::int32_t m_bEmpty = 0;
    std::uint32_t m_nBlackBoxX = 0;
    std::uint32_t m_nBlackBoxY = 0;
    std::int32_t m_nOriginX = 0;
    std::int32_t m_nOriginY = 0;
    std::int16_t m_nAdvanceX = 0;
    std::int16_t m_nAdvanceY = 0;
    COutlineProcessor m_Processor;
    std::uint16_t m_chCode = 0;
    std::int32_t m_nPointCount = 0;
    std::int32_t m_nPointSize = -1;
    std::int32_t m_bEdited = 0;

private:
    struct Loading;

    void SplitLine(const CDPoint& a, const CDPoint& b, int contour);
    void FlattenQuadratic(
        const CDPoint& a, const CDPoint& q, const CDPoint& b, int depth, int contour, Loading& loading);
    void ReadQuadratic(const GlyphCurve& curve, CDPoint& previous, int contour, Loading& loading, double dx, double dy);
    CDPoint* AddOutline(int contour, double x, double y, int corner);
};

} // namespace corvantia::interpreter
