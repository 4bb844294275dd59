#pragma once

#include "archive/XObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace corvantia {

class CArchive;
class COutlines;

/// A letter's outlines as an alphabet stores them, drawn about the letter's origin. It owns its objects.
class CLetterSave : public CXObject {
public:
    static constexpr std::uint32_t CurrentSchema = 1;

    CLetterSave();
    ~CLetterSave() override;
    CLetterSave(const CLetterSave&) = delete;
    CLetterSave& operator=(const CLetterSave&) = delete;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;

    /// The class archive form of older alphabets: the count of objects, then each object.
    void Serialize(CArchive& ar) override;
    /// The keyed form: the objects as an "ObjectList" element.
    bool Serialize(CXArchive& ar) override;

    std::vector<std::unique_ptr<COutlines>>& GetObjects() { return m_objects; }
    const std::vector<std::unique_ptr<COutlines>>& GetObjects() const { return m_objects; }
    /// Scales the objects about the origin so that together they are the given height and answers the factor
    /// used; a letter without height stays as it is (factor 1).
    double ScaleToHeight(double height);
    /// Scales the objects about the origin by the factor; a factor that is not positive and finite changes nothing.
    void ScaleBy(double factor);

private:
    std::vector<std::unique_ptr<COutlines>> m_objects;
};

/// Makes the letter class known to the class archive. Repeating it is harmless.
void RegisterLetterClasses();

} // namespace corvantia
