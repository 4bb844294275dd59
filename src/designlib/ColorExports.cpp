#include "designlib/CorvantiaDLL.h"
#include "designlib/DesignDocument.h"
#include "designlib/ExportFrame.h"

#include "colors/ColorInfo.h"
#include "document/Oru4Doc.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/Applique.h"
#include "platform/serial/TextCodec.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"

#include <vector>

using namespace corvantia;

namespace {

/// A colour as the caller sees it: spare byte 0, then red, green and blue.
ThreadColor ToThreadColor(std::int32_t rgb)
{
    return ThreadColor{0, static_cast<std::uint8_t>(rgb & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
        static_cast<std::uint8_t>((rgb >> 16) & 0xFF)};
}

std::int32_t FromThreadColor(const ThreadColor& colour)
{
    return colour.red | (colour.green << 8) | (colour.blue << 16);
}

/// What a run export answers when there is no such run: white with its first byte 0.
constexpr ThreadColor kNoRun{0, 0xFF, 0xFF, 0xFF};

/// The applique objects of the document grouped in runs, in sewing order: an applique starts a run when none is
/// open and joins the open one otherwise; an object of another kind ends the open run when it changes the colour
/// that is being sewn, by a colour change of its own or by a colour of its own.
std::vector<std::vector<COutlines*>> AppliqueRuns(const COru4Doc& document)
{
    std::vector<std::vector<COutlines*>> runs;
    bool open = false;
    CColorInfo running;
    running.m_nColor = CColorInfo::NoColor;
    for (const auto& design : document.Designs()) {
        for (const auto& object : design->Children()) {
            const int changes = object->CountColorChanges(running);
            if (object->ObjectType() == ObjectTypeCode::kApplique) {
                if (!open)
                    runs.emplace_back();
                runs.back().push_back(object.get());
                open = true;
            } else if (changes > 0) {
                open = false;
            }
        }
    }
    return runs;
}

/// The sequin record of an object whose sequins are switched on, in its walk or its fill settings; null otherwise.
CDecorativeParams* SequinRecord(COutlines& object)
{
    CStyleDefaults& style = object.Style();
    if (style.HasWalkSequinParams() && style.GetWalkSequinParams()->IsSequin())
        return style.GetWalkSequinParams();
    if (style.HasFillSequinParams() && style.GetFillSequinParams()->IsSequin())
        return style.GetFillSequinParams();
    return nullptr;
}

/// A sequin object with the palette entry that its first colour is sewn in.
struct SequinMember {
    COutlines* object = nullptr;
    int paletteIndex = 0;
};

/// The sequin objects of the document grouped in runs, in sewing order: a sequin object starts a run when none is
/// open and joins the open one otherwise; any object that changes colour, a sequin object among them, ends the
/// open run after it.
std::vector<std::vector<SequinMember>> SequinRuns(const COru4Doc& document)
{
    std::vector<std::vector<SequinMember>> runs;
    bool open = false;
    CColorInfo running;
    running.m_nColor = CColorInfo::NoColor;
    int step = 0;
    for (const auto& design : document.Designs()) {
        for (const auto& object : design->Children()) {
            const int changes = object->CountColorChanges(running);
            const int inside = object->CountOwnColorChanges();
            step += changes - inside;
            if (SequinRecord(*object)) {
                if (!open)
                    runs.emplace_back();
                runs.back().push_back({object.get(), step});
                open = true;
            }
            step += inside;
            if (changes > 0)
                open = false;
        }
    }
    return runs;
}

int PaletteEntries(const COru4Doc& document)
{
    return document.Project().palette.GetNumColors();
}

/// Gives a colour of an object the new colour value; its names and thread number go, as the palette entry's do.
void Recolour(COutlines& object, int number, std::int32_t rgb)
{
    const CColorInfo* current = object.GetColorInfo(number);
    if (!current)
        return;
    CColorInfo recoloured;
    recoloured.Copy(*current);
    recoloured.m_nColor = rgb;
    recoloured.m_strType.clear();
    recoloured.m_strName.clear();
    recoloured.m_nCode = 0;
    object.SetColorInfo(&recoloured, number);
}

/// The colours sewn in colour step `step` take the new colour, so that the design is drawn and written in the
/// colour its palette entry now has. The steps are counted in sewing order: an object whose colour differs from
/// the one being sewn starts a step, as a colour-change object does, and every further colour block of an object
/// starts one more.
void RecolourStep(const COru4Doc& document, int step, std::int32_t rgb)
{
    CColorInfo running;
    running.m_nColor = CColorInfo::NoColor;
    int current = 0;
    for (const auto& design : document.Designs()) {
        for (const auto& object : design->Children()) {
            if (object->ObjectType() == ObjectTypeCode::kColorChange) {
                // A colour change starts the next step; the object after it takes that step's colour rather than
                // starting a step of its own.
                ++current;
                running.m_nColor = CColorInfo::NoColor;
                continue;
            }
            // The steps inside the object are its further colour blocks, numbered below.
            current += object->CountColorChanges(running) - object->CountOwnColorChanges();
            const int colours = object->GetColorCount();
            for (int i = 0; i < colours; ++i) {
                if (current + i == step)
                    Recolour(*object, i, rgb);
            }
            current += colours - 1;
            if (colours > 1)
                running = object->GetLastColorInfo();
        }
    }
}

void Changed(void* handle)
{
    HandleCache(handle).Clear();
}

} // namespace

extern "C" {

int IsVectorDesign(void* handle)
{
    return RunExport<>("IsVectorDesign", 0, [&] {
        const CZIVDesignDocument* document = HandleDocument(handle);
        return document && IsVectorDocument(*document) ? 1 : 0;
    });
}

int NumberOfColors(void* handle)
{
    return RunExport<>("NumberOfColors", 0, [&] {
        const CZIVDesignDocument* document = HandleDocument(handle);
        if (!document)
            return 0;
        if (IsVectorDocument(*document))
            return static_cast<int>(VectorColors(*document).size());
        return DocumentColorChanges(*document) + 1;
    });
}

ThreadColor GetDesignColor(void* handle, int index)
{
    return RunExport<>("GetDesignColor", ThreadColor{}, [&] {
        const CZIVDesignDocument* document = HandleDocument(handle);
        if (!document || index < 0 || index >= PaletteEntries(*document))
            return ThreadColor{};
        if (IsVectorDocument(*document)) {
            const auto colours = VectorColors(*document);
            return index < static_cast<int>(colours.size()) ? ToThreadColor(colours[index]) : ThreadColor{};
        }
        return ToThreadColor(document->Project().palette.GetColor(index));
    });
}

void SetDesignColor(void* handle, int index, ThreadColor* colour)
{
    RunExport("SetDesignColor", [&] {
        CZIVDesignDocument* document = HandleDocument(handle);
        if (!document || !colour || index < 0 || index >= PaletteEntries(*document))
            return;
        const std::int32_t rgb = FromThreadColor(*colour);
        if (IsVectorDocument(*document)) {
            const auto colours = VectorColors(*document);
            if (index >= static_cast<int>(colours.size()))
                return;
            ReplaceVectorColor(*document, colours[index], rgb);
        } else {
            RecolourStep(*document, index, rgb);
            document->GetProjectPalette()->SetColor(index, rgb, nullptr, nullptr, 0);
        }
        Changed(handle);
    });
}

int GetNumSequins(void* handle)
{
    return RunExport<>("GetNumSequins", 0, [&] {
        const CZIVDesignDocument* document = HandleDocument(handle);
        return document ? static_cast<int>(SequinRuns(*document).size()) : 0;
    });
}

ThreadColor GetSequinColor(void* handle, int run)
{
    return RunExport<>("GetSequinColor", kNoRun, [&] {
        const CZIVDesignDocument* document = HandleDocument(handle);
        if (!document)
            return kNoRun;
        const auto runs = SequinRuns(*document);
        const int index = run < 0 ? 0 : run;
        if (index >= static_cast<int>(runs.size()))
            return kNoRun;
        const SequinMember& first = runs[index].front();
        const int colour = SequinRecord(*first.object)->m_nSequinColor;
        if (colour != -1)
            return ToThreadColor(colour);
        return ToThreadColor(document->Project().palette.GetColor(first.paletteIndex));
    });
}

int SetSequinColor(void* handle, int run, ThreadColor* colour)
{
    return RunExport<>("SetSequinColor", 0, [&] {
        CZIVDesignDocument* document = HandleDocument(handle);
        if (!document || !colour)
            return 0;
        const auto runs = SequinRuns(*document);
        int changed = 0;
        for (int i = 0; i < static_cast<int>(runs.size()); ++i) {
            if (run >= 0 && i != run)
                continue;
            for (const SequinMember& member : runs[i]) {
                SequinRecord(*member.object)->m_nSequinColor = FromThreadColor(*colour);
                ++changed;
            }
        }
        if (changed > 0)
            Changed(handle);
        return changed;
    });
}

int GetNumAppliques(void* handle)
{
    return RunExport<>("GetNumAppliques", 0, [&] {
        const CZIVDesignDocument* document = HandleDocument(handle);
        return document ? static_cast<int>(AppliqueRuns(*document).size()) : 0;
    });
}

ThreadColor GetAppliqueColor(void* handle, int run)
{
    return RunExport<>("GetAppliqueColor", kNoRun, [&] {
        const CZIVDesignDocument* document = HandleDocument(handle);
        if (!document)
            return kNoRun;
        const auto runs = AppliqueRuns(*document);
        if (run < 0 || run >= static_cast<int>(runs.size()))
            return kNoRun;
        return ToThreadColor(runs[run].front()->GetColorInfoCopy().m_nColor);
    });
}

int SetAppliqueColor(void* handle, int run, ThreadColor* colour, const CorvChar* fabric)
{
    return RunExport<>("SetAppliqueColor", 0, [&] {
        CZIVDesignDocument* document = HandleDocument(handle);
        if (!document)
            return 0;
        const auto runs = AppliqueRuns(*document);
        if (colour && run >= 0 && run < static_cast<int>(runs.size())) {
            const std::int32_t rgb = FromThreadColor(*colour);
            CColorInfo info;
            info.m_nColor = rgb;
            const std::string fabricName = fabric ? Utf16ToUtf8(fabric) : std::string();
            for (COutlines* applique : runs[run]) {
                applique->SetColorInfo(&info, 0);
                if (auto* piece = dynamic_cast<CApplique*>(applique))
                    piece->SetFabric(rgb, fabric ? &fabricName : nullptr);
            }
            Changed(handle);
        }
        return static_cast<int>(runs.size()) - 1;
    });
}

} // extern "C"
