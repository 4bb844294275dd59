#include "designlib/layout/LayoutParts.h"

#include "designlib/DesignFormats.h"
#include "designlib/TraceLog.h"
#include "designlib/layout/XmlLayoutFile.h"
#include "document/BatchConversion.h"
#include "document/Oru4Doc.h"
#include "geometry/points/Rect2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/Letter.h"
#include "lettering/object/Lettering.h"
#include "objects/core/design/Design.h"
#include "objects/runs/ObjectConversion.h"
#include "objects/vectors/VectorObject.h"
#include "platform/serial/TextCodec.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace corvantia::layout {

namespace {

constexpr std::size_t kReplacedCharacters = 3;

/// The machine files that output types 0 to 19 name.
constexpr std::array<std::string_view, 20> kOutputExtensions = {"exp", "dav", "dst", "fdr", "fmc", "zsk", "pat", "oef",
    "pes", "csd", "hus", "pcs", "pcm", "jef", "xxx", "sew", "gnc", "emd", "shv", "pec"};

std::u16string WithLastThreeReplaced(std::u16string text, std::u16string_view by)
{
    text.resize(text.size() - std::min(text.size(), kReplacedCharacters));
    return text.append(by);
}

std::u16string ReplaceAll(std::u16string text, std::u16string_view from, std::u16string_view to)
{
    for (auto found = text.find(from); found != std::u16string::npos; found = text.find(from, found + to.size()))
        text.replace(found, from.size(), to);
    return text;
}

bool Normalised(COutlines& object, CRect2D& rect)
{
    if (!object.GetBoundingRect(rect, 0))
        return false;
    rect = CRect2D(std::min(rect.left, rect.right), std::max(rect.left, rect.right), std::max(rect.top, rect.bottom),
        std::min(rect.top, rect.bottom));
    return true;
}

} // namespace

bool IsFontType(int alphabetType)
{
    return alphabetType == kFontType || alphabetType == kVectorFontType;
}

std::filesystem::path PathOf(const std::u16string& text)
{
    return std::filesystem::path(Utf16ToUtf8(text));
}

std::filesystem::path OutputPath(const std::u16string& outputPath, const std::string& extension)
{
    return PathOf(WithLastThreeReplaced(outputPath, Utf8ToUtf16(extension)));
}

std::filesystem::path LetteringPicturePath(const std::u16string& outputPath, int number)
{
    std::u16string path = WithLastThreeReplaced(outputPath, u"png");
    if (const auto dot = path.rfind(u'.'); dot != std::u16string::npos)
        path = path.substr(0, dot) + Utf8ToUtf16("_text_" + std::to_string(number) + ".png");
    return PathOf(path);
}

std::string OutputExtension(int type)
{
    if (type < 0 || type >= static_cast<int>(kOutputExtensions.size()))
        return {};
    return std::string(kOutputExtensions[static_cast<std::size_t>(type)]);
}

void MakeLastDesignCurrent(COru4Doc& document)
{
    const int count = document.GetDesignCount();
    document.SetCurrentDesign(count > 0 ? document.GetDesign(count - 1) : nullptr);
}

CDesign& AppendDesign(COru4Doc& document)
{
    MakeLastDesignCurrent(document);
    return *document.InsertDesign(false);
}

bool ObjectsRect(const std::vector<COutlines*>& objects, CRect2D& rect)
{
    bool found = false;
    for (COutlines* object : objects) {
        CRect2D own;
        if (!Normalised(*object, own))
            continue;
        if (!found) {
            rect = own;
            found = true;
            continue;
        }
        rect.left = std::min(rect.left, own.left);
        rect.right = std::max(rect.right, own.right);
        rect.top = std::max(rect.top, own.top);
        rect.bottom = std::min(rect.bottom, own.bottom);
    }
    return found;
}

std::vector<COutlines*> ObjectsOfDesigns(const COru4Doc& document, int first)
{
    std::vector<COutlines*> objects;
    for (int i = std::max(0, first); i < document.GetDesignCount(); ++i)
        for (const auto& object : document.GetDesign(i)->Children())
            objects.push_back(object.get());
    return objects;
}

std::u16string LetteringText(const CLayoutLettering& lettering)
{
    return ReplaceAll(CXmlLayoutFile::DecodedText(lettering), u"~#10;", u"\n");
}

std::string ReferenceName(const std::string& name, bool font)
{
    if (font)
        return name;
    std::string upper = name;
    std::transform(
        upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return PadAlphabetName(upper);
}

CColorInfo ChartColour(const std::filesystem::path& chartPath, std::uint32_t colour)
{
    CColorInfo info;
    info.m_nColor = static_cast<std::int32_t>(colour & 0xFFFFFF);
    if (chartPath.empty())
        return info;
    const CThreadChild chart = CThreadChild::Load(chartPath);
    if (const ChartThread* thread = chart.FindNearestColor(info.m_nColor)) {
        info.m_nColor = thread->rgb;
        info.m_strType = chart.ChartName();
        info.m_strName = thread->name;
        info.m_nCode = thread->number;
    }
    return info;
}

void SetPaletteEntry(COru4Doc& document, int index, const CColorInfo& colour)
{
    document.GetProjectPalette()->SetColor(index, colour.m_nColor,
        colour.m_strType.empty() ? nullptr : colour.m_strType.c_str(),
        colour.m_strName.empty() ? nullptr : colour.m_strName.c_str(), colour.m_nCode);
}

std::unique_ptr<CLettering> MakeLettering(
    const CPrjDefaults& defaults, const CColorInfo* colour, const std::u16string& text, const CPoint2D& origin)
{
    auto lettering = std::make_unique<CLettering>(&defaults);
    // The letters take the lettering's colour as they are fetched.
    if (colour)
        lettering->SetColorInfo(colour, 0);
    lettering->LockLayout(true);
    lettering->PlaceAt(origin);
    lettering->SetText(text);
    lettering->LockLayout(false);
    lettering->GenerateStitches(1);
    return lettering;
}

bool GenerationFailed(const CLettering& lettering)
{
    const std::u16string text = lettering.GetText();
    const bool sews = std::any_of(
        text.begin(), text.end(), [](char16_t c) { return c != LetterControl::Space && !IsControlCharacter(c); });
    return sews && lettering.GetStitchCount() == 0;
}

std::vector<std::unique_ptr<COutlines>> VectorObjectsOf(
    const CLettering& lettering, const CPrjDefaults& defaults, std::int32_t colour)
{
    OutlineList objects;
    lettering.GetLetterObjects(objects);
    std::vector<std::unique_ptr<COutlines>> vectors;
    for (COutlines* object : objects) {
        std::vector<std::unique_ptr<COutlines>> made;
        // Columns and fills give the shapes they cover; runs become lines along their points.
        if (!object->ConvertToVectorObjects(made) || made.empty()) {
            made.clear();
            ConvertOutlineObject(*object, &defaults, ConversionTarget::kVectorLine, made, 0, 1);
        }
        for (auto& shape : made) {
            if (auto* vector = dynamic_cast<CVectorObject*>(shape.get())) {
                vector->SetFillColor(colour);
                vector->SetLineColor(colour);
                vectors.push_back(std::move(shape));
            }
        }
    }
    return vectors;
}

void WriteOutputFiles(COru4Doc& document, const CXmlLayoutFile& reader, int type)
{
    if (!reader.GetGenerateFiles())
        return;
    const std::filesystem::path project = OutputPath(reader.GetOutputPath(), "ziv");
    TraceLog::WriteFormatted("Save Project to %s", project.string().c_str());
    document.SaveToPath(project, true);
    const std::string extension = OutputExtension(type);
    if (!reader.GetExpandedFile() || extension.empty())
        return;
    TraceLog::WriteLine("Save Expanded Data");
    SaveDesignByExtension(document, OutputPath(reader.GetOutputPath(), extension));
}

void TransformObjects(const std::vector<COutlines*>& objects, const CAffineTransformation& transformation)
{
    for (COutlines* object : objects) {
        object->Transform(transformation, 0);
        object->GenerateStitches(1);
    }
}

} // namespace corvantia::layout
