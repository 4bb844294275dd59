#pragma once

#include "render/RenderBackground.h"

namespace corvantia {

class COru4Doc;

/// What the design view shows behind the designs when it draws through the renderer: the document's shown
/// pictures, its grid with the origin axes and, on the screen, the project's hoop. The document keeps no fabric
/// picture, centre marker or tracing picture, so none is drawn.
class CViewBackground final : public RenderBackground {
public:
    explicit CViewBackground(COru4Doc& document) : m_document(document) { }

    const Picture* Fabric() const override { return nullptr; }
    std::vector<BackgroundPicture> Pictures() const override;
    /// The grid and the origin axes, in design units across the project.
    void DrawGuides(CDrawThread3dGL& renderer, COutlineDrawParams& params, const CRect2D& visible, int kind) override;

private:
    void DrawGrid(CDrawThread3dGL& renderer, COutlineDrawParams& params);
    void DrawHoop(CDrawThread3dGL& renderer, COutlineDrawParams& params);

    COru4Doc& m_document;
};

} // namespace corvantia
