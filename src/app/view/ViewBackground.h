#pragma once

#include "render/RenderBackground.h"

namespace corvantia {

class COru4Doc;

/// What the design view shows behind the designs when it draws through the renderer: the document's shown
/// pictures. The document keeps no fabric picture, grid, centre marker or hoop of its own yet, so none is drawn.
class CViewBackground final : public RenderBackground {
public:
    explicit CViewBackground(const COru4Doc& document) : m_document(document) { }

    const Picture* Fabric() const override { return nullptr; }
    std::vector<BackgroundPicture> Pictures() const override;
    void DrawGuides(CDrawThread3dGL&, COutlineDrawParams&, const CRect2D&, int) override { }

private:
    const COru4Doc& m_document;
};

} // namespace corvantia
