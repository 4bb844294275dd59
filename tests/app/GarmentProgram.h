#pragma once

#include "DesignProgram.h"

#include "app/bars/GarmentToolbar.h"
#include "app/dialogs/ChangeColorDialog.h"
#include "app/dialogs/GPTextureDialog.h"
#include "app/dialogs/ProductSizeDlg.h"
#include "app/dialogs/ProductViewDlg.h"
#include "app/panels/garment/GarmentPages.h"
#include "app/panels/garment/GarmentPropertiesDlg.h"
#include "artwork/picture/Image.h"
#include "objects/core/ObjectTypes.h"
#include "objects/vectors/VectorObject.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "products/GarmentFixtures.h"
#include "products/areas/ApplicationArea.h"
#include "products/garment/ColorComboData.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace corvantia::testing {

namespace fs = std::filesystem;

inline void Screenshot(COru4App& app, CDesignDocument& design, const std::string& name)
{
    const char* folder = std::getenv("CORVANTIA_RENDER_DIR");
    if (!folder)
        return;
    design.View()->DrawAll();
    QTest::qWait(50);
    app.MainFrame()->grab().save(QString::fromStdString((fs::path(folder) / name).string()));
}

inline void WriteJpeg(const fs::path& path, const Picture& picture)
{
    const auto jpeg = EncodePicture(picture, "image/jpeg", 95);
    ASSERT_TRUE(jpeg);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg->data()), static_cast<std::streamsize>(jpeg->size()));
}

inline std::vector<std::string> FileNames(const fs::path& folder, const std::string& extension)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == extension)
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// Whether a layer drawn for a test keeps the vector-fill tool's brush or is outlined only.
enum class KeepBrush : bool { No, Yes };

/// A layer group over the part of the shown picture that lies between the fractions of its width and height.
inline void AddLayer(COru4Doc& document, const std::string& name, double left, double top, double right, double bottom,
    KeepBrush brush = KeepBrush::No)
{
    CRect2D bounds;
    ASSERT_TRUE(document.Pictures().front()->GetBoundRect(bounds));
    const double w = bounds.right - bounds.left;
    const double h = bounds.bottom - bounds.top;
    std::unique_ptr<CDesign> layer = RectangleLayer(
        name, bounds.left + w * left, bounds.top + h * top, bounds.left + w * right, bounds.top + h * bottom);
    layer->SetDesignType(DesignType::Vector);
    if (brush == KeepBrush::No)
        static_cast<CVectorObject&>(*layer->GetChild(0)).m_brush.style = VectorBrush::kNone;
    document.InsertDesign(false, std::move(layer));
}

class GarmentProgram : public DesignProgram {
protected:
    /// Runs Insert Garment View on the picture file, naming the view after it in the view dialog.
    void InsertView(const fs::path& picture)
    {
        FileDialogAnswer answer(0, picture.string());
        QTimer names;
        bool named = false;
        QObject::connect(&names, &QTimer::timeout, [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<CProductViewDlg*>(window); dialog && dialog->isVisible()) {
                    dialog->NameList().setEditText(QString::fromStdString(picture.stem().string()));
                    dialog->accept();
                    named = true;
                }
        });
        names.start(50);
        Command(CommandId::InsertGarmentView)->trigger();
        EXPECT_TRUE(answer.answered);
        EXPECT_TRUE(named);
    }
};

/// A checker of 10-pixel squares, 110 pixels wide, pale opaque and dark half-transparent.
inline Picture CheckerTexture()
{
    Picture picture(110, 110, 0xFFF0F0F0);
    for (int y = 0; y < 110; ++y)
        for (int x = 0; x < 110; ++x)
            if ((x / 10 + y / 10) % 2)
                picture.SetPixel(x, y, 0x80202020);
    return picture;
}

/// Presses a button of a garment page by its key.
inline void Press(CGarmentPage& page, const std::string& key)
{
    page.OnValueChanged(key);
}

/// Clicks the button of a page's key as the user does.
inline void ClickButton(CDynamicControls& page, const std::string& key)
{
    const CDynamicControls::Record* record = page.FindControl(key);
    ASSERT_NE(record, nullptr) << key;
    auto* button = qobject_cast<QPushButton*>(page.Window(record->labelId));
    ASSERT_NE(button, nullptr) << key;
    ASSERT_TRUE(button->isEnabled()) << key;
    button->click();
}

/// Runs `work` once on the first visible top-level window of the kind, while the program waits in it; the timer
/// looks for it.
template <class Dialog> void WhenShown(QTimer& timer, std::function<void(Dialog&)> work, bool& seen)
{
    QObject::disconnect(&timer, &QTimer::timeout, nullptr, nullptr);
    QObject::connect(&timer, &QTimer::timeout, [&timer, work, &seen] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<Dialog*>(window); dialog && dialog->isVisible() && !seen) {
                seen = true;
                timer.stop();
                work(*dialog);
                return;
            }
    });
    timer.start(50);
}

} // namespace corvantia::testing
