#include "app/view/ViewBackground.h"

#include "app/frame/MainFrameInterface.h"
#include "app/view/RendererHoopCanvas.h"

#include "artwork/picture/Image.h"
#include "colors/Oru4Palette.h"
#include "document/Oru4Doc.h"
#include "hoops/HoopDatabase.h"
#include "hoops/model/Hoop.h"
#include "hoops/tables/HoopTables.h"
#include "objects/core/OutlineDrawParams.h"
#include "platform/graphics/Picture.h"
#include "render/GridCanvas3d.h"
#include "styles/PrjDefaults.h"

namespace corvantia {

namespace {

/// Textures are kept under the picture's file and what its pixels hold, so that a picture given new pixels is
/// never shown with the old ones.
std::string TextureKey(const CImage& image, const Picture& pixels)
{
    return image.GetPathName() + " " + std::to_string(pixels.Revision());
}

/// The picture's placement for a rectangle with y upward: picture coordinates run downward.
CAffineTransformation UpwardPlacement(const CAffineTransformation& placement)
{
    double m[6];
    placement.GetMatrixValues(m);
    CAffineTransformation upward;
    upward.SetMatrixValues(m[0], m[1], -m[2], -m[3], m[4], m[5]);
    return upward;
}

} // namespace

std::vector<BackgroundPicture> CViewBackground::Pictures() const
{
    std::vector<BackgroundPicture> shown;
    for (const auto& image : m_document.Pictures()) {
        const Picture* pixels = image->GetDisplayPicture();
        if (!image->IsShown() || !pixels || pixels->IsEmpty())
            continue;
        BackgroundPicture picture;
        picture.picture = pixels;
        picture.key = TextureKey(*image, *pixels);
        CAffineTransformation placement;
        image->GetImageRect(picture.rect, placement, false);
        picture.placement = UpwardPlacement(placement);
        picture.dimmed = image->IsDimmed();
        shown.push_back(std::move(picture));
    }
    return shown;
}

void CViewBackground::DrawGuides(CDrawThread3dGL& renderer, COutlineDrawParams& params, const CRect2D&, int kind)
{
    DrawGrid(renderer, params);
    if (kind == KindScreen)
        DrawHoop(renderer, params);
}

void CViewBackground::DrawGrid(CDrawThread3dGL& renderer, COutlineDrawParams& params)
{
    const COru4Grid& grid = m_document.GetPrjDefaults().Grid;
    if (!grid.m_bShowGrid && !grid.m_bShowOrigin)
        return;
    // The renderer draws in design units, so the grid is laid out at 100 %; the pass's zoom thins the
    // subdivisions far out.
    GridDrawContext context;
    m_document.GetProjectSize(context.width, context.height);
    context.zoom = 100;
    context.drawZoom = params.m_nZoom;
    context.originX = m_document.Project().originX;
    context.originY = m_document.Project().originY;
    context.background
        = static_cast<ColorRef>(m_document.GetProjectPalette()->GetColorRGB(COru4Palette::BackgroundIndex));
    CGridCanvas3d canvas(renderer, params);
    grid.DrawGrid(canvas, context);
    grid.DrawOrigin(canvas, context);
}

void CViewBackground::DrawHoop(CDrawThread3dGL& renderer, COutlineDrawParams& params)
{
    CMainFrameInterface* frame = GetMainFrameInterface();
    CHoopDatabase* database = frame && m_document.IsHoopShown() ? frame->GetHoopDatabase() : nullptr;
    if (!database)
        return;
    const auto row = database->OpenHoop(m_document.GetPrjDefaults().HoopID);
    if (!row)
        return;
    CHoop hoop(*row, database);
    CRendererHoopCanvas canvas(renderer, params);
    hoop.Draw(canvas, false, 0, 1, true);
}

} // namespace corvantia
