/*
 * Tests the applique pages of the property tree: which controls a background type shows, the
 * picture file choice, the optional tackdown shift rows, and the editing of an applique's outline
 * walk. The AppliquePage class is both the page and its owner, so a test can answer the file
 * choice and see which keys were reported as changed without a full dialog. The last test uses the
 * real properties sheet on a document instead, and follows a typed value through to the stored
 * definition. TestHome gives the tests a settings folder of their own, as several read or write
 * the profile.
 */
#include "app/panels/AppliquePages.h"

#include "app/AppTesting.h"
#include "app/panels/ColorPickerButton.h"
#include "app/panels/ObjectPropertiesDlg.h"
#include "app/panels/PropertyBinding.h"
#include "app/panels/SelectionProperties.h"
#include "app/panels/TreePageVariants.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/design/Design.h"
#include "objects/fills/Applique.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"
#include "properties/store/PropManagerBase.h"
#include "properties/values/ValueDef.h"
#include "styles/PrjDefaults.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

/// The applique page with the file choice answered by the test, showing one applique's values.
class AppliquePage : public CAppliqueTreeProp, public CTreePageOwner {
public:
    // The order matters: the applique and the owner are in place before show and Activate, because
    // LoadPageValues dereferences the applique when the page asks for its values.
    explicit AppliquePage(int background)
    {
        RegisterDesignCoreClasses();
        applique = std::make_unique<CApplique>(&defaults);
        applique->m_BackgroundType = background;
        applique->m_GraphicsPath = "/old/cloth.png";
        SetOwner(this);
        resize(500, 600);
        show();
        Activate();
    }
    int GetPageComboItems(const std::string&, std::vector<std::string>&, std::vector<int>&) override { return 0; }
    // Only records the key. The applique itself is not changed, so the tests judge edits by this
    // list and by the text on the page.
    void OnPageValueChanged(const std::string&, const std::string& key) override { changed.push_back(key); }
    // Describes the applique afresh in a temporary store, then copies the groups this page names
    // from that store into its controls.
    void LoadPageValues(CDynTreePageBase& page) override
    {
        CPropManager store;
        store.SetDefining(true);
        store.BeginObject();
        ApplyAppliqueProperties(store, applique.get(), &defaults);
        LoadGroups(page, store, page.GroupNames());
    }
    // Stands in for the file dialog. It notes the starting folder and reports an empty answer as a
    // cancelled choice; path is overwritten even then, so the return value decides whether it
    // counts.
    bool ChoosePictureFile(const std::string& folder, std::string& path) override
    {
        startedIn.push_back(folder);
        path = answer;
        return !answer.empty();
    }
    // Uses the label's id when a record has no control id, since a row may consist of a label
    // alone. An unknown key gives null.
    QWidget* ControlOf(const std::string& key)
    {
        const Record* record = FindControl(key);
        return record ? Window(record->controlId ? record->controlId : record->labelId) : nullptr;
    }
    // Needs the path key to have a line edit on the page; neither the lookup nor the cast is
    // checked.
    std::string PathText() { return qobject_cast<QLineEdit*>(ControlOf(kPathKey))->text().toStdString(); }

    // Declared before the applique, which is given a pointer to it, so that it is destroyed after
    // the applique.
    CPrjDefaults defaults;
    std::unique_ptr<CApplique> applique;
    std::vector<std::string> changed;
    std::vector<std::string> startedIn;
    std::string answer;
};

TEST(AppliquePage, ThePictureButtonOpensOnlyForAPictureAndAChosenFileIsAppliedAndItsFolderKept)
{
    TestHome home;
    TestApplication();
    AppliquePage solid(CApplique::kSolidColor);
    EXPECT_FALSE(solid.ControlOf(CAppliqueTreeProp::kBrowseKey)->isEnabled()) << "no picture path to choose";
    auto* brush = dynamic_cast<CColorPickerButton*>(solid.ControlOf("applique.BrushColor"));
    ASSERT_NE(brush, nullptr);
    EXPECT_TRUE(brush->isVisible());
    EXPECT_EQ(brush->Color(), 0x00FF00u);
    EXPECT_FALSE(solid.ControlOf("applique.PenColor")->isVisible()) << "a solid fabric has no pen colour";
    solid.grab().save("/tmp/applique-solid.png");

    AppliquePage picture(CApplique::kPicture);
    QWidget* browse = picture.ControlOf(CAppliqueTreeProp::kBrowseKey);
    ASSERT_TRUE(browse->isEnabled());
    EXPECT_FALSE(picture.ControlOf("applique.BrushColor")->isVisible());
    EXPECT_EQ(picture.PathText(), "/old/cloth.png");
    picture.grab().save("/tmp/applique-page.png");

    // Cancelling changes nothing.
    QTest::mouseClick(browse, Qt::LeftButton);
    ASSERT_EQ(picture.startedIn.size(), 1u);
    EXPECT_EQ(picture.startedIn.back(), CAppliqueTreeProp::PictureFolder());
    EXPECT_TRUE(picture.changed.empty());
    EXPECT_EQ(picture.PathText(), "/old/cloth.png");

    // From here the choice succeeds, so this one click must report exactly one changed key.
    picture.answer = "/fabrics/denim/blue.png";
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_EQ(picture.changed, std::vector<std::string>{CAppliqueTreeProp::kPathKey});
    EXPECT_EQ(picture.PathText(), "/fabrics/denim/blue.png");
    // The folder is stored with its trailing slash and without the file name:
    // /fabrics/denim/blue.png leaves /fabrics/denim/.
    EXPECT_EQ(CurrentHost().Profile().GetString("File", "AppliqueBkgndPath", ""), "/fabrics/denim/");
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_EQ(picture.startedIn.back(), "/fabrics/denim/") << "the next choice starts where the last ended";
}

TEST(AppliquePage, TheTackdownShiftRowsExistOnlyWithTheirSetting)
{
    TestHome home;
    TestApplication();
    {
        // This page is built before the setting is written and the next one after it, so the rows
        // depend on the setting at that moment. The scope ends the first page before the second is
        // made.
        AppliquePage page(CApplique::kSolidColor);
        EXPECT_EQ(page.FindControl("applique.TackDownOffsetX"), nullptr);
    }
    CurrentHost().Profile().WriteInt("Options", "EnableTackdownShift", 1);
    AppliquePage page(CApplique::kSolidColor);
    for (const char* key : {"applique.TackDownOffsetX", "applique.TackDownOffsetY", "applique.TackDownZeroStitches",
             "applique.TackDownZeroStitchesEnd"})
        EXPECT_NE(page.FindControl(key), nullptr) << key;
}

TEST(AppliquePage, TheOutlineWalkPageEditsTheAppliquesPrefixedWalkKeys)
{
    TestHome home;
    TestApplication();
    RegisterDocumentClasses();
    // Declared before the document, which keeps a pointer to it, so that it outlives the document.
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    CPrjDefaults defaults;
    auto applique = std::make_unique<CApplique>(&defaults);
    // A closed square with sides of 600, given by its four corners without repeating the first.
    // The contour is needed before the wireframe, and the wireframe before the stitches.
    applique->SetContours({{{{0, 0}}, {{600, 0}}, {{600, 600}}, {{0, 600}}}});
    applique->CalcWireframeAt({}, 4);
    applique->GenerateStitches(1);
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(std::move(applique));
    document.InsertDesign(false, std::move(design));
    document.Selection() = {document.GetDesign(0)->GetChild(0)};

    CObjectPropertiesDlg sheet;
    // With automatic applying on, the typed length reaches the document without a press of an
    // Apply button.
    sheet.SetAutoApply(true);
    sheet.show();
    sheet.SetSelection(&document);
    const std::vector<std::string> listed = sheet.ListedPaths();
    for (const char* path : {CAppliqueTreeProp::kTreePath, CAppliqueOutlineWalkTreeProp::kTreePath,
             CAppliqueTackdownUnderlayTreeProp::kTreePath, CAppliqueCoverPullCompTreeProp::kTreePath})
        EXPECT_NE(std::find(listed.begin(), listed.end(), path), listed.end()) << path;
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "Walk"), listed.end()) << "an applique is no walk";

    ASSERT_TRUE(sheet.SelectPageByName("Outline(Walk)"));
    CDynTreePageBase* page = sheet.ActivePage();
    ASSERT_EQ(page->TreePath(), CAppliqueOutlineWalkTreeProp::kTreePath);
    // The plain walk key must be absent: the page is built from walk rows, but their keys carry
    // the applique.outline prefix, so an edit cannot be taken for that of an ordinary walk.
    EXPECT_EQ(page->FindControl("walk.StLength"), nullptr);
    const auto* length = page->FindControl("applique.outline.walk.StLength");
    ASSERT_NE(length, nullptr);
    auto* edit = qobject_cast<QLineEdit*>(page->Window(length->controlId));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    sheet.grab().save("/tmp/sheet-applique-outline.png");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "2.5");
    // Tab moves the focus away and so finishes the edit, after which the value counts as entered.
    QTest::keyClick(edit, Qt::Key_Tab);

    // Collects the properties again from the selected objects, so the check sees what was applied
    // and not what the edit shows.
    CPropManager store;
    ASSERT_TRUE(DefineSelectionProperties(document, store));
    const CValueDef* applied = FindDefinition(store, {CAppliqueOutlineWalkTreeProp::kTreePath}, length->key);
    ASSERT_NE(applied, nullptr);
    // The 2.5 typed on the page is stored as 25, because the page displays a tenth of the internal
    // length.
    EXPECT_DOUBLE_EQ(static_cast<const CDoubleValueDef*>(applied)->value, 25.0);
}

} // namespace
} // namespace corvantia::testing
