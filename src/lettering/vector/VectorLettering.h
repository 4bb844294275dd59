#pragma once

#include "geometry/transform/AffineTransformation.h"
#include "objects/vectors/VectorObject.h"
#include "objects/vectors/VectorText.h"
#include "styles/LetteringParams.h"

#include <memory>
#include <string>

namespace corvantia {

class CLettering;
class CPrjDefaults;

/// Text in vector art: a lettering kept inside a vector object and shown in the vector object's pen, brush and
/// pen width rather than as stitches. Importers make it for the text of drawings; converting the art to
/// embroidery hands the lettering over as real lettering.
class CVectorLettering : public CVectorObject, public IVectorText {
public:
    static constexpr int CurrentSchema = 1;
    static constexpr double kDefaultFontSize = 72.0;
    /// The letter height of a font size.
    static constexpr double kHeightPerFontSize = 0.75;
    static constexpr const char* kDefaultFont = "Arial";

    /// The object as the archive makes it, with a lettering of factory values.
    CVectorLettering();
    /// A vector lettering whose lettering and style take the project defaults; with a source, its justification,
    /// font size, font and placement are copied.
    CVectorLettering(const CVectorLettering* source, const CPrjDefaults* defaults);
    ~CVectorLettering() override;

    using COutlines::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;

    /// Title, font size, justification, font and text render mode back to their defaults.
    void SetDefaults();
    /// With `reset` the text render mode first takes the pen (modes 0, 3, 4, 7 and 8) or the brush (1 and 9)
    /// away; then every vector object of the lettering takes this object's colours, pen width and fill rule.
    void ApplyLetteringColours(bool reset);
    /// Lays the lettering out once and hands it to the caller, who owns it from then on; null once handed over.
    std::unique_ptr<CLettering> DetachLettering();

    /// The font size, and the face (with an empty name the default one) as a TrueType alphabet.
    void SetFont(const std::string& name, double size) override;
    /// The lettering takes the justification, the font (the default face when this one is not installed), the
    /// letter height of the font size and the text, and is laid out where the placement puts it.
    bool SetText(const std::u16string& text) override;

    CLettering* Lettering() const { return m_lettering.get(); }
    const CAffineTransformation& Placement() const { return m_placement; }
    void SetPlacement(const CAffineTransformation& placement) { m_placement = placement; }
    int Justification() const { return m_justification; }
    void SetJustification(int justification) { m_justification = justification; }
    double FontSize() const { return m_fontSize; }
    void SetFontSize(double size) { m_fontSize = size; }
    const CAlphabetIdentifier& Font() const { return m_font; }
    void SetFont(const CAlphabetIdentifier& font) { m_font = font; }
    int RenderMode() const { return m_renderMode; }
    void SetRenderMode(int mode) { m_renderMode = mode; }

    int ObjectType() const override;
    std::string GetKindName() const override { return "VectorLettering"; }
    /// The lettering's objects in this object's colours: walks are left out, shapes drawn as vector art (in the
    /// 3-D view each object draws itself).
    int Draw(COutlineDrawParams& params) override;
    int DrawDesign(COutlineDrawParams& params) override { return Draw(params); }
    void DrawEntryExitMarks(
        COutlineDrawParams& params, int force, const CGeneralTransformation* transformation) override;
    int GetBoundingRect(CRect2D& rect, int flags) override;
    int HitTestPoint(const CPoint2D& position) override;
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;
    /// The lettering recalculates; the position and kind asked for are not used.
    void CalcWireframeAt(const CPoint2D& position, int kind) override;
    int GetEditFlags() const override { return 0; }
    using CVectorObject::DeleteSelectedPoints;
    int DeleteSelectedPoints(std::vector<DigitizePoint*>& selection) override;
    /// The text is no outline: an export of outlines writes nothing for it.
    int ConvertToVectorObjects(const OutlinePathTarget& target) override;
    using CVectorObject::ConvertToVectorObjects;
    int ConvertToStitchList(std::vector<std::unique_ptr<COutlines>>& list) override;
    using CVectorObject::ConvertToStitchList;

private:
    void DrawObject(COutlines& object, COutlineDrawParams& params);

    std::unique_ptr<CLettering> m_lettering;
    CAffineTransformation m_placement;
    std::int32_t m_justification = 0;
    double m_fontSize = kDefaultFontSize;
    CAlphabetIdentifier m_font;
    std::int32_t m_renderMode = 0;
};

} // namespace corvantia
