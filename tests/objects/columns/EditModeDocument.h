#pragma once

#include "objects/core/Oru4Interfaces.h"

#include <vector>

namespace corvantia::testing {

/// A document that answers only the edit mode an object's handle drawing asks for, with no current or selected
/// stitches and ties drawn with their object.
class EditModeDocument final : public COru4DocInterface {
public:
    explicit EditModeDocument(int mode) : m_mode(mode) { }
    int GetEditingMode() const override { return m_mode; }
    std::vector<CExpandedPoint*>& CurrentStitches() override { return m_current; }
    std::vector<CExpandedPoint*>& SelectedStitches() override { return m_selected; }
    bool HasSeparateTies() const override { return false; }
    int GetPointDisplayLevel() const override { return 1; }

private:
    int m_mode;
    std::vector<CExpandedPoint*> m_current;
    std::vector<CExpandedPoint*> m_selected;
};

} // namespace corvantia::testing
