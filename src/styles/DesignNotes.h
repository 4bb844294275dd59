#pragma once

#include "platform/serial/Object.h"

#include <string>

namespace corvantia {

/// The free-text notes of a design, stored with the design in its class archive. Saving for an older
/// program version (the archive's down-rev index) writes the layout that version reads.
class CDesignNotes : public CObject {
public:
    static constexpr int CurrentSchema = 2;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    std::u16string m_notes;
};

/// Makes the style classes known to the class archives.
void RegisterStyleClasses();

} // namespace corvantia
