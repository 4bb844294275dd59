/*
 * Serves the file manager for one design file with a thumbnail, an icon or property pages.
 * InitializeWithStream keeps the name and either decodes a stored picture at once or keeps the raw
 * bytes, which GetThumbnail renders when it learns the size. Initialize keeps a list of files,
 * from which AddPages builds the sheet. Both routes leave their file name and extension in the
 * same two members, and GetIconLocation works from these, so one route has to run before it.
 */
#include "shellext/thumbnail/ShlExtn.h"

#include "platform/text/StringTable.h"
#include "shellext/ShellTexts.h"
#include "shellext/design/EmbroideryDesign.h"
#include "shellext/names/NamSelBase.h"
#include "shellext/names/NameListsForm.h"
#include "shellext/sheet/StatusPage.h"
#include "shellext/status/DesignStatus.h"
#include "shellext/thumbnail/DesignFileTypes.h"

#include <QString>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace corvantia::shellext {

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
// For this index GetIconLocation reuses an icon already built instead of reading the side file
// again.
constexpr int NativeIconIndex = 2;
constexpr QRgb kTransparentBlack = 0x00000000;

bool EndsWithNativeExtension(const std::string& name)
{
    // A shorter name would make the unsigned subtraction below wrap, and substr would throw.
    if (name.size() < 3)
        return false;
    std::string ending = name.substr(name.size() - 3);
    // toupper is undefined for negative char values, hence the unsigned char parameter.
    std::transform(ending.begin(), ending.end(), ending.begin(),
        [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return ending == "ZIV";
}

/// The standard sixteen colours, into which an icon's picture is reduced.
QVector<QRgb> SixteenColors()
{
    // The position is the palette index: 0 is black, 15 is white.
    return {qRgb(0, 0, 0), qRgb(128, 0, 0), qRgb(0, 128, 0), qRgb(128, 128, 0), qRgb(0, 0, 128), qRgb(128, 0, 128),
        qRgb(0, 128, 128), qRgb(192, 192, 192), qRgb(128, 128, 128), qRgb(255, 0, 0), qRgb(0, 255, 0),
        qRgb(255, 255, 0), qRgb(0, 0, 255), qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

} // namespace

CShlExtn::CShlExtn(std::filesystem::path programPath) : m_programPath(std::move(programPath))
{
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs the full types.
CShlExtn::~CShlExtn() = default;

ShellResult CShlExtn::Initialize(std::vector<std::filesystem::path> files)
{
    m_selection = std::move(files);
    return ShellResult::Ok;
}

ShellResult CShlExtn::AddPages(const AddPageFunction& addPage)
{
    // Calling an empty std::function would throw, so a missing callback ends here as well.
    if (m_selection.size() != 1 || !addPage)
        return ShellResult::Ok;
    RegisterShellTexts();
    const std::filesystem::path& file = m_selection.front();
    m_fileName = file.string();
    const std::string extension = file.extension().string();
    // extension() includes the dot, which is dropped so that both routes store the same form:
    // ".dst" becomes "dst".
    m_extension = extension.empty() ? std::string() : extension.substr(1);
    DesignStatusFound found = FindDesignStatus(file);
    m_status = std::move(found.record);
    if (!m_status)
        return ShellResult::Ok;
    const QString statusTitle = QString::fromStdString(LookupText(ShellText::kDesignStatus));
    // The page receives a bare pointer while the record stays owned by m_status. A refused first
    // page also ends the attempt to add the second.
    if (!addPage(std::make_unique<CStatusPage>(file, m_status.get(), PointsPerUnit()), statusTitle)
        || !found.groupNames)
        return ShellResult::Ok;
    auto handler = std::make_unique<CNamSelBase>(file);
    auto page = std::make_unique<CNameListsForm>();
    // The handler has to meet the form before the form is moved into the sheet, and it is kept
    // only if the sheet accepts the page.
    handler->InitDialog(page.get());
    if (addPage(std::move(page), QString::fromStdString(LookupText(ShellText::kGroupNames))))
        m_groupNames = std::move(handler);
    return ShellResult::Ok;
}

ShellResult CShlExtn::InitializeWithStream(std::vector<std::uint8_t> bytes, const std::string& name)
{
    m_typeCode = NoTypeCode;
    m_fileName = name;
    // The last dot counts: "rose.v2.dst" has the extension "dst".
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        m_extension.clear();
        return ShellResult::InvalidArgument;
    }
    m_extension = name.substr(dot + 1);
    m_thumbnail = QImage();
    m_alpha = false;
    m_data.clear();
    if (EndsWithNativeExtension(name)) {
        m_typeCode = NativeTypeCode;
        // The bytes of a native file are not kept, so m_data stays empty and GetThumbnail goes
        // straight to the decoded picture.
        return PrepareStoredPicture(bytes) ? ShellResult::Ok : ShellResult::False;
    }
    m_data = std::move(bytes);
    m_typeCode = TypeCodeOf(m_extension);
    // False means that no picture is ready yet, not that the file was rejected.
    return ShellResult::False;
}

ShellResult CShlExtn::GetThumbnail(int cx, QImage& thumbnail, ThumbnailAlpha& alpha)
{
    if (!m_data.empty() && m_typeCode != NoTypeCode && m_typeCode != NativeTypeCode && cx > 0) {
        CEmbroideryDesign design;
        if (design.OpenBuffer(m_data.data(), static_cast<int>(m_data.size()), m_typeCode)) {
            QImage rendered(cx, cx, QImage::Format_ARGB32);
            design.RenderThumbnail(cx, {}, &rendered);
            TakePicture(std::move(rendered), kWhite);
            // TakePicture noted the alpha channel of its ARGB source, but the result is flattened
            // onto white, so the flag has to be reset after the call.
            m_alpha = false;
        }
    }
    if (m_thumbnail.isNull())
        return ShellResult::False;
    // The member is emptied here: a second call finds no stored picture, whereas kept machine
    // bytes are rendered anew.
    thumbnail = std::move(m_thumbnail);
    alpha = m_alpha ? ThumbnailAlpha::Argb : ThumbnailAlpha::Rgb;
    m_thumbnail = QImage();
    return ShellResult::Ok;
}

ShellResult CShlExtn::GetIconLocation(IconLocation& where)
{
    where = IconLocation{};
    where.flags = PerInstance | DontCache;
    if (m_fileName.empty())
        return ShellResult::Failed;
    const int index = IconIndexOf(m_extension);
    if (index < 0)
        return ShellResult::Failed;
    if (index != NativeIconIndex || m_icon.isNull())
        m_icon = SideFileIcon(SideFilePath(m_fileName));
    // A built icon is offered under the design file's own name, and its flag replaces the two set
    // above. Otherwise the program's path and the index select an icon.
    if (!m_icon.isNull()) {
        where.builtIcon = true;
        where.flags = NotFileName;
        where.location = m_fileName;
    } else {
        where.location = m_programPath.string();
    }
    where.index = index;
    return ShellResult::Ok;
}

QImage CShlExtn::SideFileIcon(const std::filesystem::path& sideFile)
{
    std::ifstream file(sideFile, std::ios::binary);
    if (!file)
        return {};
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    constexpr std::size_t pictureAt = SideFileHeaderBytes + SideFileRecordBytes;
    // The picture starts at 4 + 228 = 232, so at least 233 bytes are needed. Testing the size
    // first also guards the two mark bytes.
    if (bytes.size() <= pictureAt || bytes[0] != 1 || bytes[1] != 1)
        return {};
    QImage picture;
    if (!picture.loadFromData(bytes.data() + pictureAt, static_cast<int>(bytes.size() - pictureAt)))
        return {};
    QImage resized = picture.convertToFormat(QImage::Format_RGB32)
                         .scaled(IconSize, IconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // ThresholdDither takes the closest palette colour without spreading the error to neighbouring
    // pixels.
    return resized.depth() > 4 ? resized.convertToFormat(QImage::Format_Indexed8, SixteenColors(), Qt::ThresholdDither)
                               : resized;
}

// The background's alpha selects the mode: zero keeps the picture's own transparency, anything
// else flattens the picture onto that colour.
void CShlExtn::TakePicture(QImage picture, QRgb background)
{
    m_alpha = picture.hasAlphaChannel();
    if (!m_alpha || qAlpha(background) == 0) {
        m_thumbnail = picture.hasAlphaChannel() ? picture.convertToFormat(QImage::Format_ARGB32)
                                                : picture.convertToFormat(QImage::Format_RGB32);
        return;
    }
    // A picture with alpha laid on an opaque background.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(background);
    // Plain ARGB32 is not premultiplied, as the mixing formula expects.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < flat.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        QRgb* to = reinterpret_cast<QRgb*>(flat.scanLine(y));
        for (int x = 0; x < flat.width(); ++x) {
            const int a = qAlpha(from[x]);
            // Adding 127 rounds to nearest: 10 over 255 with a = 100 gives (1000 + 39525 + 127) /
            // 255 = 159, where plain division gives 158.
            auto mix = [a](int over, int under) { return (over * a + under * (255 - a) + 127) / 255; };
            to[x] = qRgb(mix(qRed(from[x]), qRed(to[x])), mix(qGreen(from[x]), qGreen(to[x])),
                mix(qBlue(from[x]), qBlue(to[x])));
        }
    }
    m_thumbnail = std::move(flat);
}

} // namespace corvantia::shellext
