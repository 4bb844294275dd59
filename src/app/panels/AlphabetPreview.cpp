/*
 * Draws typed text as stitches in a chosen alphabet, scaled to fit a small floating window. The
 * setters only store the text or alphabet, mark the stitches stale and request a repaint. The
 * costly lettering is rebuilt on the next paint or stitch count, so several changes in a row cost
 * one rebuild. Painting turns the stitches into one path and fits that to the window.
 */
#include "app/panels/AlphabetPreview.h"

#include "lettering/object/Lettering.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "styles/PrjDefaults.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace corvantia {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 96;
constexpr int kMargin = 8;
constexpr char16_t kMarks[] = {u'^', u'\u00A4', u'\u00AB', u'\u00BB'};

/// The stitches as pen strokes, a stroke broken where the thread is cut or changed.
QPainterPath StitchPath(const StitchArray& stitches)
{
    QPainterPath path;
    bool open = false;
    for (const CExpandedPoint& stitch : stitches) {
        if (stitch.GetFunctionCode() != ExpandedFunction::Stitch) {
            open = false;
            continue;
        }
        // Y is negated because widget coordinates grow downwards. The first stitch after a break
        // only moves the pen: stitches A, B, a cut, then C, D draw the lines A-B and C-D.
        const QPointF at(stitch.GetX2D(), -stitch.GetY2D());
        if (open)
            path.lineTo(at);
        else
            path.moveTo(at);
        open = true;
    }
    return path;
}

} // namespace

CAlphabetPreview::CAlphabetPreview(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_defaults(std::make_unique<CPrjDefaults>())
{
    setWindowTitle("Preview");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kWidth, kHeight);
}

CAlphabetPreview::~CAlphabetPreview() = default;

std::u16string CAlphabetPreview::PreviewText(const std::u16string& text)
{
    std::u16string shown = text;
    std::erase_if(
        shown, [](char16_t c) { return std::find(std::begin(kMarks), std::end(kMarks), c) != std::end(kMarks); });
    return shown;
}

void CAlphabetPreview::SetPreviewText(const std::u16string& text)
{
    // The comparison uses the stripped text, so typing only a mark, "AB" to "^AB", causes no
    // rebuild.
    const std::u16string shown = PreviewText(text);
    if (shown == m_text)
        return;
    m_text = shown;
    m_stale = true;
    update();
}

void CAlphabetPreview::SetAlphabet(const CAlphabetIdentifier& alphabet)
{
    // Name and type must both match, as the same name under another type counts as a different
    // alphabet.
    if (alphabet.AlphabetName == m_alphabet.AlphabetName && alphabet.AlphabetType == m_alphabet.AlphabetType)
        return;
    m_alphabet = alphabet;
    m_stale = true;
    update();
}

void CAlphabetPreview::ShowBelow(const QWidget& anchor)
{
    move(anchor.mapToGlobal(QPoint(0, anchor.height())));
    if (isVisible())
        return;
    show();
}

void CAlphabetPreview::changeEvent(QEvent* event)
{
    // Where the desktop gives the new window the keyboard anyway, it goes back to the window the user types in.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && parentWidget())
        parentWidget()->window()->activateWindow();
    QWidget::changeEvent(event);
}

void CAlphabetPreview::Rebuild()
{
    // Cleared before the early return, so that an empty text or alphabet name is not tried again
    // on each paint.
    m_stale = false;
    m_lettering.reset();
    if (m_text.empty() || m_alphabet.AlphabetName.empty())
        return;
    // The lettering gets a plain pointer to m_defaults, which is declared before m_lettering and
    // so is destroyed after it. Alphabet and text are both set while the layout is locked, and the
    // stitches are generated once it is unlocked.
    auto lettering = std::make_unique<CLettering>(m_defaults.get());
    lettering->LockLayout(true);
    lettering->SetAlphabet(m_alphabet, false);
    lettering->SetText(m_text);
    lettering->LockLayout(false);
    lettering->GenerateStitches(0);
    m_lettering = std::move(lettering);
}

std::size_t CAlphabetPreview::StitchCount()
{
    if (m_stale)
        Rebuild();
    return m_lettering ? m_lettering->Stitches().size() : 0;
}

void CAlphabetPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // This call also refreshes stale stitches, and a count above zero guarantees that m_lettering
    // is set below.
    if (StitchCount() == 0)
        return;
    const QPainterPath path = StitchPath(m_lettering->Stitches());
    const QRectF bounds = path.boundingRect();
    // Only a path without any extent is skipped; a straight line, flat in one direction, is still
    // drawn.
    if (bounds.isEmpty() && bounds.width() == 0 && bounds.height() == 0)
        return;
    const QRectF room = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // The smaller ratio makes both directions fit, and the floor of 1.0 prevents division by zero
    // for a flat path. The room is 304 by 80, so a 608 by 100 path gets min(0.5, 0.8) = 0.5.
    const double scale
        = std::min(room.width() / std::max(bounds.width(), 1.0), room.height() / std::max(bounds.height(), 1.0));
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter applies these to the path in reverse: its centre moves to the origin, it is
    // scaled there, then moved to the middle of the room.
    painter.translate(room.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    QPen pen(Qt::black);
    // A cosmetic pen keeps its width whatever the scale, so large designs do not fade to
    // hairlines.
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.drawPath(path);
}

} // namespace corvantia
