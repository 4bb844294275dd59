/*
 * Builds the splash window and the About box from one shared routine, which puts a drawn picture,
 * three heading lines and a legal notice into the dialog's layout. The forSplash flag chooses the
 * picture's background and the wording of the notice. The About box adds a title and an OK button.
 * Labels and layouts are children of their dialog and are deleted with it.
 */
#include "app/shell/SplashWnd.h"

#include "app/frame/MainFrameInterface.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace corvantia {

namespace {

// The stitch bands below are placed for this size; a lower picture would cut off the third one.
constexpr int kPictureWidth = 360;
constexpr int kPictureHeight = 150;
constexpr int kHeadingPoints = 8;
constexpr int kNoticePoints = 12;

const char* const kLegalNotice = "Copyright \u00a9 2026 Corvantia. All rights reserved.";
const char* const kProtectionWarning
    = "This program is protected by copyright law. Copying or distributing it without permission is prohibited.";
const char* const kPatentNotice = "No patents apply to this program.";

// Empty while there is no main frame, in which case the heading line stays blank.
QString ProductTitle()
{
    const CMainFrameInterface* frame = GetMainFrameInterface();
    return frame ? QString::fromStdString(frame->GetProductTitle()) : QString();
}

QString VersionText()
{
    return QObject::tr("Version") + ' ' + QString::fromLatin1(CMainFrameInterface::kVersionString);
}

/// The presentation picture: rows of satin stitches in three thread colours, as a needle lays them.
QPixmap PresentationPicture(bool forSplash)
{
    QPixmap picture(kPictureWidth, kPictureHeight);
    picture.fill(forSplash ? QColor(28, 36, 52) : QColor(245, 243, 238));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor threads[] = {QColor(214, 64, 69), QColor(240, 180, 41), QColor(62, 142, 208)};
    // One pass for each thread colour, so the count must match the array.
    for (int band = 0; band < 3; ++band) {
        painter.setPen(QPen(threads[band], 1.4));
        // Bands start at 28, 62 and 96 and are 24 high, which leaves 10 pixels between them. With
        // the wave of up to 6 the last one ends at 126 at most, inside the height of 150.
        const double top = 28 + band * 34;
        for (int x = 20; x < kPictureWidth - 20; x += 3) {
            // The band number shifts the phase, so the waves of neighbouring bands do not line up.
            const double wave = 6 * std::sin((x + band * 40) / 30.0);
            painter.drawLine(QPointF(x, top + wave), QPointF(x + 1.5, top + 24 + wave));
        }
    }
    return picture;
}

void BuildPresentation(QDialog& dialog, QVBoxLayout& layout, bool forSplash)
{
    QFont heading = dialog.font();
    heading.setPointSize(kHeadingPoints);
    heading.setBold(true);
    QFont notice = dialog.font();
    notice.setPointSize(kNoticePoints);
    notice.setWeight(QFont::Light);
    // Japanese users get a face that has their characters.
    if (QLocale().language() == QLocale::Japanese)
        notice.setFamilies({"Noto Sans CJK JP", "IPAGothic"});

    auto* picture = new QLabel(&dialog);
    picture->setObjectName("1321");
    picture->setPixmap(PresentationPicture(forSplash));
    layout.addWidget(picture, 0, Qt::AlignHCenter);
    for (const auto& [id, text] : {std::pair{"1403", ProductTitle()}, std::pair{"1402", VersionText()},
             std::pair{"1404", QString::fromUtf8(kLegalNotice)}}) {
        auto* label = new QLabel(text, &dialog);
        label->setObjectName(id);
        label->setFont(heading);
        layout.addWidget(label);
    }
    // The splash shows the warning alone; the About box puts the patent line above it.
    const QString noticeText = forSplash
        ? QString::fromUtf8(kProtectionWarning)
        : QString::fromUtf8(kPatentNotice) + '\n' + QString::fromUtf8(kProtectionWarning);
    auto* warning = new QLabel(noticeText, &dialog);
    warning->setObjectName("1481");
    warning->setFont(notice);
    warning->setWordWrap(true);
    layout.addWidget(warning);
}

} // namespace

QString AboutText()
{
    return QObject::tr("About") + ' ' + ProductTitle();
}

// It has no parent, no frame and no button, so the code that shows it also has to close it.
CSplashWnd::CSplashWnd() : QDialog(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("SplashWindow");
    auto* layout = new QVBoxLayout(this);
    BuildPresentation(*this, *layout, true);
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(AboutText());
    auto* layout = new QVBoxLayout(this);
    BuildPresentation(*this, *layout, false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // OK ends the dialog with the Accepted result.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace corvantia
