/*
 * Turns a chosen path into a picture in the pane and, where the file offers them, a few facts.
 * ShowPreview first cancels the worker's drawing, then picks a chain of sources by the lower-cased
 * extension; a source that returns false hands over to the next. These sources paint the pane's
 * label directly on the window's thread, while the worker draws on its own thread and sends its
 * pictures back through a queued call. The Preview box stores its state in the profile and, when
 * turned on, enters the same path with the file named by the callback.
 */
#include "app/dialogs/preview/FilePreviewPanel.h"

#include "app/dialogs/preview/Display.h"
#include "app/dialogs/preview/FilePreviews.h"
#include "app/dialogs/preview/PreviewWorker.h"
#include "app/frame/MainFrameInterface.h"
#include "app/shell/FileDispatch.h"
#include "document/DesignImage.h"
#include "document/Oru4Doc.h"
#include "platform/graphics/ColorRef.h"
#include "platform/graphics/Picture.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/startup/FileSettings.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <ctime>

namespace corvantia {

namespace {

// The values index kFactLabels, m_factLabels and m_facts, and they are the numbers that FactText
// takes. The two member arrays have a fixed size of 5, so a new fact needs them enlarged too.
enum Fact { kDate, kVersion, kStitchCount, kWidth, kHeight, kFactCount };

constexpr std::array<const char*, kFactCount> kFactLabels
    = {"File Date:", "ZIV Version:", "Stitch Count:", "Size X:", "Size Y:"};

constexpr ColorRef kWindowColor = kWhite;
constexpr int kImportPreviewSize = 96;

/// The background of the palette of the program's project defaults; the window colour without them.
ColorRef PaneBackground()
{
    const CMainFrameInterface* frame = GetMainFrameInterface();
    const CPrjDefaults* defaults = frame ? frame->GetProjectDefaults() : nullptr;
    return defaults ? static_cast<ColorRef>(defaults->LogicalPalette.GetColor(COru4Palette::BackgroundIndex))
                    : kWindowColor;
}

// Goes channel by channel; qRgb sets alpha to 255, so the pane colour is opaque.
QRgb ToQRgb(ColorRef colour)
{
    return qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

/// Keeps the messages of a reader to itself for its life: previews never tell the user anything.
class QuietPrompts {
public:
    // The previous prompts are remembered before the recorder takes their place, so nested guards
    // unwind in reverse order.
    QuietPrompts() : m_previous(&CurrentPrompts()) { SetCurrentPrompts(&m_quiet); }
    ~QuietPrompts() { SetCurrentPrompts(m_previous); }
    // A copy's destructor would put the previous prompts back while the first guard is still at
    // work.
    QuietPrompts(const QuietPrompts&) = delete;
    QuietPrompts& operator=(const QuietPrompts&) = delete;

private:
    RecordingPrompts m_quiet;
    Prompts* m_previous;
};

// The image owns its pixels, so it can travel to the window's thread after the worker's picture is
// gone.
QImage ToImage(const Picture& picture)
{
    QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            image.setPixel(x, y, picture.Pixel(x, y));
    return image;
}

// The date follows the C locale and the local time zone. A file changed at 21:05 gives the hour
// "09", which toInt turns into 9, and the rest ":05 PM", so the text ends in "9:05 PM".
QString FileDate(const QString& path)
{
    const std::time_t stamp = QFileInfo(path).lastModified().toSecsSinceEpoch();
    std::tm local{};
    localtime_r(&stamp, &local);
    char date[64] = {};
    char hour[8] = {};
    std::strftime(date, sizeof date, "%x", &local);
    std::strftime(hour, sizeof hour, "%I", &local);
    char rest[16] = {};
    std::strftime(rest, sizeof rest, ":%M %p", &local);
    // The hour without its leading zero.
    return QString("%1 %2%3").arg(date).arg(QString(hour).toInt()).arg(rest);
}

QString DesignLength(std::int32_t points)
{
    // The number and the unit's text are both asked for PV_DESIGN_SIZE, so they belong to the same
    // unit.
    CMeasurements& units = CurrentHost().Units();
    std::string text;
    units.FromPoints(PV_DESIGN_SIZE, static_cast<double>(points), &text, false);
    return QString::fromStdString(text + " " + units.GetUnitsText(PV_DESIGN_SIZE));
}

// Compares exactly, so the extension must come in lower case and without its dot.
bool IsPictureExtension(const std::string& extension)
{
    for (const char* picture : {"bmp", "pcx", "jpg", "tif", "wmf", "emf", "dxf", "eps", "cdr", "ai"})
        if (extension == picture)
            return true;
    return false;
}

} // namespace

CFilePreviewPanel::CFilePreviewPanel(bool showFacts, QWidget* parent) : QWidget(parent)
{
    m_bShowPreview = ReadFileSetting(CurrentHost().Profile(), FileSettings::kPreview) != 0;
    m_paneBackground = ToQRgb(PaneBackground());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pPane = new QLabel(this);
    m_pPane->setObjectName("PreviewPane");
    m_pPane->setFixedSize(kPaneSize, kPaneSize);
    m_pPane->setFrameShape(QFrame::Box);
    m_pPane->setFrameShadow(QFrame::Sunken);
    m_pPane->setAlignment(Qt::AlignCenter);
    column->addWidget(m_pPane);
    m_pPreview = new QCheckBox(tr("&Preview"), this);
    m_pPreview->setChecked(m_bShowPreview);
    column->addWidget(m_pPreview);
    auto* facts = new QFormLayout;
    for (int fact = 0; fact < kFactCount; ++fact) {
        m_factLabels[fact] = new QLabel(tr(kFactLabels[fact]), this);
        m_facts[fact] = new QLineEdit(this);
        m_facts[fact]->setReadOnly(true);
        m_facts[fact]->setAlignment(Qt::AlignRight);
        m_factLabels[fact]->setVisible(showFacts);
        m_facts[fact]->setVisible(showFacts);
        facts->addRow(m_factLabels[fact], m_facts[fact]);
    }
    column->addLayout(facts);
    column->addStretch(1);

    // The worker draws a square that fits inside the frame: with a frame of 1 pixel, 220 - 2 =
    // 218. This has to come after the fixed size and the frame style, as it reads both from the
    // label.
    const int paneWidth = m_pPane->width() - 2 * m_pPane->frameWidth();
    m_worker = std::make_unique<CPreviewWorker>(paneWidth, paneWidth, [this](const Picture& picture, bool) {
        // The worker draws on its own thread; the pane takes the picture on the window's thread.
        QImage image = ToImage(picture);
        // The image is captured by value, and the pixmap is made only in the queued call, since
        // pixmaps belong to the window's thread. With the panel as context, Qt drops the call if
        // the panel is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, image] { m_pPane->setPixmap(QPixmap::fromImage(image)); }, Qt::QueuedConnection);
    });
    // Connected after setChecked, so the initial state does not run the handler and write the
    // setting back.
    connect(m_pPreview, &QCheckBox::toggled, this, &CFilePreviewPanel::OnPreviewToggled);
    ClearPreview();
}

CFilePreviewPanel::~CFilePreviewPanel()
{
    // The worker's callback captures this panel, so the thread has to end before the members are
    // destroyed.
    Stop();
}

void CFilePreviewPanel::OnPreviewToggled(bool on)
{
    m_bShowPreview = on;
    CurrentHost().Profile().WriteInt(ProfileSection::kFile, FileSettings::kPreview.key, on ? 1 : 0);
    if (on) {
        // Without a callback the path is empty, and ShowPreview then only clears the pane.
        ShowPreview(m_chosenFile ? m_chosenFile() : QString());
    } else {
        // An empty request cancels the pending or running drawing.
        if (m_worker)
            m_worker->Request({});
        ClearPreview();
    }
}

QString CFilePreviewPanel::FactText(int fact) const
{
    return fact >= 0 && fact < kFactCount ? m_facts[fact]->text() : QString();
}

void CFilePreviewPanel::EnableInfoFields(bool enable)
{
    for (int fact = 0; fact < kFactCount; ++fact) {
        m_factLabels[fact]->setEnabled(enable);
        m_facts[fact]->setEnabled(enable);
    }
}

// The blank has the size inside the frame and the palette's background, so an empty pane looks
// like the ground that DrawPicture paints around a picture.
void CFilePreviewPanel::ClearPreview()
{
    QPixmap blank(m_pPane->contentsRect().size());
    blank.fill(QColor::fromRgb(m_paneBackground));
    m_pPane->setPixmap(blank);
    EnableInfoFields(false);
    for (QLineEdit* fact : m_facts)
        fact->clear();
}

// Does not look at the Preview box; a caller that respects it asks IsPreviewOn first.
void CFilePreviewPanel::ShowPreview(const QString& path)
{
    if (!m_worker)
        return;
    m_worker->Request({});
    if (path.isEmpty()) {
        ClearPreview();
        return;
    }
    QFile file(path);
    // Opening the file only tests that it can be read; it is closed again because the sources open
    // it by path themselves.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        ClearPreview();
        return;
    }
    file.close();
    const std::string extension = [&] {
        std::string text = SplitOpenFileName(path.toStdString()).extension;
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    }();
    // The file's own thumbnail and facts come first, then the companion picture, then a full
    // import. The pane is cleared only when all three fail.
    if (extension == "ziv") {
        if (!PreviewNativeFile(path) && !PreviewSidePicture(path) && !PreviewByImport(path))
            ClearPreview();
        return;
    }
    ClearPreview();
    const OpenAction action = OpenActionFor(extension);
    // The worker comes last here, after the import and the companion picture. Without a renderer
    // in the request it uses its own default one.
    if (action == OpenAction::ExpandedStitches) {
        if (!PreviewByImport(path) && !PreviewSidePicture(path))
            m_worker->Request(path.toStdString());
    } else if (action == OpenAction::CondensedStitches) {
        if (!PreviewByImport(path) && !PreviewSidePicture(path)) {
            if (!m_davRenderer)
                m_davRenderer = std::make_unique<CDisplayDav>(PaneBackground());
            // The worker gets a plain pointer and draws with it on its own thread, so the renderer
            // must not be replaced while the worker runs.
            m_worker->Request(path.toStdString(), m_davRenderer.get());
        }
    } else if (action == OpenAction::HomeFormat || action == OpenAction::Tajima || action == OpenAction::Fdr
        || action == OpenAction::Fmc || action == OpenAction::Zsk || action == OpenAction::ShcPattern) {
        // Home-machine files have no renderer of their stitches in this program.
        if (!PreviewByImport(path))
            PreviewSidePicture(path);
    } else if (IsPictureExtension(extension)) {
        // A format that Qt cannot decode gives a null image, which leaves a plain background; the
        // version below is still looked up.
        DrawPicture(QImage(path));
        std::optional<std::string> version;
        if (extension == "eps" || extension == "ai")
            version = ReadCreatorText(path.toStdString());
        else if (extension == "cdr")
            version = ReadCorelVersion(path.toStdString());
        // ClearPreview has disabled all the facts, and only the version's row is enabled again.
        if (version) {
            m_facts[kVersion]->setText(QString::fromStdString(*version));
            m_facts[kVersion]->setEnabled(true);
            m_factLabels[kVersion]->setEnabled(true);
        }
    }
}

// Returns whether a thumbnail or a status record was found. The version is set and the fields are
// enabled even when the answer is false, and they stay if a later source fills the pane; without a
// preview record nothing is touched.
bool CFilePreviewPanel::PreviewNativeFile(const QString& path)
{
    const std::optional<NativePreview> preview = ReadNativePreview(path.toStdString());
    if (!preview)
        return false;
    m_facts[kVersion]->setText(QString::fromStdString(preview->version));
    if (!preview->thumbnail.empty()) {
        QImage thumbnail = QImage::fromData(preview->thumbnail.data(), static_cast<int>(preview->thumbnail.size()));
        // The older layout's icon is scaled to the pane. Other thumbnails keep their own size and
        // are laid on white, so their transparent parts show white.
        if (preview->scaleThumbnail) {
            DrawPicture(thumbnail);
        } else if (!thumbnail.isNull()) {
            QImage onWhite(thumbnail.size(), QImage::Format_RGB32);
            onWhite.fill(Qt::white);
            QPainter(&onWhite).drawImage(0, 0, thumbnail);
            m_pPane->setPixmap(QPixmap::fromImage(onWhite));
        }
    }
    if (preview->hasStatus) {
        m_facts[kStitchCount]->setText(QString::number(preview->stitchCount));
        m_facts[kWidth]->setText(DesignLength(preview->width));
        m_facts[kHeight]->setText(DesignLength(preview->height));
        m_facts[kDate]->setText(FileDate(path));
    }
    EnableInfoFields(true);
    return preview->shown;
}

bool CFilePreviewPanel::PreviewByImport(const QString& path)
{
    std::optional<Picture> picture;
    {
        // Declared before the document, so the prompts stay quiet until the document is destroyed
        // as well; the block ends both before the pane is touched.
        QuietPrompts quiet;
        CZIVDesignDocument document;
        document.ImportFile(path.toStdString());
        picture = RenderDesignPicture(document.Designs(), *document.GetProjectPalette(), kImportPreviewSize);
    }
    if (!picture)
        return false;
    QImage onWhite(picture->Width(), picture->Height(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, ToImage(*picture));
    m_pPane->setPixmap(QPixmap::fromImage(onWhite));
    return true;
}

bool CFilePreviewPanel::PreviewSidePicture(const QString& path)
{
    const auto bytes = ReadCompanionPicture(path.toStdString());
    if (!bytes)
        return false;
    // Bytes that do not decode make this false, so the caller's next source gets its turn.
    return DrawPicture(QImage::fromData(bytes->data(), static_cast<int>(bytes->size())));
}

bool CFilePreviewPanel::DrawPicture(const QImage& picture)
{
    const QSize client = m_pPane->contentsRect().size();
    QPixmap canvas(client);
    canvas.fill(QColor::fromRgb(m_paneBackground));
    if (picture.isNull()) {
        m_pPane->setPixmap(canvas);
        return false;
    }
    // The smaller ratio keeps the whole picture visible, and small pictures are enlarged too. A
    // 400 x 100 picture in a 200 x 200 area has the ratios 2 and 0.5, so it is drawn at 200 x 50
    // from the point (0, 75).
    const float scale = std::min(
        static_cast<float>(client.height()) / picture.height(), static_cast<float>(client.width()) / picture.width());
    const QSize drawn(static_cast<int>(picture.width() * scale), static_cast<int>(picture.height() * scale));
    QPainter painter(&canvas);
    painter.drawImage(
        QRect(QPoint((client.width() - drawn.width()) / 2, (client.height() - drawn.height()) / 2), drawn), picture);
    // The painter has to release the canvas before the label takes it.
    painter.end();
    m_pPane->setPixmap(canvas);
    return true;
}

// The worker ignores requests after this, so a later ShowPreview can still paint from the other
// sources but starts no drawing.
void CFilePreviewPanel::Stop()
{
    if (m_worker)
        m_worker->Stop();
}

} // namespace corvantia
