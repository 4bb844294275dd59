#pragma once

#include "archive/XObject.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/vectors/VectorFill.h"
#include "platform/graphics/ColorRef.h"
#include "styles/LetteringParams.h"

#include <memory>
#include <string>

namespace corvantia {

class CImage;
class CPropManagerBase;

/// The rectangle of a garment picture into which a design may be placed, telling whether it may be embroidered,
/// printed or both and how large a design may be for each. It has no stitches. A picture may stand for the
/// rectangle in drawing, bounds and transformation: then the area is a texture of the garment preview.
class CApplicationArea : public CVectorFill {
public:
    static constexpr int kSchema = 1;
    /// Schemas written for each older program version, oldest first: those that do not know vector fills do not
    /// know the area either.
    static constexpr std::uint16_t DownLevelSchemas[7] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 1, 1, 1};
    /// The pen colours that show the outputs: both, embroidery only, printing only; none draws no outline.
    static constexpr int kBothOutputsPen = 0x000000;
    static constexpr int kEmbroideryPen = 0x0000FF;
    static constexpr int kPrintingPen = 0x00FF00;
    static constexpr int kNoOutputPen = -1;
    /// Text of the object's name.
    static constexpr int kNameText = 33628;
    /// Bit of a keyed archive's options that asks for the flat form.
    static constexpr int kFlatArchiveOption = 0x800;

    /// The picture laid over the area, with how it recolours a garment layer.
    class CGraphicsObject : public CXObject {
    public:
        static constexpr int kVersion = 1;
        static constexpr ColorRef kDefaultSourceColor = 0x7F7F7F;

        CGraphicsObject();
        ~CGraphicsObject() override;
        CGraphicsObject(const CGraphicsObject&) = delete;
        CGraphicsObject& operator=(const CGraphicsObject&) = delete;

        const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
        static const CRuntimeClass classRecord;
        void Serialize(CArchive& ar) override;
        bool Serialize(CXArchive& ar) override;

        /// Transforms the picture.
        void Transform(const CAffineTransformation& transformation);
        /// Draws the picture at the view's zoom; nothing in the three-dimensional view.
        void Draw(COutlineDrawParams& params) const;
        /// The picture's placed corners; false without a picture.
        bool GetBoundingRect(CRect2D& rect) const;
        /// Sets the reference colour to the picture's average colour; an empty picture changes nothing.
        void ComputeAverageColor();

        CImage* GetPicture() const { return m_picture.get(); }
        void SetPicture(std::unique_ptr<CImage> picture);

        int Blend = 0;
        int AddTo = 0;
        int Tile = 0;
        ColorRef SrcColor = kDefaultSourceColor;
        CAffineTransformation ImageTransformation;
        std::string FileName;

    private:
        /// Takes the picture's current placement before storing.
        void RefreshTransformation();

        std::unique_ptr<CImage> m_picture;
    };

    CApplicationArea();
    explicit CApplicationArea(const CPrjDefaults* defaults);
    ~CApplicationArea() override;

    using CVectorFill::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;

    int ObjectType() const override;
    std::string GetKindName() const override { return "ApplicationArea"; }
    std::uint64_t GetCapabilities() const override;
    /// Nothing: the area has no stitches.
    void GenerateStitches(int mode) override;
    /// Rebuilds the rectangle from the corners and the pen from the outputs.
    void CalcWireframeAt(const CPoint2D& position, int kind) override;
    /// The picture's bounds when it has one, else the rectangle's; always 1.
    int GetBoundingRect(CRect2D& rect, int flags) override;
    /// Only the picture moves when there is one; otherwise the corners do.
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;
    /// The picture in a flat view; the stippled rectangle in the three-dimensional one.
    int Draw(COutlineDrawParams& params) override;
    void DrawEntryExitMarks(COutlineDrawParams&, int, const CGeneralTransformation*) override { }
    std::unique_ptr<COutlines> ConvertLegacy(const CPrjDefaults*, int) override { return nullptr; }

    double GetWidth() const;
    double GetHeight() const;
    /// Scales the corners about the frame's origin to the new size; 0, or a current size of 0, changes nothing.
    void SetWidth(double width);
    void SetHeight(double height);
    /// Stores the outputs (any non-zero value is on) and shows them in the pen colour.
    void SetOutputs(int embroidery, int printing);
    void GetOutputs(int& embroidery, int& printing);
    void SetAreaName(const std::string& name) { Params.ID = name; }
    std::string GetAreaName() const { return Params.ID; }

    CGraphicsObject* GetGraphicsObject() const { return m_graphics.get(); }
    void SetGraphicsObject(std::unique_ptr<CGraphicsObject> graphics) { m_graphics = std::move(graphics); }

    CPoint2D Point1;
    CPoint2D Point2;
    CApplicationAreaParams Params;

private:
    void Initialize();
    /// The pen colour of the stored outputs, in the dotted pen.
    void ShowOutputs();
    void SerializeFlat(CXArchive& ar);
    void SerializeNested(CXArchive& ar);
    void AfterLoad();

    std::unique_ptr<CGraphicsObject> m_graphics;
};

/// The keys of the parameter record in a keyed archive, in their order; a missing "specify" flag becomes 0.
void SerializeApplicationAreaParams(CXArchive& ar, CApplicationAreaParams& params);
/// The parameter record's class archive.
void SerializeApplicationAreaParams(CArchive& ar, CApplicationAreaParams& params, std::uint32_t schema);

/// Exchanges the properties of one area, or of the defaults' own record when `area` is null; marks compare with
/// `defaults` for an area and with `reference` for the defaults.
void ExchangeApplicationAreaProperties(
    CPropManagerBase& manager, CApplicationArea* area, CPrjDefaults* defaults, CPrjDefaults* reference);

/// Makes the exchange above the one of the application area defaults.
void RegisterApplicationAreaPropertyExchange();

/// Makes the area known to the archives and the kind registry, and installs it as the garment preview's texture.
void RegisterApplicationAreaClasses();

} // namespace corvantia
