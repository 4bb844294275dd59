#include "app/ui/LongProcessDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

constexpr const char* kDefaultCaption = "Loading Files";
constexpr int kPictureSize = 32;

/// One picture of the turning wheel: eight spokes, the one of the frame darkest.
QPixmap WheelPicture(int frame)
{
    QPixmap picture(kPictureSize, kPictureSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(kPictureSize / 2.0, kPictureSize / 2.0);
    for (int spoke = 0; spoke < CLongProcessDlg::kFrameCount; ++spoke) {
        const int age = (frame - spoke + CLongProcessDlg::kFrameCount) % CLongProcessDlg::kFrameCount;
        const int shade = 40 + age * 26;
        painter.setPen(QPen(QColor(shade, shade, shade), 3, Qt::SolidLine, Qt::RoundCap));
        const double angle = spoke * 2 * std::numbers::pi / CLongProcessDlg::kFrameCount;
        painter.drawLine(
            QPointF(6 * std::cos(angle), 6 * std::sin(angle)), QPointF(13 * std::cos(angle), 13 * std::sin(angle)));
    }
    return picture;
}

} // namespace

CLongProcessDlg::CLongProcessDlg() = default;

CLongProcessDlg::~CLongProcessDlg() = default;

bool CLongProcessDlg::Create(QWidget* parent, const std::string& text, const std::string& title)
{
    setParent(parent, Qt::Dialog);
    setWindowTitle(title.empty() ? kDefaultCaption : QString::fromStdString(title));
    m_pPicture = new QLabel(this);
    m_pPicture->setObjectName(QString::number(kPictureId));
    m_pPicture->setPixmap(WheelPicture(m_nFrame));
    m_pText = new QLabel(this);
    m_pText->setObjectName(QString::number(kTextId));
    m_pText->setMinimumWidth(260);
    m_pText->setWordWrap(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, &CLongProcessDlg::Cancel);

    auto* row = new QHBoxLayout;
    row->addWidget(m_pPicture);
    row->addWidget(m_pText, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);

    SetText(text);
    m_nextStep = std::chrono::steady_clock::now() - std::chrono::milliseconds(10);
    m_bCreated = true;
    return true;
}

int CLongProcessDlg::DoModal()
{
    Show();
    return exec();
}

void CLongProcessDlg::SetText(std::string text)
{
    m_strText = std::move(text);
    if (m_pText)
        m_pText->setText(QString::fromStdString(m_strText));
}

QWidget* CLongProcessDlg::GetDlgItem(int id)
{
    if (id == kTextId)
        return m_pText;
    if (id == kPictureId)
        return m_pPicture;
    return nullptr;
}

void CLongProcessDlg::Show()
{
    if (!m_nTimerId)
        m_nTimerId = startTimer(kTimerPeriod);
    if (!m_bCreated || isVisible()) {
        if (!m_bCreated)
            show();
        return;
    }
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    show();
    repaint();
}

void CLongProcessDlg::Hide()
{
    if (m_nTimerId) {
        killTimer(m_nTimerId);
        m_nTimerId = 0;
    }
    if (isVisible())
        hide();
}

void CLongProcessDlg::PumpMessages(bool escapeCancels)
{
    if (isVisible() && !hasFocus())
        setFocus();
    m_bEscapeCancels = escapeCancels;
    if (!m_bCancelled)
        QApplication::processEvents(QEventLoop::AllEvents);
    m_bEscapeCancels = false;
}

void CLongProcessDlg::Cancel()
{
    QApplication::beep();
    m_bCancelled = true;
    Hide();
    if (QWidget* main = QApplication::activeWindow(); main && main != this)
        main->activateWindow();
}

void CLongProcessDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_nTimerId && std::chrono::steady_clock::now() >= m_nextStep)
        StepAnimation();
    QDialog::timerEvent(event);
}

void CLongProcessDlg::StepAnimation()
{
    m_nextStep = std::chrono::steady_clock::now() + kFrameStep;
    m_nFrame = (m_nFrame + 1) % kFrameCount;
    if (m_pPicture)
        m_pPicture->setPixmap(WheelPicture(m_nFrame));
}

void CLongProcessDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !m_bEscapeCancels) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CLongProcessDlg::reject()
{
    if (!m_bCancelled)
        Cancel();
    QDialog::reject();
}

} // namespace corvantia
