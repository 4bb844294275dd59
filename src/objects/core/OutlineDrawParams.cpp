/*
 * Sets up the colour and device state of a drawing pass and keeps the two in step. The
 * constructors copy display colours out of a palette, and a wrapping index then walks that copy as
 * colour changes are met. With 3-D mode on and no renderer, the pass also owns a pen with a colour
 * of its own, so colour steps and object preparation push the current colour into it. Surface,
 * zoom and document have to be set before the needle-repeat and 3-D switches, which read them.
 */
#include "objects/core/OutlineDrawParams.h"

#include "colors/Oru4Palette.h"
#include "objects/core/Oru4Interfaces.h"
#include "styles/PrjDefaults.h"

#include <algorithm>

namespace corvantia {

namespace {
constexpr ColorRef kGreyed = 0xC0C0C0;
constexpr ColorRef kGreyFilterColor = 0x808080;

/// The object whose colour the filters -3 and -2 stand for: the document's current object, else its last one;
/// for -3 the last selected object before both.
const COutlines* FilterObject(const COru4DocInterface& document, int filter)
{
    // An empty selection is no failure: the search goes on with the current object and then the
    // last one.
    if (filter == CColorDrawParams::kSelectedObjectFilter && !document.GetSelectedObjects().empty())
        return document.GetSelectedObjects().back();
    if (const COutlines* current = document.GetCurrentObject())
        return current;
    return document.GetLastObject();
}

bool ShowsIn3D(const COru4DocInterface* document)
{
    // Without a document or without defaults the answer is false, so such passes draw flat.
    const CPrjDefaults* defaults = document ? document->GetProjectDefaults() : nullptr;
    return defaults && defaults->ShowIn3D != 0;
}

} // namespace

std::vector<ColorRef> CColorDrawParams::DisplayColors(const COru4Palette& palette)
{
    std::vector<ColorRef> colors;
    // A negative count would turn into a huge size in the `reserve` below.
    const int count = std::max(0, palette.GetNumColors());
    colors.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        colors.push_back(static_cast<ColorRef>(palette.GetColorRGB(i)));
    return colors;
}

CColorDrawParams::CColorDrawParams(COru4DocInterface* document, int colorFilter) : m_nSelectedColor(colorFilter)
{
    if (!document)
        return;
    if (const COru4Palette* palette = document->GetProjectPalette())
        m_palette = DisplayColors(*palette);
    // Changes lie between colours, so 3 changes mean 4 colours.
    m_nColorCount = std::max(1, document->CountColorChanges() + 1);
    // This points into the document's defaults rather than copying them, so they must outlive the
    // cursor.
    if (const CPrjDefaults* defaults = document->GetProjectDefaults())
        m_pSecondPalette = &defaults->NeedlePalette;
    m_nColor = m_palette.empty() ? 0 : m_palette.front();
    if (colorFilter == kGreyFilter) {
        m_nColor = kGreyFilterColor;
    } else if (colorFilter == kSelectedObjectFilter || colorFilter == kCurrentObjectFilter) {
        if (const COutlines* object = FilterObject(*document, colorFilter))
            PrepareColor(object, nullptr, 0);
    }
}

bool DrawHighlight::Lists(const COutlines* object) const
{
    // Compares addresses only; `active` plays no part in the answer.
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

CColorDrawParams::CColorDrawParams(std::vector<ColorRef> palette) : m_palette(std::move(palette))
{
    m_nColor = m_palette.empty() ? 0 : m_palette.front();
}

CColorDrawParams::CColorDrawParams(const COru4Palette& threads) : m_pThreads(&threads)
{
    // Only the entries that the palette holds: a count of colours in use beyond them names no further thread.
    const int count = std::max(0, std::min(threads.GetNumColors(), threads.GetArraySize()));
    m_palette.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        m_palette.push_back(static_cast<ColorRef>(threads.GetColorRGB(i)));
    m_nColor = m_palette.empty() ? 0 : m_palette.front();
}

ColorRef CColorDrawParams::GetColor() const
{
    // Grey replaces the colour only on reading. `m_nColor` stays as it was, so clearing
    // `m_bGreyed` brings it back.
    return m_bGreyed ? kGreyed : m_nColor;
}

void CColorDrawParams::StepColor(int step)
{
    const int count = static_cast<int>(m_palette.size());
    // A step of 0 also keeps a colour that `SetColor` put in place of the palette's.
    if (step == 0 || count == 0)
        return;
    m_nColorIndex += step;
    // With 5 colours, index 4 and step 3 give 7, which wraps to 2.
    if (step > 0 && m_nColorIndex >= count)
        m_nColorIndex %= count;
    // With 5 colours, index 1 and step -3 give -2, which wraps to 3. An exact multiple such as -5
    // needs its own case, since 5 + 0 would lie one past the end.
    if (step < 0 && m_nColorIndex < 0)
        m_nColorIndex = m_nColorIndex % count == 0 ? 0 : count + m_nColorIndex % count;
    m_nColor = m_palette[m_nColorIndex];
}

COutlineDrawParams::COutlineDrawParams(Surface& surface, int zoom, std::vector<ColorRef> palette)
    : CColorDrawParams(std::move(palette))
{
    m_pSurface = &surface;
    m_nZoom = zoom;
    m_colorInfo.m_nColorIndex = -2;
}

COutlineDrawParams::COutlineDrawParams(COru4DocInterface* document, Surface& surface, int zoom)
    : CColorDrawParams(document, kEveryColor)
{
    m_pSurface = &surface;
    m_pDocument = document;
    m_nZoom = zoom;
    m_colorInfo.m_nColorIndex = -2;
    ChooseNeedleRepeats(nullptr);
    // Comes last because the pen is made from the surface, zoom and colour set by then.
    Set3DMode(ShowsIn3D(document));
}

COutlineDrawParams::COutlineDrawParams(COru4ViewInterface* view, Surface& surface, COru4DocInterface* document,
    int colorFilter, int zoom, int highlight, const void* entryExit, int second, int decoration)
    : CColorDrawParams(document ? document : (view ? view->GetDocument() : nullptr), colorFilter)
{
    m_pView = view;
    // Repeats the choice made for the base class, which is built before this member can be set.
    m_pDocument = document ? document : (view ? view->GetDocument() : nullptr);
    m_pSurface = &surface;
    m_nZoom = zoom;
    m_nHighlight = highlight;
    m_pEntryExit = entryExit;
    m_nSecond = second;
    m_nDecoration = decoration;
    m_colorInfo.m_nColorIndex = -2;
    ChooseNeedleRepeats(view);
    Set3DMode(ShowsIn3D(m_pDocument));
}

void COutlineDrawParams::ChooseNeedleRepeats(const COru4ViewInterface* view)
{
    // A design in the needle palette shows every repeat in its colour and none to the left of the object; the
    // view may ask for the repeats otherwise, greyed after the first.
    const bool needlePalette = m_pDocument && m_pDocument->UsesSecondPalette();
    // `||` binds tighter than `?:`, so the whole condition chooses between 1 and 0.
    m_bNeedleRepeat = needlePalette || (view && view->ShowsNeedleRepeats()) ? 1 : 0;
    m_bGreyRepeat = needlePalette ? 0 : 1;
    m_bPaletteMode = needlePalette ? 1 : 0;
}

void COutlineDrawParams::StepColor(int step)
{
    CColorDrawParams::StepColor(step);
    if (m_pPenShader && m_pPenShader->GetColor() != GetColor())
        m_pPenShader->SetColor(GetColor());
}

// The arguments are not used. The call matters because `SetColor` and `m_bGreyed` change what
// `GetColor` returns without telling the pen.
void COutlineDrawParams::PrepareColor(const COutlines*, const COutlines*, int)
{
    if (m_pPenShader && m_pPenShader->GetColor() != GetColor())
        m_pPenShader->SetColor(GetColor());
}

void COutlineDrawParams::SetDC(Surface& surface)
{
    m_pSurface = &surface;
    // The pen holds its own surface pointer and would otherwise go on drawing on the old one.
    if (m_pPenShader)
        m_pPenShader->m_pSurface = &surface;
}

void COutlineDrawParams::Set3DMode(bool on)
{
    if (on == (m_b3D != 0))
        return;
    m_b3D = on ? 1 : 0;
    // With a renderer the mode is still recorded as on, but no pen is made.
    if (on && !m_pRenderer)
        m_pPenShader = std::make_unique<CDrawThread3d>(m_pSurface, m_nZoom, GetColor());
    else
        m_pPenShader.reset();
}

} // namespace corvantia
