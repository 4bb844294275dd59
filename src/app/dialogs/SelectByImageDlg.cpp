/*
 * Lets the user pick an item from a picture grid or a list of names that are kept in step. Clicks
 * in the grid and picks in the list both go through the dialog's Select, which updates the
 * selection, the list and the grid's frame. The grid paints its pictures and captions once into
 * m_offscreen; scrolling just shows another part of that image, with the dotted frame drawn on
 * top. Deleting only records a mark and shows it, and acting on the marks is left to the caller.
 */
#include "app/dialogs/SelectByImageDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace corvantia {

namespace {

constexpr int kLeastCrossPen = 2;
constexpr int kCrossPenDivisor = 16;

// Red sits in the lowest byte, then green, then blue: 0x0000FF is pure red.
QColor ColourOf(ColorRef colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
        static_cast<int>((colour >> 16) & 0xFF));
}

// A QImage built on foreign memory does not own it, so copy() detaches the result from the
// picture's pixels. An empty picture gives a null image, which DrawPictures skips.
QImage ImageOf(const Picture& picture)
{
    if (picture.Width() <= 0 || picture.Height() <= 0)
        return {};
    return QImage(reinterpret_cast<const uchar*>(picture.Pixels().data()), picture.Width(), picture.Height(),
        QImage::Format_ARGB32)
        .copy();
}

/// A name as the list and captions show it: a line feed reads as a blank.
QString ShownName(const std::string& name)
{
    QString text = QString::fromStdString(name);
    text.replace('\n', ' ');
    return text;
}

} // namespace

CSelectImageWnd::CSelectImageWnd(CSelectByImageDlg& owner, QWidget* parent)
    : QAbstractScrollArea(parent), m_owner(owner)
{
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Needs the widget's final size and the owner's request. It redraws m_offscreen from scratch, so
// crosses drawn by CrossOut would be lost if it ran again.
int CSelectImageWnd::Layout()
{
    const SelectByImageRequest& request = m_owner.Request();
    const QFontMetrics metrics(font());
    const bool named = !request.names.empty();
    const QString firstName = named ? ShownName(request.names.front()) : QString();
    m_captionHeight = named ? 2 * metrics.height() : 0;
    m_captionMargin = named ? kCaptionMargin : 0;
    m_scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The scroll bar's width also serves as the gap between cells. A picture 100 wide with a
    // 16-pixel bar gives a cell of 116.
    m_cellWidth = request.pictureWidth + m_scrollBarWidth;
    m_cellHeight = m_scrollBarWidth + request.pictureHeight + m_captionHeight + m_captionMargin;
    m_pictureOffset = 0;
    const int textWidth = named ? metrics.horizontalAdvance(firstName) : 0;
    // A first name wider than the cell widens all cells, and the pictures move right by half the
    // difference: 150 against 116 gives an offset of 17.
    if (textWidth > m_cellWidth) {
        m_pictureOffset = (textWidth - m_cellWidth) / 2;
        m_cellWidth = textWidth;
    }
    const int clientWidth = width() - 2 * frameWidth() - m_scrollBarWidth;
    const int clientHeight = height() - 2 * frameWidth();
    // A client width of 542 and cells of 116 give 4 columns; the remaining 78 pixels leave a left
    // margin of 39. The inner max keeps the divisor above zero.
    m_columns = std::max(1, clientWidth / std::max(1, m_cellWidth));
    m_leftMargin = std::max(0, clientWidth % std::max(1, m_cellWidth)) / 2;
    const int count = static_cast<int>(request.pictures.size());
    // A partly filled last row counts in full: 10 pictures in 4 columns take 3 rows.
    m_rows = count / m_columns + (count % m_columns != 0 ? 1 : 0);

    // The extra scroll bar width is the gap above the first row, which CellOrigin adds as well.
    // Three rows of 149 need 463 pixels.
    const int needed = m_rows * m_cellHeight + m_scrollBarWidth;
    int shortened = 0;
    if (needed < clientHeight) {
        shortened = clientHeight - needed;
        setFixedHeight(height() - shortened);
    }
    const int shownHeight = clientHeight - shortened;
    verticalScrollBar()->setSingleStep(m_cellHeight);
    // A page is the number of whole rows that fit, but at least one: 418 pixels with rows of 149
    // scroll by 298.
    verticalScrollBar()->setPageStep(std::max(m_cellHeight, shownHeight / std::max(1, m_cellHeight) * m_cellHeight));
    verticalScrollBar()->setRange(0, std::max(0, needed - shownHeight));
    verticalScrollBar()->setValue(0);

    m_offscreen = QImage(std::max(1, clientWidth), std::max(1, needed), QImage::Format_ARGB32);
    DrawPictures();
    return shortened;
}

// Items run row by row, and the result is in m_offscreen coordinates, without scrolling. With 4
// columns, item 6 is in column 2 of row 1.
QPoint CSelectImageWnd::CellOrigin(int item) const
{
    const int column = item % m_columns;
    const int row = item / m_columns;
    return {m_leftMargin + column * m_cellWidth, m_scrollBarWidth + row * m_cellHeight};
}

void CSelectImageWnd::DrawPictures()
{
    const SelectByImageRequest& request = m_owner.Request();
    const QColor background = ColourOf(request.background);
    m_offscreen.fill(background);
    QPainter painter(&m_offscreen);
    painter.setFont(font());
    for (int item = 0; item < static_cast<int>(request.pictures.size()); ++item) {
        const QPoint origin = CellOrigin(item);
        const QImage picture = ImageOf(request.pictures[static_cast<std::size_t>(item)]);
        if (!picture.isNull())
            painter.drawImage(origin + QPoint(m_pictureOffset, 0), picture);
        // There may be fewer names than pictures; the pictures beyond them get no caption.
        if (item >= static_cast<int>(request.names.size()) || m_captionHeight == 0)
            continue;
        const QRect caption(origin.x(), origin.y() + request.pictureHeight + m_captionMargin,
            m_cellWidth - m_scrollBarWidth, m_captionHeight);
        // Clears whatever a taller picture has painted into the caption's area.
        painter.fillRect(caption, background);
        painter.drawText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
            ShownName(request.names[static_cast<std::size_t>(item)]));
    }
}

// Subtracting the scroll value turns image coordinates into window coordinates, so the result
// holds only for the present scroll position.
QRect CSelectImageWnd::FrameOf(int item) const
{
    const QPoint origin = CellOrigin(item) - QPoint(0, verticalScrollBar()->value());
    return QRect(origin, QSize(m_cellWidth - m_scrollBarWidth, m_cellHeight - m_scrollBarWidth))
        .adjusted(-kFrameGrowth, -kFrameGrowth, kFrameGrowth, kFrameGrowth);
}

void CSelectImageWnd::SetCurrent(int item, bool makeVisible)
{
    m_current = item;
    if (item >= 0 && makeVisible) {
        QScrollBar& bar = *verticalScrollBar();
        const QRect client = viewport()->rect();
        // Scrolls by whole rows until the frame's bottom fits, then back until its top does. With
        // the client's bottom at 417, a frame ending at 451 and a range of 45, one step capped at
        // 45 brings it to 406. The checks against the ends of the range make both loops stop.
        while (FrameOf(item).bottom() > client.bottom() && bar.value() < bar.maximum())
            bar.setValue(std::min(bar.maximum(), bar.value() + m_cellHeight));
        while (FrameOf(item).top() < client.top() && bar.value() > 0)
            bar.setValue(std::max(0, bar.value() - m_cellHeight));
    }
    viewport()->update();
}

int CSelectImageWnd::ItemAt(const QPoint& point) const
{
    // The cell size is zero until Layout has run, and the divisions below need it positive.
    if (m_cellWidth <= 0 || m_cellHeight <= 0)
        return -1;
    const int x = point.x() - m_leftMargin;
    const int y = point.y() + verticalScrollBar()->value() - m_scrollBarWidth;
    // Integer division rounds towards zero, so without this test a point in the left margin would
    // count as column 0.
    if (x < 0 || y < 0)
        return -1;
    const int column = x / m_cellWidth;
    if (column >= m_columns)
        return -1;
    const int item = (y / m_cellHeight) * m_columns + column;
    // The last row may be partly empty: with 10 pictures in 4 columns, its last place would be
    // item 11.
    if (item >= static_cast<int>(m_owner.Request().pictures.size()))
        return -1;
    // The gap between two pictures belongs to none.
    const bool onPicture
        = x % m_cellWidth < m_cellWidth - m_scrollBarWidth && y % m_cellHeight < m_cellHeight - m_scrollBarWidth;
    return onPicture ? item : -1;
}

void CSelectImageWnd::CrossOut(int item)
{
    const QRect frame = FrameOf(item).translated(0, verticalScrollBar()->value());
    // The pen grows with the frame: a shorter side of 110 gives 6 pixels, and small frames get at
    // least 2.
    const int pen = std::max(kLeastCrossPen, std::min(frame.width(), frame.height()) / kCrossPenDivisor);
    const QRect cell(CellOrigin(item) + QPoint(m_pictureOffset, 0),
        QSize(m_owner.Request().pictureWidth, m_owner.Request().pictureHeight));
    QPainter painter(&m_offscreen);
    // A black cross is drawn one pen width to the right of a white one, so the mark shows on dark
    // and light pictures alike.
    for (const auto& [colour, shift] : {std::pair{QColor(Qt::white), 0}, std::pair{QColor(Qt::black), pen}}) {
        painter.setPen(QPen(colour, pen));
        const QRect crossed = cell.translated(shift, 0);
        painter.drawLine(crossed.topLeft(), crossed.bottomRight());
        painter.drawLine(crossed.bottomLeft(), crossed.topRight());
    }
    viewport()->update();
}

void CSelectImageWnd::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), ColourOf(m_owner.Request().background));
    painter.drawImage(QPoint(0, -verticalScrollBar()->value()), m_offscreen);
    if (m_current < 0)
        return;
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    // drawRect with a one-pixel pen covers one pixel more than the rectangle each way, hence the
    // reduction by 1.
    painter.drawRect(FrameOf(m_current).adjusted(0, 0, -1, -1));
}

void CSelectImageWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Goes through the dialog, not SetCurrent, so that the list of names follows.
    const int item = ItemAt(event->position().toPoint());
    if (item >= 0 && item != m_current)
        m_owner.Select(item);
}

// The first press of a double click has already gone through mousePressEvent, so a picture under
// it is selected before the dialog accepts.
void CSelectImageWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_owner.accept();
}

void CSelectImageWnd::scrollContentsBy(int dx, int dy)
{
    (void)dx;
    (void)dy;
    viewport()->update();
}

CSelectByImageDlg::CSelectByImageDlg(SelectByImageRequest request, QWidget* parent)
    : QDialog(parent), m_request(std::move(request))
{
    setWindowTitle(kCaption);
    m_grid = new CSelectImageWnd(*this, this);
    // The size is set before Layout, which works out the columns and the height from it.
    m_grid->setFixedSize(kGridWidth, kGridHeight);
    m_names = new QComboBox(this);
    auto* remove = new QPushButton("&Delete", this);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_names, &QComboBox::activated, this, [this](int row) { Select(row); });

    auto* selection = new QHBoxLayout;
    selection->addWidget(new QLabel("Selection:", this));
    selection->addWidget(m_names, 1);
    selection->addWidget(remove);
    auto* layout = new QVBoxLayout(this);
    // The dialog takes its size from its contents, so it follows a grid that Layout has shortened.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_grid);
    layout->addLayout(selection);
    layout->addWidget(buttons);

    m_grid->Layout();
    // The names go in before Select, which refuses rows beyond the list. Without names the
    // selection stays -1.
    for (const std::string& name : m_request.names)
        m_names->addItem(ShownName(name));
    if (!m_request.names.empty())
        Select(0);
}

int CSelectByImageDlg::DoModal()
{
    // The selection is kept after a Cancel too, so callers go by this result first.
    return exec() == QDialog::Accepted ? kOk : kCancel;
}

void CSelectByImageDlg::Select(int row)
{
    if (row < 0 || row >= m_names->count())
        return;
    m_selection = row;
    m_names->setCurrentIndex(row);
    // A name without a picture can be selected; the grid then keeps its former frame.
    if (row < static_cast<int>(m_request.pictures.size()))
        m_grid->SetCurrent(row, true);
}

void CSelectByImageDlg::OnDelete()
{
    const int row = m_names->currentIndex();
    if (row < 0)
        return;
    // The marks are created at the first deletion, so an empty vector means none was marked.
    // Marking row 2 of five gives 0, 0, 1, 0, 0.
    if (m_deleteMarks.empty())
        m_deleteMarks.assign(static_cast<std::size_t>(m_names->count()), 0);
    // A second press on the same row would add the prefix to the name again.
    if (m_deleteMarks[static_cast<std::size_t>(row)] != 0)
        return;
    m_deleteMarks[static_cast<std::size_t>(row)] = 1;
    if (row < static_cast<int>(m_request.pictures.size()))
        m_grid->CrossOut(row);
    // Only the shown text changes; the row stays, so row numbers keep matching the request's names
    // and pictures.
    m_names->setItemText(row, QString(kDeletePrefix) + m_names->itemText(row));
    m_names->setCurrentIndex(row);
}

void InstallSelectByImageDialog()
{
    // The active window is looked up at each call, so a dialog opens over the window in use then.
    // The constructor takes its request by value, so the dialog works on its own copy.
    SetSelectByImageCreator([](const SelectByImageRequest& request) -> std::unique_ptr<CSelectByImageDlgInterface> {
        return std::make_unique<CSelectByImageDlg>(request, QApplication::activeWindow());
    });
}

} // namespace corvantia
