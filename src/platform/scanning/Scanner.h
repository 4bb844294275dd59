#pragma once

#include "platform/graphics/Picture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

/// A scanner that the system offers: the name it opens by and the make and model it tells.
struct ScannerSource {
    std::string name;
    std::string description;
};

/// A setting of a scanner that the user picks from a list of values, such as its mode, resolution or paper
/// source. Values are the scanner's own texts; a resolution is a number of dots per inch.
struct ScannerSetting {
    std::string name;
    std::string title;
    std::vector<std::string> values;
    std::string value;
};

/// How a scan ended. Every value other than Scanned and Cancelled is a fault of the scanner.
enum class ScanStatus : int {
    Scanned = 0,
    Cancelled = -1,
    NoScanner = 1,
    Busy,
    Jammed,
    NoDocuments,
    CoverOpen,
    DeviceFault,
    OutOfMemory,
    AccessDenied,
    Unsupported,
    Failed,
};

/// A scanned picture with its resolution in dots per inch.
struct ScannedPicture {
    Picture picture;
    double dpiX = 0.0;
    double dpiY = 0.0;
};

/// Told done of total bytes while a scan runs (total 0 while it is unknown); false asks to cancel it.
using ScanProgress = std::function<bool(long long done, long long total)>;

class ScannerDevice;

/// The system's scanners, reachable while a session lives. Sessions may nest; the scanners' drivers are loaded by
/// the first and let go by the last, so that each new session sees scanners plugged in meanwhile. Scanning is
/// done on one thread at a time.
class ScannerSession {
public:
    ScannerSession();
    ~ScannerSession();
    ScannerSession(const ScannerSession&) = delete;
    ScannerSession& operator=(const ScannerSession&) = delete;

    /// The scanners found, local and on the network.
    std::vector<ScannerSource> Sources() const;
    /// Opens a scanner by name; null when it cannot be opened, with the reason in `failure`.
    std::unique_ptr<ScannerDevice> Open(const std::string& name, ScanStatus& failure) const;
};

/// An open scanner, which must not outlive the session that opened it.
class ScannerDevice {
public:
    ~ScannerDevice();
    ScannerDevice(const ScannerDevice&) = delete;
    ScannerDevice& operator=(const ScannerDevice&) = delete;

    /// The mode, resolution and source, those of them that the scanner lets the user set.
    std::vector<ScannerSetting> Settings() const;
    /// Gives a setting one of its values; false when the scanner refuses it.
    bool ChangeSetting(const std::string& name, const std::string& value);
    /// Scans one picture, frame by frame. A scan that is cancelled or fails gives no picture.
    ScanStatus Scan(ScannedPicture& scanned, const ScanProgress& progress);

private:
    friend class ScannerSession;
    explicit ScannerDevice(void* handle) : m_handle(handle) { }

    void* m_handle;
};

} // namespace corvantia
