#pragma once

#include <QDialog>

#include <functional>
#include <set>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QToolButton;

namespace corvantia {

class CDDesignTree;
class CDesignDocument;
class CFilePreviewPanel;

/// What both design-database dialogs share: a list of the folders and designs of one folder of the database,
/// the location text ("$" for the top level, "/" and a name for every folder entered), going into a folder, up
/// one level, and making a folder. The dialogs read the database only through its folder and design lists, one
/// for each listing.
class CDesignDatabaseBrowser : public QDialog {
    Q_OBJECT
public:
    /// The record that each list item carries.
    enum ItemRole : int { kPathRole = Qt::UserRole, kNameRole, kIdRole };

    /// The size of the pictures that list items are made from.
    static constexpr int kLargeIconSize = 72;
    static constexpr int kSmallIconSize = 16;

    long CurrentFolder() const { return m_nFolder; }
    QString LocationText() const;
    QListWidget* List() const { return m_list; }
    QToolButton* UpButton() const { return m_up; }
    QToolButton* NewFolderButton() const { return m_newFolder; }

    /// Lists the current folder's sub-folders, then its designs whose files exist and pass the filter.
    void FillList();
    /// Goes into the first selected folder; the open dialog ends on a design selected before any folder.
    void OnDoubleClick();
    /// Lists the parent of the current folder; nothing changes at the top level.
    void UpOneLevel();
    /// Asks for a name and adds a folder of that name under the current folder.
    void CreateFolder();

protected:
    CDesignDatabaseBrowser(const QString& caption, const QString& locationLabel, QWidget* parent);

    /// Whether a design of the extension (lower case, without its full stop) is listed.
    virtual bool ListsExtension(const std::string& extension) const = 0;
    /// A design item double-clicked before any folder; true when it ends the walk.
    virtual bool OnDesignActivated(QListWidgetItem* item) = 0;
    /// Called for every folder searched while going up one level.
    virtual void OnFolderSearched() { }

    QListWidget* m_list = nullptr;
    QLineEdit* m_location = nullptr;
    QLineEdit* m_fileName = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_newFolder = nullptr;

private:
    void ListFolders(CDDesignTree& tree);
    void ListDesigns();
    void InsertFolder(QListWidgetItem* item);
    void InsertDesign(QListWidgetItem* item);
    bool FindParentFolder(long folder, std::set<long>& searched);
    void ShowLocation();

    long m_nFolder = -1;
    std::string m_strLocation;
};

/// "Open": browses the design database and hands the chosen design's path to the caller, with a preview pane,
/// a filter by file type and the stored-resolution option.
class CDesignDatabaseOpenDlg final : public CDesignDatabaseBrowser {
    Q_OBJECT
public:
    explicit CDesignDatabaseOpenDlg(QWidget* parent);
    ~CDesignDatabaseOpenDlg() override;

    /// The path of the chosen design; empty when a folder or nothing was chosen.
    std::string GetFileName() const { return m_strFileName; }

    QComboBox* TypeList() const { return m_types; }
    CFilePreviewPanel* Preview() const { return m_preview; }
    QCheckBox* StoredResolutionBox() const { return m_resolution; }

    void accept() override;
    void done(int result) override;

private:
    bool ListsExtension(const std::string& extension) const override;
    bool OnDesignActivated(QListWidgetItem* item) override;
    void OnFolderSearched() override;
    void OnClicked();
    void SetFileName();
    QString ChosenFile() const;

    QComboBox* m_types = nullptr;
    CFilePreviewPanel* m_preview = nullptr;
    QCheckBox* m_resolution = nullptr;
    std::string m_strFileName;
};

/// "Add": files the document's design in the database folder the user has gone into. The document is saved
/// first when it is modified or untitled, closed, filed and opened again.
class CDesignDatabaseSaveDlg final : public CDesignDatabaseBrowser {
    Q_OBJECT
public:
    /// reopen opens the filed design again; the document is gone by the time it is called.
    CDesignDatabaseSaveDlg(CDesignDocument& document, std::function<void(const std::string&)> reopen, QWidget* parent);

    void accept() override;

private:
    bool ListsExtension(const std::string&) const override { return true; }
    bool OnDesignActivated(QListWidgetItem*) override { return false; }

    CDesignDocument& m_document;
    std::function<void(const std::string&)> m_reopen;
};

/// "New Folder": asks for the name of a folder to add.
class CNewDDFolderDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CNewDDFolderDlg(QWidget* parent);

    QString GetName() const { return m_strName; }
    QLineEdit* NameEdit() const { return m_name; }

    void accept() override;

private:
    QLineEdit* m_name = nullptr;
    QString m_strName;
};

} // namespace corvantia
