#pragma once

#include "geometry/points/Point2D.h"
#include "objects/core/Outlines.h"
#include "platform/serial/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace corvantia {

class CArchive;
class COldLetter;

/// The placement of one character of an older lettering: its code, its letter box, its advance to the next
/// letter, its angle on an arc, its size factors and where it was placed. Records of older designs come in
/// four layouts; the oldest derive the box and the advance from the size.
class CLtr : public CObject {
public:
    static constexpr std::uint32_t CurrentSchema = 4;

    CLtr() = default;
    explicit CLtr(char16_t character) : m_character(character) { }
    ~CLtr() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    /// Reads any of the four layouts (by the schema of the class tag); writes layout 3 (one-byte character) or 4.
    void Serialize(CArchive& ar) override;

    /// The letters the record names, not owned.
    COldLetter* m_pPlaced = nullptr;
    COldLetter* m_pUnbent = nullptr;
    std::vector<CPoint2D> m_points;
    char16_t m_character = 0;
    double m_boxLeft = 0, m_boxBottom = 0, m_boxRight = 0, m_boxTop = 0;
    double m_advanceX = 0, m_advanceY = 0;
    double m_angle = 0;
    double m_width = 0, m_height = 0;
    double m_widthFactor = 1.0, m_heightFactor = 1.0;
    double m_positionX = 0, m_positionY = 0;
    double m_offsetX = 0, m_offsetY = 0;

    /// Letters that appeared first inside this record while reading; their owner claims them.
    std::vector<std::unique_ptr<CObject>> m_readLetters;

private:
    void ReadLetterReferences(CArchive& ar);
    void ExchangePoints(CArchive& ar);
};

/// A letter of an older lettering: design objects in stitch order, the variant of a connected script alphabet,
/// and the record of its character. The letter is stored only as the body of a letter record of the older
/// layouts.
class COldLetter : public CObject {
public:
    static constexpr std::uint32_t CurrentSchema = 2;

    COldLetter();
    ~COldLetter() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    /// The class archive's own routine stores nothing: the letter lives inside letter records.
    void Serialize(CArchive&) override { }
    /// Reads layouts 1 and 2 of the letter record; writes layout 2.
    void SerializeRecord(CArchive& ar, std::uint32_t schema);

    std::vector<std::unique_ptr<COutlines>>& Objects() { return m_objects; }
    const std::vector<std::unique_ptr<COutlines>>& Objects() const { return m_objects; }
    std::uint32_t GetVariant() const { return m_variant; }
    CLtr* GetRecord() const { return m_pRecord; }
    void SetRecord(CLtr* record) { m_pRecord = record; }

    /// The box of the objects, top the larger y; false without objects.
    bool GetBoundingRect(CRect2D& rect);
    void Move(double dx, double dy);
    int CountColorChanges() const;
    /// Gives the objects the lettering's stitch parameters: walks and manual stitches its stitch length, columns
    /// all of them; with `fillSource` only complex fills take the parameters, those of that object.
    void ApplyLettering(const CStitchParam& params, const CStitchParam* fillSource = nullptr);
    /// Every object recomputes its wireframe where it stands.
    void RecalcWireframe();

private:
    void WriteObjects(CArchive& ar);

    std::vector<std::unique_ptr<COutlines>> m_objects;
    /// The older forms written in place of objects that the older version does not know.
    std::vector<std::unique_ptr<COutlines>> m_storedForms;
    std::uint32_t m_variant = 0;
    CLtr* m_pRecord = nullptr;
    /// A record read inside this letter that no lettering owns.
    std::unique_ptr<CObject> m_ownRecord;
};

} // namespace corvantia
