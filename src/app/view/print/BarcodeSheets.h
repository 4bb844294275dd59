#pragma once

#include <optional>
#include <string>
#include <string_view>

class QFont;
class QPrinter;

namespace corvantia {

class CDesignLookupDb;
class CHoopDatabase;

/// Where the cells of the two barcode sheets fall, in units of 1/600 inch from the page's upper left corner.
struct BarcodeSheetLayout {
    static constexpr int kUnitsPerInch = 600;

    static constexpr int kDesignsPerPage = 6;
    static constexpr int kDesignFirstTop = 200;
    static constexpr int kDesignCellHeight = 1000;
    static constexpr int kDesignBoxLeft = 200;
    static constexpr int kDesignBoxRight = 1200;
    static constexpr int kDesignBarcodeLeft = 1600;

    static constexpr int kHoopMargin = 200;
    static constexpr int kHoopColumns = 3;
    static constexpr int kHoopRowsPerColumn = 12;
    static constexpr int kHoopRowHeight = 500;
    static constexpr int kHoopCellsPerPage = kHoopColumns * kHoopRowsPerColumn;

    /// The caption sits this far below the barcode's top.
    static constexpr int kCaptionOffset = 160;
    static constexpr int kBarcodeHeight = 160;
    static constexpr int kDesignBarcodeWidth = 100;
    static constexpr int kHoopBarcodeWidth = 75;
    static constexpr int kCaptionHeight = 100;

    struct Cell {
        int page = 0; ///< from 0
        int left = 0;
        int top = 0;
    };

    /// The n-th design cell of the sheet, from 0.
    static Cell DesignCell(int index);
    /// The n-th hoop cell (0 asks for automatic selection) on a page of the given printable width.
    static Cell HoopCell(int index, int printableWidth);
};

/// The barcode texts, which the barcode font draws as bars between its start and stop characters.
std::string DesignBarcodeText(int uniqueId);
std::string HoopBarcodeText(int hoopId);
extern const char* const kAutoSelectHoopBarcode;
/// The barcode that a design sheet carries for the design's number.
std::string SheetBarcodeText(int uniqueId);

/// Where the barcode font's face name is kept; it has no default.
inline constexpr std::string_view kBarcodeSection = "Barcode";
inline constexpr std::string_view kBarcodeFontKey = "FontFace";

/// The barcode font at a height and average character width in the painter's units, or nothing after telling
/// the user why it cannot be had: no face name, or a face that is not installed, which would print letters in
/// place of bars.
std::optional<QFont> BarcodeFont(const std::string& face, int height, int width);

/// Prints one cell per design of the lookup database whose file exists: the design fitted into a framed box,
/// its barcode and the caption "path - number". The number of cells printed; -1 when the barcode font is not
/// set or cannot be made, which has been told to the user and prints nothing.
int WriteDesignBarcodeSheet(QPrinter& printer, CDesignLookupDb& lookup, const std::string& fontFace);

/// Prints the cell for automatic hoop selection and one cell per selectable hoop of the machine, three columns of
/// twelve to a page. The number of cells printed; -1 as for the design sheet.
int WriteHoopBarcodeSheet(QPrinter& printer, CHoopDatabase* hoops, const std::string& fontFace);

} // namespace corvantia
