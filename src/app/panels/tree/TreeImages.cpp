/*
 * Draws the small pictures beside the tree rows and caches the costly ones. Fixed pictures are
 * painted on each call from a table of labels and colours, while thumbnails and swatches share one
 * pool of slots, linked by index from least to most recently used. An object or row remembers only
 * its slot number, and the slot must still match what is asked for. If it does not,
 * TakeLeastRecent gives up the oldest slot and the picture is rendered into it. Reset builds the
 * links and must run before the first lookup, as it does in the constructor.
 */
#include "app/panels/tree/TreeImages.h"

#include "app/panels/tree/TreeViewData.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

namespace corvantia {

namespace {

/// The outline rectangle of a thumbnail is the bounding rectangle widened by this much on every side.
constexpr double kThumbnailMargin = 5.0;
/// Below this brightness a swatch's number is written in white.
constexpr int kDarkComponent = 50;
constexpr int kNoColourIndex = -1;

// Red is in the lowest byte, then green, then blue, so 0x0000FF is pure red. ToColorRef packs the
// same layout.
QColor FromColorRef(std::uint32_t value)
{
    return QColor(
        static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF), static_cast<int>((value >> 16) & 0xFF));
}

std::uint32_t ToColorRef(QColor colour)
{
    return static_cast<std::uint32_t>(colour.red()) | (static_cast<std::uint32_t>(colour.green()) << 8)
        | (static_cast<std::uint32_t>(colour.blue()) << 16);
}

// The largest component decides, so all three must be below the limit: (49, 49, 49) is dark, (0,
// 0, 50) is not.
bool IsDark(QColor colour)
{
    return std::max({colour.red(), colour.green(), colour.blue()}) < kDarkComponent;
}

/// The short label and colour of a fixed picture.
struct FixedLook {
    // Held as UTF-8 bytes, which FixedImage decodes.
    const char* label;
    QColor colour;
};

// The kGeneric entry must stay in the table: FixedImage falls back on it through at, which throws
// for a missing key.
const std::map<int, FixedLook>& FixedLooks()
{
    static const std::map<int, FixedLook> looks = {
        {TreeImages::kGeneric, {"", QColor(160, 160, 160)}},
        {TreeImages::kWalk, {"W", QColor(70, 130, 70)}},
        {TreeImages::kHiddenObject, {"\xE2\x80\x93", QColor(190, 190, 190)}},
        {TreeImages::kOtherPoint, {"\xE2\x80\xA2", QColor(120, 120, 120)}},
        {TreeImages::kStraightPoint, {"\xE2\x96\xA0", QColor(60, 90, 160)}},
        {TreeImages::kCurvePoint, {"\xE2\x97\x8F", QColor(60, 140, 90)}},
        {TreeImages::kWidthPoint, {"\xE2\x86\x94", QColor(150, 90, 60)}},
        {TreeImages::kManual, {"H", QColor(130, 100, 60)}},
        {TreeImages::kMergeButton, {"\xE2\x86\x91", QColor(90, 110, 150)}},
        {TreeImages::kColorChange, {"C", QColor(200, 60, 60)}},
        {TreeImages::kTrim, {"T", QColor(90, 90, 90)}},
        {TreeImages::kReturnOrigin, {"O", QColor(60, 120, 60)}},
        {TreeImages::kPicture, {"P", QColor(70, 110, 180)}},
        {TreeImages::kProject, {"D", QColor(40, 80, 150)}},
        {TreeImages::kBorer, {"B", QColor(120, 80, 40)}},
        {TreeImages::kStop, {"S", QColor(190, 40, 40)}},
        {TreeImages::kSpeed, {"V", QColor(60, 60, 160)}},
        {TreeImages::kThreadFeed, {"F", QColor(60, 140, 140)}},
        {TreeImages::kPragma, {"#", QColor(110, 110, 110)}},
        {TreeImages::kComment, {"\"", QColor(110, 110, 110)}},
        {TreeImages::kAutoBlatt, {"A", QColor(140, 60, 140)}},
        {TreeImages::kCord, {"K", QColor(140, 100, 40)}},
        {TreeImages::kFestoon, {"E", QColor(40, 140, 90)}},
        {TreeImages::kStupfel, {"U", QColor(90, 40, 140)}},
        {TreeImages::kSequin, {"Q", QColor(200, 150, 0)}},
        {TreeImages::kOtherFunction, {"M", QColor(100, 100, 130)}},
    };
    return looks;
}

} // namespace

TreeImages::TreeImages() : m_background(203, 209, 194)
{
    Reset();
}

void TreeImages::SetImageSize(QSize size)
{
    m_size = size;
    // Cached pictures still have the old size, so all slots are dropped.
    Reset();
}

int TreeImages::FixedImageOf(int objectType)
{
    namespace Type = ObjectTypeCode;
    static const std::map<int, int> fixed
        = {{Type::kColorChange, kColorChange}, {Type::kTrim, kTrim}, {Type::kReturnOrigin, kReturnOrigin},
            {Type::kBorer, kBorer}, {Type::kStop, kStop}, {Type::kSpeed, kSpeed}, {Type::kThreadFeed, kThreadFeed},
            {Type::kPragma, kPragma}, {Type::kComment, kComment}, {Type::kAutoBlattStitch, kAutoBlatt},
            {Type::kCord, kCord}, {Type::kFestoon, kFestoon}, {Type::kStupfel, kStupfel}, {Type::kSequin, kSequin}};
    // The table comes first, so the general test below decides only for kinds without a picture of
    // their own.
    if (const auto found = fixed.find(objectType); found != fixed.end())
        return found->second;
    return IsMachineFunctionType(objectType) ? kOtherFunction : -1;
}

int TreeImages::PointImageOf(int pointType)
{
    switch (pointType) {
    case 2:
    case 53:
        return kStraightPoint;
    case 3:
    case 46:
    case 52:
        return kCurvePoint;
    case 41:
    case 42:
        return kWidthPoint;
    default:
        return kOtherPoint;
    }
}

QImage TreeImages::FixedImage(int index) const
{
    // A new QImage has undefined content, so it is cleared first; the area outside the rounded
    // corners stays transparent.
    QImage image(m_size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const auto found = FixedLooks().find(index);
    const FixedLook look = found != FixedLooks().end() ? found->second : FixedLooks().at(kGeneric);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(image.rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(look.colour.darker(140));
    painter.setBrush(look.colour);
    painter.drawRoundedRect(box, 3, 3);
    QFont font = painter.font();
    // Two thirds of the height, but at least 8 pixels: height 15 gives 10, and height 9 gives 8
    // instead of 6.
    font.setPixelSize(std::max(8, m_size.height() * 2 / 3));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, QString::fromUtf8(look.label));
    return image;
}

void TreeImages::Reset()
{
    // Slot 0 starts as the least recent and the last slot as the most recent. Slot numbers still
    // stored in objects and rows do no harm, since the new slots are not valid and the lookups
    // miss.
    m_slots.assign(kCacheSlots, ValidImages{});
    for (int i = 0; i < kCacheSlots; ++i) {
        m_slots[static_cast<std::size_t>(i)].previous = i - 1;
        m_slots[static_cast<std::size_t>(i)].next = i + 1 < kCacheSlots ? i + 1 : -1;
    }
    m_leastRecent = 0;
    m_mostRecent = kCacheSlots - 1;
}

void TreeImages::InvalidateAll()
{
    for (ValidImages& slot : m_slots)
        slot.valid = false;
}

// Works without access to the cache: clearing the object's slot number makes its next lookup miss.
// The old slot keeps its picture until it becomes the least recent and is reused.
void TreeImages::Invalidate(COutlines& object)
{
    object.m_nTreeCacheIndex = -1;
}

void TreeImages::Touch(int slot)
{
    // This return also keeps the list intact, because the steps below would link the last slot to
    // itself.
    if (slot == m_mostRecent)
        return;
    ValidImages& entry = m_slots[static_cast<std::size_t>(slot)];
    // Unlinks the slot by joining its neighbours, then appends it. With order 0, 1, 2, touching 1
    // joins 0 to 2 and puts 1 behind 2, giving 0, 2, 1. A slot without a predecessor is the head,
    // so the head moves on.
    if (entry.previous >= 0)
        m_slots[static_cast<std::size_t>(entry.previous)].next = entry.next;
    else
        m_leastRecent = entry.next;
    if (entry.next >= 0)
        m_slots[static_cast<std::size_t>(entry.next)].previous = entry.previous;
    entry.previous = m_mostRecent;
    entry.next = -1;
    m_slots[static_cast<std::size_t>(m_mostRecent)].next = slot;
    m_mostRecent = slot;
}

int TreeImages::TakeLeastRecent()
{
    const int slot = m_leastRecent;
    ValidImages& entry = m_slots[static_cast<std::size_t>(slot)];
    // The object that held the slot may be gone (undo replaces objects), so it is not touched: its stored slot
    // no longer names it, and it renders again when it is next drawn.
    entry.object = nullptr;
    entry.valid = false;
    // The slot goes to the recent end at once, so the next request takes a different one. The
    // caller has to fill it.
    Touch(slot);
    return slot;
}

QImage TreeImages::Thumbnail(COutlines& object)
{
    // A recoloured object is drawn again even when no hint named it.
    const std::uint32_t colour = static_cast<std::uint32_t>(object.GetColorInfoCopy().m_nColor);
    const int stored = object.m_nTreeCacheIndex;
    if (stored >= 0 && stored < kCacheSlots) {
        ValidImages& slot = m_slots[static_cast<std::size_t>(stored)];
        // The stored number alone is not enough, since the slot may have gone to something else in
        // the meantime. It must name this object, be valid and have been drawn in the present
        // colour.
        if (slot.object == &object && slot.valid && slot.colourValue == colour) {
            Touch(stored);
            return slot.image;
        }
    }
    const int taken = TakeLeastRecent();
    ValidImages& slot = m_slots[static_cast<std::size_t>(taken)];
    slot.object = &object;
    slot.valid = true;
    slot.colourValue = colour;
    slot.image = RenderObject(object);
    object.m_nTreeCacheIndex = taken;
    ++m_nRendered;
    return slot.image;
}

QImage TreeImages::Swatch(Oru4TreeViewData& record)
{
    const std::uint32_t value = static_cast<std::uint32_t>(record.colour.m_nColor);
    if (record.cacheSlot >= 0 && record.cacheSlot < kCacheSlots) {
        ValidImages& slot = m_slots[static_cast<std::size_t>(record.cacheSlot)];
        // A slot with an object belongs to a thumbnail, so a swatch requires it to be null, along
        // with an equal number and colour.
        if (!slot.object && slot.valid && slot.colourNumber == record.number && slot.colourValue == value) {
            Touch(record.cacheSlot);
            return slot.image;
        }
    }
    const int taken = TakeLeastRecent();
    ValidImages& slot = m_slots[static_cast<std::size_t>(taken)];
    // The slot's object is already null from TakeLeastRecent, and it has to stay so for the test
    // above to succeed next time.
    slot.valid = true;
    slot.colourNumber = record.number;
    slot.colourValue = value;
    const bool noColour = record.kind == TreeItemKind::ColorPart && record.colourIndex == kNoColourIndex;
    slot.image = RenderSwatch(value, record.number, noColour);
    record.cacheSlot = taken;
    // Swatches count as rendered pictures too.
    ++m_nRendered;
    return slot.image;
}

QImage TreeImages::RenderObject(COutlines& object) const
{
    const int width = m_size.width();
    const int height = m_size.height();
    CRect2D bounds;
    PictureSurface surface(width, height, ToColorRef(m_background));
    // Sequins, borers and objects without a bounding rectangle leave just the background.
    const bool drawn = object.GetBoundingRect(bounds, 0) != 0 && object.ObjectType() != ObjectTypeCode::kSequin
        && object.ObjectType() != ObjectTypeCode::kBorer;
    if (drawn) {
        // The sides are sorted because the rectangle may run either way. The margin makes both
        // extents at least 10, so even a single point does not cause a division by zero in the
        // scale.
        const double left = std::min(bounds.left, bounds.right) - kThumbnailMargin;
        const double right = std::max(bounds.left, bounds.right) + kThumbnailMargin;
        const double bottom = std::min(bounds.top, bounds.bottom) - kThumbnailMargin;
        const double top = std::max(bounds.top, bounds.bottom) + kThumbnailMargin;
        // The tighter direction sets the scale. For a 16 by 15 picture and a widened object of 32
        // by 60, the ratios are 0.5 and 0.25. At 0.25 the object covers 8 by 15 pixels, with 4
        // left free on either side.
        const double scale = std::min(width / (right - left), height / (top - bottom));
        // Design y grows upwards, picture rows downwards; the object is centred.
        surface.SetTransform(SurfaceMatrix{scale, 0, 0, -scale, (width - scale * (right - left)) / 2 - scale * left,
            (height - scale * (top - bottom)) / 2 + scale * top});
        COutlineDrawParams params(surface, 100, m_palette);
        object.Draw(params);
    }
    const Picture& picture = surface.GetPicture();
    QImage image(reinterpret_cast<const uchar*>(picture.Pixels().data()), picture.Width(), picture.Height(),
        QImage::Format_ARGB32);
    // The image above merely wraps the surface's pixels, which go away with the surface on return.
    // The copy gives the caller pixels of its own.
    return image.copy();
}

QImage TreeImages::RenderSwatch(std::uint32_t colour, int number, bool noColour) const
{
    QImage image(m_size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const QColor thread = noColour ? QColor(Qt::white) : FromColorRef(colour);
    // Covers the whole image, whose content is undefined until now.
    painter.fillRect(image.rect(), thread);
    if (noColour)
        painter.fillRect(image.rect(), QBrush(Qt::black, Qt::DiagCrossPattern));
    painter.setPen(Qt::black);
    // A one pixel outline reaches one pixel beyond the rectangle's width and height, so the
    // rectangle is made smaller to keep the right and bottom edges visible.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    // Zero or a negative number leaves the swatch without text. The font takes three fifths of the
    // height, at least 7 pixels: height 15 gives 9.
    if (number > 0) {
        QFont font = painter.font();
        font.setPixelSize(std::max(7, m_size.height() * 3 / 5));
        painter.setFont(font);
        painter.setPen(IsDark(thread) ? Qt::white : Qt::black);
        painter.drawText(image.rect(), Qt::AlignCenter, QString::number(number));
    }
    return image;
}

} // namespace corvantia
