/*
 * Holds the English texts of the application shell and adds them to the program's string table
 * under their ids. Code elsewhere does not refer to this table but looks a text up by id and fills
 * in its placeholders, as TellWithPath does for the two pattern library messages. The table is
 * constant, and nothing is added until RegisterShellTexts is called.
 */
#include "app/shell/ShellTexts.h"

#include "platform/text/StringTable.h"

#include <array>

namespace corvantia {

namespace {

// Each entry pairs an id with its text. A %s is replaced by a value from the caller, so the number
// and order of placeholders are part of the contract: the two library messages get one path, and
// the shortcut message has two places to fill. File filters alternate a description and its
// patterns, divided by "|", with ";" between patterns. Adjacent literals are joined with nothing
// between them, so a piece that breaks inside a list must carry its own separator: "*.pcm;"
// followed by "*.csd" works, while "*.pcm" followed by "*.csd" would make one wrong pattern.
constexpr std::array kShellTexts = {
    TextEntry{IDS_APP_TITLE, "Varno Corvantia"},
    TextEntry{IDS_WINDOW_TITLE, "Corvantia"},
    TextEntry{IDS_INVALID_FILE_NAME, "Invalid file name, please provide file extension!"},
    TextEntry{IDS_INVALID_FILE_TYPE, "Invalid file type, please check your file extension !"},
    TextEntry{IDS_FILE_ACCESS_DENIED, "The file %s can not be accessed, it may be used by this or other application."},
    TextEntry{IDS_FILE_REPLACE, "%s already exists, Do you want to replace it?"},
    TextEntry{IDS_INCOMPATIBLE_EFM,
        "The selected file is incompatible with this version.  It can be converted to a compatible format by opening "
        "it in Oru III, then performing a File, Save As to a new file name."},
    TextEntry{IDS_UNTITLED, "Untitled"},
    TextEntry{IDS_RECOVER_AUTOSAVES,
        "Would you like to attempt to recover auto saved files\nfrom your last session that must have ended "
        "unappropriately?"},
    TextEntry{IDS_FILE_DOES_NOT_EXIST, "File does not exist."},
    TextEntry{IDS_HOOP_DATA_ERROR,
        "There has been an error loading hoop and/or machine data.\nThis could effect the "
        "function of Vur Idov Oradadade and/or Revu Divovov."},
    TextEntry{IDS_LIBRARY_IN_USE, "%s is file Corvantia is currently using."},
    TextEntry{IDS_LIBRARY_UNREADABLE, "Unable to read file %s"},
    TextEntry{IDS_FAILED_TO_OPEN_DOCUMENT, "Failed to open document"},
    TextEntry{IDS_REGISTER_CLASS_FAILED, "Failed to register window class!"},
    TextEntry{IDS_CONTROLLER_NOT_RESPONDING, "Tavor OS is not responding.  Would you like to try Again?"},
    TextEntry{IDS_SHAPE_CLIPBOARD, "Clipboard"},
    TextEntry{IDS_SHAPE_SQUARE, "Square"},
    TextEntry{IDS_SHAPE_RECTANGLE, "Rectangle"},
    TextEntry{IDS_SHAPE_CIRCLE, "Circle"},
    TextEntry{IDS_SHAPE_ELLIPSE, "Ellipse"},
    TextEntry{IDS_SHAPE_STAR, "Star"},
    TextEntry{IDS_LANGUAGE_TAG, "XXXX"},
    TextEntry{IDS_PREVIOUS_INSERT_TOOL, "Previous Insert Tool"},
    TextEntry{IDS_RESET_ACCELERATORS, "Do you wish to Reset All Accelerator Settings?"},
    TextEntry{IDS_SHORTCUT_IN_USE, "%s is already used by %s"},
    TextEntry{IDS_PICTURE_SAVE_FILTER,
        "Bitmap file (*.bmp)|*.bmp|PNG file (*.png)|*.png|PCX File (*.pcx)|*.pcx|JPEG File (*.jpg)|*.jpg|TIFF File "
        "(*.tif)|*.tif|EMF File (*.emf)|*.emf|EPS File (*.eps)|*.eps|SVG File (*.svg)|*.svg|SVGZ File "
        "(*.svgz)|*.svgz|"},
    TextEntry{IDS_OPEN_FILTER,
        "All Embroidery Files|*.dav;*.exp;*.ziv;*.dst;*.fdr;*.fmc;*.zsk;*.pes;*.pec;*.sew;*.jef;*.jef+;*.pcs;*.pcm;"
        "*.csd;*.hus;*.xxx;*.oef;*.pat;*.gnc;*.emd;*.shv;*.vip|"
        "All Graphics|*.bmp;*.png;*.pcx;*.jpg;*.jpeg;*.tif;*.tiff;*.wmf;*.emf;*.eps;*.dxf;*.cdr;*.ai;*.svg;*.svgz;"
        "*.cmx|"
        "Varno Project File (*.ziv)|*.ziv|Varno Condensed File (*.dav)|*.dav|Varno Expanded File (*.exp)|*.exp|"
        "Tajima (*.dst)|*.dst|FDR (*.fdr)|*.fdr|FMC (*.fmc)|*.fmc|ZSK (*.zsk)|*.zsk|Brother (*.pes;*.pec)|*.pes;*.pec|"
        "Janome (*.sew)|*.sew|Janome (*.jef)|*.jef|Janome (*.jef+)|*.jef+|Pfaff (*.pcs)|*.pcs|Pfaff (*.pcm)|*.pcm|"
        "Singer (*.csd)|*.csd|Singer (*.xxx)|*.xxx|Husqvarna (*.hus)|*.hus|OEF (*.oef)|*.oef|SHC (*.pat)|*.pat|"
        "GNC (*.gnc)|*.gnc|EMD (*.emd)|*.emd|Husqvarna (*.shv)|*.shv|Husqvarna (*.vip)|*.vip|All Files (*.*)|*.*||"},
    TextEntry{IDS_OPEN_FILTER_EFM,
        "All Embroidery Files|*.dav;*.exp;*.ziv;*.efm;*.dst;*.fdr;*.fmc;*.zsk;*.pes;*.pec;*.sew;*.jef;*.jef+;*.pcs;"
        "*.pcm;*.csd;*.hus;*.xxx;*.oef;*.pat;*.gnc;*.emd;*.shv;*.vip|"
        "All Graphics|*.bmp;*.png;*.pcx;*.jpg;*.jpeg;*.tif;*.tiff;*.wmf;*.emf;*.eps;*.dxf;*.cdr;*.ai;*.svg;*.svgz;"
        "*.cmx|"
        "Varno Project File (*.ziv)|*.ziv|Varno Encrypted Project File (*.efm)|*.efm|"
        "Varno Condensed File (*.dav)|*.dav|Varno Expanded File (*.exp)|*.exp|"
        "Tajima (*.dst)|*.dst|FDR (*.fdr)|*.fdr|FMC (*.fmc)|*.fmc|ZSK (*.zsk)|*.zsk|Brother (*.pes;*.pec)|*.pes;*.pec|"
        "Janome (*.sew)|*.sew|Janome (*.jef)|*.jef|Janome (*.jef+)|*.jef+|Pfaff (*.pcs)|*.pcs|Pfaff (*.pcm)|*.pcm|"
        "Singer (*.csd)|*.csd|Singer (*.xxx)|*.xxx|Husqvarna (*.hus)|*.hus|OEF (*.oef)|*.oef|SHC (*.pat)|*.pat|"
        "GNC (*.gnc)|*.gnc|EMD (*.emd)|*.emd|Husqvarna (*.shv)|*.shv|Husqvarna (*.vip)|*.vip|All Files (*.*)|*.*||"},
    TextEntry{IDS_NO_BARCODE_FONT, "Unable to find a font name for the creating barcode"},
    TextEntry{IDS_BARCODE_FONT_FAILED, "Unable to create the font for printing barcodes."},
    TextEntry{IDS_AUTO_SELECT_HOOP, "Auto Select Hoop"},
    TextEntry{IDS_DESIGNS_NOT_AVAILABLE, "Design documents cannot be opened in this version of the program."},
    TextEntry{IDS_READER_NOT_AVAILABLE, "Files of this type cannot be read by this version of the program."},
    TextEntry{IDS_HELP_NOT_INSTALLED, "The help pages are not installed with this copy of the program."},
};

} // namespace

// Has to run before the first lookup of one of these ids, because no static object here does the
// registering. A new shell text needs only an entry in the table, whose size follows from its
// contents. The two open filters are separate strings that differ in the EFM type, so a new
// embroidery format goes into both, and twice in each: in the "All Embroidery Files" group and as
// an entry of its own. The graphics formats appear only in their group.
void RegisterShellTexts()
{
    // The table has static storage, so its entries and their texts stay valid until the program
    // ends, whether they are copied or referred to.
    AddTexts(kShellTexts);
}

} // namespace corvantia
