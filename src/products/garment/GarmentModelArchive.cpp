/*
 * Stores and loads the colour model of a garment in two forms: a binary stream through CArchive
 * and a keyed one through CXArchive. In the binary form a version number leads each record and
 * fields have no names, so the reading half of a method must take them in the order its storing
 * half wrote them. In the keyed form one run of calls serves both directions. Layers own their
 * colour sets, while valid combinations refer to them by pointer. A view stores the encoded
 * picture, not its pixels, and rebuilds its layer mask from the outlines after some loads.
 */
#include "artwork/picture/Image.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "platform/serial/Archive.h"
#include "platform/text/StringTable.h"
#include "products/garment/ColorComboData.h"

namespace corvantia {

namespace {

using namespace garment_archive;

constexpr std::uint32_t kFirstVersion = 1;
// Views are written with this number; it tells the reader that a clip rectangle follows the stored
// colours.
constexpr std::uint32_t kViewVersion = 2;

// Ends a load whose version number is unknown, because the layout of the bytes that follow is then
// unknown too. Colour sets and views use it; the other records here leave their later fields
// unread instead.
[[noreturn]] void BadSchema(const char* what)
{
    throw CArchiveException(CArchiveException::badSchema, std::string(what) + ": unknown stored version");
}

template <class T> void WriteOwned(CArchive& ar, const std::vector<std::unique_ptr<T>>& objects)
{
    ar.WriteCount(objects.size());
    for (const auto& object : objects)
        ar.WriteObject(object.get());
}

/// Objects that the reader alone owns; a null entry is skipped.
template <class T> std::vector<std::unique_ptr<T>> ReadOwned(CArchive& ar, const CRuntimeClass& expected)
{
    std::vector<std::unique_ptr<T>> objects;
    const std::size_t count = ar.ReadCount(sizeof(std::uint16_t));
    for (std::size_t i = 0; i < count; ++i) {
        // A local pointer owns the object until its type is proven. An object of another class is
        // destroyed at the end of the pass, so the result can hold fewer entries than the count.
        std::unique_ptr<CObject> read(ar.ReadOwnedObject(&expected));
        if (auto* typed = dynamic_cast<T*>(read.get())) {
            read.release();
            objects.emplace_back(typed);
        }
    }
    return objects;
}

template <class T> std::vector<std::unique_ptr<T>> ReadOwned(CArchive& ar)
{
    return ReadOwned<T>(ar, T::classRecord);
}

void ExchangeKeyedRect(CXArchive& ar, std::string_view key, PixelRect& rect)
{
    // When the object cannot be begun, the rectangle keeps its values and ObjectEnd must not run,
    // since the two calls pair up.
    if (!ar.ObjectBegin(key))
        return;
    ar.Attribute("left", rect.left);
    ar.Attribute("right", rect.right);
    ar.Attribute("top", rect.top);
    ar.Attribute("bottom", rect.bottom);
    ar.ObjectEnd();
}

void ExchangeKeyedSize(CXArchive& ar, std::string_view key, int& width, int& height)
{
    if (!ar.ObjectBegin(key))
        return;
    ar.Attribute("X", width);
    ar.Attribute("Y", height);
    ar.ObjectEnd();
}

} // namespace

const CRuntimeClass CGPViewGraphics::classRecord{
    "CGPViewGraphics", 1, &CreateInstance<CGPViewGraphics>, &CObject::classRecord, {}};
const CRuntimeClass CGPColorSet::classRecord{"CGPColorSet", 1, &CreateInstance<CGPColorSet>, &CObject::classRecord, {}};
const CRuntimeClass CGPColorLayer::classRecord{
    "CGPColorLayer", 1, &CreateInstance<CGPColorLayer>, &CObject::classRecord, {}};
const CRuntimeClass CGPValidColor::classRecord{
    "CGPValidColor", 1, &CreateInstance<CGPValidColor>, &CObject::classRecord, {}};
const CRuntimeClass CGPStoredImages::classRecord{
    "CGPStoredImages", 1, &CreateInstance<CGPStoredImages>, &CObject::classRecord, {}};
const CRuntimeClass CGPColorChangeImageData::classRecord{
    "CGPColorChangeImageData", 1, &CreateInstance<CGPColorChangeImageData>, &CObject::classRecord, {}};
const CRuntimeClass CGPGarmentImage::classRecord{
    "CGPGarmentImage", 1, &CreateInstance<CGPGarmentImage>, &CObject::classRecord, {}};

CGPViewGraphics::CGPViewGraphics() = default;
CGPViewGraphics::~CGPViewGraphics() = default;
CGPColorSet::CGPColorSet() = default;
CGPColorSet::~CGPColorSet() = default;
CGPColorLayer::CGPColorLayer() = default;
CGPColorLayer::~CGPColorLayer() = default;
CGPValidColor::CGPValidColor() = default;
CGPStoredImages::CGPStoredImages() = default;
CGPColorChangeImageData::CGPColorChangeImageData() : ViewName(LookupText(CGPColorComboData::kDefaultViewNameText))
{
}
CGPColorChangeImageData::~CGPColorChangeImageData() = default;
CGPGarmentImage::CGPGarmentImage() = default;
CGPGarmentImage::~CGPGarmentImage() = default;

// Per-view graphics.

void CGPViewGraphics::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kFirstVersion;
        WriteOwned(ar, Outlines);
        ar << ViewName;
        return;
    }
    const auto version = ar.ReadValue<std::uint32_t>();
    // The outlines are read whatever the version is; an unknown version then leaves the view name
    // unchanged.
    Outlines = ReadOwned<COutlines>(ar);
    if (version == kFirstVersion)
        ar >> ViewName;
}

bool CGPViewGraphics::Serialize(CXArchive& ar)
{
    ar.Value("ViewName", ViewName);
    ExchangeDesignObjects(ar, "Outlines", Outlines);
    return true;
}

// Colour sets.

std::unique_ptr<CGPColorSet> CGPColorSet::Duplicate() const
{
    // The texture is cloned, so that the two sets never own the same object. ViewGraphics is left
    // out, and the colour name is taken over as it is, so both sets carry the same one.
    auto copy = std::make_unique<CGPColorSet>();
    copy->SaturationVar = SaturationVar;
    copy->TargetColor = TargetColor;
    copy->ColorName = ColorName;
    copy->LayerName = LayerName;
    copy->ColorCode = ColorCode;
    if (TexturePtr)
        copy->TexturePtr = TexturePtr->Clone();
    return copy;
}

void CGPColorSet::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kFirstVersion;
        WriteOwned(ar, ViewGraphics);
        ar << static_cast<std::int32_t>(SaturationVar) << TargetColor << ColorName << LayerName;
        ar.WriteObject(TexturePtr.get());
        ar << ColorCode;
        return;
    }
    const auto version = ar.ReadValue<std::uint32_t>();
    ViewGraphics = ReadOwned<CGPViewGraphics>(ar);
    if (version != kFirstVersion)
        BadSchema("colour set");
    SaturationVar = ar.ReadValue<std::int32_t>();
    ar >> TargetColor >> ColorName >> LayerName;
    ReserveColorSetName(ColorName);
    TexturePtr.reset(ar.ReadOwnedObjectOf<COutlines>());
    ar >> ColorCode;
}

bool CGPColorSet::Serialize(CXArchive& ar)
{
    // ViewGraphics has no key here, so a set loaded from this form keeps whatever graphics it held
    // before.
    ar.Value("SaturationVar", SaturationVar);
    ar.Value("TargetColor", TargetColor);
    ar.Value("ColorName", ColorName);
    if (!ar.IsStoring())
        ReserveColorSetName(ColorName);
    ar.Value("LayerName", LayerName);
    ExchangeDesignObject(ar, "TexturePtr", TexturePtr);
    ar.Value("ColorCode", ColorCode);
    return true;
}

// Layers.

void CGPColorLayer::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kFirstVersion;
        WriteOwned(ar, Colors);
        // CurrSelected is a one-based position in Colors, 1 being the first set, so it keeps its
        // meaning only while the sets are stored in their order.
        ar << static_cast<std::int32_t>(CurrSelected) << LayerName;
        return;
    }
    const auto version = ar.ReadValue<std::uint32_t>();
    Colors = ReadOwned<CGPColorSet>(ar);
    if (version != kFirstVersion)
        return;
    CurrSelected = ar.ReadValue<std::int32_t>();
    ar >> LayerName;
}

bool CGPColorLayer::Serialize(CXArchive& ar)
{
    ExchangeOwned(ar, "Colors", Colors, true);
    ar.Value("CurrSelected", CurrSelected);
    ar.Value("LayerName", LayerName);
    // ColorNumber travels in this form alone; the binary record does not hold it.
    ar.Value("ColorNumber", ColorNumber);
    return true;
}

// Valid colour combinations.

bool CGPValidColor::Uses(const CGPColorSet* set) const
{
    // Compares addresses, not colours: a Duplicate of a listed set does not count as used.
    return std::find(Colors.begin(), Colors.end(), set) != Colors.end();
}

void CGPValidColor::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kFirstVersion;
        ar.WriteCount(Colors.size());
        for (const CGPColorSet* set : Colors)
            ar.WriteObject(set);
        ar << static_cast<std::int32_t>(IsDefault);
        return;
    }
    const auto version = ar.ReadValue<std::uint32_t>();
    Colors.clear();
    const std::size_t count = ar.ReadCount(sizeof(std::uint16_t));
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<CObject> keeper;
        auto* set = dynamic_cast<CGPColorSet*>(ar.ReadReferencedObject(&CGPColorSet::classRecord, keeper));
        // An object that arrives in keeper is held in Unowned to stay alive and is not listed in
        // Colors. A plain pointer is listed without being owned, and null or an object of another
        // class is dropped. If one of three stored references comes with a keeper, at most two
        // entries reach Colors.
        if (keeper)
            Unowned.push_back(std::move(keeper));
        else if (set)
            Colors.push_back(set);
    }
    if (version == kFirstVersion)
        IsDefault = ar.ReadValue<std::int32_t>();
}

bool CGPValidColor::Serialize(CXArchive& ar)
{
    ExchangeReferences(ar, "Colors", Colors, false);
    ar.Value("IsDefault", IsDefault);
    // The binary record has no sizes, so they survive only in this form.
    ExchangeStrings(ar, "Sizes", Sizes, true);
    return true;
}

// Stored pictures.

void CGPStoredImages::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kFirstVersion << Path << static_cast<std::int32_t>(RefCount);
        WriteBlock(ar, ImageData);
        return;
    }
    const auto version = ar.ReadValue<std::uint32_t>();
    // Nothing but the version has been read yet, so an unknown one leaves path, count and data as
    // they were.
    if (version != kFirstVersion)
        return;
    ar >> Path;
    RefCount = ar.ReadValue<std::int32_t>();
    ImageData = ReadBlock(ar);
}

bool CGPStoredImages::Serialize(CXArchive& ar)
{
    ar.Value("Path", Path);
    ar.Value("RefCount", RefCount);
    ar.ValueBin("ImageData", ImageData);
    return true;
}

// Views.

void CGPColorChangeImageData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kViewVersion;
        PointsToPixels.Serialize(ar);
        ar << ViewName << static_cast<std::int32_t>(ImageWidth) << static_cast<std::int32_t>(ImageHeight)
           << static_cast<std::int32_t>(EdgeSmooth);
        WriteColors(ar, LayerColors);
        WriteStrings(ar, LayerNames);
        WriteOwned(ar, StoredColors);
        // The reader's loop relies on the order left, top, right, bottom; swapping two here would
        // swap those sides on load.
        for (int side : {ClipRect.left, ClipRect.top, ClipRect.right, ClipRect.bottom})
            ar << static_cast<std::int32_t>(side);
        ar << JpegFileName;
        WriteBlock(ar, JpegData);
        // This empty block fills the slot that the reader puts into SecondBlock. Without it the
        // reader would take the start of the transformation for a block.
        WriteBlock(ar, {});
        ImageTransformation.Serialize(ar);
        WriteOwned(ar, OutlineData);
        return;
    }
    const auto version = ar.ReadValue<std::uint32_t>();
    if (version != kFirstVersion && version != kViewVersion)
        BadSchema("garment view");
    PointsToPixels.Serialize(ar);
    ar >> ViewName;
    ImageWidth = ar.ReadValue<std::int32_t>();
    ImageHeight = ar.ReadValue<std::int32_t>();
    EdgeSmooth = ar.ReadValue<std::int32_t>();
    LayerColors = ReadColors(ar);
    LayerNames = ReadStrings(ar);
    StoredColors = ReadOwned<CGPColorSet>(ar);
    // A version 1 view has no rectangle in the stream, and reading one would eat four numbers of
    // what follows. ClipRect then keeps the value it had.
    if (version == kViewVersion) {
        for (int* side : {&ClipRect.left, &ClipRect.top, &ClipRect.right, &ClipRect.bottom})
            *side = ar.ReadValue<std::int32_t>();
    }
    ar >> JpegFileName;
    JpegData = ReadBlock(ar);
    // A stream may name the picture without carrying its bytes, which are then read from the named
    // file. If that file cannot be opened, JpegData stays empty and the load goes on with the
    // other fields.
    if (JpegData.empty() && !JpegFileName.empty()) {
        // Only the picture's bytes are kept: pixels belong to the view being edited, which this one is not yet.
        LoadJpegFile(std::filesystem::path(JpegFileName));
        ReleasePixels();
    }
    SecondBlock = ReadBlock(ar);
    ImageTransformation.Serialize(ar);
    OutlineData = ReadOwned<CDesign>(ar);
    // The mask is built from the outlines and PointsToPixels, so this step must come after both
    // have been read.
    if (version == kFirstVersion)
        BuildLayerMask(OutlineData, nullptr, CAffineTransformation(PointsToPixels));
}

bool CGPColorChangeImageData::Serialize(CXArchive& ar)
{
    ar.Value("PointsToPixels", PointsToPixels);
    ar.Value("ViewName", ViewName);
    ExchangeKeyedSize(ar, "ImageSizePixels", ImageWidth, ImageHeight);
    ar.Value("EdgeSmooth", EdgeSmooth);
    ExchangeNumbers(ar, "LayerColors", LayerColors);
    ExchangeStrings(ar, "LayerNames", LayerNames, true);
    ExchangeOwned(ar, "StoredColors", StoredColors, false);
    ExchangeKeyedRect(ar, "ClipRect", ClipRect);
    std::vector<std::unique_ptr<COutlines>> groups;
    // ExchangeDesignObjects works on COutlines pointers while the view holds CDesign ones, so for
    // storing the groups are lent to a temporary vector. That leaves null entries in OutlineData,
    // which are cleared before the loop below moves the same objects back. On loading, the vector
    // starts empty and receives what the stream holds.
    if (ar.IsStoring()) {
        for (auto& group : OutlineData)
            groups.emplace_back(group.release());
    }
    ExchangeDesignObjects(ar, "OutlineData", groups);
    if (ar.IsStoring())
        OutlineData.clear();
    for (auto& object : groups) {
        // An object that is no CDesign stays in the temporary vector and is destroyed with it.
        if (auto* group = dynamic_cast<CDesign*>(object.get())) {
            object.release();
            OutlineData.emplace_back(group);
        }
    }
    ar.Value("ImageTransformation", ImageTransformation);
    ar.Value("JpegFileName", JpegFileName);
    ar.Value("Default", Default);
    ar.ValueBin("JpegData", JpegData);
    if (ar.IsLoading())
        BuildLayerMask(OutlineData, nullptr, CAffineTransformation(PointsToPixels));
    return true;
}

void CGPGarmentImage::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kFirstVersion;
        ar.WriteObject(ImageData.get());
        return;
    }
    const auto version = ar.ReadValue<std::uint32_t>();
    // An unknown version leaves ImageData untouched. It may be null, and the JPEG export passes
    // over such a view.
    if (version == kFirstVersion)
        ImageData.reset(ar.ReadOwnedObjectOf<CGPColorChangeImageData>());
}

bool CGPGarmentImage::Serialize(CXArchive& ar)
{
    ExchangeOwnedObject(ar, "ImageData", ImageData);
    return true;
}

} // namespace corvantia
