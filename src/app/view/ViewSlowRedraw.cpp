#include "app/view/Oru4View.h"

#include "app/bars/SlowDrawDialogBar.h"
#include "app/frame/MainFrameInterface.h"
#include "app/view/DesignDrawPass.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "objects/core/design/Design.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

/// The speed the view plays at when no bar gives one.
constexpr int kSpeedWithoutBar = 50;
/// A step that finds no time passed since the start counts as this many milliseconds.
constexpr double kFirstStepMilliseconds = 30.0;
/// A slider position of this many per cent or more shows the whole design.
constexpr double kWholeDesignPercent = 99.0;
/// While the design plays, Step Back and Step Forward move at least this many stitches, or this share of them.
constexpr int kPlayingStepStitches = 5;
constexpr double kPlayingStepShare = 0.05;

CSlowDrawDialogBar* SlowBar()
{
    CMainFrameInterface* frame = GetMainFrameInterface();
    return frame ? frame->GetSlowDrawBar() : nullptr;
}

void SetSlider(double fraction)
{
    if (CSlowDrawDialogBar* bar = SlowBar())
        bar->SetSliderPos(fraction);
}

double StitchesPerMillisecond()
{
    const CSlowDrawDialogBar* bar = SlowBar();
    const double perMinute
        = bar ? bar->GetStitchesPerMinute() : kSpeedWithoutBar * CSlowDrawDialogBar::kStitchesPerMinutePerSpeed;
    return perMinute / 60000.0;
}

double MillisecondsBetween(Clock::Ticks from, Clock::Ticks to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

/// Hints of objects added, removed or moved (from the first) up to pictures changed (the last).
constexpr int kFirstObjectHint = 45100;
constexpr int kLastPictureHint = 45105;
constexpr int kDesignOutputHint = 45201;
constexpr int kToolResetHint = 45205;
/// Hints of elements inserted, edited or shown otherwise, and of an element's stitch list.
constexpr int kFirstElementHint = 45300;
constexpr int kLastElementHint = 45309;
constexpr int kElementStitchesHint = 45318;

/// The changes to the design after which the stitch position no longer holds.
bool EndsStitchPosition(int hint)
{
    switch (hint) {
    case HintNewDesign:
    case HintWireframesReplaced:
    case HintReplacedElements:
    case HintObjectFocused:
    case HintObjectDeselected:
    case HintSelectionCleared:
    case HintDesignChanged:
    case HintStitchesChanged:
        return true;
    default:
        // Objects added, removed or moved, pictures changed, and elements edited or inserted.
        return (hint >= kFirstObjectHint && hint <= kLastPictureHint) || hint == kDesignOutputHint
            || hint == kToolResetHint || (hint >= kFirstElementHint && hint <= kLastElementHint)
            || hint == kElementStitchesHint;
    }
}

/// One top-level element in sewing order, with the stitches before it, as the drawing pass counts them.
struct SewnElement {
    COutlines* object = nullptr;
    long long start = 0;
    long long end = 0;
};

/// The elements the drawing pass walks: a design shown in several copies counts as one.
std::vector<SewnElement> SewnElements(COru4Doc& document)
{
    std::vector<SewnElement> elements;
    long long at = 0;
    for (const auto& design : document.Designs()) {
        if (!design->RepeatCopies().empty()) {
            const long long count = design->GetStitchCount();
            elements.push_back({design.get(), at, at + count});
            at += count;
            continue;
        }
        for (int i = 0; i < design->GetChildCount(); ++i) {
            COutlines* object = design->GetChild(i);
            if (object->m_bHidden)
                continue;
            const long long count = object->GetStitchCount();
            elements.push_back({object, at, at + count});
            at += count;
        }
    }
    return elements;
}

/// The elements the stitch position counts: the selected ones, one after the other, while any is selected; else all.
std::vector<SewnElement> CountedElements(COru4Doc& document)
{
    std::vector<SewnElement> elements = SewnElements(document);
    const std::vector<COutlines*>& selection = document.Selection();
    std::vector<SewnElement> selected;
    long long at = 0;
    for (const SewnElement& element : elements) {
        if (std::find(selection.begin(), selection.end(), element.object) == selection.end())
            continue;
        const long long count = element.end - element.start;
        selected.push_back({element.object, at, at + count});
        at += count;
    }
    return selected.empty() ? elements : selected;
}

long long TotalOf(const std::vector<SewnElement>& elements)
{
    return elements.empty() ? 0 : elements.back().end;
}

/// Where each colour block of the sewn elements starts: at an element whose thread differs from the one the
/// element before it ended in, and at each colour change inside an element, such as those of stitches read from a
/// machine file.
std::vector<long long> ColourBlockStarts(const std::vector<SewnElement>& elements)
{
    std::vector<long long> starts;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        COutlines& object = *elements[i].object;
        if (i == 0 || !object.GetColorInfoCopy().IsEqual(elements[i - 1].object->GetLastColorInfo()))
            starts.push_back(elements[i].start);
        // A design shown in copies finds its stitches child by child.
        auto* design = dynamic_cast<CDesign*>(&object);
        StitchCursor cursor;
        const int count = static_cast<int>(elements[i].end - elements[i].start);
        for (int stitch = 1; stitch < count; ++stitch) {
            const CExpandedPoint* point = design ? design->GetStitch(stitch, cursor) : object.GetStitch(stitch);
            if (point && point->GetFunction() == ExpandedFunction::ColorChange)
                starts.push_back(elements[i].start + stitch);
        }
    }
    return starts;
}

} // namespace

int COru4View::DesignStitchTotal() const
{
    return static_cast<int>(TotalOf(SewnElements(m_document)));
}

int COru4View::CountedStitchTotal() const
{
    return static_cast<int>(TotalOf(CountedElements(m_document)));
}

long long COru4View::PassDrawnStitches() const
{
    return m_pPassParams ? m_pPassParams->DrawnStitches() : -1;
}

bool COru4View::PlayerLimitsDrawing() const
{
    COutlines* object = nullptr;
    int index = 0;
    return m_slow.mode != SlowMode::Off || m_slow.stitch >= 0 || DrawToStitchTarget(object, index);
}

void COru4View::ToggleSlowRedraw()
{
    if (m_slow.mode != SlowMode::Off) {
        // The rest of the design is drawn at once.
        m_slow.mode = SlowMode::Off;
        SetSlider(1.0);
    } else {
        m_slow.mode = SlowMode::Requested;
        m_slow.stitch = -1;
        m_slow.stepState = 0;
    }
    ResetDrawPass();
    InvalidateDevice(nullptr);
    InputStateChanged();
}

void COru4View::PreparePlayerPass()
{
    m_slow.total = DesignStitchTotal();
    CSlowDrawDialogBar* bar = SlowBar();
    if (m_slow.mode == SlowMode::Requested) {
        m_slow.mode = SlowMode::Running;
        m_slow.start = CurrentClock().Elapsed();
        m_slow.advance = 0;
        if (bar) {
            bar->m_bSpeedChanged = false;
            if (bar->m_bSliderMoved) {
                // The play starts where the slider stands: its start lies as far back as the stitches before
                // the position take at the present speed.
                bar->m_bSliderMoved = false;
                const double before = m_slow.total * bar->Position() / 100.0;
                m_slow.start -= std::chrono::duration_cast<Clock::Ticks::duration>(
                    std::chrono::duration<double, std::milli>(before / StitchesPerMillisecond()));
            }
        }
        return;
    }
    if (m_slow.mode != SlowMode::Off)
        return;
    if (m_slow.stitch >= 0) {
        m_pPassParams->SetStitchLimit(m_slow.stitch);
        const std::vector<SewnElement> counted = CountedElements(m_document);
        if (counted.size() < SewnElements(m_document).size()) {
            std::vector<const COutlines*> objects;
            for (const SewnElement& element : counted)
                objects.push_back(element.object);
            m_pPassParams->SetCountedObjects(std::move(objects));
        }
        return;
    }
    COutlines* object = nullptr;
    int index = 0;
    if (DrawToStitchTarget(object, index))
        m_pPassParams->SetStopStitch(object, index);
}

bool COru4View::PlayerStepBudget(int& budget)
{
    if (m_slow.mode != SlowMode::Running)
        return true;
    CSlowDrawDialogBar* bar = SlowBar();
    const long long drawn = PassDrawnStitches();
    const Clock::Ticks now = CurrentClock().Elapsed();
    if (bar && bar->m_bSpeedChanged) {
        // A new speed counts from now on.
        bar->m_bSpeedChanged = false;
        m_slow.start = now;
        m_slow.advance = drawn;
    }
    if (CMainFrameInterface* frame = GetMainFrameInterface();
        frame && frame->GetActiveDesignView() && frame->GetActiveDesignView() != this) {
        // Another view became active: this one draws the rest at once.
        m_slow.mode = SlowMode::Off;
        m_slow.stitch = -1;
        SetSlider(1.0);
        budget = 0;
        return true;
    }
    double elapsed = MillisecondsBetween(m_slow.start, now);
    if (elapsed <= 0)
        elapsed = kFirstStepMilliseconds;
    const double due
        = std::floor(elapsed * StitchesPerMillisecond() - static_cast<double>(drawn - m_slow.advance) + 0.5);
    // The slider shows what is drawn, also while the drawing waits for its next stitch.
    if (m_slow.total > 0)
        SetSlider(static_cast<double>(drawn) / m_slow.total);
    if (due < 1)
        return false;
    budget = static_cast<int>(std::min<double>(due, std::numeric_limits<int>::max()));
    return true;
}

void COru4View::PlayerPassFinished()
{
    if (m_slow.mode != SlowMode::Running)
        return;
    m_slow.mode = SlowMode::Off;
    SetSlider(1.0);
    InputStateChanged();
}

void COru4View::OnSlowPositionChosen()
{
    CSlowDrawDialogBar* bar = SlowBar();
    if (!bar)
        return;
    if (m_slow.mode == SlowMode::Running) {
        // The play starts again at the slider's position; the bar keeps its flag for the new pass.
        m_slow.mode = SlowMode::Requested;
    } else {
        bar->m_bSliderMoved = false;
        const double position = bar->Position();
        m_slow.stitch
            = position >= kWholeDesignPercent ? -1 : static_cast<int>(CountedStitchTotal() * position / 100.0);
    }
    ResetDrawPass();
    InvalidateDevice(nullptr);
}

void COru4View::StepSlowRedraw(int kind)
{
    CSlowDrawDialogBar* bar = SlowBar();
    if (!bar)
        return;
    const int total = DesignStitchTotal();
    if (m_slow.mode == SlowMode::Running) {
        const int step = std::max(kPlayingStepStitches, static_cast<int>(kPlayingStepShare * total));
        switch (kind) {
        case CSlowDrawDialogBar::StepBack: {
            const long long drawn = std::max<long long>(0, PassDrawnStitches());
            const int back = std::max(0, static_cast<int>(drawn) - step);
            bar->SetSliderPos(total > 0 ? static_cast<double>(back) / total : 0.0);
            bar->m_bSliderMoved = true;
            m_slow.mode = SlowMode::Requested;
            break;
        }
        case CSlowDrawDialogBar::StepForward:
            m_slow.advance += step;
            return;
        case CSlowDrawDialogBar::GoToBeginning:
            bar->m_bSliderMoved = false;
            m_slow.mode = SlowMode::Requested;
            break;
        case CSlowDrawDialogBar::GoToEnd:
            // The pass goes on without the player's budget and draws the rest at once.
            m_slow.mode = SlowMode::Off;
            m_slow.stitch = -1;
            SetSlider(1.0);
            InputStateChanged();
            return;
        default:
            return;
        }
        ResetDrawPass();
        InvalidateDevice(nullptr);
        return;
    }
    if (bar->StepsByColour(kind))
        CountWholeDesign();
    const int counted = CountedStitchTotal();
    const bool backward = kind == CSlowDrawDialogBar::StepBack || kind == CSlowDrawDialogBar::GoToBeginning;
    if (m_slow.stitch == -1) {
        if (!backward)
            return;
        m_slow.stitch = counted;
    }
    int stepOut = 0;
    bar->Step(kind, stepOut, m_slow.stitch, counted);
    if (stepOut != 0) {
        StepStitchPositionBy(stepOut);
        bar->SetSliderPos(m_slow.stitch < 0 || counted <= 0 ? 1.0 : static_cast<double>(m_slow.stitch) / counted);
    }
    ResetDrawPass();
    InvalidateDevice(nullptr);
}

void COru4View::CountWholeDesign()
{
    const std::vector<SewnElement> counted = CountedElements(m_document);
    const std::vector<SewnElement> elements = SewnElements(m_document);
    if (counted.size() == elements.size())
        return;
    // The position among the selected stitches becomes the same stitch counted over the whole design.
    long long at = -1;
    if (m_slow.stitch >= 0) {
        const auto holder = std::find_if(counted.begin(), counted.end(),
            [this](const SewnElement& element) { return element.end >= m_slow.stitch; });
        if (holder != counted.end()) {
            const auto same = std::find_if(elements.begin(), elements.end(),
                [&holder](const SewnElement& element) { return element.object == holder->object; });
            at = same->start + (m_slow.stitch - holder->start);
        }
    }
    m_document.ClearSelection(true);
    m_document.UpdateViews(nullptr, HintDesignChanged);
    m_slow.stitch = static_cast<int>(at);
}

void COru4View::StepStitchPositionBy(int stepOut)
{
    const std::vector<SewnElement> elements = CountedElements(m_document);
    const long long at = m_slow.stitch;
    const bool forward = stepOut > 0;
    long long target = forward ? -1 : 0;
    if (std::abs(stepOut) == CSlowDrawDialogBar::kStepObject) {
        // Forward to the end of the element the position lies in, back to its start.
        const auto holder = std::find_if(
            elements.begin(), elements.end(), [at](const SewnElement& element) { return element.end >= at; });
        if (holder != elements.end())
            target = forward ? holder->end : holder->start;
    } else {
        const std::vector<long long> blockStarts = ColourBlockStarts(elements);
        if (forward) {
            const auto next
                = std::find_if(blockStarts.begin(), blockStarts.end(), [at](long long start) { return start >= at; });
            if (next != blockStarts.end())
                target = *next;
        } else {
            for (const long long start : blockStarts)
                if (start < at)
                    target = start;
        }
    }
    const long long total = elements.empty() ? 0 : elements.back().end;
    m_slow.stitch = target < 0 || target >= total ? -1 : static_cast<int>(target);
}

void COru4View::StopSlowRedraw()
{
    if (m_slow.stitch < 0)
        return;
    m_slow.stitch = -1;
    m_slow.mode = SlowMode::Off;
    SetSlider(1.0);
    ResetDrawPass();
    InvalidateDevice(nullptr);
}

void COru4View::StopSlowRedrawFor(int hint)
{
    if (EndsStitchPosition(hint))
        StopSlowRedraw();
}

bool COru4View::DrawToStitchTarget(COutlines*& object, int& index) const
{
    const CMainFrameInterface* frame = GetMainFrameInterface();
    if (!frame || !frame->IsDrawToStitch())
        return false;
    auto& document = const_cast<COru4Doc&>(m_document);
    const std::vector<COutlines*>& selection = document.Selection();
    if (selection.size() != 1)
        return false;
    const std::vector<CExpandedPoint*>& current = document.CurrentStitches();
    const std::vector<CExpandedPoint*>& chosen = document.SelectedStitches();
    const CExpandedPoint* stitch = current.size() == 1 ? current.front()
        : chosen.size() == 1                           ? chosen.front()
                                                       : nullptr;
    if (!stitch)
        return false;
    COutlines* element = selection.front();
    const int found = element->ClampStitchIndex(stitch);
    if (found >= element->GetStitchCount())
        return false;
    object = element;
    index = found;
    return true;
}

} // namespace corvantia
