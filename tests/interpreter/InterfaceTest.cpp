/*
 * Checks the parts of COIInterface that work without a design, and the texts CInterpreterApp takes
 * from language tables. An interface starts with empty slots and gives neutral answers until a
 * call such as AddComplexSatinPoint or a load fills one. Serialize takes the archive version and
 * leaves it as the value of the static GetVersion, so it is shared between interfaces and not part
 * of one object.
 */
#include "geometry/points/Point2D.h"
#include "interpreter/interface/ArchiveVersion.h"
#include "interpreter/interface/InterpreterApp.h"
#include "interpreter/interface/InterpreterClasses.h"
#include "interpreter/interface/OIInterface.h"
#include "interpreter/interface/OIOutput.h"
#include "interpreter/outline/DPoint.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace corvantia::interpreter {
namespace {

TEST(Interface, StartsWithTheDefaultParameters)
{
    const COIInterface oi;
    EXPECT_EQ(oi.GetScale(), 1.0);
    EXPECT_EQ(oi.TraceParams().nMaxColumnWidth, 80);
    EXPECT_EQ(oi.TraceParams().dWidthVariation, 30.0);
    EXPECT_EQ(oi.TraceParams().dOverlap, 5.0);
    EXPECT_EQ(oi.TraceParams().nMinWidth, 60);
    EXPECT_EQ(oi.TraceParams().nRemovalArea, 100);
    EXPECT_EQ(oi.TraceParams().nMinArea, 1600);
    EXPECT_EQ(oi.TraceParams().nFilterQuotient, 2);
    EXPECT_EQ(oi.ImageParams().nColors, OIImageParams::kUnsetColors);
    EXPECT_EQ(oi.ImageParams().nFilterLevel, 50);
    EXPECT_EQ(oi.ImageParams().nVectorMode, -1);
    EXPECT_EQ(oi.ImageParams().bVectorOutput, 1);
}

TEST(Interface, EmptySlotsGiveEmptyAnswers)
{
    COIInterface oi;
    EXPECT_FALSE(oi.IsImageType());
    EXPECT_FALSE(oi.IsFontType());
    EXPECT_FALSE(oi.IsSatinType());
    EXPECT_EQ(oi.GetVelbrimRect(), IntRect{});
    EXPECT_EQ(oi.GetBorders(0), nullptr);
    // Answers 1 even without an interpreter, unlike the zero and null results around it.
    EXPECT_EQ(oi.InitComplexSatin(0, 0, 0, 0, 0, {0, 10, 100, 50}, 0, 0), 1);
    EXPECT_EQ(oi.GetConvexHull(), nullptr);
    EXPECT_EQ(oi.IsEnclosed(CPoint2D(10, 10)), 0);
    EXPECT_EQ(oi.AddColDirectionLine(CPoint2D(0, 0), CPoint2D(10, 10), nullptr), 0);
    EXPECT_EQ(oi.HitTestPoint(nullptr, nullptr, nullptr, nullptr, {5, 5}, 100, 1, 0, 254.0, 0), 0);
    oi.DrawObject(nullptr, nullptr, nullptr, nullptr, 100, 1, 0);
    oi.GenerateData();
    oi.ClearMemory();
    oi.ChangeEntryExit(1, 2, 3, 4);
    COIInterface::OIIterator it = oi.GetStartPosition();
    // An outline of -1 marks an iteration with nothing to visit, and GetNext then returns 0.
    EXPECT_EQ(it.outline, -1);
    double* x = nullptr;
    double* y = nullptr;
    EXPECT_EQ(oi.GetNext(it, x, y), 0);
    // Unlike GetBorders, this gives a lone head node, which still has to be freed.
    OIOutputStruct* list = oi.GetControlPoints(nullptr, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->next, nullptr);
    FreeOutputList(list);
    // The first point makes the complex-satin interpreter.
    oi.AddComplexSatinPoint(1, 2, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
    EXPECT_TRUE(oi.IsSatinType());
}

TEST(Interface, KeepsItsRectangleScaleAndBezierFlag)
{
    COIInterface oi;
    oi.SetBoundingRect({1, 2, 3, 4});
    oi.SetScale(2.5);
    oi.SetBezier(1);
    EXPECT_EQ(oi.GetBoundingRect(), (IntRect{1, 2, 3, 4}));
    EXPECT_EQ(oi.GetScale(), 2.5);
    EXPECT_EQ(oi.TraceParams().bBezier, 1);
}

TEST(Interface, ArchivesAnEmptyInterfaceAndKeepsTheVersion)
{
    COIInterface stored;
    stored.SetBoundingRect({-5, 10, 300, 400});
    CMemFile file;
    {
        // The archive has to end with this block, so that its bytes are in the file when the size
        // is checked.
        CArchive ar(&file, CArchive::store);
        stored.Serialize(ar, 3);
    }
    EXPECT_EQ(COIInterface::GetVersion(), 3);
    // The rectangle, then a null tag for each slot.
    EXPECT_EQ(file.Bytes().size(), 16u + 2u + 2u);
    // The size is four 4-byte integers and two 2-byte tags, 20 bytes in all, so no version is
    // stored and the reader relies on the argument passed to Serialize.
    file.Seek(0);
    COIInterface loaded;
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar, kLatestArchiveVersion);
    }
    EXPECT_EQ(loaded.GetBoundingRect(), stored.GetBoundingRect());
    EXPECT_FALSE(loaded.IsSatinType());
    EXPECT_FALSE(loaded.IsFontType());
    EXPECT_EQ(COIInterface::GetVersion(), kLatestArchiveVersion);
}

TEST(Interface, RefusesAStoredInterpreterOfAnotherClass)
{
    RegisterInterpreterClasses();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << 0 << 0 << 0 << 0;
        // An object of another class where the complex satin belongs.
        const CDPoint point(1, 2);
        ar.WriteObject(&point);
    }
    // Tries each prefix, from no bytes to the whole file. Shorter ones may run out of data; the
    // full one can fail only because of the class. In each case the slot has to stay empty.
    for (std::size_t cut = 0; cut <= file.Bytes().size(); ++cut) {
        CMemFile part(file.Data(), cut);
        CArchive ar(&part, CArchive::load);
        COIInterface oi;
        EXPECT_THROW(oi.Serialize(ar, 4), CArchiveException);
        EXPECT_FALSE(oi.IsSatinType());
    }
}

TEST(InterpreterApp, PicksTheLanguageTableByPrimaryLanguage)
{
    const struct {
        unsigned language;
        const char* file;
    } cases[] = {{0x0407, "LRgerm.dll"}, {0x0807, "LRgerm.dll"}, {0x0404, "LRchin.dll"}, {0x040C, "LRfren.dll"},
        {0x0410, "LRital.dll"}, {0x0411, "LRjapa.dll"}, {0x0416, "LRport.dll"}, {0x080A, "LRspan.dll"}, {0x0409, ""},
        {0x0413, ""}};
    // The primary language is the low ten bits: 0x0407 and 0x0807 both give 0x07 and share a
    // table. Languages without a table give an empty name.
    for (const auto& c : cases)
        EXPECT_EQ(LanguageResourceFile(c.language), c.file) << std::hex << c.language;
}

TEST(InterpreterApp, TheLibrarysInstanceHasItsTextsFromTheStart)
{
    EXPECT_EQ(CInterpreterApp::Instance().Text(InterpreterText::kConvertToEmbroidery).empty(), false);
}

TEST(InterpreterApp, UsesItsOwnTextsWithoutATableAndTheTableWhenThere)
{
    CInterpreterApp app;
    const auto folder = std::filesystem::temp_directory_path() / "interpreter-language-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    EXPECT_FALSE(app.InitInstance(0x0411, folder));
    EXPECT_EQ(app.Text(InterpreterText::kConvertToVector), "Convert to Vector");
    {
        // Differs in case from LRfren.dll, so the lookup has to ignore case.
        std::ofstream out(folder / "lrfren.DLL");
        // An entry is a number, a tab and the text. Both line endings occur, and the line without
        // a number is skipped.
        out << "5017\tConvertir en vecteurs\r\nnot a line\n5018\tConvertir en broderie\n";
    }
    EXPECT_TRUE(app.InitInstance(0x040C, folder));
    EXPECT_EQ(app.Text(InterpreterText::kConvertToVector), "Convertir en vecteurs");
    EXPECT_EQ(app.Text(InterpreterText::kConvertToEmbroidery), "Convertir en broderie");
    // Absent from the table, so the built-in text remains.
    EXPECT_EQ(app.Text(InterpreterText::kEditBitmapDone), "Hit ok when you're done editing the bitmap");
    // An unknown number gives an empty text.
    EXPECT_EQ(app.Text(1), "");
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace corvantia::interpreter
