/*
 * Sets up vector digitizing on a document, reduces the artwork's colours, and saves and restores
 * the running state. Construction settles on one source: a picture, which is reduced to a palette,
 * or an artwork layer, whose objects are recoloured in place. A picture holding vector artwork is
 * turned into such a layer first. Snapshots pair the document's designs with the wizard's own
 * state and are popped last in, first out. The wizard points into the document's lists without
 * owning what it finds there, so after designs or pictures are replaced those pointers must be
 * looked up again before use.
 */
#include "document/wizard/VectorWizard.h"

#include "archive/riff/RiffArchive.h"
#include "artwork/colors/ColorReduction.h"
#include "artwork/picture/Image.h"
#include "artwork/vector/VectorConversion.h"
#include "colors/ColorInfo.h"
#include "document/Oru4Doc.h"
#include "document/PictureTracing.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/serial/File.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <deque>

namespace corvantia {
namespace {

constexpr const char* kOptionsSection = "Options";
constexpr const char* kFlattenOverlapKey = "FlattenOverlap";
// Used when the settings profile has no overlap stored under Options.
constexpr int kDefaultFlattenOverlap = 5;
/// The count a list of clicks is written with when it does not fit in 16 bits.
constexpr std::uint16_t kLongCount = 0xFFFF;

void WriteClick(CArchive& ar, const HitStruct& click)
{
    // The stored record keeps the padding and the point's header of the record it stands for.
    ar << static_cast<std::int32_t>(click.op) << std::int32_t{0} << std::uint64_t{0} << click.point.x << click.point.y
       << click.checksum << click.zoom;
}

// Reads the fields in the order WriteClick stores them. The padding and header are read just to
// move past them, so the two functions must change together.
HitStruct ReadClick(CArchive& ar)
{
    HitStruct click;
    std::int32_t op = 0;
    std::int32_t padding = 0;
    std::uint64_t header = 0;
    ar >> op >> padding >> header >> click.point.x >> click.point.y >> click.checksum >> click.zoom;
    click.op = op;
    return click;
}

} // namespace

// Ends early, with m_bUsable still false, when the chosen picture has no image or no artwork is
// left to work on. The grid, the layers' visibility and the objects' colours are touched after
// those checks, so a wizard that cannot run leaves them alone.
CVectorDigitizingWizard::CVectorDigitizingWizard(COru4Doc& document)
    : m_doc(document), m_pReducer(std::make_unique<CColorReduction>())
{
    m_dFlattenOverlap = static_cast<unsigned>(
        CurrentHost().Profile().GetInt(kOptionsSection, kFlattenOverlapKey, kDefaultFlattenOverlap));
    ChoosePicture();
    if (m_pImage && !m_pImage->HasImage())
        return;
    if (m_pImage && m_pImage->IsVectorImage()) {
        TakeVectorPicture(*m_pImage);
        // Cleared whether or not the import gave objects. From here the wizard works in layer
        // mode, and the test below passes if the document has an artwork layer, new or old.
        m_pImage = nullptr;
    } else if (m_pImage) {
        m_pImage->ConvertMetafileToBitmap();
        ReducePicture(CColorReduction::kAutomaticTarget);
    }
    m_bUsable = m_pImage != nullptr || GetArtworkLayer() != nullptr;
    if (!m_bUsable)
        return;
    // The place is kept because undo can put a new picture object in the list;
    // FollowRestoredProject finds the replacement by this index.
    for (std::size_t index = 0; m_pImage && index < m_doc.Pictures().size(); ++index)
        if (m_doc.Pictures()[index].get() == m_pImage)
            m_nPictureIndex = static_cast<int>(index);
    // The grid shows while the wizard runs; a wizard that does not start leaves it as it was.
    COru4Grid& grid = m_doc.GetPrjDefaults().Grid;
    m_bSavedShowGrid = grid.m_bShowGrid;
    grid.m_bShowGrid = 1;
    ShowLayers(true);
    if (!m_pImage)
        ReduceLayerColours(-1);
}

CVectorDigitizingWizard::~CVectorDigitizingWizard() = default;

// A selected picture wins even over an existing artwork layer. Without a selection, a picture is
// taken only when there is no layer: the first one with an image, or failing that the first in the
// list, which the constructor then turns down.
void CVectorDigitizingWizard::ChoosePicture()
{
    const bool hasLayer = GetArtworkLayer() != nullptr;
    const auto& selected = m_doc.SelectedPictures();
    if ((!hasLayer && !m_doc.Pictures().empty()) || !selected.empty()) {
        if (!selected.empty())
            m_pImage = selected.front();
        else
            for (const auto& picture : m_doc.Pictures())
                if (picture->HasImage()) {
                    m_pImage = picture.get();
                    break;
                }
        if (!m_pImage)
            m_pImage = m_doc.Pictures().front().get();
    }
}

void CVectorDigitizingWizard::TakeVectorPicture(CImage& picture)
{
    // Vector artwork becomes the artwork layer, and the picture goes in the same step.
    auto layer = std::make_unique<CVectorDesign>();
    // Anything but objects leaves the document unchanged, and the new layer is dropped with its
    // unique_ptr.
    if (ImportMetafilePicture(picture, *layer, m_doc.GetNewObjectDefaults()) != PictureImport::Objects)
        return;
    // The undo step is built while the document still holds the picture, and committed once the
    // layer is in and the picture is out, so both changes belong to one step.
    auto step = std::make_unique<CActionImage>(m_doc, &picture);
    m_doc.InsertDesign(false, std::move(layer));
    m_doc.RemovePicture(picture);
    m_doc.Commit(std::move(step), HintPicturesReplaced, 0, TracingText::kDeleteGraphic);
}

void CVectorDigitizingWizard::ReducePicture(int target)
{
    const corvantia::Picture* source = m_pImage ? m_pImage->GetDisplayPicture() : nullptr;
    if (!source || source->IsEmpty())
        return;
    m_pReducer->Quantize(*source, target);
    // The target becomes the number of colours actually found, which may differ from the one asked
    // for; GetColorCount reports this value.
    m_pReducer->SetTargetCount(m_pReducer->GetColourCount());
    m_reduced = corvantia::Picture(source->Width(), source->Height(), 0);
    m_pReducer->RemapBitmap(*source, m_reduced);
}

// A negative target means the reducer's current target count. The objects get their saved colours
// back first, so going from 10 colours to 4 and then to 8 picks the 8 from the original colours,
// not from the 4.
void CVectorDigitizingWizard::ReduceLayerColours(int target)
{
    CDesign* layer = GetArtworkLayer();
    if (!layer)
        return;
    std::vector<COutlines*> objects;
    CollectLayerObjects(objects);
    // Every reduction starts from the colours the objects had before the first one.
    for (COutlines* object : objects) {
        // -1 marks a colour not saved yet. GetObjectColor also answers -1 for an object without a
        // colour, so such an object is simply tried again at the next reduction.
        if (object->m_nSavedColor == -1)
            object->m_nSavedColor = GetObjectColor(*object, 0);
        else {
            // Working on a copy of the object's colour info changes the colour value and keeps its
            // other fields.
            CColorInfo colour = object->GetColorInfoCopy();
            colour.m_nColor = object->m_nSavedColor;
            object->SetColorInfo(&colour, 0);
        }
    }
    m_pReducer->CollectDesignColours(*layer);
    const int found = static_cast<int>(m_pReducer->WeightedColours().size());
    // With no explicit target, a layer already within the limit keeps its colours: a target count
    // of 10 with 7 found returns here, while 12 found are reduced to 10.
    if (target < 0 && m_pReducer->GetTargetCount() >= found)
        return;
    m_pReducer->ReduceWeightedColours(target < 0 ? m_pReducer->GetTargetCount() : target, 0);
    for (COutlines* object : objects)
        m_pReducer->ApplyNearestColour(*object);
}

// No replacement is looked up here, unlike in FollowRestoredProject, which leaves a null picture
// null.
void CVectorDigitizingWizard::DropLostPicture()
{
    if (m_pImage && !m_doc.HoldsPicture(m_pImage))
        m_pImage = nullptr;
}

void CVectorDigitizingWizard::FollowRestoredProject()
{
    const auto& pictures = m_doc.Pictures();
    if (m_pImage && !m_doc.HoldsPicture(m_pImage))
        m_pImage = m_nPictureIndex >= 0 && m_nPictureIndex < static_cast<int>(pictures.size())
            ? pictures[static_cast<std::size_t>(m_nPictureIndex)].get()
            : nullptr;
    if (m_pLayer && m_doc.IndexOfDesign(m_pLayer) < 0)
        m_pLayer = m_nLayerIndex >= 0 ? m_doc.GetDesign(m_nLayerIndex) : nullptr;
    // This pointer is not owned and may refer to an object that went with the replaced designs.
    m_pLastSequenced = nullptr;
    // Fills put back from the undo file follow the temp group's lines again.
    if (m_nStep == WizardStep::kLines)
        RefreshTempLines();
}

CDesign* CVectorDigitizingWizard::GetStitchDesign() const
{
    const auto& designs = m_doc.Designs();
    for (auto it = designs.rbegin(); it != designs.rend(); ++it)
        if ((*it)->GetDesignType() != DesignType::Vector)
            return it->get();
    return nullptr;
}

CDesign* CVectorDigitizingWizard::GetArtworkLayer() const
{
    for (const auto& design : m_doc.Designs())
        if (design->GetDesignType() == DesignType::Vector)
            return design.get();
    return nullptr;
}

// Walks the designs breadth first with a queue. Children A, D and C, where D is a nested design
// holding B, give A, C, B; D itself is not listed.
void CVectorDigitizingWizard::CollectLayerObjects(std::vector<COutlines*>& list) const
{
    CDesign* layer = GetArtworkLayer();
    if (!layer)
        return;
    std::deque<COutlines*> work;
    for (const auto& child : layer->Children())
        work.push_back(child.get());
    while (!work.empty()) {
        COutlines* object = work.front();
        work.pop_front();
        if (object->ObjectType() == ObjectTypeCode::kDesign) {
            if (auto* nested = dynamic_cast<CDesign*>(object)) {
                for (const auto& child : nested->Children())
                    work.push_back(child.get());
                continue;
            }
        }
        list.push_back(object);
    }
}

int CVectorDigitizingWizard::GetColorCount() const
{
    return m_pReducer ? m_pReducer->GetTargetCount() : 0;
}

// False only in the line step while a temp group exists.
bool CVectorDigitizingWizard::IsNotEditingLines() const
{
    return !(m_nStep == WizardStep::kLines && m_pTempGroup);
}

int CVectorDigitizingWizard::GetObjectColor(COutlines& object, int n)
{
    CColorInfo colour;
    if (!object.ApplyColorInfo(&colour, n))
        return -1;
    return colour.m_nColor;
}

// State and snapshots

namespace {

/// The wizard's form: a list of its own inside a snapshot's form, else a form on the archive.
std::unique_ptr<CRiffListArchive> OpenStateForm(CArchive& ar)
{
    // The archive's dynamic type decides: PushSnapshot and PopSnapshot pass their open form, so
    // the state nests inside it, while a plain archive gets a form of its own.
    if (auto* outer = dynamic_cast<CRiffListArchive*>(&ar))
        return std::make_unique<CRiffListArchive>(outer, "vwiz");
    return std::make_unique<CRiffListArchive>(&ar, "vwiz", true);
}

} // namespace

void CVectorDigitizingWizard::WriteState(CArchive& ar)
{
    const auto owned = OpenStateForm(ar);
    CRiffListArchive& form = *owned;
    {
        CRiffChunkArchive chunk(form, "vpar");
        // 0xFFFF is the marker for a long count, so a list of exactly 65535 clicks must use the
        // long form too: 65534 is written as one 16-bit value, 65535 as the marker followed by 32
        // bits.
        if (m_Clicks.size() >= kLongCount) {
            chunk << kLongCount << static_cast<std::uint32_t>(m_Clicks.size());
        } else {
            chunk << static_cast<std::uint16_t>(m_Clicks.size());
        }
        for (const HitStruct& click : m_Clicks)
            WriteClick(chunk, click);
        chunk << static_cast<std::uint32_t>(m_nPass) << static_cast<std::uint32_t>(m_crWorkingColor)
              << static_cast<std::uint32_t>(m_nStep) << static_cast<std::int32_t>(m_doc.IndexOfDesign(m_pLayer))
              << m_ptPicked.x << m_ptPicked.y << static_cast<std::uint32_t>(m_crPictureColor);
        chunk.Finish();
    }
    // Written when either object exists, so one of the two may be null. With neither there is no
    // chunk, and ReadState takes its absence to mean nothing is pending.
    if (m_pConverted || m_pTempGroup) {
        // The pending objects keep their points exactly: they are written in the class archive's form.
        CRiffChunkArchive chunk(form, "vdes");
        chunk.WriteObject(m_pConverted.get());
        chunk.WriteObject(m_pTempGroup.get());
        chunk.Finish();
    }
    form.Finish();
}

// The designs must already be in the document, because the layer is stored as an index into its
// design list.
void CVectorDigitizingWizard::ReadState(CArchive& ar)
{
    const auto owned = OpenStateForm(ar);
    CRiffListArchive& form = *owned;
    if (form.GetSignature() != "vwiz")
        throw CArchiveException(CArchiveException::badSchema, "vector wizard: no state");
    {
        CRiffChunkArchive chunk(form, "vpar");
        std::uint32_t count = chunk.ReadValue<std::uint16_t>();
        if (count == kLongCount)
            count = chunk.ReadValue<std::uint32_t>();
        std::vector<HitStruct> clicks;
        for (std::uint32_t i = 0; i < count; ++i)
            clicks.push_back(ReadClick(chunk));
        // Moved in after the whole list is read, so a read that throws part way leaves the current
        // clicks as they were.
        m_Clicks = std::move(clicks);
        std::uint32_t pass = 0, working = 0, step = 0, picture = 0;
        std::int32_t layer = -1;
        chunk >> pass >> working >> step >> layer >> m_ptPicked.x >> m_ptPicked.y >> picture;
        m_nPass = static_cast<int>(pass);
        // Signed values travel as unsigned 32-bit ones and are cast back: -1 is stored as
        // 0xFFFFFFFF and returns as -1.
        m_crWorkingColor = static_cast<std::int32_t>(working);
        m_nStep = static_cast<int>(step);
        m_crPictureColor = static_cast<std::int32_t>(picture);
        m_pLayer = layer >= 0 ? m_doc.GetDesign(layer) : nullptr;
        m_pLastSequenced = nullptr;
    }
    // Pending objects from before the load are dropped even if the stored state has none.
    m_pConverted.reset();
    m_pTempGroup.reset();
    if (form.HasChunk("vdes")) {
        CRiffChunkArchive chunk(form, "vdes");
        m_pConverted.reset(chunk.ReadOwnedObjectOf<CDesign>());
        m_pTempGroup.reset(chunk.ReadOwnedObjectOf<COutlineGroup>());
    }
}

void CVectorDigitizingWizard::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        WriteState(ar);
    else
        ReadState(ar);
}

// Stores the designs, the current design's index and the working colour, then the wizard's state.
// The inner scope closes the form and the archive before the buffer is detached from the file.
void CVectorDigitizingWizard::PushSnapshot()
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CRiffListArchive form(&ar, "VECT", true);
        {
            CRiffChunkArchive chunk(form, "dsgn");
            chunk.WriteCount(m_doc.Designs().size());
            for (const auto& design : m_doc.Designs())
                chunk.WriteObject(design.get());
            chunk << static_cast<std::int32_t>(m_doc.IndexOfDesign(m_doc.GetCurrentDesign()))
                  << static_cast<std::int32_t>(m_crWorkingColor);
            chunk.Finish();
        }
        WriteState(form);
        form.Finish();
        ar.Flush();
    }
    m_snapshots.push_back(file.Detach());
}

void CVectorDigitizingWizard::PopSnapshot()
{
    if (m_snapshots.empty())
        return;
    const WaitCursor wait;
    CMemFile file(std::move(m_snapshots.back()));
    // The snapshot leaves the stack before it is read, so each one can be restored once.
    m_snapshots.pop_back();
    CArchive ar(&file, CArchive::load);
    CRiffListArchive form(&ar, "VECT", true);
    std::vector<std::unique_ptr<CDesign>> designs;
    std::int32_t current = -1;
    {
        CRiffChunkArchive chunk(form, "dsgn");
        const std::size_t count = chunk.ReadCount(2);
        for (std::size_t i = 0; i < count; ++i)
            designs.emplace_back(chunk.ReadOwnedObjectOf<CDesign>());
        chunk >> current >> m_crWorkingColor;
    }
    // Replaced only after every design has been read, so a failed read leaves the document's
    // designs in place. It must also come before ReadState, which resolves its layer index against
    // the new list.
    m_doc.ReplaceDesigns(std::move(designs));
    if (CDesign* design = current >= 0 ? m_doc.GetDesign(current) : nullptr)
        m_doc.SetCurrentDesign(design);
    if (form.HasChunk("vwiz"))
        ReadState(form);
    // The selection and the undo steps were made against the designs just replaced, so they are
    // cleared before the views update.
    m_doc.ClearSelection();
    m_doc.ClearUndoSteps();
    m_doc.UpdateViews(nullptr, HintReplacedElements);
    // Overrides the layer ReadState found by index with the document's first artwork layer.
    m_pLayer = GetArtworkLayer();
    // The artwork shows again for the colour steps, such as step 3, while steps 4 and 5 show the
    // stitch designs.
    ShowLayers(m_nStep != WizardStep::kSequence && m_nStep != WizardStep::kLines);
}

} // namespace corvantia
