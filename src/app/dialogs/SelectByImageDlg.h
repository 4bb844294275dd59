#pragma once

#include "platform/host/SelectByImage.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QImage>
#include <QRect>

class QComboBox;

namespace corvantia {

class CSelectByImageDlg;

/// The scrolled grid of pictures, each with its caption, drawn once into an off-screen picture.
class CSelectImageWnd : public QAbstractScrollArea {
public:
    static constexpr int kCaptionMargin = 3;
    static constexpr int kFrameGrowth = 5;

    CSelectImageWnd(CSelectByImageDlg& owner, QWidget* parent);

    /// Sizes the cells and the scroll range, shortens the grid when its rows need less room, and draws the pictures.
    /// Answers by how many pixels the grid was shortened.
    int Layout();
    void SetCurrent(int item, bool makeVisible);
    int Current() const { return m_current; }
    /// Draws the deletion cross over an item's picture.
    void CrossOut(int item);

    int CellWidth() const { return m_cellWidth; }
    int CellHeight() const { return m_cellHeight; }
    int Columns() const { return m_columns; }
    int CaptionHeight() const { return m_captionHeight; }
    /// The item whose picture lies under a point of the window, or -1.
    int ItemAt(const QPoint& point) const;
    /// An item's picture cell grown by the frame's growth, in window coordinates.
    QRect FrameOf(int item) const;
    const QImage& Offscreen() const { return m_offscreen; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QPoint CellOrigin(int item) const;
    void DrawPictures();

    CSelectByImageDlg& m_owner;
    QImage m_offscreen;
    int m_captionHeight = 0;
    int m_captionMargin = 0;
    int m_scrollBarWidth = 0;
    int m_columns = 1;
    int m_leftMargin = 0;
    int m_rows = 0;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_pictureOffset = 0;
    int m_current = -1;
};

/// Lets the user choose one item by its picture or its name, and mark items for deletion.
class CSelectByImageDlg : public QDialog, public CSelectByImageDlgInterface {
public:
    static constexpr const char* kCaption = "Select";
    static constexpr const char* kDeletePrefix = "(DELETE)";
    static constexpr int kGridWidth = 560;
    static constexpr int kGridHeight = 420;

    CSelectByImageDlg(SelectByImageRequest request, QWidget* parent = nullptr);

    int GetSelection() const override { return m_selection; }
    int DoModal() override;
    const std::vector<int>& DeleteMarks() const override { return m_deleteMarks; }

    const SelectByImageRequest& Request() const { return m_request; }
    const std::string& TitleText() const { return m_request.title; }
    QComboBox& Names() const { return *m_names; }
    CSelectImageWnd& Grid() const { return *m_grid; }
    /// Makes a row the selection and the current picture.
    void Select(int row);
    /// "&Delete": marks the current row once.
    void OnDelete();

private:
    SelectByImageRequest m_request;
    std::vector<int> m_deleteMarks;
    QComboBox* m_names = nullptr;
    CSelectImageWnd* m_grid = nullptr;
    int m_selection = -1;
};

/// Makes the program's picture selections open this dialog over the active window.
void InstallSelectByImageDialog();

} // namespace corvantia
