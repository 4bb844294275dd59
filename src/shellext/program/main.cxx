// The desktop's helper for design files: `OruExtn --thumbnail [-s SIZE] INPUT OUTPUT` writes the thumbnail of a
// design file as a PNG, as the file manager's thumbnailer entry asks.
#include "shellext/thumbnail/DesignThumbnailer.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kDefaultSize = 256;
constexpr int kWritten = 0;
constexpr int kNoThumbnail = 1;
constexpr int kUsage = 2;

int Usage()
{
    std::fprintf(stderr, "Usage: OruExtn --thumbnail [-s SIZE] INPUT OUTPUT\n");
    return kUsage;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    int size = kDefaultSize;
    std::string input;
    std::string output;
    bool thumbnail = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--thumbnail") {
            thumbnail = true;
        } else if (argument == "-s" && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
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
    if (!thumbnail || input.empty() || output.empty())
        return Usage();
    const QImage picture = corvantia::shellext::DesignThumbnail(input, size);
    if (picture.isNull() || !picture.save(QString::fromStdString(output), "PNG"))
        return kNoThumbnail;
    return kWritten;
}
