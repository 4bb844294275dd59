#include "objects/core/design/Design.h"

#include "archive/XArchive.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/SewingSequence.h"
#include "objects/core/design/OlderRunForm.h"
#include "objects/functions/MachineFunctions.h"
#include "platform/serial/Archive.h"

#include <algorithm>
#include <deque>

namespace corvantia {

namespace {

/// The keyed archive option that asks for the object list before the other design values.
constexpr int kObjectListFirstOption = 0x800;

constexpr std::uint16_t kDesignDownLevel[] = {1, 1, 1, 1, 2, 3, 3};

void RequireSchema(CArchive& ar, std::uint32_t schema, std::uint32_t lowest, std::uint32_t highest)
{
    if (schema < lowest || schema > highest)
        ThrowSchemaFault(ar);
}

bool IsDesignObject(const COutlines& object)
{
    return object.ObjectType() == ObjectTypeCode::kDesign;
}

/// The design schema below which expanded-stitch objects are written as plain stitch runs with their
/// colour changes and trims as objects of their own, and the one below which vector objects are left out.
constexpr std::uint32_t kSplitsExpandedStitches = 3;
constexpr std::uint32_t kKeepsVectorObjects = 2;
/// The design schemas of the versions whose objects keep no thread colour of their own.
constexpr std::uint32_t kKeepsNoObjectColours = 3;

OlderRunMaker& InstalledOlderRunMaker()
{
    static OlderRunMaker maker = nullptr;
    return maker;
}

/// A run that lays a decorative pattern or sequins along its path.
bool IsPatternRun(const COutlines& object)
{
    const int kind = object.StitchParam().m_nStitchKind;
    return object.ObjectType() == ObjectTypeCode::kWalk && (kind == WalkKind::kDecorative || kind == WalkKind::kSequin);
}

bool IsVectorKind(int type)
{
    return type == ObjectTypeCode::kVectorFill || type == ObjectTypeCode::kVectorLine;
}

/// An expanded-stitch object cut at its machine functions: a colour change or a trim becomes an object, each
/// run of other stitches an expanded-stitch object of its own.
void SplitExpandedStitches(
    const COutlines& object, std::vector<std::unique_ptr<COutlines>>& made, std::vector<COutlines*>& flat)
{
    std::unique_ptr<CExpStitch> run;
    const auto flush = [&] {
        if (run) {
            flat.push_back(run.get());
            made.push_back(std::move(run));
        }
    };
    for (const CExpandedPoint& stitch : object.m_stitches) {
        const int function = stitch.GetFunctionCode();
        if (function == ExpandedFunction::ColorChange || function == ExpandedFunction::Trim) {
            flush();
            std::unique_ptr<COutlines> marker;
            if (function == ExpandedFunction::ColorChange)
                marker = std::make_unique<CColorChange>();
            else
                marker = std::make_unique<CTrim>(false, nullptr);
            flat.push_back(marker.get());
            made.push_back(std::move(marker));
            continue;
        }
        if (!run) {
            run = std::make_unique<CExpStitch>();
            run->m_colorInfo = object.m_colorInfo;
        }
        run->m_stitches.push_back(stitch);
    }
    flush();
}

/// The six matrix entries in row order, V00 V01 V02 V10 V11 V12.
void SerializeMatrix(CArchive& ar, CAffineTransformation& transformation)
{
    double v[6];
    transformation.GetMatrix(v);
    if (ar.IsStoring()) {
        for (double entry : v)
            ar << entry;
        return;
    }
    for (double& entry : v)
        ar >> entry;
    transformation.SetMatrixValues(v[0], v[3], v[1], v[4], v[2], v[5]);
}

void SerializeMatrix(CXArchive& ar, const char* element, CAffineTransformation& transformation)
{
    if (!ar.ObjectBegin(element))
        return;
    static constexpr const char* kKeys[] = {"V00", "V01", "V02", "V10", "V11", "V12"};
    double v[6];
    transformation.GetMatrix(v);
    for (int i = 0; i < 6; ++i)
        ar.Value(kKeys[i], v[i]);
    if (ar.IsLoading())
        transformation.SetMatrixValues(v[0], v[3], v[1], v[4], v[2], v[5]);
    ar.ObjectEnd();
}

} // namespace

void SetOlderRunMaker(OlderRunMaker maker)
{
    InstalledOlderRunMaker() = maker;
}

OlderRunMaker GetOlderRunMaker()
{
    return InstalledOlderRunMaker();
}

const CRuntimeClass CDesign::classRecord{
    "CDesign", VersionableSchema | CurrentSchema, &CreateInstance<CDesign>, &COutlines::classRecord, kDesignDownLevel};

const CRuntimeClass* CDesign::GetRuntimeClass() const
{
    return &classRecord;
}

const CRuntimeClass CRepeatParams::classRecord{
    "CRepeatParams", CRepeatParams::CurrentSchema, &CreateInstance<CRepeatParams>, &CObject::classRecord, {}};

const CRuntimeClass* CRepeatParams::GetRuntimeClass() const
{
    return &classRecord;
}

bool CRepeatParams::operator==(const CRepeatParams& other) const
{
    return mode == other.mode && needleRepeat == other.needleRepeat && columns == other.columns && rows == other.rows
        && columnSpacing == other.columnSpacing && rowSpacing == other.rowSpacing && pathObject == other.pathObject
        && counted == other.counted;
}

void CRepeatParams::Serialize(CArchive& ar)
{
    std::uint32_t schema = CurrentSchema;
    if (ar.IsStoring())
        ar << schema;
    else
        ar >> schema;
    RequireSchema(ar, schema, CurrentSchema, CurrentSchema);

    int modeValue = static_cast<int>(mode);
    if (ar.IsStoring()) {
        ar << needleRepeat << modeValue << columns << rows << columnSpacing << rowSpacing << counted;
        ar.WriteObject(pathObject);
        return;
    }
    ar >> needleRepeat >> modeValue >> columns >> rows >> columnSpacing >> rowSpacing >> counted;
    mode = static_cast<RepeatMode>(modeValue);
    std::unique_ptr<CObject> kept;
    pathObject = ar.ReadReferencedObject(&COutlines::classRecord, kept);
    keptPathObject = std::move(kept);
}

void CDesign::SerializeRepeatParams(CArchive& ar, int /*schema*/)
{
    std::uint32_t paramsSchema = CRepeatParams::CurrentSchema;
    if (ar.IsStoring())
        ar << paramsSchema;
    else
        ar >> paramsSchema;
    RequireSchema(ar, paramsSchema, CRepeatParams::CurrentSchema, CRepeatParams::CurrentSchema);
    m_repeat.Serialize(ar);
}

void CDesign::Serialize(CArchive& ar)
{
    const std::uint32_t schema = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) : ar.GetObjectSchema();
    RequireSchema(ar, schema, 1, CurrentSchema);

    if (schema >= 4) {
        std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(*&COutlines::classRecord) : 0;
        if (ar.IsStoring())
            ar << baseSchema;
        else
            ar >> baseSchema;
        ar.SetObjectSchema(baseSchema);
        COutlines::Serialize(ar);
        ar.SetObjectSchema(schema);
    }

    if (ar.IsStoring()) {
        if (schema < CurrentSchema)
            StoreFlattened(ar);
        else
            StoreChildren(ar, m_children);
    } else {
        LoadChildren(ar);
        m_bColoursFromPalette = schema <= kKeepsNoObjectColours;
    }

    if (schema >= 4)
        SerializeRepeatParams(ar, static_cast<int>(schema));

    if (ar.IsStoring())
        ar << m_strName;
    else
        ar >> m_strName;
    if (schema >= 2) {
        if (ar.IsStoring())
            ar << m_nDesignType;
        else
            ar >> m_nDesignType;
    }
    if (schema >= 4) {
        if (ar.IsStoring())
            ar << m_nReferenceIndex;
        else
            ar >> m_nReferenceIndex;
        SerializeMatrix(ar, m_transformation);
        if (ar.IsStoring())
            ar << m_nPersistedA << m_nPersistedB;
        else
            ar >> m_nPersistedA >> m_nPersistedB;
    }
    if (schema >= 5) {
        if (ar.IsStoring())
            ar << m_nColorNumber;
        else
            ar >> m_nColorNumber;
    }
    ar.SetObjectSchema(schema);
}

void CDesign::StoreChildren(CArchive& ar, const ChildList& children)
{
    ar.WriteCount(children.size());
    for (const auto& child : children)
        ar.WriteObject(child.get());
}

void CDesign::LoadChildren(CArchive& ar)
{
    DeleteChildren();
    // Read into a list of our own first, so that a damaged archive leaves no half-read child behind.
    ChildList loaded;
    const std::size_t count = ar.ReadCount(4);
    for (std::size_t i = 0; i < count; ++i) {
        // A child has this design as its only owner; a stored null is no child.
        if (CObject* object = ar.ReadOwnedObject(&COutlines::classRecord))
            loaded.emplace_back(static_cast<COutlines*>(object));
    }
    m_children = std::move(loaded);
    m_bBoundsValid = 0;
    m_bRepeatListValid = 0;
    ReplaceDecorativeWalks();
}

void CDesign::ReplaceDecorativeWalks()
{
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        COutlines& child = *m_children[i];
        // Older versions keep decorative and sequin runs in a form of their own, which becomes a run again.
        if (child.ObjectType() == ObjectTypeCode::kDecorativeWalk) {
            if (std::unique_ptr<COutlines> run = child.ConvertLegacy(nullptr, 1))
                m_children[i] = std::move(run);
            continue;
        }
        if (child.ObjectType() != ObjectTypeCode::kWalk || child.StitchParam().m_nStitchKind != WalkKind::kDecorative)
            continue;
        if (std::unique_ptr<COutlines> run = child.CreateRunEquivalent())
            m_children[i] = std::move(run);
    }
}

void CDesign::StoreFlattened(CArchive& ar)
{
    // An older program version knows no nested groups: the tree is written breadth first as one list, with a
    // colour change wherever the thread colour changes between two stitch objects of a stitch design. Objects
    // of classes that the version does not know are left out, so that it can read what it gets.
    ChildList& made = m_storedCopies;
    std::vector<COutlines*> flat;
    std::deque<COutlines*> pending;
    for (auto& child : m_children)
        pending.push_back(child.get());
    const COutlines* lastStitched = nullptr;
    while (!pending.empty()) {
        COutlines* object = pending.front();
        pending.pop_front();
        if (IsDesignObject(*object)) {
            if (m_pNestedReport)
                m_pNestedReport->ReportNestedDesign(*static_cast<CDesign*>(object));
            for (auto& grandChild : static_cast<CDesign*>(object)->m_children)
                pending.push_back(grandChild.get());
            continue;
        }
        const std::uint32_t designSchema = ar.StoreSchemaOf(classRecord);
        if (designSchema <= kSplitsExpandedStitches && object->ObjectType() == ObjectTypeCode::kApplique) {
            // These versions sew an applique as the passes it is made of, which take its place in the list.
            OutlineList passes;
            object->CollectObjects(passes);
            pending.insert(pending.begin(), passes.begin(), passes.end());
            continue;
        }
        if (ar.StoreSchemaOf(*object->GetRuntimeClass()) == UnsavableSchema) {
            // A class the version does not know goes in the older form that stands for it, when it has one.
            std::unique_ptr<COutlines> older = object->ConvertToLegacyFill();
            if (!older || ar.StoreSchemaOf(*older->GetRuntimeClass()) == UnsavableSchema)
                continue;
            // The older form stands for the object, also in the shadow it casts or is.
            older->TakeShadowOf(*object);
            object = older.get();
            made.push_back(std::move(older));
        }
        if (IsPatternRun(*object) && GetOlderRunMaker()) {
            // The version keeps these runs in their older form where it knows it; else the run goes as it is.
            if (std::unique_ptr<COutlines> older = GetOlderRunMaker()(*object, ar)) {
                older->TakeShadowOf(*object);
                object = older.get();
                made.push_back(std::move(older));
            }
        }
        if (designSchema < kKeepsVectorObjects && IsVectorKind(object->ObjectType()))
            continue;
        if (designSchema <= kSplitsExpandedStitches && object->ObjectType() == ObjectTypeCode::kExpandedStitches) {
            SplitExpandedStitches(*object, made, flat);
            lastStitched = nullptr;
            continue;
        }
        if (object->ObjectType() == ObjectTypeCode::kColorChange)
            lastStitched = nullptr;
        if (object->IsStitchObject()) {
            if (lastStitched && m_nDesignType != DesignType::Vector
                && CColorInfo::IsDifferent(lastStitched->GetLastColorInfo(), object->GetColorInfoCopy())) {
                auto change = std::make_unique<CColorChange>();
                change->SetColorInfo(&object->m_colorInfo, 0);
                flat.push_back(change.get());
                made.push_back(std::move(change));
            }
            lastStitched = object;
        }
        flat.push_back(object);
    }
    ar.WriteCount(flat.size());
    for (COutlines* object : flat)
        ar.WriteObject(object);
    RecordOlderColourBlocks(flat);
}

void CDesign::RecordOlderColourBlocks(const std::vector<COutlines*>& flat)
{
    // Reading the list back walks the palette as the colour cursor does: a colour change moves on to the next
    // entry, and an object of several colours takes one entry for each. Each block's entry is the thread of
    // the first object that sews in it; a colour change stands in for a block that no object sews.
    std::vector<CColorInfo>& blocks = m_olderColourBlocks;
    blocks.clear();
    std::vector<bool> sewn;
    std::size_t block = 0;
    const auto take = [&](const CColorInfo& thread, bool byObject) {
        if (blocks.size() <= block) {
            blocks.resize(block + 1);
            sewn.resize(block + 1, false);
        }
        if (sewn[block])
            return;
        blocks[block] = thread;
        sewn[block] = byObject;
    };
    for (COutlines* object : flat) {
        if (object->ObjectType() == ObjectTypeCode::kColorChange) {
            ++block;
            take(object->m_colorInfo, false);
            continue;
        }
        if (!object->IsStitchObject() || object->IsVectorObject())
            continue;
        // The older layouts keep no extra colour records: an object reads back with the colours its kind
        // is made of.
        const int colours = object->GetColorCount() - static_cast<int>(object->m_extraColors.size());
        for (int i = 0; i < std::max(colours, 1); ++i) {
            if (i > 0)
                ++block;
            const CColorInfo* thread = object->GetColorInfo(i);
            take(thread ? *thread : object->GetColorInfoCopy(), true);
        }
    }
}

bool CDesign::Serialize(CXArchive& ar)
{
    const auto title = [&] { ar.Value("Title", m_strName); };
    const auto type = [&] { ar.Value("DesignType", m_nDesignType); };
    if (ar.HasOption(kObjectListFirstOption)) {
        SerializeNamedObjectList(ar, "ObjectList", m_children);
        title();
        type();
        SerializeMatrix(ar, "Transformation", m_transformation);
        ar.Value("ColorNumber", m_nColorNumber);
    } else {
        type();
        title();
        SerializeNamedObjectList(ar, "ObjectList", m_children);
    }
    if (!ar.IsStoring()) {
        for (auto& child : m_children)
            if (auto* group = dynamic_cast<CDesign*>(child.get()); group && IsDesignObject(*child))
                group->m_nDesignType = DesignType::KeyedGroup;
        m_bBoundsValid = 0;
        m_bRepeatListValid = 0;
    }
    return 1;
}

} // namespace corvantia
