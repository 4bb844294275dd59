#include "app/AppTesting.h"

#include "app/dialogs/hoops/CustomizeHoopsDlg.h"
#include "app/dialogs/hoops/HoopMachineDlg.h"
#include "app/dialogs/hoops/HoopShapeDlg.h"
#include "app/dialogs/hoops/MultiRingDlg.h"
#include "hoops/HoopDatabase.h"
#include "hoops/model/Hoop.h"
#include "hoops/tables/HoopTables.h"
#include "hoops/tables/MachineTables.h"
#include "platform/db/SqlDatabase.h"
#include "platform/host/Prompts.h"
#include "platform/units/Measurements.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace corvantia {
namespace {

/// Saves a picture of the dialog where the screenshot folder asks for one.
void Screenshot(QWidget& dialog, const char* name)
{
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR")) {
        dialog.show();
        QTest::qWait(20);
        dialog.grab().save(QString("%1/%2.png").arg(folder, name));
    }
}

QStringList Texts(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

class HoopDialogs : public ::testing::Test {
protected:
    HoopDialogs() : m_host(m_folder / "config", CORVANTIA_DATA, m_folder / "data")
    {
        testing::TestApplication();
        m_units.Load(m_host.Profile(), MeasurementSystem::Metric);
        m_units.m_units[PV_HOOPS] = PU_POINTS;
        Reopen();
    }

    /// Closes the database and opens it again, as a new start of the program does.
    void Reopen()
    {
        m_database.reset();
        m_database = std::make_unique<CHoopDatabase>(m_host);
        ASSERT_TRUE(m_database->IsOpen());
    }

    SqlDatabase& Sql() { return *m_database->Database(); }

    void AddHoop(std::int32_t hoopId, const std::string& name, bool editable, float width = 1500)
    {
        CHoopTable hoops(Sql());
        ASSERT_TRUE(hoops.Open());
        hoops.AddNew();
        hoops.m_hoopId = hoopId;
        hoops.m_hoopName = hoops.m_metricName = name;
        hoops.m_xDimension = width;
        hoops.m_yDimension = 1500;
        hoops.m_hoopWidth = 50;
        hoops.m_hoopType = HOOP_TYPE_RECTANGULAR;
        hoops.m_editable = editable;
        ASSERT_TRUE(hoops.Update());
    }

    CHoop Hoop(std::int32_t hoopId) { return CHoop(*m_database->OpenHoop(hoopId), m_database.get()); }

    std::int32_t AddMachine(const std::string& name)
    {
        CMachineTable machines(Sql());
        EXPECT_TRUE(machines.Open());
        machines.AddNew();
        machines.m_machineName = name;
        EXPECT_TRUE(machines.Update());
        EXPECT_TRUE(machines.MoveToLastModified());
        return machines.m_uniqueId;
    }

    void Link(std::int32_t machineId, std::int32_t hoopId)
    {
        CMachineToHoopTable links(Sql());
        ASSERT_TRUE(links.Open());
        links.AddNew();
        links.m_machineId = machineId;
        links.m_hoopId = hoopId;
        ASSERT_TRUE(links.Update());
    }

    QStringList LinkedMachines(std::int32_t hoopId)
    {
        std::vector<SqlRow> rows;
        EXPECT_TRUE(Sql().Query("SELECT 0, m.[Machine Name] FROM [MachineToHoop] l JOIN [Machine] m ON m.[Unique ID] "
                                "= l.[Machine ID] WHERE l.[Hoop ID] = ? ORDER BY 2",
            {std::int64_t{hoopId}}, rows));
        QStringList names;
        for (const SqlRow& row : rows)
            names << QString::fromStdString(std::get<std::string>(row.values.front()));
        return names;
    }

    ::corvantia::testing::TempFolder m_folder;
    WindowlessHost m_host;
    CMeasurements m_units;
    std::unique_ptr<CHoopDatabase> m_database;
};

void SelectRows(QListWidget& list, std::initializer_list<QString> texts)
{
    list.clearSelection();
    for (const QString& text : texts)
        list.findItems(text, Qt::MatchExactly).front()->setSelected(true);
}

TEST_F(HoopDialogs, MachinesMoveBetweenTheListsAndOkLinksTheHoopToTheSelectedOnes)
{
    for (const char* name : {"D", "A", "C", "B"})
        AddMachine(name);
    AddHoop(1001, "Jumbo", true);
    AddHoop(12, "Built in", false);
    Link(2, 1001); // A
    Link(4, 1001); // B
    Link(1, 1001); // D

    {
        CHoopMachineDlg dialog(m_database.get(), m_units);
        dialog.SetHoop(Hoop(1001));
        EXPECT_EQ(dialog.Hoops().currentText(), "Jumbo");
        EXPECT_EQ(dialog.Hoops().itemText(0), "Built in");
        EXPECT_EQ(Texts(dialog.Selected()), (QStringList{"A", "B", "D"}));
        EXPECT_EQ(Texts(dialog.Available()), (QStringList{"C"}));
        SelectRows(dialog.Selected(), {"A", "D"});
        dialog.MoveButton(CHoopMachineDlg::kReturnSelected).click();
        EXPECT_EQ(Texts(dialog.Available()), (QStringList{"A", "C", "D"}));
        SelectRows(dialog.Available(), {"C"});
        dialog.MoveButton(CHoopMachineDlg::kMoveSelected).click();
        EXPECT_EQ(Texts(dialog.Selected()), (QStringList{"B", "C"}));
        Screenshot(dialog, "associated-machines");
        dialog.reject();
    }
    EXPECT_EQ(LinkedMachines(1001), (QStringList{"A", "B", "D"})) << "Cancel changes nothing";

    {
        CHoopMachineDlg dialog(m_database.get(), m_units);
        dialog.SetHoop(Hoop(1001));
        SelectRows(dialog.Selected(), {"B"});
        dialog.MoveButton(CHoopMachineDlg::kReturnSelected).click();
        SelectRows(dialog.Available(), {"C"});
        dialog.MoveButton(CHoopMachineDlg::kMoveSelected).click();
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    Reopen();
    EXPECT_EQ(LinkedMachines(1001), (QStringList{"A", "C", "D"}));

    CHoopMachineDlg dialog(m_database.get(), m_units);
    dialog.SetHoop(Hoop(1001));
    dialog.Hoops().setCurrentIndex(dialog.Hoops().findText("Built in"));
    EXPECT_FALSE(dialog.MoveButton(CHoopMachineDlg::kMoveAll).isEnabled());
    EXPECT_EQ(dialog.CurrentHoop().m_nHoopId, 12);
    EXPECT_EQ(Texts(dialog.Available()), (QStringList{"A", "B", "C", "D"}));
    dialog.Hoops().setCurrentIndex(dialog.Hoops().findText("Jumbo"));
    dialog.MoveButton(CHoopMachineDlg::kMoveAll).click();
    EXPECT_TRUE(dialog.Available().count() == 0);
    dialog.MoveButton(CHoopMachineDlg::kReturnAll).click();
    EXPECT_EQ(dialog.Available().count(), 4);
}

TEST_F(HoopDialogs, TicksOfSelectableHoopsAreStoredOnOkOnly)
{
    const std::int32_t machine = AddMachine("M");
    AddHoop(12, "12", true);
    AddHoop(44, "44", true);
    AddHoop(57, "57", true, 3630);
    for (const std::int32_t hoop : {12, 44, 57})
        Link(machine, hoop);
    const auto selectable = [this](std::int32_t hoopId) { return m_database->OpenHoop(hoopId)->m_selectable; };
    {
        CCustomizeHoops dialog(m_database.get(), machine, SelectableHoopsMode::All, m_units);
        ASSERT_EQ(dialog.List().count(), 2);
        EXPECT_EQ(dialog.List().item(1)->text(), "57");
        EXPECT_EQ(dialog.List().item(1)->checkState(), Qt::Checked);
        dialog.List().item(1)->setCheckState(Qt::Unchecked);
        dialog.reject();
    }
    EXPECT_TRUE(selectable(57));
    {
        CCustomizeHoops dialog(m_database.get(), machine, SelectableHoopsMode::All, m_units);
        dialog.List().item(1)->setCheckState(Qt::Unchecked);
        dialog.accept();
    }
    Reopen();
    EXPECT_FALSE(selectable(57));
    EXPECT_TRUE(selectable(12));

    CCustomizeHoops limited(m_database.get(), machine, SelectableHoopsMode::WithinLargeField, m_units);
    EXPECT_TRUE(limited.List().item(0)->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(limited.List().item(1)->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(limited.List().item(1)->checkState(), Qt::Unchecked);
    Screenshot(limited, "selectable-hoops");
}

TEST_F(HoopDialogs, ACustomHoopShapeIsTypedAsPointsReorderedAndSavedByOk)
{
    AddHoop(1001, "Jumbo", true);
    CHoop hoop = Hoop(1001);
    CHoopShape dialog(hoop, HoopShapeMode::Hoop, m_units);
    EXPECT_EQ(dialog.windowTitle(), "Hoop Shape Definition");
    EXPECT_EQ(dialog.TypeList().count(), 7) << "an editable hoop offers no fixed kinds";
    EXPECT_FALSE(dialog.ApplyEnabled());
    EXPECT_TRUE(dialog.Dimension(0).isEnabled());
    EXPECT_FALSE(dialog.PointCount().isEnabled());
    EXPECT_TRUE(dialog.ResetButton().isHidden());

    dialog.TypeList().setCurrentIndex(HOOP_TYPE_CUSTOM_SHAPE);
    EXPECT_FALSE(dialog.Dimension(0).isEnabled());
    EXPECT_TRUE(dialog.PointCount().isEnabled());
    dialog.PointCount().setText("40");
    EXPECT_EQ(dialog.PointCount().text(), "32");
    EXPECT_TRUE(dialog.PointField(31, 1).isEnabled());
    dialog.PointCount().setText("4");
    EXPECT_TRUE(dialog.PointField(3, 0).isEnabled());
    EXPECT_FALSE(dialog.PointField(4, 0).isEnabled());
    const int points[4][2] = {{-600, -600}, {600, 600}, {600, -600}, {-600, 600}};
    for (int i = 0; i < 4; ++i)
        for (int axis = 0; axis < 2; ++axis)
            dialog.PointField(i, axis).setText(QString::number(points[i][axis]));
    Screenshot(dialog, "hoop-shape");

    RecordingPrompts yes;
    SetCurrentPrompts(&yes);
    dialog.accept();
    SetCurrentPrompts(nullptr);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(yes.Messages().size(), 1u);
    EXPECT_EQ(dialog.PointField(1, 0).text(), "600");
    EXPECT_EQ(dialog.PointField(1, 1).text(), "-600");
    EXPECT_EQ(dialog.Dimension(0).text(), "1200");

    Reopen();
    const CHoop saved = Hoop(1001);
    EXPECT_EQ(saved.m_nHoopType, HOOP_TYPE_CUSTOM_SHAPE);
    EXPECT_EQ(saved.m_fXDimension, 1200.0f);
    EXPECT_EQ(saved.ReadPoints(saved.m_nHoopShape)->size(), 4u);

    CHoop builtIn(m_database.get());
    CHoopShape outer(builtIn, HoopShapeMode::OuterHoop, m_units);
    EXPECT_EQ(outer.windowTitle(), "Outer Hoop Shape Definition");
    EXPECT_EQ(outer.TypeList().count(), kHoopTypeCount);
    EXPECT_FALSE(outer.Offset(0).isEnabled());
}

TEST_F(HoopDialogs, RefusedPointsKeepTheShapeDialogOpen)
{
    AddHoop(1001, "Jumbo", true);
    CHoop hoop = Hoop(1001);
    CHoopShape dialog(hoop, HoopShapeMode::Hoop, m_units);
    dialog.TypeList().setCurrentIndex(HOOP_TYPE_CUSTOM_SHAPE);
    dialog.PointCount().setText("3");
    for (int i = 0; i < 3; ++i)
        dialog.PointField(i, 0).setText(QString::number(i * 100)), dialog.PointField(i, 1).setText("0");
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    dialog.accept();
    SetCurrentPrompts(nullptr);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_NE(prompts.Messages()[0].text.find("convex"), std::string::npos);
    EXPECT_EQ(Hoop(1001).m_nHoopType, HOOP_TYPE_RECTANGULAR);
}

TEST_F(HoopDialogs, MultiRingSetupEnablesRingsByCountAndAppliesThem)
{
    AddHoop(1001, "Jumbo", true);
    CHoop hoop = Hoop(1001);
    CMultiRingDialog dialog(hoop, m_units);
    EXPECT_FALSE(dialog.ApplyButton().isEnabled());
    EXPECT_FALSE(dialog.RingOffset(0, 0).isEnabled());
    dialog.RingCount().setValue(12);
    EXPECT_EQ(dialog.RingCount().value(), 10);
    dialog.RingCount().setValue(2);
    EXPECT_TRUE(dialog.RingOffset(1, 1).isEnabled());
    EXPECT_FALSE(dialog.RingOffset(2, 0).isEnabled());
    dialog.OuterType().setCurrentIndex(HOOP_TYPE_CUSTOM_SHAPE);
    EXPECT_TRUE(dialog.OuterSize(0).isHidden());
    EXPECT_FALSE(dialog.EditCustomHoop().isHidden());
    dialog.OuterType().setCurrentIndex(HOOP_TYPE_OVAL);
    dialog.OuterSize(0).setText("3000");
    dialog.OuterSize(1).setText("2000");
    dialog.RingOffset(0, 0).setText("-500");
    dialog.RingOffset(1, 0).setText("500");
    Screenshot(dialog, "multi-ring");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    Reopen();
    const CHoop saved = Hoop(1001);
    auto multiRing = m_database->OpenMultiRing(saved.m_nMultiRingIndex);
    ASSERT_TRUE(multiRing);
    EXPECT_EQ(multiRing->m_numberOfRings, 2);
    EXPECT_EQ(m_database->OpenRing(multiRing->m_ringIndex[1])->m_xOffset, 500.0f);
    EXPECT_EQ(m_database->OpenRing(saved.m_nOuterHoopDef)->m_ringType, HOOP_TYPE_OVAL);

    CHoop reread = Hoop(1001);
    CMultiRingDialog again(reread, m_units);
    EXPECT_EQ(again.RingCount().value(), 2);
    EXPECT_EQ(again.RingOffset(0, 0).text(), "-500");
    EXPECT_EQ(again.OuterSize(0).text(), "3000");
}

TEST_F(HoopDialogs, ACustomOuterHoopIsDrawnInTheShapeDialogThatTheMultiRingSetupOpens)
{
    AddHoop(1001, "Jumbo", true);
    CHoop hoop = Hoop(1001);
    CMultiRingDialog dialog(hoop, m_units);
    dialog.OuterType().setCurrentIndex(HOOP_TYPE_CUSTOM_SHAPE);
    dialog.RingCount().setValue(2);
    QString title;
    bool offsetsEnabled = true;
    QTimer::singleShot(50, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* shape = qobject_cast<CHoopShape*>(window); shape && shape->isVisible()) {
                title = shape->windowTitle();
                offsetsEnabled = shape->Offset(0).isEnabled();
                shape->PointCount().setText("3");
                const int points[3][2] = {{-900, -600}, {900, -600}, {0, 700}};
                for (int i = 0; i < 3; ++i)
                    for (int axis = 0; axis < 2; ++axis)
                        shape->PointField(i, axis).setText(QString::number(points[i][axis]));
                shape->accept();
            }
    });
    dialog.EditCustomHoop().click();
    EXPECT_EQ(title, "Outer Hoop Shape Definition");
    EXPECT_FALSE(offsetsEnabled);
    EXPECT_EQ(dialog.OuterType().currentIndex(), HOOP_TYPE_CUSTOM_SHAPE);
    EXPECT_EQ(dialog.RingCount().value(), 2) << "the rings were applied before the outline was edited";

    Reopen();
    const CHoop saved = Hoop(1001);
    const auto outer = m_database->OpenRing(saved.m_nOuterHoopDef);
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->m_ringType, HOOP_TYPE_CUSTOM_SHAPE);
    EXPECT_EQ(outer->m_xDimension, 1800.0f);
    EXPECT_EQ(outer->m_yDimension, 1300.0f);
    EXPECT_NE(saved.m_nMultiRingIndex, 0);
}

} // namespace
} // namespace corvantia
