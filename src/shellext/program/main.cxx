// The desktop's helper for design files: `OruExtn --thumbnail [-s SIZE] INPUT OUTPUT` writes the thumbnail of a
// design file as a PNG, as the file manager's thumbnailer entry asks; `OruExtn --properties FILE...` shows the
// property sheet of a design file, as its Open With entry asks.
#include "shellext/sheet/DesignPropertySheet.h"
#include "shellext/thumbnail/DesignThumbnailer.h"
#include "shellext/thumbnail/ShlExtn.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Used when no -s is given; a given size must lie between 1 and MaxThumbnailSize, 4096.
constexpr int kDefaultSize = 256;
constexpr int kWritten = 0;
constexpr int kNoThumbnail = 1;
constexpr int kUsage = 2;
constexpr int kNoPages = 1;

// Returns the exit code as well as printing, so that a caller can end with return Usage().
int Usage()
{
    std::fprintf(stderr, "Usage: OruExtn --thumbnail [-s SIZE] INPUT OUTPUT\n       OruExtn --properties FILE...\n");
    return kUsage;
}

int Thumbnail(int argc, char** argv)
{
    // This path opens no window, so the core application is enough; code that needs widgets
    // belongs in Properties, which creates a QApplication.
    QCoreApplication application(argc, argv);
    int size = kDefaultSize;
    std::string input;
    std::string output;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-s" && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            // The end pointer rejects trailing text such as "12px". An empty argument parses as 0
            // and an overflowing one as LONG_MAX, so the range test refuses both.
            if (*end != '\0' || value <= 0 || value > corvantia::shellext::MaxThumbnailSize)
                return Usage();
            size = static_cast<int>(value);
        } else if (input.empty()) {
            input = argument;
        } else if (output.empty()) {
            output = argument;
        } else {
            return Usage();
        }
    }
    if (input.empty() || output.empty())
        return Usage();
    const QImage picture = corvantia::shellext::DesignThumbnail(input, size);
    // The format is named outright, so the output's file name need not end in .png. A missing
    // thumbnail and a failed write give the same exit code.
    if (picture.isNull() || !picture.save(QString::fromStdString(output), "PNG"))
        return kNoThumbnail;
    return kWritten;
}

int Properties(int argc, char** argv)
{
    QApplication application(argc, argv);
    std::vector<std::filesystem::path> files;
    for (int i = 2; i < argc; ++i)
        files.emplace_back(argv[i]);
    if (files.empty())
        return Usage();
    // The extension gets its files before the sheet takes it over, because the sheet's constructor
    // already asks it for the file's path and its pages.
    auto extension = std::make_unique<corvantia::shellext::CShlExtn>();
    extension->Initialize(files);
    corvantia::shellext::CDesignPropertySheet sheet(std::move(extension));
    // A sheet without tabs is never shown. The message tells one file without a status from a
    // selection of several files.
    if (sheet.PageCount() == 0) {
        const QString text = files.size() == 1
            ? QObject::tr("%1 keeps no design status.").arg(QString::fromStdString(files.front().filename().string()))
            : QObject::tr("Design properties are shown for one file at a time.");
        QMessageBox::information(nullptr, QObject::tr("Design Properties"), text);
        return kNoPages;
    }
    // The sheet lives on the stack, and exec keeps this frame alive until the event loop ends; the
    // sheet is then destroyed before the application object.
    sheet.show();
    return application.exec();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "--thumbnail")
        return Thumbnail(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "--properties")
        return Properties(argc, argv);
    return Usage();
}
