/*
 * Follows mouse presses, drags and releases through the objects' editing calls without a window.
 * The first tests use objects that give fixed answers and write each question to a shared log,
 * which shows who is asked, in what order, and which answer ends the asking. The later ones use
 * real walks: a test fills the view's script with mouse events, makes a context from the view and
 * selection of its Protocol, and calls the object, which takes the events from the script.
 * Afterwards the points, the selection and what the view was told are compared.
 */
#include "ScriptedEditView.h"

#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/editing/EditView.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorLine.h"
#include "platform/input/InputSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvantia {
namespace {

using namespace EditResult;

using StillView = testing::ScriptedEditView;

/// An object that answers every protocol step with a fixed code and keeps the order in which it was asked.
class AnsweringObject : public COutlines {
public:
    // The log is held by reference and shared by several objects, so it shows the order across
    // them and must outlive them.
    AnsweringObject(std::string name, int answer, std::vector<std::string>& log)
        : COutlines(ObjectTypeCode::kWalk), m_name(std::move(name)), m_answer(answer), m_log(log)
    {
    }
    int EditBeginAt(const CPoint2D&, EditContext&) override { return Answer("begin"); }
    int EditEndAt(EditContext&, const CPoint2D&, int, int) override { return Answer("end"); }
    int HitTestHandles(EditContext&, const CPoint2D&, int, int, int) override { return Answer("track"); }

private:
    int Answer(const char* step)
    {
        m_log.push_back(m_name + " " + step);
        return m_answer;
    }
    std::string m_name;
    int m_answer;
    std::vector<std::string>& m_log;
};

/// An object whose linked objects are given by the test.
class LinkingObject : public COutlines {
public:
    LinkingObject() : COutlines(ObjectTypeCode::kWalk) { }
    // Appends to the list and leaves what is already in it. The linked objects belong to the test,
    // so the list must not delete them.
    int CollectLinkedObject(OutlineList& list) override
    {
        list.insert(list.end(), linked.begin(), linked.end());
        return linked.empty() ? 0 : 1;
    }
    // Counts its calls, so a test can tell one report of a change from none or several.
    int RegenerateDesign() override { return ++regenerated; }

    OutlineList linked;
    int regenerated = 0;
};

struct Protocol {
    // The context works on this struct's own view and selection, so edits made through it show up
    // here. The struct must outlive the contexts it hands out.
    EditContext Context() { return EditContext{view, selection}; }
    StillView view;
    std::vector<DigitizePoint*> selection;
    std::vector<std::string> log;
};

TEST(EditingProtocol, APressAsksTheLinkedObjectsInOrderUntilOneChangedItsWireframe)
{
    Protocol p;
    LinkingObject object;
    AnsweringObject hit("hit", kDeselected, p.log);
    AnsweringObject changed("changed", kWireframeChange, p.log);
    AnsweringObject later("later", kWireframeChange, p.log);
    // kDeselected lets the asking go on, while kWireframeChange ends it. That is why `later` must
    // not appear in the log although it would give the same answer as `changed`.
    object.linked = {&hit, &changed, &later};
    EditContext context = p.Context();
    EXPECT_EQ(object.EditBeginAt({500, 500}, context), kWireframeChange);
    EXPECT_EQ(p.log, (std::vector<std::string>{"hit begin", "changed begin"}));
    EXPECT_EQ(object.regenerated, 1) << "the change is reported to the object";
}

TEST(EditingProtocol, AReleaseForwardedToAttachedObjectsKeepsAPlainHitOnlyUntilARealAnswer)
{
    struct Case {
        std::vector<int> answers;
        int expected;
        std::size_t asked;
    };
    // The attached objects are asked from the last: the list below is in asking order.
    for (const Case& c : {Case{{kDeselected, kWireframeChange, kSelected}, kWireframeChange, 2},
             Case{{kDeselected, kNothing}, kDeselected, 2}, Case{{kNothing, kNothing}, kNothing, 2}}) {
        Protocol p;
        COutlines object(ObjectTypeCode::kWalk);
        // Counts down, so answer 0 is attached last and asked first. In the first case the objects
        // are attached as 2, 1, 0; object 0 answers kDeselected, object 1 answers
        // kWireframeChange, and object 2 is not asked any more.
        for (std::size_t i = c.answers.size(); i-- > 0;)
            object.m_AttachedObjects.push_back(
                std::make_unique<AnsweringObject>(std::to_string(i), c.answers[i], p.log));
        EditContext context = p.Context();
        EXPECT_EQ(object.ForwardEditEndToAttached(context, {0, 0}, 0, 0), c.expected);
        EXPECT_EQ(p.log.size(), c.asked);
    }
}

TEST(EditingProtocol, ADragForwardedToAnAttachedObjectAsksItBothQuestionsFirst)
{
    Protocol p;
    COutlines object(ObjectTypeCode::kWalk);
    object.m_AttachedObjects.push_back(std::make_unique<AnsweringObject>("line", kWireframeChange, p.log));
    EditContext context = p.Context();
    EXPECT_EQ(object.ForwardEditToAttached(context, {0, 0}, 2, 0, 0), kWireframeChange);
    // The release and press questions come before the tracking, and a kWireframeChange from either
    // of them does not cut the sequence short.
    EXPECT_EQ(p.log, (std::vector<std::string>{"line end", "line begin", "line track"}));
}

TEST(EditingProtocol, AnAttachedLineWhoseEndIsSelectedGoesWholeAndOthersLoseTheirSelectedPoints)
{
    COutlines object(ObjectTypeCode::kWalk);
    auto line = [](std::initializer_list<CPoint2D> points) {
        auto made = std::make_unique<CVectorLine>();
        for (const CPoint2D& p : points)
            made->MainPoints().Append(p, PointKind::Corner);
        return made;
    };
    object.m_AttachedObjects.push_back(line({{0, 0}, {50, 0}}));
    object.m_AttachedObjects.push_back(line({{0, 100}, {50, 100}, {100, 100}}));
    std::vector<DigitizePoint*> selection;
    EXPECT_EQ(object.DeleteSelectedInAttached(selection), 0) << "nothing selected";

    // The first selected point is an end of the two-point line, the second is the middle of the
    // three-point line.
    selection = {object.m_AttachedObjects[0]->MainPoints().back(), object.m_AttachedObjects[1]->MainPoints()[1]};
    EXPECT_NE(object.DeleteSelectedInAttached(selection), 0);
    ASSERT_EQ(object.m_AttachedObjects.size(), 1U);
    // The line left at index 0 is the former second one: it had three points and lost the middle
    // one.
    EXPECT_EQ(object.m_AttachedObjects[0]->MainPoints().size(), 2U);
}

TEST(EditingProtocol, AWalkPointIsDraggedThroughTheObjectsOwnEditor)
{
    Protocol p;
    COutlines walk(ObjectTypeCode::kWalk);
    for (const CPoint2D& at : {CPoint2D(0, 0), CPoint2D(200, 0), CPoint2D(200, 200)})
        walk.MainPoints().Append(at, PointKind::Corner);
    walk.CalcWireframeAt({}, 4);
    unsigned time = 0;
    // The moves come at 100, 200 and 300 ms. Moves count from 250 ms after the press, so it is the
    // last one, at x = 260, that places the point.
    for (const double x : {220.0, 240.0, 260.0})
        p.view.script.Add({InputEventKind::MouseMove, x, 0, 0, 0, time += 100});
    p.view.script.Add({InputEventKind::LeftUp, 260, 0, 0, 0, time});
    EditContext context = p.Context();
    ASSERT_NE(walk.PointEditor(), nullptr);
    EXPECT_EQ(walk.HitTestHandles(context, {200, 0}, 2, 0, 0), kWireframeChange);
    EXPECT_EQ(walk.MainPoints()[1]->GetPoint(), CPoint2D(260, 0));
    EXPECT_EQ(p.selection, std::vector<DigitizePoint*>{walk.MainPoints()[1]});
    // The edit query of a press that tracked nothing: a pull from the one selected point towards the next one
    // brings its outgoing handle out.
    p.view.script.Add({InputEventKind::MouseMove, 260, -50, 0, 0, time += 100});
    // Script positions grow downwards in y and design positions upwards, so a pull to -100 gives a
    // handle at (260, 100).
    p.view.script.Add({InputEventKind::MouseMove, 260, -100, 0, 0, time += 100});
    p.view.script.Add({InputEventKind::LeftUp, 260, -100, 0, 0, time});
    // Relies on the drag above having left exactly this one point in the selection.
    EXPECT_EQ(walk.EditQueryAt(context, {260, 0}), 1);
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    walk.FindAttachedAtPoint(walk.MainPoints()[1], &in, &out);
    EXPECT_EQ(in, nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetPoint(), CPoint2D(260, 100));
    // A press that pulls nowhere changes nothing.
    EXPECT_EQ(walk.EditQueryAt(context, {260, 0}), kNothing);
}

TEST(EditingProtocol, AWalkOffersItsEntryAndExitOnlyAsAPair)
{
    for (const bool bothSet : {true, false}) {
        SCOPED_TRACE(bothSet);
        Protocol p;
        CWalk walk;
        for (const CPoint2D& at : {CPoint2D(0, 0), CPoint2D(200, 0), CPoint2D(200, -200)})
            walk.MainPoints().Append(at, PointKind::Corner);
        walk.CalcWireframeAt({}, 4);
        walk.SetExitPoint({-100, -100});
        // The unset coordinate marks an entry that was not placed. The exit is set in both passes,
        // so the entry alone decides the outcome.
        walk.SetEntryPoint(bothSet ? CPoint2D(300, -300) : CPoint2D(CWalk::kUnsetCoordinate, CWalk::kUnsetCoordinate));
        EditContext context = p.Context();
        // The position asked about is that of the exit. With both points placed the answer is
        // kOverEntry; without an entry the exit is not offered either.
        EXPECT_EQ(walk.PointEditor()->HitTest(context, {-100, -100}, COutlineEdit::Classify, nullptr, false),
            bothSet ? kOverEntry : kNothing);
    }
}

TEST(EditingProtocol, ADraggedPointShowsWhereItIsAndWithAltHowFarFromItsNeighbour)
{
    for (const bool alt : {false, true}) {
        SCOPED_TRACE(alt);
        Protocol p;
        COutlines walk(ObjectTypeCode::kWalk);
        for (const CPoint2D& at : {CPoint2D(0, 0), CPoint2D(200, 0), CPoint2D(200, 200)})
            walk.MainPoints().Append(at, PointKind::Corner);
        walk.CalcWireframeAt({}, 4);
        const unsigned modifiers = alt ? kModifierAlt : 0;
        p.view.script.Add({InputEventKind::MouseMove, 240, 0, 0, modifiers, 300});
        p.view.script.Add({InputEventKind::MouseMove, 260, -20, 0, modifiers, 600});
        p.view.script.Add({InputEventKind::LeftUp, 260, -20, 0, modifiers, 600});
        EditContext context = p.Context();
        EXPECT_EQ(walk.HitTestHandles(context, {200, 0}, 2, 0, 0), kWireframeChange);
        EXPECT_EQ(p.view.measuredFrom, alt);
        if (alt) {
            EXPECT_EQ(p.view.reference, CPoint2D(0, 0)) << "the point before the dragged one";
            // With Alt the view is given a position measured from the reference, so the length is
            // compared and not the point. The reference is the origin, and the length is the root
            // of 260² + 20², about 260.8.
            EXPECT_NEAR(p.view.cursor.Distance(CPoint2D()), CPoint2D(260, 20).Distance(CPoint2D()), 1e-6);
        } else {
            EXPECT_EQ(p.view.cursor, CPoint2D(260, 20));
        }
    }
}

TEST(EditingProtocol, ADraggedPointStaysWhereItWasWhileThePointerIsOutsideTheWindow)
{
    Protocol p;
    p.view.clipToClient = true;
    COutlines walk(ObjectTypeCode::kWalk);
    for (const CPoint2D& at : {CPoint2D(0, 0), CPoint2D(200, 0), CPoint2D(200, -200)})
        walk.MainPoints().Append(at, PointKind::Corner);
    walk.CalcWireframeAt({}, 4);
    // Moves count from 250 ms after the press; the last one leaves the 400 pixel wide window.
    unsigned time = 200;
    // The moves come at 300, 400 and 500 ms, so none is dropped for being early. The position at x
    // = 450 is ignored because it lies outside, and so is the release there, which leaves the
    // point at x = 260.
    for (const double x : {240.0, 260.0, 450.0})
        p.view.script.Add({InputEventKind::MouseMove, x, 10, 0, 0, time += 100});
    p.view.script.Add({InputEventKind::LeftUp, 450, 10, 0, 0, time});
    EditContext context = p.Context();
    EXPECT_EQ(walk.HitTestHandles(context, {200, 0}, 2, 0, 0), kWireframeChange);
    EXPECT_EQ(walk.MainPoints()[1]->GetPoint(), CPoint2D(260, -10)) << "the last position inside the window";
}

} // namespace
} // namespace corvantia
