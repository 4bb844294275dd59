#pragma once

#include "geometry/points/Point2D.h"

#include <QFrame>

#include <memory>
#include <string>

class QLabel;
class QPainter;

namespace corvantia {

class COru4Doc;
class COru4View;

/// The small window beside the ruler's end that shows the measured length and angle.
class CRulerInfoDlg : public QFrame {
public:
    CRulerInfoDlg();

    /// The two lines: the length, then the angle.
    void SetTexts(const std::string& length, const std::string& angle);
    const std::string& LengthText() const { return m_strLength; }
    const std::string& AngleText() const { return m_strAngle; }

private:
    std::string m_strLength;
    std::string m_strAngle;
    QLabel* m_length = nullptr;
    QLabel* m_angle = nullptr;
};

/// How a measured distance is given its true length: the factor and, for a schiffli repeat, the repeat count
/// (0 for a true dimension, which scales about the design origin).
struct RulerRescale {
    double factor = 1.0;
    int repeat = 0;
    /// A garment document: the scaling is uniform about the design origin, only the garment's picture is scaled,
    /// about its own centre, and the project grows to hold it.
    bool productMode = false;
};

/// Rescales the whole design, its pictures too, so that the line measured from start to end gets its new length.
/// A schiffli repeat also turns the line level about its start, moves the grid origin there and sets the repeat
/// as the colour pattern length and the objects' needle pattern length. The change is one undo step.
void RescaleToRuler(COru4Doc& document, const CPoint2D& start, const CPoint2D& end, const RulerRescale& rescale);

/// One measurement with the on-screen ruler: a line that follows the mouse from the press, its length and angle
/// in the status bar and in a small window beside its end. It lives while the view's button handler runs it.
class CRuler {
public:
    CRuler(COru4View& view, int zoom);
    ~CRuler();
    CRuler(const CRuler&) = delete;
    CRuler& operator=(const CRuler&) = delete;

    /// Measures from the start (design units) until a button goes up or the mouse is lost. After a right release
    /// with a length measured, the "Ruler Dimension" dialog asks for the true length and the design is rescaled to
    /// it. Nothing happens while another window holds the mouse.
    void Track(const CPoint2D& start);
    /// Moves the line's end and shows the new readouts.
    void MoveEnd(const CPoint2D& end);

    /// Draws the line over the view's picture, inverting what lies under it.
    void Paint(QPainter& painter) const;

    const CPoint2D& Start() const { return m_ptStart; }
    const CPoint2D& End() const { return m_ptEnd; }
    /// The last measured length in the ruler's unit; 0 before the mouse moved.
    double Length() const { return m_dLength; }
    CRulerInfoDlg& InfoWindow() const { return *m_pInfoDlg; }

    /// The direction of a vector in degrees clockwise from straight up (y grows upwards), 0 for no vector.
    static double AngleOf(double dx, double dy);

private:
    /// Asks for the true length and rescales; nothing on Cancel or a length of 0.
    void OfferDimension();

    COru4View& m_view;
    int m_nZoom;
    std::unique_ptr<CRulerInfoDlg> m_pInfoDlg;
    CPoint2D m_ptStart;
    CPoint2D m_ptEnd;
    double m_dLength = 0.0;
    /// The line is drawn while the mouse measures.
    bool m_bLineShown = false;
};

} // namespace corvantia
