/*
 * Builds and tears down the common part of a design object and gives the neutral answers that
 * object kinds override. Construction gives the object its identifier, takes the project defaults
 * when there are some, and lends the stitch parameter record pointers to the object's own
 * stitches, outlines and effects. Those pointers are borrowed, so the record has to be bound again
 * whenever the effects are replaced. The rest are small accessors for name, number, flags and
 * point arrays.
 */
#include "objects/core/Outlines.h"

#include "generator/params/LetterParams.h"
#include "geometry/paths/MeasuredPath.h"
#include "objects/core/NewObjectColor.h"
#include "objects/core/ObjectTypes.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/DecorativePattern.h"
#include "objects/runs/SequinObject.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/time/Clock.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"
#include "styles/SpecialEffects.h"
#include "styles/StyleDefaults.h"

#include <atomic>
#include <chrono>

namespace corvantia {

int g_nPointMarkerMode = 1;

namespace {

// The factory in the class record uses the default constructor, so objects made through it start
// without a point editor.
CObject* CreateOutlines()
{
    return new COutlines();
}

// Schemas written for each older program version, oldest first.
constexpr std::uint16_t kOutlinesDownRev[] = {6, 8, 9, 10, 12, 16, 20};

constexpr std::uint64_t kBaseCapabilities = 0x2000008;
constexpr std::uint64_t kBaseCapabilities2 = 0x0200010D;

/// Identifiers combine the time of creation in tenths of a second with a running number, so that objects
/// made in the same tenth still differ.
int NewObjectId()
{
    static std::atomic<unsigned> counter{0};
    const auto elapsed = CurrentClock().Elapsed().time_since_epoch();
    const auto tenths = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 10;
    // Relaxed order is enough, as only distinct numbers matter. The counter fills the low 16 bits
    // and repeats after 65536 objects; the time count goes above it and loses its higher bits. A
    // time count of 0x12345 with counter 7 gives 0x23450007.
    const unsigned low = counter.fetch_add(1, std::memory_order_relaxed) & 0xFFFFu;
    return static_cast<int>((static_cast<unsigned>(tenths) << 16) | low);
}

} // namespace

const CRuntimeClass COutlines::classRecord{"COutlines", VersionableSchema | COutlines::CurrentSchema, &CreateOutlines,
    &CXObject::classRecord, kOutlinesDownRev};

COutlines::COutlines()
{
    InitMembers();
}

COutlines::COutlines(int objectType, const CPrjDefaults* defaults) : m_stitchParam(objectType)
{
    InitMembers();
    if (defaults)
        TakeBaseDefaults(*defaults);
    // InitMembers bound the record before the defaults could create the effects; without this
    // second call it would keep a null curve and a zero edge width.
    BindStitchParam();
    m_stitchParam.m_nObjectType = objectType;
    m_nDigitizeRail = 7;
    m_pPointEditor = std::make_unique<COutlineEdit>(*this);
}

// Does not bind the effects and does not remove existing ones when the defaults have none; callers
// handle both.
void COutlines::TakeBaseDefaults(const CPrjDefaults& defaults)
{
    TakeCurrentColor(*this, defaults);

    m_bShowExpandedPoints = defaults.ShowExpandedPoints;
    m_bShowWireframePoints = defaults.ShowWireframePoints;
    m_bShowStitches = defaults.ShowStitches;
    m_bShowConnectors = defaults.ShowConnectors;
    m_bShowExitPoints = defaults.ShowExitPoints;
    m_bShowWireframeLines = defaults.ShowWireframeLines;
    m_nLockFlags = static_cast<int>(defaults.LockFlags);
    m_nLockLength = defaults.AutoTieLength;
    m_nTrimLength = defaults.AutoTrimLength;
    m_nWhenToTie = defaults.WhenToLock;
    // Only style, width and stitch count are taken over; the other tie settings of the object
    // stay.
    for (auto [tie, source] :
        {std::pair{&m_tieIn, &defaults.TieInParams}, std::pair{&m_tieOff, &defaults.TieOffParams}}) {
        tie->Style = source->Style;
        tie->Width = source->Width;
        tie->NumStitches = source->NumStitches;
    }
    m_bShowTieInOff = 1;

    const auto effectsFlags = static_cast<int>(defaults.Effects.m_nFlags);
    m_stitchParam.m_nFlags = effectsFlags;
    m_stitchParam.m_filter.Copy(defaults.StitchParams.m_filter);
    if (effectsFlags != 0) {
        m_pEffects = std::make_unique<CSpecialEffects>(defaults.Effects);
        m_pEffects->m_nFlags = defaults.Effects.m_nFlags;
    }
    m_stitchParam.m_dMinLineStitchLength = defaults.StitchParams.m_dMinLineStitchLength;
}

void COutlines::RetakeBaseDefaults(const CPrjDefaults& defaults)
{
    // Old effects must go first, since defaults without effect flags would leave them in place.
    // The parameter record points into them until BindEffects runs, so nothing may read its curve
    // in between.
    m_pEffects.reset();
    TakeBaseDefaults(defaults);
    BindEffects();
}

COutlines::~COutlines()
{
    m_stitches.clear();
    m_AttachedObjects.clear();
    m_pPathCache2.reset();
    m_pPathCache1.reset();
    m_curveLists.clear();
    // The function is virtual, but during destruction the call reaches this class's version, as
    // the derived part is already gone.
    DeletePointObjects();
}

void COutlines::InitMembers()
{
    m_nObjectId = NewObjectId();
    m_nPointSize = CurrentHost().Profile().GetInt(ProfileSection::kOptions, "PointSize", DefaultPointSize);
    m_rcWork = CRect2D();
    BindStitchParam();
    g_nPointMarkerMode = 1;
}

// The record receives addresses of members. They stay valid for the object's whole life, because
// the object can be neither copied nor assigned.
void COutlines::BindStitchParam()
{
    m_stitchParam.m_pStitches = &m_stitches;
    m_stitchParam.m_pOutlinePts1 = &m_outlinePts1;
    m_stitchParam.m_pOutlinePts2 = &m_outlinePts2;
    BindEffects();
}

// Call this after every change of m_pEffects: the curve belongs to the effects object and is only
// borrowed here.
void COutlines::BindEffects()
{
    m_stitchParam.m_pEffectCurve = m_pEffects ? &m_pEffects->GetCurve() : nullptr;
    m_stitchParam.m_dEdgeWidth = m_pEffects ? m_pEffects->GetEdgeWidth() : 0.0;
}

const CRuntimeClass* COutlines::GetRuntimeClass() const
{
    return &classRecord;
}

int COutlines::ObjectType() const
{
    return m_stitchParam.m_nObjectType;
}

void COutlines::SetTreeFlag(int flag)
{
    m_nTreeFlag = flag;
}

std::string COutlines::GetName() const
{
    return m_strName;
}

std::string COutlines::GetKindName() const
{
    return {};
}

int COutlines::SetNameParam(const std::string&)
{
    return 0;
}

// Expects the bare name, as a prefix already in it would be kept and a second one put before it.
// In group 3 "Leaf" is stored as "#3 Leaf"; a negative group number means no group and no prefix.
void COutlines::SetName(const std::string& name)
{
    m_strName = m_nGroupNumber >= 0 ? "#" + std::to_string(m_nGroupNumber) + " " + name : name;
}

void COutlines::SetNameIndex(int groupNumber)
{
    m_nGroupNumber = groupNumber;
    // The shown name carries the group as a "#n " prefix: an old prefix goes, a new one takes its place.
    if (!m_strName.empty() && m_strName.front() == '#') {
        // "#3 Leaf" becomes "Leaf", and then "#5 Leaf" for group 5. A text with no blank is taken
        // as a bare prefix and goes entirely.
        const std::size_t blank = m_strName.find(' ');
        m_strName.erase(0, blank == std::string::npos ? m_strName.size() : blank + 1);
    }
    if (groupNumber >= 0)
        m_strName.insert(0, "#" + std::to_string(groupNumber) + " ");
}

// The list receives a plain pointer; ownership stays where it was.
void COutlines::CollectObjects(OutlineList& list)
{
    list.push_back(this);
}

void COutlines::AssignNumber(int counter[2])
{
    // The first counter is only read, so objects can share a number, while the second advances
    // with each object. From {4, 0} two objects in turn get 4/1 and 4/2, and FindByNumber needs
    // both values to match.
    m_nNumber = counter[0];
    m_nNumberSeq = ++counter[1];
}

int COutlines::FindByNumber(int number, int sequence) const
{
    return m_nNumber == number && m_nNumberSeq == sequence ? 1 : 0;
}

int COutlines::IsStitchObject() const
{
    return 1;
}

int COutlines::CanEdit() const
{
    return 1;
}

int COutlines::IsLetteringObject() const
{
    return 0;
}

int COutlines::IsColumnObject() const
{
    return 0;
}

int COutlines::IsColumnOrFill() const
{
    return 0;
}

int COutlines::IsVectorObject() const
{
    return 0;
}

int COutlines::ContainsDesign() const
{
    return 0;
}

int COutlines::IsClosed() const
{
    return 0;
}

std::uint64_t COutlines::GetCapabilities() const
{
    return kBaseCapabilities;
}

std::uint64_t COutlines::GetCapabilities2() const
{
    return kBaseCapabilities2;
}

int COutlines::GetDefaultIndex() const
{
    return -1;
}

int COutlines::GetLetterCount() const
{
    return static_cast<int>(m_letters.size());
}

void COutlines::SetOwnerContext(int context)
{
    // The value goes into the view switch that TakeBaseDefaults also fills.
    m_bShowExpandedPoints = context;
}

void COutlines::SetLinkedObject(COutlines* linked)
{
    m_pLinkedObject = linked;
    // The attached fill outline is shown and sewn under the same link.
    if (m_pRootFillOutline)
        m_pRootFillOutline->SetLinkedObject(linked);
}

COutlines* COutlines::GetLinkedObject() const
{
    return m_pLinkedObject;
}

void COutlines::SetArchiveContext(int editingStitches)
{
    m_nEditingStitches = editingStitches;
}

int COutlines::HasArchiveContext() const
{
    // Answers the stored mode itself and not just 0 or 1, so kKeepStitchesInPlace comes back as 2.
    return m_nEditingStitches;
}

void COutlines::SetStitchTypeCode(int locked)
{
    // The value goes into the lock flag that IsLocked reports.
    m_bLocked = locked;
}

void COutlines::ClearRegenFlag()
{
    m_bRegenerated = 0;
}

int COutlines::GetTieIndex() const
{
    return m_nTieIndex;
}

int COutlines::GetStitchCount() const
{
    // Tie stitches count only while they are shown, so the result changes with that switch even
    // when no stitch does.
    auto count = m_stitches.size();
    if (m_bShowTieInOff)
        count += m_tieInStitches.size() + m_tieOffStitches.size();
    return static_cast<int>(count);
}

DigitizePtArray& COutlines::OutlinePoints(int index)
{
    // Any index other than 0 and 1 selects the third array, so there is no failing answer.
    switch (index) {
    case 0:
        return m_outlinePts0;
    case 1:
        return m_outlinePts1;
    default:
        return m_outlinePts2;
    }
}

// Callers pass null for the arrays they do not want. The pointers handed out refer to the object's
// own members, so changes through them change the object.
void COutlines::GetRailArrays(DigitizePtArray** rail0, DigitizePtArray** rail1, DigitizePtArray** rail2)
{
    if (rail0)
        *rail0 = &m_outlinePts0;
    if (rail1)
        *rail1 = &m_outlinePts1;
    if (rail2)
        *rail2 = &m_outlinePts2;
}

DigitizePoint* COutlines::GetEntryPointPtr()
{
    return nullptr;
}

DigitizePoint* COutlines::GetExitPointPtr()
{
    return nullptr;
}

double COutlines::GetColumnWidthAt(double)
{
    return 0.0;
}

double COutlines::GetColumnLength()
{
    return 0.0;
}

int COutlines::GetBoundingRect(CRect2D&, int)
{
    // Answers that there are no bounds and leaves the caller's rectangle untouched, so the result
    // must be checked before the rectangle is used.
    return 0;
}

} // namespace corvantia
