#include "DesignProgram.h"

#include "app/dialogs/ScannerDlgs.h"
#include "artwork/picture/Image.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "support/TestScanner.h"

#include <QListWidget>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

/// Leaves a picture of a window where CORVANTIA_RENDER_DIR names a folder.
void Screenshot(QWidget& window, const std::string& name)
{
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
        window.grab().save(QString::fromStdString((fs::path(folder) / name).string()));
}

/// The dialog of a kind that shows, if any.
template <class Dialog> Dialog* Shown()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<Dialog*>(window); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

/// Answers the dialogs of a command as they show, each once, while the command runs.
class DialogAnswers {
public:
    DialogAnswers()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
    }
    std::function<void(CSelectScannerDlg&)> selectScanner;
    std::function<void(CScanDlg&)> scan;
    std::function<void(CFileSaveAsDlg&)> saveAs;
    std::vector<std::string> shown;

    void Run(QAction& command)
    {
        m_timer.start(50);
        command.trigger();
        m_timer.stop();
    }

private:
    void Answer()
    {
        if (auto* dialog = Shown<CSelectScannerDlg>(); dialog && selectScanner)
            Take("select", selectScanner, *dialog);
        else if (auto* dialog = Shown<CScanDlg>(); dialog && scan)
            Take("scan", scan, *dialog);
        else if (auto* dialog = Shown<CFileSaveAsDlg>(); dialog && saveAs)
            Take("save", saveAs, *dialog);
    }
    template <class Dialog> void Take(const char* name, std::function<void(Dialog&)>& answer, Dialog& dialog)
    {
        shown.emplace_back(name);
        auto once = std::move(answer);
        answer = nullptr;
        once(dialog);
    }

    QTimer m_timer;
};

class ScanningProgram : public NewDesignProgram {
protected:
    ~ScanningProgram() override { CurrentHost().Profile().RemoveKey("Scanner", "Source"); }
};

// Select Scanner offers the scanners found and keeps the one picked; Scan Image then scans from it through its
// dialog, where the user picks colour, and the scan, saved to the file the user names, comes into the design as a
// new background picture in one undo step.
TEST_F(ScanningProgram, AScanComesIntoTheDesignAsItsPicture)
{
    const TestScanner scanner;
    QAction* select = Command(CommandId::SelectScanner);
    QAction* scan = Command(CommandId::ScanImage);
    ASSERT_TRUE(select->isVisible());
    ASSERT_TRUE(scan->isVisible());
    ASSERT_TRUE(scan->isEnabled());

    DialogAnswers answers;
    answers.selectScanner = [](CSelectScannerDlg& dialog) {
        EXPECT_EQ(dialog.List().count(), 2);
        dialog.List().setCurrentRow(1);
        Screenshot(dialog, "scanning-select-scanner.png");
        QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    };
    answers.Run(*select);
    EXPECT_EQ(CurrentHost().Profile().GetString("Scanner", "Source", ""), "test:1");

    const fs::path file = home.Path() / "Scanned.png";
    answers.scan = [](CScanDlg& dialog) {
        QComboBox* mode = dialog.SettingBox("mode");
        ASSERT_NE(mode, nullptr);
        mode->setFocus();
        QTest::keyClick(mode, Qt::Key_Down);
        QTest::qWait(20);
        EXPECT_EQ(dialog.SettingBox("mode")->currentText(), "Color");
        Screenshot(dialog, "scanning-scan-dialog.png");
        QTest::mouseClick(&dialog.ScanButton(), Qt::LeftButton);
    };
    answers.saveAs = [&file](CFileSaveAsDlg& dialog) {
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(file.string()));
        dialog.accept();
    };
    const int stepsBefore = Doc().GetUndoCount();
    answers.Run(*scan);
    EXPECT_EQ(answers.shown, (std::vector<std::string>{"select", "scan", "save"}));
    ASSERT_EQ(Doc().Pictures().size(), 1u);
    const CImage& picture = *Doc().Pictures().front();
    EXPECT_TRUE(picture.IsShown());
    EXPECT_EQ(picture.GetPathName(), file.string());
    ASSERT_NE(picture.GetBitmap(), nullptr);
    EXPECT_EQ(picture.GetBitmap()->Width(), 157);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(Doc().GetUndoCount(), stepsBefore + 1);
    EXPECT_TRUE(prompts.messages.empty());
    Command(CommandId::ViewFitWindow)->trigger();
    view->DrawAll();
    QTest::qWait(50);
    Screenshot(*app.MainFrame(), "scanning-scanned-picture.png");

    Doc().Undo();
    EXPECT_TRUE(Doc().Pictures().empty()) << "one undo step takes the scan away";
}

// Without a scanner, and with the scan cancelled in the scanner's dialog, the user is told that no picture came
// and the design stays as it was.
TEST_F(ScanningProgram, NoScanChangesNothing)
{
    QAction* scan = Command(CommandId::ScanImage);
    const int stepsBefore = Doc().GetUndoCount();
    DialogAnswers answers;
    answers.selectScanner = [](CSelectScannerDlg& dialog) {
        EXPECT_EQ(dialog.List().count(), 0);
        EXPECT_FALSE(dialog.OkButton().isEnabled());
        Screenshot(dialog, "scanning-no-scanner.png");
        dialog.reject();
    };
    answers.Run(*Command(CommandId::SelectScanner));
    EXPECT_FALSE(CurrentHost().Profile().HasKey("Scanner", "Source"));
    answers.Run(*scan);
    {
        const TestScanner scanner;
        answers.scan = [](CScanDlg& dialog) { dialog.reject(); };
        answers.Run(*scan);
    }
    EXPECT_EQ(answers.shown, (std::vector<std::string>{"select", "scan"}));
    EXPECT_EQ(prompts.messages,
        (std::vector<std::string>{"Unable to load image--Untitled", "Unable to load image--Untitled"}));
    EXPECT_TRUE(Doc().Pictures().empty());
    EXPECT_EQ(Doc().GetUndoCount(), stepsBefore);
    EXPECT_FALSE(Doc().IsModified());
}

} // namespace
} // namespace corvantia::testing
