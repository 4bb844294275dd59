/*
 * A design with a lettering object and a list of names goes through WriteDesignObjects, and a
 * recording saver notes the lists and file names it receives. For each name the writer calls the
 * setter in the parameters, which changes a string the saver also reads, so the record shows what
 * the lettering said at that moment. The tests compare these records with the sequence expected
 * for each kind of output and check that the design is left with its own children.
 */
#include "formats/save/BaseSave.h"
#include "objects/DesignFixtures.h"
#include "objects/core/design/Design.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Connector.h"
#include "styles/LetteringParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvantia {
namespace {

using testing::kBlue;
using testing::kRed;
using testing::Stitched;

/// Keeps what the design writer hands over: each list as the kinds of its objects, with the text the names
/// lettering showed, and each file it moved to.
class RecordingSaver final : public CBaseSave {
public:
    bool WriteObjects(const std::vector<COutlines*>& objects) override
    {
        // The list is turned into text at once, because the writer removes the objects it added
        // when it is done and pointers kept here could outlive them.
        std::string list;
        for (const COutlines* object : objects) {
            if (!list.empty())
                list += " ";
            // The lettering is known by its address, and its text is read now, not at the end, so
            // each pass shows its own name. Both pointers must be set before the writer runs.
            list += object == lettering ? "name:" + *text : KindOf(*object);
        }
        writes.push_back(list);
        return true;
    }
    bool OpenNextFile(const std::string& name) override
    {
        writes.push_back("file " + name);
        return true;
    }
    static std::string KindOf(const COutlines& object)
    {
        if (dynamic_cast<const CColorChange*>(&object))
            return "colour";
        if (dynamic_cast<const CConnector*>(&object))
            return "connector";
        if (dynamic_cast<const CDesignMarker*>(&object))
            return "marker";
        // An object of any other class counts as a run.
        return "run";
    }

    const COutlines* lettering = nullptr;
    const std::string* text = nullptr;
    std::vector<std::string> writes;
};

using Writes = std::vector<std::string>;

TEST(NamesList, EachOutputKindWritesTheNamesAsItSays)
{
    struct Case {
        int type;
        bool connect;
        int marker;
        Writes writes;
    };
    // Each string is one WriteObjects call or one file. Repeated designs get the colour change,
    // with the marker if asked for, as a list of its own between passes. The other kinds put it at
    // the head of the name's list. The connector closes a list, and files are numbered from 01.
    // The name "Bob_Lee" comes out with a space.
    const Case cases[] = {
        {CGroupNamesParams::kDesignNameRepeat, false, 0,
            {"run name:Ann", "colour", "run name:Bob Lee", "colour", "run name:Cy"}},
        {CGroupNamesParams::kDesignNameRepeat, false, 1,
            {"run name:Ann", "colour marker", "run name:Bob Lee", "colour marker", "run name:Cy"}},
        {CGroupNamesParams::kDesignOnce, true, 0,
            {"colour run name:Ann connector", "colour name:Bob Lee connector", "colour name:Cy connector"}},
        {CGroupNamesParams::kNamesOnly, false, 0, {"name:Ann", "colour name:Bob Lee", "colour name:Cy"}},
        {CGroupNamesParams::kDesignOnly, true, 0, {"run connector"}},
        {CGroupNamesParams::kSeparateFiles, false, 0,
            {"file 01Ann", "run name:Ann", "file 02Bob Lee", "run name:Bob Lee", "file 03Cy", "run name:Cy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CDesign design;
        design.AddChild(Stitched(kRed, {{0, 0}, {30, 0}, {30, 30}}));
        design.AddChild(Stitched(kBlue, {{100, 0}, {100, 40}}));
        // The lettering is an ordinary blue run; what it would show is held in text.
        COutlines* lettering = design.Children().back().get();
        std::string text;
        RecordingSaver saver;
        saver.lettering = lettering;
        saver.text = &text;
        CSaveParams params;
        params.returnToOrigin = false;
        params.connectNames = c.connect;
        params.markerBetweenNames = c.marker;
        // The setter and the saver share text by reference, so it must outlive the call to the
        // writer.
        params.namesList
            = {lettering, {"Ann", "Bob_Lee", "Cy"}, c.type, [&text](const std::string& name) { text = name; }};
        EXPECT_TRUE(WriteDesignObjects(saver, {&design}, &params));
        EXPECT_EQ(saver.writes, c.writes);
        // This holds for the design-only case too, although no name is written there.
        EXPECT_EQ(text, "Cy") << "the lettering keeps the last name";
        EXPECT_EQ(design.Children().size(), 2u) << "the writer takes its own objects away";
    }
}

TEST(NamesList, OneOutputRepeatsTheNamesThatWouldGoToFilesAndNoNamesWriteTheDesignOnce)
{
    CDesign design;
    design.AddChild(Stitched(kRed, {{0, 0}, {30, 0}}));
    COutlines* lettering = design.Children().back().get();
    std::string text = "Title";
    RecordingSaver saver;
    saver.lettering = lettering;
    saver.text = &text;
    CSaveParams params;
    params.returnToOrigin = false;
    // With a single output the separate files become repeats with a colour change between them,
    // and OpenNextFile is not called.
    params.singleOutput = true;
    params.namesList = {lettering, {"Ann", "Bob"}, CGroupNamesParams::kSeparateFiles,
        [&text](const std::string& name) { text = name; }};
    EXPECT_TRUE(WriteDesignObjects(saver, {&design}, &params));
    // The lettering is the design's one child, so no other run appears.
    EXPECT_EQ(saver.writes, (Writes{"name:Ann", "colour", "name:Bob"}));

    saver.writes.clear();
    params.namesList.names.clear();
    // The first pass left "Bob" in the text. Starting from "Title" again shows that an empty list
    // writes the design once and leaves the lettering alone.
    text = "Title";
    EXPECT_TRUE(WriteDesignObjects(saver, {&design}, &params));
    EXPECT_EQ(saver.writes, (Writes{"name:Title"}));
}

} // namespace
} // namespace corvantia
