#pragma once

#include "document/DocumentObserver.h"
#include "document/patterns/CustomEditForms.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace corvantia {

class CCustomFactory;

/// The left pane of the pattern editor: the values of the custom being made, its preview, and OK, Cancel and
/// Help. It follows the editor's document; OK stores the custom, and OK and Cancel close the editor.
class CCustomEditFormView : public QWidget, public CDocumentObserver {
    Q_OBJECT
public:
    /// The preview's size in pixels.
    static constexpr int kPreviewSize = 220;

    ~CCustomEditFormView() override;

    /// The documents whose objects take the new version of an edited custom, and the library it goes to.
    void SetStoreTargets(CCustomFactory* library, std::function<std::vector<COru4Doc*>()> openDocuments);
    /// Called when the form is done, with OK or Cancel, so that the editor closes.
    void SetCloseSink(std::function<void()> sink) { m_close = std::move(sink); }
    /// Shows a help topic.
    void SetHelpSink(std::function<void(const std::string&)> sink) { m_help = std::move(sink); }
    /// The help topic of the kind.
    virtual const char* HelpTopic() const = 0;
    CCustomEditForm& Form() const { return *m_form; }
    /// Draws the preview objects into the preview.
    void RedrawPreview();
    /// Runs OK as the button does; false when a value was refused (the editor stays open).
    bool Accept();
    void Cancel();
    /// Opens the kind's help topic.
    void OpenHelpTopic();

    // CDocumentObserver
    void OnUpdate(COru4Doc& document, const CDocumentObserver* sender, int hint, COutlines* object) override;

protected:
    CCustomEditFormView(COru4Doc& document, std::unique_ptr<CCustomEditForm> form, QWidget* parent);
    /// Adds the preview and the buttons under the kind's fields.
    void FinishLayout();
    /// Puts the form's values into the fields, and reads them back; false when a field holds no number.
    virtual void ShowValues() = 0;
    virtual bool TakeValues() = 0;
    virtual QWidget* FieldWidget(EditFormField field) const = 0;
    /// A field that applies its value when it is left: typing marks the form, leaving it brings the preview up to
    /// date.
    QLineEdit* AddValueField(QFormLayout& layout, const QString& label, const QString& unit = {});
    /// Leaving a changed field: the values go to the preview.
    virtual void CommitEdits() = 0;

    COru4Doc& m_document;
    std::unique_ptr<CCustomEditForm> m_form;
    QFormLayout* m_fields = nullptr;

private:
    void ShowRefusal(const EditFormRefusal& refusal);

    QLabel* m_preview = nullptr;
    CCustomFactory* m_library = nullptr;
    std::function<std::vector<COru4Doc*>()> m_openDocuments;
    std::function<void()> m_close;
    std::function<void(const std::string&)> m_help;
};

/// The form of a pattern fill.
class CPatternFillEditFormView final : public CCustomEditFormView {
    Q_OBJECT
public:
    CPatternFillEditFormView(COru4Doc& document, const CCustomEdit& request, QWidget* parent = nullptr);
    const char* HelpTopic() const override { return "CreatingPatternFills.htm"; }
    CPatternFillEditForm& PatternForm() const { return static_cast<CPatternFillEditForm&>(*m_form); }

    QLineEdit* NameField() const { return m_name; }
    QLineEdit* DensityField() const { return m_density; }
    QLineEdit* HeightField() const { return m_height; }
    QLineEdit* WidthField() const { return m_width; }

protected:
    void ShowValues() override;
    bool TakeValues() override;
    QWidget* FieldWidget(EditFormField field) const override;
    void CommitEdits() override;

private:
    QLineEdit* m_name = nullptr;
    QLineEdit* m_density = nullptr;
    QLineEdit* m_height = nullptr;
    QLineEdit* m_width = nullptr;
    QLabel* m_createdHeight = nullptr;
    QLabel* m_createdWidth = nullptr;
};

/// The form of a decorative stitch.
class CSpecialStitchEditFormView final : public CCustomEditFormView {
    Q_OBJECT
public:
    CSpecialStitchEditFormView(COru4Doc& document, const CCustomEdit& request, QWidget* parent = nullptr);
    const char* HelpTopic() const override { return "CreatingDecorativeStitches.htm"; }
    CSpecialStitchEditForm& StitchForm() const { return static_cast<CSpecialStitchEditForm&>(*m_form); }

    QLineEdit* NameField() const { return m_name; }
    QLineEdit* HeightField() const { return m_height; }
    QLineEdit* WidthField() const { return m_width; }
    QLineEdit* StitchLengthField() const { return m_stitchLength; }
    QComboBox* DirectionBox() const { return m_direction; }

protected:
    void ShowValues() override;
    bool TakeValues() override;
    QWidget* FieldWidget(EditFormField field) const override;
    void CommitEdits() override;

private:
    QLineEdit* m_height = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_stitchLength = nullptr;
    QComboBox* m_direction = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_createdLength = nullptr;
};

} // namespace corvantia
