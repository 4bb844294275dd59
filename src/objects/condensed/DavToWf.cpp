/*
 * Cuts a stream of condensed records into runs and has objects built from them. ConvertList moves
 * a cursor along the records: function records are executed, a run point starts a run, and other
 * records outside a run are skipped. Within a run the Segmenter collects pointers to point
 * records, changes between walk, column and two-rail column as the codes demand, and hands the
 * points to BuildObject. The last point or pair usually stays pending, so that the next object
 * begins where the previous one ended. PostProcess then replaces older fills, frees the added
 * records and links the design if the mode asks for it.
 */
#include "objects/condensed/DavToWf.h"

#include "colors/ColorInfo.h"
#include "objects/condensed/DavOutput.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/runs/Manual.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <iterator>

namespace corvantia {

namespace {

using namespace CondensedCode;

constexpr char kOptionsSection[] = "Options";
constexpr char kPreserveConnectorKey[] = "PreserveConnector";
/// The run stitch length that a conversion starts from.
constexpr double kStartRunStitchLength = 38.0;

bool IsFunctionRecord(const CCondensedPoint& record)
{
    return record.GetFunction() == kFunction;
}

int CountCode(const PendingRecords& pending, int code)
{
    return static_cast<int>(std::count_if(
        pending.begin(), pending.end(), [code](const CCondensedPoint* r) { return r->GetFunction() == code; }));
}

/// Leaves only the last pending record, which starts the next run as a run point.
void KeepLast(PendingRecords& pending)
{
    if (pending.empty())
        return;
    CCondensedPoint* last = pending.back();
    pending.assign(1, last);
    // The record itself is recoded, not a copy, so a later look at the records list sees a run
    // point here too.
    last->Function(kRunPoint);
}

/// Leaves the last two pending records, the first of them a run point.
void KeepLastTwo(PendingRecords& pending)
{
    // With five records pending the first three go and the fourth becomes the run point.
    if (pending.size() > 2)
        pending.erase(pending.begin(), pending.end() - 2);
    if (!pending.empty())
        pending.front()->Function(kRunPoint);
}

} // namespace

/// The state of one pass over the records: the run being collected and where the cursor stands.
struct CDavToWf::Segmenter {
    CDavToWf& converter;
    CondensedRecords& records;
    CDesign& design;
    RecordCursor cursor;
    // Passed by reference to ProcessFunction, so a function record can change the kind of the run
    // in progress.
    int kind = kNone;
    PendingRecords pending;
    /// Unmatched curve records in the pending list.
    int curves = 0;
    /// 0 outside a two-rail section; 1 or 2 while its first rail is being read.
    int column2State = 0;
    /// The pending index of the last complete pair of a column, -1 for none.
    int split = -1;
    // The last probe result. A step that has dealt with it sets it back to 0 to go on with the
    // run; a value left standing ends the loop in StartRun.
    int answer = 0;
    bool failed = false;

    bool AtEnd() const { return cursor == records.end(); }
    void Advance() { ++cursor; }
    CCondensedPoint& Record() { return *cursor; }

    void Build(int objectKind) { converter.BuildObject(pending, objectKind, design); }

    void Execute()
    {
        converter.ProcessFunction(records, design, cursor, kind, false);
        // ProcessFunction stops on the last record it consumed, so one more step reaches the first
        // unread one. An end iterator must not be incremented.
        if (!AtEnd())
            Advance();
    }

    // A curve in a walk takes two curve records in a row. One left alone before a run or column
    // point is taken out, so R C R is kept as R R.
    void DropTrailingCurve()
    {
        if (curves == 1 && !pending.empty() && pending.back()->GetFunction() == kCurvePoint) {
            pending.pop_back();
            curves = 0;
        }
    }

    void StartRun()
    {
        column2State = 0;
        curves = 0;
        split = -1;
        pending.push_back(&Record());
        kind = kWalk;
        Advance();
        while (!AtEnd() && answer == 0 && kind != kNone) {
            if (IsFunctionRecord(Record())) {
                answer = converter.ProcessFunction(records, design, cursor, kind, true);
                if (answer == kPassOver) {
                    Advance();
                    continue;
                }
            }
            switch (kind) {
            case kColumn:
                ColumnStep();
                break;
            case kColumn2:
                Column2Step();
                break;
            default:
                WalkStep();
                break;
            }
        }
        // After a close the cursor still stands on the function record, which ConvertList executes
        // next. Clearing the answer lets the next run enter the loop.
        answer = 0;
    }

    void FinishAtEnd()
    {
        // Points still pending when the records run out form one last object. A run that was
        // closed has already emptied the list and set the kind to none.
        if (!pending.empty() && kind != kNone)
            Build(kind == kManual ? kWalk : kind);
        pending.clear();
    }

    // Walks
    void WalkStep()
    {
        if (answer == kClose || answer == kBlockError) {
            if (!pending.empty())
                Build(kWalk);
            pending.clear();
            kind = kNone;
            return;
        }
        if (answer == kCloseAndExecute) {
            // The walk is built before the function is executed, because the function may change
            // values that the builder reads.
            if (!pending.empty())
                Build(kWalk);
            // After a needle-up run the next walk starts afresh; otherwise it starts at the last
            // point of this one. The flag is read before Execute can change it.
            if (converter.m_bNeedleUp)
                pending.clear();
            else
                KeepLast(pending);
            Execute();
            answer = 0;
            return;
        }
        CCondensedPoint& record = Record();
        switch (record.GetFunction()) {
        case kRunPoint:
            DropTrailingCurve();
            pending.push_back(&record);
            break;
        case kColumnPoint:
            StartColumn(record);
            break;
        case kCurvePoint: {
            const int last = pending.empty() ? 0 : pending.back()->GetFunction();
            if (last == kRailPoint) {
                record.Function(kRunPoint);
            } else if (last == kCurvePoint && curves == 1) {
                // The second of two curve records in a row ends the curve as a run point: R C C is
                // stored as R C R. With curves back at 0 a third one begins a new curve.
                record.Function(kRunPoint);
                curves = 0;
            }
            pending.push_back(&record);
            if (record.GetFunction() == kCurvePoint)
                curves ^= 1;
            break;
        }
        case kRailPoint:
            // While a symbol is selected this record gives the direction of a placement; otherwise
            // it is one more point of the walk.
            if (converter.m_nSymbolSelection >= 0)
                PlaceSymbol(record);
            else
                pending.push_back(&record);
            break;
        default:
            break;
        }
        Advance();
    }

    void StartColumn(CCondensedPoint& record)
    {
        DropTrailingCurve();
        // The walk so far becomes an object of its own and its last point also serves as the first
        // point of the column. A single pending point is taken over without a build.
        if (pending.size() > 1) {
            Build(kWalk);
            KeepLast(pending);
        } else if (pending.empty()) {
            // The first point is the nearest point record before this one, when it is a run point.
            for (auto it = std::make_reverse_iterator(cursor); it != records.rend(); ++it) {
                // Function records may lie between the two points and are skipped. The search ends
                // at the first other record, whether or not it is a run point.
                if (IsFunctionRecord(*it))
                    continue;
                if (it->GetFunction() == kRunPoint)
                    pending.push_back(&*it);
                break;
            }
        }
        pending.push_back(&record);
        kind = kColumn;
        curves = 0;
        split = -1;
        converter.SetColumnMode();
    }

    void PlaceSymbol(CCondensedPoint& direction)
    {
        const CCondensedPoint* size = nullptr;
        // A lone curve record just before the direction record is the size record. It comes off
        // the list so that the walk up to the anchor is built without it.
        if (!pending.empty() && pending.back()->GetFunction() == kCurvePoint && curves == 1) {
            size = pending.back();
            pending.pop_back();
            curves = 0;
        }
        if (pending.size() > 1)
            Build(kWalk);
        if (pending.empty())
            return;
        const CStoredSymbol* symbol = converter.m_symbols[converter.m_nSymbolSelection].get();
        if (converter.TakePlacement(symbol->GetChildCount()))
            symbol->Place(design, *pending.back(), direction, size, converter.m_bGenerateStitches);
        CCondensedPoint* last = pending.back();
        pending.assign(1, last);
        // The anchor moves to the last stitch point of the design's last object, so the following
        // points connect to it. In an empty design it keeps its own position.
        if (!design.Children().empty())
            last->Point(design.Children().back()->GetLastStitchPoint());
        last->Function(kRunPoint);
    }

    // Point-pair columns
    int PendingCount() const { return static_cast<int>(pending.size()); }

    void ColumnStep()
    {
        if (answer == kClose || answer == kBlockError) {
            if (PendingCount() > 3)
                Build(kColumn);
            pending.clear();
            kind = kNone;
            return;
        }
        if (answer == kCloseAndExecute) {
            // Splits at the last complete pair: with A0 B0 A1 B1 A2 pending, split is 3, the first
            // four records become a column and A2 stays behind as a run point.
            if (PendingCount() > 3 && split >= 0 && PendingCount() - 4 >= curves) {
                PendingRecords section(pending.begin(), pending.begin() + split + 1);
                converter.BuildObject(section, kColumn, design);
                pending.erase(pending.begin(), pending.begin() + split + 1);
                if (!pending.empty())
                    pending.front()->Function(kRunPoint);
                // Counted after the front record was recoded, so a curve record that became the
                // run point no longer counts.
                curves = CountCode(pending, kCurvePoint);
                split = -1;
            }
            const int before = kind;
            Execute();
            // If the function turned the run into a walk, a single starting point is enough.
            if (before != kWalk && kind == kWalk)
                KeepLast(pending);
            answer = 0;
            return;
        }
        CCondensedPoint& record = Record();
        switch (record.GetFunction()) {
        case kRunPoint:
            // Curve records do not count toward the two pairs that a column needs. With too few
            // points nothing is built and the walk starts at this run point.
            if (PendingCount() - curves < 4) {
                pending.clear();
            } else {
                converter.SetColumnMode();
                Build(kColumn);
                KeepLast(pending);
            }
            pending.push_back(&record);
            kind = kWalk;
            converter.m_values.walkType = WalkTypeCode::kNormal;
            curves = 0;
            Advance();
            return;
        case kColumnPoint:
            if (curves == 1) {
                // On false the cursor has already been placed and must not be advanced.
                if (!CurveOnOneRail(record))
                    return;
            } else {
                AppendColumnPoint(record);
            }
            break;
        case kCurvePoint:
            // A curve record in place of a pair's second point closes the pair and the column: A0
            // B0 A1 and a curve record make four points, which are built, and the last two stay
            // for the next column.
            if (PendingCount() % 2 == 1 && pending.back()->GetFunction() == kColumnPoint) {
                converter.m_values.columnMode = 2;
                record.Function(kColumnPoint);
                pending.push_back(&record);
                BuildAndKeepLastPair();
            } else {
                pending.push_back(&record);
                ++curves;
            }
            break;
        case kRailPoint:
            EnterColumn2(record);
            break;
        default:
            break;
        }
        Advance();
    }

    void AppendColumnPoint(CCondensedPoint& record)
    {
        pending.push_back(&record);
        // First-rail points lie at even indexes and second-rail points at odd ones, so an even
        // count means a finished pair. In A0 B0 cA cB A1 B1 the sixth record resets curves from 2
        // to 0 and sets split to 5.
        if (PendingCount() % 2 == 0 && pending.back()->GetFunction() == kColumnPoint) {
            curves = 0;
            split = PendingCount() - 1;
        }
    }

    void BuildAndKeepLastPair()
    {
        if (PendingCount() > 3) {
            Build(kColumn);
            KeepLastTwo(pending);
            curves = 0;
            split = -1;
        }
    }

    /// A pair point arrives while one rail has a single curve point. Answers false when the cursor was moved to a
    /// function record that must be handled first.
    bool CurveOnOneRail(CCondensedPoint& record)
    {
        pending.push_back(&record);
        if (PendingCount() < 4)
            return true;
        for (auto it = std::next(cursor); it != records.end(); ++it) {
            const int code = it->GetFunction();
            if (code == kFunction) {
                // The function record moves in front of A1 and A1 is taken back, so C A1 F B1
                // becomes C F A1 B1: the function is handled next and A1 is read again after it.
                // Splicing within a std::list keeps the iterators and pending pointers valid.
                records.splice(cursor, records, it);
                pending.pop_back();
                cursor = std::prev(cursor);
                return false;
            }
            if (code == kColumnPoint || code == kCurvePoint) {
                if (code == kCurvePoint) {
                    converter.m_values.columnMode = 2;
                    it->Function(kColumnPoint);
                }
                pending.push_back(&*it);
                // RepairColumnCurve needs six records; with A0, B0, C, A1 and B1 pending, the
                // spare makes up the number.
                pending.push_back(converter.NewRecord(CCondensedPoint()));
                converter.RepairColumnCurve(pending);
                cursor = it;
                curves = 0;
                if (code == kCurvePoint)
                    BuildAndKeepLastPair();
                else if (PendingCount() % 2 == 0)
                    split = PendingCount() - 1;
                return true;
            }
            // The look-ahead covers one record. With any other code the curve stays unmatched and
            // the pair point stays pending.
            return true;
        }
        failed = true;
        cursor = records.end();
        return false;
    }

    void EnterColumn2(CCondensedPoint& record)
    {
        if (PendingCount() < 4) {
            // One column point means that A0 and B0 are known and the first rail is open. In A0 B0
            // A1 the first rail already has its end, so the rail records belong to the second.
            column2State = CountCode(pending, kColumnPoint) == 1 ? 1 : 2;
        } else {
            // An odd last record ends the first rail of the next section. It is set aside while
            // the pairs are built, then put back: A0 B0 A1 B1 A2 leaves A1 B1 A2.
            CCondensedPoint* odd = PendingCount() % 2 == 1 ? pending.back() : nullptr;
            if (odd)
                pending.pop_back();
            Build(kColumn);
            KeepLastTwo(pending);
            if (odd) {
                pending.push_back(odd);
                column2State = 2;
            } else {
                column2State = 1;
            }
            if (!pending.empty())
                pending.front()->Function(kRunPoint);
        }
        kind = kColumn2;
        converter.SetColumnMode();
        pending.push_back(&record);
    }

    // Two-rail columns
    void Column2Step()
    {
        if (answer == kClose || answer == kBlockError) {
            pending.clear();
            kind = kNone;
            return;
        }
        if (answer == kCloseAndExecute) {
            Execute();
            answer = 0;
            return;
        }
        CCondensedPoint& record = Record();
        switch (record.GetFunction()) {
        case kRunPoint:
            // A run point breaks the section off: no column is built, and a walk starts from the
            // last point collected.
            KeepLast(pending);
            pending.push_back(&record);
            kind = kWalk;
            converter.m_values.walkType = WalkTypeCode::kNormal;
            curves = 0;
            break;
        case kColumnPoint:
            pending.push_back(&record);
            if (column2State == 1) {
                column2State = 2;
            } else if (column2State == 2) {
                Build(kColumn2);
                while (PendingCount() > 2 && pending.back()->GetFunction() != kColumnPoint)
                    pending.pop_back();
                KeepLastTwo(pending);
                kind = kColumn;
                column2State = 0;
                curves = 0;
                split = -1;
                converter.SetColumnMode();
            }
            break;
        case kCurvePoint:
            if (column2State == 2) {
                converter.m_values.columnMode = 2;
                record.Function(kColumnPoint);
            } else if (column2State == 1) {
                // A curve record on the first rail abandons the section. The cursor stays on it,
                // and ConvertList steps over it because it is neither a function record nor a run
                // point.
                pending.clear();
                answer = kClose;
                kind = kNone;
            }
            break;
        case kRailPoint:
            pending.push_back(&record);
            break;
        default:
            break;
        }
        if (answer == 0)
            Advance();
    }
};

CDavToWf::CDavToWf() : m_pDefaults(std::make_unique<CPrjDefaults>())
{
    m_values.runStitchLength = kStartRunStitchLength;
    for (auto& symbol : m_symbols)
        symbol = std::make_unique<CStoredSymbol>();
    m_bPreserveConnector = CurrentHost().Profile().GetInt(kOptionsSection, kPreserveConnectorKey, 0) != 0;
}

// Defined here because destroying the unique_ptr members needs the complete types that the header
// only declares.
CDavToWf::~CDavToWf() = default;

CCondensedPoint* CDavToWf::NewRecord(const CCondensedPoint& from)
{
    // A deque does not move its elements when it grows at the end, so earlier pointers in a
    // pending list stay valid.
    return &m_addedRecords.emplace_back(from);
}

bool CDavToWf::ConvertList(const CondensedList& list, CDesign& design, Mode mode)
{
    CondensedRecords records;
    // Byte 0 is the code; bytes 1 and 2, then 3 and 4, form signed 16-bit values with the high
    // byte first: 0xFF 0x9C gives -100.
    for (const auto& record : list)
        records.emplace_back(CCondensedPoint(static_cast<char>(record->Byte(0)),
            static_cast<std::int16_t>((record->Byte(1) << 8) | record->Byte(2)),
            static_cast<std::int16_t>((record->Byte(3) << 8) | record->Byte(4))));
    return ConvertList(records, design, mode);
}

bool CDavToWf::TakePlacement(int objects)
{
    // An empty symbol still costs 1, so placing it also uses up the budget.
    const auto cost = static_cast<std::size_t>(std::max(objects, 1));
    if (cost > m_nPlacementBudget)
        return false;
    m_nPlacementBudget -= cost;
    return true;
}

bool CDavToWf::ConvertList(CondensedRecords& records, CDesign& design, Mode mode)
{
    constexpr std::size_t kMinPlacementBudget = 10000;
    m_nPlacementBudget = std::max(kMinPlacementBudget, records.size());
    Segmenter pass{*this, records, design, records.begin(), kNone, {}};
    while (!pass.AtEnd()) {
        const int code = pass.Record().GetFunction();
        if (code == kFunction) {
            pass.Execute();
        } else if (code == kRunPoint) {
            pass.StartRun();
            if (pass.failed)
                break;
            if (mode == kFirstRun)
                break;
        } else {
            pass.Advance();
        }
    }
    // The last object has to be built before PostProcess frees the added records, since pending
    // may point to them.
    if (!pass.failed)
        pass.FinishAtEnd();
    PostProcess(design, mode);
    return !pass.failed;
}

void CDavToWf::PostProcess(CDesign& design, Mode mode)
{
    for (int i = 0; i < design.GetChildCount(); ++i) {
        COutlines* child = design.GetChild(i);
        if (child->ObjectType() != kComplexFill)
            continue;
        // Fresh defaults keep the densities that PrepareColumnMode wrote into m_pDefaults out of
        // the replacement.
        const CPrjDefaults fresh;
        std::unique_ptr<COutlines> replacement = child->ConvertLegacy(&fresh, 1);
        if (!replacement)
            continue;
        const CColorInfo colour = child->GetColorInfoCopy();
        replacement->SetColorInfo(&colour, 0);
        replacement->SetDigitizingMode(1, 0.0, 0);
        // The older fill made no stitches; the object that replaces it makes them, so that it shows as sewn.
        if (m_bGenerateStitches)
            replacement->GenerateStitches(1);
        design.TakeChild(child);
        // Inserting at the same index keeps the sewing order and the child count, so the loop goes
        // on with the next object.
        design.InsertChild(i, std::move(replacement));
    }
    m_addedRecords.clear();
    if (mode == kWholeAndLink)
        design.LinkToObject(m_pDefaults->ConnectorStLength, nullptr);
}

} // namespace corvantia
