#pragma once

#include "AppTesting.h"

#include "app/dialogs/FileDialogs.h"
#include "app/frame/CommandActions.h"
#include "app/frame/MainFrame.h"
#include "app/panels/ObjectPropertiesDlg.h"
#include "app/shell/Application.h"
#include "app/shell/OpenDesigns.h"
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "platform/host/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvantia::testing {

/// Keeps every message and gives one chosen answer to the questions that offer Yes, No and Cancel.
class AnsweringPrompts final : public Prompts {
public:
    PromptAnswer Ask(const PromptMessage& message) override
    {
        messages.push_back(message.text);
        return message.buttons == PromptButtons::YesNoCancel ? saveAnswer : DefaultAnswer(message);
    }
    int Choose(const std::string&, const std::vector<std::string>&, int defaultIndex) override { return defaultIndex; }
    void BeginProgress(const std::string&) override { }
    bool Progress(long long, long long) override { return true; }
    void EndProgress() override { }
    void BeginWait() override { }
    void EndWait() override { }
    void Beep() override { ++beeps; }

    std::vector<std::string> messages;
    int beeps = 0;
    PromptAnswer saveAnswer = PromptAnswer::No;
};

/// The object properties sheet that shows; none when none does.
inline CObjectPropertiesDlg* ShownPropertiesSheet()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* sheet = dynamic_cast<CObjectPropertiesDlg*>(window); sheet && sheet->isVisible())
            return sheet;
    return nullptr;
}

/// The program started in a home of its own with the real design documents.
class DesignProgram : public ::testing::Test {
protected:
    DesignProgram()
    {
        TestApplication();
        started = app.InitInstance({"Corvantia"});
        SetCurrentPrompts(&prompts);
    }
    ~DesignProgram() override
    {
        prompts.saveAnswer = PromptAnswer::No;
        if (app.MainFrame())
            app.MainFrame()->close();
        app.ExitInstance(0);
        SetCurrentPrompts(nullptr);
    }

    CDesignDocuments& Designs() { return static_cast<CDesignDocuments&>(app.Documents()); }
    QMdiArea& Area() { return *app.MainFrame()->DesignArea(); }
    QAction* Command(CommandId id) { return app.MainFrame()->Actions().Action(id); }
    /// Lets the deferred removal of closed windows run.
    void Settle() { QTest::qWait(20); }

    TestHome home;
    AnsweringPrompts prompts;
    COru4App app;
    bool started = false;
};

/// The size of the design area that the positions of the tests with a new design window were chosen for.
inline constexpr QSize kDesignAreaSize(758, 623);

/// The program with one new design window, maximized, driven with the mouse and keys as a user does.
class NewDesignProgram : public DesignProgram {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(started);
        // The design area keeps the size the tests' positions were chosen for, whatever the bars around it take.
        QWidget* inputBar = app.MainFrame()->ToolBar(kInputBarId);
        app.MainFrame()->resize(1024 + (inputBar && inputBar->isVisible() ? inputBar->sizeHint().width() : 0), 768);
        app.MainFrame()->show();
        SizeDesignArea(kDesignAreaSize);
        Command(CommandId::FileNew)->trigger();
        design = Designs().ActiveDesign();
        ASSERT_NE(design, nullptr);
        design->Window()->showMaximized();
        view = design->View();
        ASSERT_NE(view, nullptr);
        QTest::qWait(50);
    }

    COru4Doc& Doc() { return design->Document(); }
    /// Sizes the main window so that its design area has the size.
    void SizeDesignArea(QSize size)
    {
        QTest::qWait(20);
        app.MainFrame()->resize(app.MainFrame()->size() + size - Area().size());
    }
    /// The first object of the kind in the first design; none when it holds none.
    template <class Kind> Kind* First()
    {
        for (const auto& child : Doc().GetDesign(0)->Children())
            if (auto* found = dynamic_cast<Kind*>(child.get()))
                return found;
        return nullptr;
    }

    void Click(QPoint at) { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at); }
    /// A square fill digitised by clicks: its outline, Enter, Enter again to leave the outlines, then its exit, its
    /// entry and the two ends of its direction line.
    void DigitizeFill()
    {
        Command(CommandId::InsertComplexFill)->trigger();
        for (const QPoint at : {QPoint(560, 420), QPoint(560, 120), QPoint(900, 120), QPoint(900, 420)})
            Click(at);
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClick(view, Qt::Key_Return);
        for (const QPoint at : {QPoint(890, 410), QPoint(570, 130), QPoint(600, 410), QPoint(640, 130)})
            Click(at);
    }
    /// Opens the properties sheet of the selection as the user's command does; none when no sheet shows.
    CObjectPropertiesDlg* OpenSheet()
    {
        Command(CommandId::EditProperties)->trigger();
        return ShownPropertiesSheet();
    }
    /// Opens the sheet as OpenSheet does, its changes kept for the Apply button, once it shows on screen; none when
    /// no sheet shows.
    CObjectPropertiesDlg* OpenSheetToApply()
    {
        CObjectPropertiesDlg* sheet = OpenSheet();
        if (!sheet)
            return nullptr;
        sheet->SetAutoApply(false);
        return QTest::qWaitForWindowExposed(sheet) ? sheet : nullptr;
    }
    /// A left-button drag through the window's own events: the moves and the release come from timers while the
    /// view follows the drag inside the press. Every position lies in the view, as a user's would.
    void Drag(QPoint from, std::initializer_list<QPoint> through, int stepMs = 150)
    {
        QWidget* target = view->viewport();
        for (const QPoint at : through)
            EXPECT_TRUE(target->rect().contains(at))
                << "drag position " << at.x() << "," << at.y() << " outside the view";
        int time = 0;
        for (const QPoint at : through) {
            time += stepMs;
            QTimer::singleShot(time, target, [target, at] { QTest::mouseMove(target, at); });
        }
        const QPoint last = through.size() ? *(through.end() - 1) : from;
        QTimer::singleShot(
            time + 60, target, [target, last] { QTest::mouseRelease(target, Qt::LeftButton, {}, last); });
        QTest::mousePress(target, Qt::LeftButton, {}, from);
        QTest::qWait(time + 120);
    }

    CDesignDocument* design = nullptr;
    COru4View* view = nullptr;
};

/// Adds an object of expanded stitches to the current design as the user's edit.
inline void AddStitches(COru4Doc& document)
{
    if (!document.GetCurrentDesign())
        document.InsertDesign(false);
    auto stitches = std::make_unique<CExpStitch>();
    for (int i = 0; i < 30; ++i)
        stitches->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(i * 12.5, (i % 4) * 20.0));
    document.GetCurrentDesign()->AddChild(std::move(stitches));
    document.SetModifiedFlag(true);
}

/// Answers the next file dialog that opens while the program runs its own loop: picks the filter entry (from 1,
/// 0 keeps it), types the name and confirms, as the user would.
class FileDialogAnswer {
public:
    FileDialogAnswer(int filterEntry, const std::string& name)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, filterEntry, name] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<CFileBaseDlg*>(window);
                if (!dialog || !dialog->isVisible())
                    continue;
                m_timer.stop();
                if (filterEntry > 0) {
                    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
                    types->setCurrentIndex(filterEntry - 1);
                    emit types->activated(filterEntry - 1);
                    emit types->textActivated(types->currentText());
                }
                dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(name));
                if (auto* graphic = dialog->findChild<QCheckBox*>("saveGraphic")) {
                    savedGraphicShown = graphic->isChecked();
                    if (saveGraphic)
                        graphic->setChecked(*saveGraphic);
                }
                dialog->accept();
                answered = true;
                // A name the dialog refuses keeps it open, and the command waiting on it with it: the dialog is
                // cancelled as the user would after reading why.
                if (dialog->isVisible()) {
                    refused = true;
                    dialog->reject();
                }
                return;
            }
        });
        m_timer.start(50);
    }
    /// How the save dialog's "Save graphic in file" box is to be left, unless as it is shown.
    std::optional<bool> saveGraphic;
    /// How the save dialog showed that box.
    std::optional<bool> savedGraphicShown;
    bool answered = false;
    /// The dialog refused the name and was cancelled.
    bool refused = false;

private:
    QTimer m_timer;
};

} // namespace corvantia::testing
