/*
 * Moves picture settings between the image and trace records and the editable values, and drives
 * the interpreter with them. Load splits the signed colour setting into a count or a sensitivity,
 * RefreshPreview writes the colour choices back and refills the grid from a new reduction, and
 * Store writes everything back and runs the tracing. Store asks for no new reduction, so it builds
 * on the one the last preview left in the interpreter. The records and the interpreter are held by
 * reference and must outlive this object.
 */
#include "interpreter/picture/ImageOptions.h"

#include "interpreter/interface/OIParams.h"
#include "interpreter/picture/ImageInterpreter.h"
#include "platform/host/Prompts.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>

namespace corvantia::interpreter {

namespace {

/// The filter thresholds per step of the filter level.
constexpr int kMinAreaPerLevel = 32;
constexpr int kRemovalAreaPerLevel = 2;
constexpr int kLevelsPerQuotient = 25;

} // namespace

CImageOptions::CImageOptions(
    CImageInterpreter& interpreter, OIImageParams& image, OITraceParams& trace, bool allowVector)
    : m_bAllowVector(allowVector), m_interpreter(interpreter), m_image(image), m_trace(trace)
{
}

void CImageOptions::SetTraceArea(const IntPoint* seed, const std::vector<IntPoint>* polygon)
{
    // Only the pointers are kept, and every later preview and the final run read through them, so
    // both objects must live until Store has returned.
    m_pSeed = seed;
    m_pPolygon = polygon;
}

void CImageOptions::Load()
{
    // The sign picks the mode: 12 means twelve colours, -50 a sensitivity of 50 and 0 a
    // sensitivity of 0. The value of the mode not chosen keeps what it held.
    if (m_image.nColors >= 1) {
        m_bSpecify = true;
        m_nColourCount = m_image.nColors;
    } else {
        m_bSpecify = false;
        m_nSensitivity = -m_image.nColors;
    }
    m_bLaunchEditor = m_image.bLaunchEditor != 0;
    m_nFilterLevel = m_image.nFilterLevel;
    m_nOverlap = TruncateToInt(m_trace.dOverlap);
    m_bIncludeBackground = m_image.bIncludeBackground != 0;
    m_nOutput = m_image.bVectorOutput == 0 || !m_bAllowVector ? kEmbroideryOutput : kVectorOutput;
}

int CImageOptions::ColourSetting() const
{
    return m_bSpecify ? m_nColourCount : -m_nSensitivity;
}

int CImageOptions::VectorOutput() const
{
    return m_bAllowVector && m_nOutput == kVectorOutput ? 1 : 0;
}

std::string CImageOptions::Validate() const
{
    // The count is checked in sensitivity mode too, where its default of 1 passes.
    if (m_nColourCount < kLeastColours || m_nColourCount > kMostColours)
        return "Please enter an integer between 1 and 100.";
    if (m_nOverlap < 0 || m_nOverlap > kLargestOverlap)
        return "Please enter an integer between 0 and 30.";
    return {};
}

int CImageOptions::Store(std::string& editedPath)
{
    m_image.nColors = ColourSetting();
    m_image.nFilterLevel = m_nFilterLevel;
    m_image.bLaunchEditor = m_bLaunchEditor ? 1 : 0;
    m_image.bIncludeBackground = m_bIncludeBackground ? 1 : 0;
    m_image.bVectorOutput = VectorOutput();
    // Level 50 gives areas of 1600 and 100 and a quotient of 2. At level 0 both areas are held at
    // 1, and below level 25 the quotient is 0.
    m_trace.nMinArea = std::max(1, kMinAreaPerLevel * m_nFilterLevel);
    m_trace.nRemovalArea = std::max(1, kRemovalAreaPerLevel * m_nFilterLevel);
    m_trace.nFilterQuotient = m_nFilterLevel / kLevelsPerQuotient;
    m_trace.dOverlap = m_nOverlap;
    if (m_image.bVectorOutput != 0)
        m_image.nVectorMode = 1;
    const WaitCursor wait;
    // The user's order has to be in place before the run, which keeps the present reduction
    // because `reduce` is false.
    m_interpreter.Image().SetOrderFromColours(m_Grid.Colours());
    int scratchVector = 0;
    CImageInterpreter::RunOptions full;
    full.reduce = false;
    full.seed = m_pSeed;
    full.polygon = m_pPolygon;
    full.vectorResult = &scratchVector;
    full.editedPath = &editedPath;
    return m_interpreter.Run(m_image, m_trace, full);
}

void CImageOptions::RefreshPreview()
{
    m_image.nColors = ColourSetting();
    m_image.bIncludeBackground = m_bIncludeBackground ? 1 : 0;
    m_image.bVectorOutput = VectorOutput();
    std::string scratchPath;
    CImageInterpreter::RunOptions preview;
    preview.preview = true;
    preview.seed = m_pSeed;
    preview.polygon = m_pPolygon;
    preview.vectorResult = &m_image.bVectorOutput;
    preview.editedPath = &scratchPath;
    m_interpreter.Run(m_image, m_trace, preview);
    FillColourWindow();
}

void CImageOptions::FillColourWindow()
{
    // Grid entry i is sewing position i with the background left out, which is the order Store
    // hands back.
    const CReducedImage& image = m_interpreter.Image();
    const int count = image.GetColorCount();
    m_Grid.SetColourCount(count, 0);
    for (int i = 0; i < count; ++i)
        m_Grid.SetColour(i, image.GetColor(i));
}

} // namespace corvantia::interpreter
