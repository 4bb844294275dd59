#include "artwork/picture/Image.h"
#include "artwork/picture/ImageDesktop.h"
#include "artwork/picture/ImageTexts.h"

#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/scanning/Scanner.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr const char* kScannerSection = "Scanner";
constexpr const char* kSourceKey = "Source";
constexpr const char* kScanningTitle = "Scanning...";

/// The index of the scanner that the profile names among the sources; -1 when it names none of them.
int RememberedSource(const std::vector<ScannerSource>& sources)
{
    const std::string name = CurrentHost().Profile().GetString(kScannerSection, kSourceKey, "");
    const auto found = std::find_if(
        sources.begin(), sources.end(), [&name](const ScannerSource& source) { return source.name == name; });
    return found == sources.end() ? -1 : static_cast<int>(found - sources.begin());
}

} // namespace

void CImage::SelectScanner()
{
    const ScannerSession session;
    std::vector<ScannerSource> sources;
    {
        // Looking for scanners on the network can take a while.
        const WaitCursor wait;
        sources = session.Sources();
    }
    const std::optional<int> chosen = CurrentImageDesktop().ChooseScanner(sources, RememberedSource(sources));
    if (chosen && *chosen >= 0 && *chosen < static_cast<int>(sources.size()))
        CurrentHost().Profile().WriteString(kScannerSection, kSourceKey, sources[*chosen].name);
}

int CImage::Acquire(bool showInterface)
{
    const ScannerSession session;
    const std::vector<ScannerSource> sources = session.Sources();
    if (sources.empty())
        return static_cast<int>(ScanStatus::NoScanner);
    const ScannerSource& source = sources[std::max(RememberedSource(sources), 0)];
    ScanStatus status = ScanStatus::NoScanner;
    const std::unique_ptr<ScannerDevice> device = session.Open(source.name, status);
    if (!device)
        return static_cast<int>(status);
    if (showInterface && !CurrentImageDesktop().ConfirmScan(source, *device))
        return kNotScanned;
    ScannedPicture scanned;
    Prompts& prompts = CurrentPrompts();
    prompts.BeginProgress(kScanningTitle);
    status = device->Scan(scanned, [&prompts](long long done, long long total) {
        constexpr long long kWhole = 100;
        if (total <= 0)
            return prompts.Progress(0, 0);
        return prompts.Progress(std::min(done * kWhole / total, kWhole), kWhole);
    });
    prompts.EndProgress();
    if (status != ScanStatus::Scanned)
        return static_cast<int>(status);
    // The scanner tells the resolution it scanned at, so that the picture shows at the size of what was scanned.
    m_bHeaderResolution = scanned.dpiX > 0.0;
    SetBitmap(std::move(scanned.picture), scanned.dpiX, scanned.dpiY);
    return kScanned;
}

bool CImage::ScanImage()
{
    const WaitCursor wait;
    if (Acquire(true) != kScanned || !HasImage()) {
        CurrentPrompts().Tell(FilledText(image_texts::kUnableToLoad, image_texts::kUntitled), PromptIcon::Error);
        return false;
    }
    m_title = image_texts::kUntitled;
    m_bShow = true;
    // A picture kept in a file needs one; a picture kept inside the design keeps its bytes, as JPEG.
    if (m_bStoredInternally)
        SaveToStream("");
    else
        SaveImageAs(nullptr);
    return true;
}

} // namespace corvantia
