/*
 * Generates an object's stitches, decides on the ties and trims between neighbours, and hands the
 * result on as condensed records, filter input or copies. Tie and trim decisions compare an object
 * with the one sewn before it, by colour, lock flags and the distance between them. UpdateTies
 * clears both ties of its own object but builds only that object's tie-in and the previous
 * object's tie-off. Objects therefore have to be passed in sewing order, and the last one gets its
 * tie-off from UpdateTieOff.
 */
#include "objects/core/ExpandedFilter.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/SewingSequence.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "stitches/condensed/DavFunc.h"
#include "styles/SpecialEffects.h"
#include "styles/StyleDefaults.h"

#include <cmath>

namespace corvantia {

namespace {

/// The edited-stitches mode that the tie update treats as freshly generated stitches.
constexpr int kEditedLikeGenerated = 2;

// AutoTie is in both masks, so an object with that flag alone passes the tests for a tie-in and
// for a tie-off.
constexpr int kAnyTieIn = LockFlag::TieInAfterTrim | LockFlag::TieIn | LockFlag::AutoTie;
constexpr int kAnyTieOff = LockFlag::TieOff | LockFlag::AutoTie | LockFlag::TieOffBeforeTrim;

/// Length of the connection between two objects, measured between whole-number stitch points.
double ConnectionLength(const COutlines& from, const COutlines& to)
{
    const IntPoint a = from.GetLastStitchPoint();
    const IntPoint b = to.GetFirstStitchPoint();
    return std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
}

/// The object whose end a trim or tie looks at: letters of lettering, parts of appliques and groups.
COutlines* NarrowForTrim(COutlines* previous)
{
    const auto lastChildOf = [](COutlines* object, int type) {
        return object && object->ObjectType() == type ? object->GetLastChild() : object;
    };
    // The order of the three steps matters: a letter that is an applique is opened further, but an
    // applique at the end of a design is not. Null passes through each step.
    previous = lastChildOf(previous, ObjectTypeCode::kLettering);
    previous = lastChildOf(previous, ObjectTypeCode::kApplique);
    return lastChildOf(previous, ObjectTypeCode::kDesign);
}

COutlines* NarrowForTies(COutlines* previous)
{
    if (previous) {
        const int type = previous->ObjectType();
        if (type == ObjectTypeCode::kLettering || type == ObjectTypeCode::kDecorativeWalk)
            previous = previous->GetLastChild();
    }
    if (previous && previous->ObjectType() == ObjectTypeCode::kApplique)
        previous = previous->GetLastChild();
    // An object without stitches counts as no predecessor, so UpdateTies then treats its own
    // object as the first one.
    if (previous && previous->GetStitchCount() == 0)
        return nullptr;
    return previous;
}

int GenerationMode(const COutlines& object)
{
    const int mode = object.GetEditingStitches();
    return mode == kEditedLikeGenerated ? 0 : mode;
}

} // namespace

void COutlines::GenerateStitches(int /*mode*/)
{
    // Reset before the checks, so the state is 0 even when generation is switched off.
    m_nStitchState = 0;
    if (!IsStitchGenerationEnabled() || !IsStitchGenerationAllowed())
        return;
    if (StitchGeneratorEntry generate = GetStitchGenerator())
        generate(&m_stitchParam);
}

// Returns 1 when a trim belongs before this object, but adds none itself. Its only effect is on
// the flags: the ties asked for around a trim become plain TieOff and TieIn bits.
int COutlines::InsertTrim(COutlines* previous)
{
    const int ownFlags = m_nLockFlags;
    previous = NarrowForTrim(previous);
    if (!previous)
        return 0;
    const int previousFlags = previous->m_nLockFlags;
    if (!HasEditFlags() || !previous->HasEditFlags())
        return 0;
    if (!previous->GetLastColorInfo().IsEqual(GetColorInfoCopy()))
        return 0;
    if (!(ownFlags & LockFlag::AutoTrim))
        return 0;
    // A connection exactly as long as the limit still gets a trim: offsets of 30 and 40 give a
    // length of 50, which passes a trim length of 50.
    if (ConnectionLength(*previous, *this) < m_nTrimLength)
        return 0;
    if (previousFlags & LockFlag::TieOffBeforeTrim)
        previous->m_nLockFlags |= LockFlag::TieOff;
    if (ownFlags & LockFlag::TieInAfterTrim)
        m_nLockFlags |= LockFlag::TieIn;
    return 1;
}

int COutlines::UpdateTies(COutlines* previous, int force)
{
    previous = NarrowForTies(previous);
    const bool colourChanged = previous && !previous->GetLastColorInfo().IsEqual(GetColorInfoCopy());
    const int mode = GenerationMode(*this);
    // Stitches edited by hand keep their ties unless force is set. The previous object is judged
    // by its own mode further down.
    const bool mayRebuild = mode == 0 || force;
    if (mayRebuild) {
        m_tieInStitches.clear();
        m_tieOffStitches.clear();
    }

    if (!previous) {
        if ((m_nLockFlags & kAnyTieIn) && mayRebuild)
            GenerateTie(1);
        return 0;
    }

    const bool mayRebuildPrevious = GenerationMode(*previous) == 0 || force;
    const bool ownEditable = GetEditFlags() != 0;
    const bool previousEditable = previous->GetEditFlags() != 0;
    if (!ownEditable && !previousEditable)
        return 0;

    // Such an object ties in even when the colour stays the same and whatever the distance.
    const bool ownAlwaysTies = m_nWhenToTie == 0 && !(m_nLockFlags & LockFlag::AutoTie);
    if ((!previousEditable || colourChanged || ownAlwaysTies) && (m_nLockFlags & kAnyTieIn) && mayRebuild)
        GenerateTie(1);
    const bool previousAlwaysTies = previous->m_nWhenToTie == 0 && !(previous->m_nLockFlags & LockFlag::AutoTie);
    if ((!ownEditable || colourChanged || previousAlwaysTies) && (previous->m_nLockFlags & kAnyTieOff)
        && mayRebuildPrevious)
        previous->GenerateTie(0);

    // Distance matters only between two editable objects of one colour that both have main
    // stitches, since the end points are measured between them.
    const bool examine = ownEditable && previousEditable && !colourChanged
        && (m_nLockFlags & (LockFlag::AutoTrim | LockFlag::AutoTie)) && !m_stitches.empty()
        && !previous->m_stitches.empty();
    if (!examine)
        return 0;

    const double d = ConnectionLength(*previous, *this);
    const bool trim = (m_nLockFlags & LockFlag::AutoTrim) && d > m_nTrimLength;
    bool tieHere = (m_nLockFlags & LockFlag::AutoTie) && d > m_nLockLength;
    // The previous object's AutoTie is measured against this object's lock length, as the
    // connection belongs to this object. With lock length 20, trim length 50 and a distance of 30,
    // AutoTie gives ties but no trim.
    const bool tieThere = (previous->m_nLockFlags & LockFlag::AutoTie) && d > m_nLockLength;
    if (trim && !tieHere) {
        // A trim without an automatic tie-in falls back on the explicit tie flags of both objects,
        // so the thread is tied on either side only where a flag asks for it.
        tieHere = (m_nLockFlags & (LockFlag::TieInAfterTrim | LockFlag::TieIn)) != 0;
        const bool previousTiesOff
            = (previous->m_nLockFlags & (LockFlag::TieOff | LockFlag::TieOffBeforeTrim)) || tieThere;
        if (previousTiesOff && mayRebuildPrevious)
            previous->GenerateTie(0);
    } else if (tieThere && mayRebuildPrevious) {
        previous->GenerateTie(0);
    }
    if (tieHere && mayRebuild)
        GenerateTie(1);
    return 0;
}

void COutlines::UpdateTieOff(int force)
{
    if (!GetEditFlags())
        return;
    // Compares the member itself with 0, without GenerationMode, so mode 2 keeps its tie-off here
    // unless force is set.
    const bool mayRebuild = m_nEditingStitches == 0 || force;
    if (mayRebuild)
        m_tieOffStitches.clear();
    if ((m_nLockFlags & kAnyTieOff) && mayRebuild)
        GenerateTie(0);
}

int COutlines::EmitCondensedOutput(CondensedList& list)
{
    const int count = GetStitchCount();
    if (count == 0)
        return 0;
    list.push_back(std::make_unique<CDavFunc06>());
    for (int i = 0; i < count; ++i) {
        const CExpandedPoint* stitch = GetStitch(i);
        if (stitch && stitch->GetFunctionCode() == ExpandedFunction::Stitch)
            list.push_back(std::make_unique<CCondensedPoint>(1, stitch->GetPoint()));
    }
    list.push_back(std::make_unique<CDavFunc10>());
    return 1;
}

int COutlines::EmitCondensedFunction(CondensedList& /*list*/)
{
    return 0;
}

int COutlines::GetColumnOutline(CondensedList& /*list*/)
{
    // The 0 makes AppendCondensedRecords fall back on the stitches.
    return 0;
}

int COutlines::AppendCondensedRecords(CondensedList& list)
{
    const std::size_t before = list.size();
    if (GetColumnOutline(list) != 0 && list.size() > before)
        return 1;
    // Drops whatever a failed outline left behind, so the stitch records do not follow half an
    // outline.
    list.resize(before);
    return EmitCondensedOutput(list);
}

int COutlines::AddToFilter(CExpandedFilter& filter)
{
    // The connector goes first because it leads to this object's first stitch.
    if (m_pConnector)
        filter.AddStitches(m_pConnector->m_stitches, 0, 0);
    for (const StitchArray* part : {&m_tieInStitches, &m_stitches, &m_tieOffStitches})
        filter.AddStitches(*part, 0, 0);
    return 1;
}

std::unique_ptr<COutlines> COutlines::Clone() const
{
    // The copy goes through the archive, so it holds what serialization stores and nothing more.
    // The storing archive is closed before the file is rewound and read.
    CMemFile file;
    {
        CArchive store(&file, CArchive::store);
        store.WriteObject(this);
        store.Close();
    }
    file.Seek(0);
    CArchive load(&file, CArchive::load);
    return std::unique_ptr<COutlines>(load.ReadObjectOf<COutlines>());
}

void COutlines::CopyParamsFrom(const COutlines& source)
{
    m_stitchParam.CopyParams(source.m_stitchParam);
    m_pEffects = source.m_pEffects ? std::make_unique<CSpecialEffects>(*source.m_pEffects) : nullptr;
    // The assignment above destroyed the old effects, so binding has to come after it.
    BindStitchParam();
    // A source without a style leaves this object's style alone, whereas a source without effects
    // removes the effects here.
    if (source.m_style)
        Style() = *source.m_style;
    m_bHidden = source.m_bHidden;
    CopyViewSwitchesFrom(source);
    m_bLocked = source.m_bLocked;
    m_nLockFlags = source.m_nLockFlags;
    m_nLockLength = source.m_nLockLength;
    m_nTrimLength = source.m_nTrimLength;
    m_tieIn.Width = source.m_tieIn.Width;
    m_tieIn.NumStitches = source.m_tieIn.NumStitches;
    m_tieOff.Width = source.m_tieOff.Width;
    m_tieOff.NumStitches = source.m_tieOff.NumStitches;
}

void COutlines::CopyViewSwitchesFrom(const COutlines& source)
{
    m_bShowWireframeLines = source.m_bShowWireframeLines;
    m_bShowWireframePoints = source.m_bShowWireframePoints;
    m_bShowExpandedPoints = source.m_bShowExpandedPoints;
    m_bShowStitches = source.m_bShowStitches;
    m_bShowConnectors = source.m_bShowConnectors;
    m_bShowExitPoints = source.m_bShowExitPoints;
}

void COutlines::CopySettingsFrom(const COutlines& source)
{
    CopyViewSwitchesFrom(source);
    m_nLockFlags = source.m_nLockFlags;
    m_nWhenToTie = source.m_nWhenToTie;
    m_nLockLength = source.m_nLockLength;
    m_nTrimLength = source.m_nTrimLength;
    for (auto [own, theirs] : {std::pair{&m_tieIn, &source.m_tieIn}, std::pair{&m_tieOff, &source.m_tieOff}}) {
        own->Style = theirs->Style;
        own->Width = theirs->Width;
        own->NumStitches = theirs->NumStitches;
    }
    m_stitchParam.m_nFlags = source.m_stitchParam.m_nFlags;
    // The stitch flags switch the effects on; with them go the source's effects.
    if (m_stitchParam.m_nFlags != 0 && source.m_pEffects) {
        m_pEffects = std::make_unique<CSpecialEffects>(*source.m_pEffects);
        // Keeps the flag word of the copied effects equal to that of the stitch parameters.
        m_pEffects->m_nFlags = static_cast<std::uint32_t>(m_stitchParam.m_nFlags);
        BindEffects();
    }
}

void COutlines::SetConnector(std::unique_ptr<COutlines> connector)
{
    m_pConnector = std::move(connector);
}

} // namespace corvantia
