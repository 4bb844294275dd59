// The scanners of a Linux desktop, through SANE.

#include "platform/numbers/NumberText.h"
#include "platform/scanning/ScanFrames.h"
#include "platform/scanning/Scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <optional>

namespace corvantia {

namespace {

using scanning::FrameKind;
using scanning::FrameLayout;

/// The settings offered to the user, in the order they are shown.
constexpr std::array kOfferedSettings = {SANE_NAME_SCAN_MODE, SANE_NAME_SCAN_RESOLUTION, SANE_NAME_SCAN_SOURCE};
/// Resolutions offered from a scanner's range, in dots per inch.
constexpr std::array kCommonResolutions = {75, 100, 150, 200, 300, 400, 600, 1200, 2400};
// Also sets how many reads CancelFrame waits for.
constexpr std::size_t kReadChunk = 64 * 1024;

// Guards g_sessions and is held through sane_init and sane_exit too, so a second session cannot go
// on while the first is still bringing SANE up.
std::mutex g_sessionMutex;
int g_sessions = 0;

// End of data counts as Scanned because a frame normally ends that way. ScanFrame, after a refused
// start, and Open turn that Scanned into a fault themselves.
ScanStatus StatusOf(SANE_Status status)
{
    switch (status) {
    case SANE_STATUS_GOOD:
    case SANE_STATUS_EOF:
        return ScanStatus::Scanned;
    case SANE_STATUS_CANCELLED:
        return ScanStatus::Cancelled;
    case SANE_STATUS_UNSUPPORTED:
        return ScanStatus::Unsupported;
    case SANE_STATUS_DEVICE_BUSY:
        return ScanStatus::Busy;
    case SANE_STATUS_JAMMED:
        return ScanStatus::Jammed;
    case SANE_STATUS_NO_DOCS:
        return ScanStatus::NoDocuments;
    case SANE_STATUS_COVER_OPEN:
        return ScanStatus::CoverOpen;
    case SANE_STATUS_IO_ERROR:
        return ScanStatus::DeviceFault;
    case SANE_STATUS_NO_MEM:
        return ScanStatus::OutOfMemory;
    case SANE_STATUS_ACCESS_DENIED:
        return ScanStatus::AccessDenied;
    default:
        return ScanStatus::Failed;
    }
}

SANE_Handle Handle(void* handle)
{
    return static_cast<SANE_Handle>(handle);
}

/// The number of one of an option's words as the user reads it.
std::string WordText(SANE_Value_Type type, SANE_Word word)
{
    // Fixed-point words carry 16 fraction bits: 300 dpi is held as 19660800.
    if (type == SANE_TYPE_FIXED)
        return FormatGeneral(SANE_UNFIX(word));
    return std::to_string(word);
}

// The reverse of WordText: "300" gives 300 for an integer option and 19660800 for a fixed-point
// one. Text that is not a finite number gives nothing.
std::optional<SANE_Word> WordOf(SANE_Value_Type type, const std::string& text)
{
    const std::optional<double> number = ParseNumber(text);
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    if (type == SANE_TYPE_FIXED)
        return SANE_FIX(*number);
    return static_cast<SANE_Word>(std::lround(*number));
}

bool IsOffered(const SANE_Option_Descriptor& option)
{
    // The null check comes first because the loop below builds a string_view from the name.
    if (!option.name || !SANE_OPTION_IS_ACTIVE(option.cap) || !SANE_OPTION_IS_SETTABLE(option.cap))
        return false;
    for (const char* name : kOfferedSettings)
        if (std::string_view(option.name) == name)
            return true;
    return false;
}

/// The values of a numeric option: its list, or the common resolutions its range allows.
std::vector<std::string> NumericValues(const SANE_Option_Descriptor& option)
{
    std::vector<std::string> values;
    if (option.constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        const SANE_Word* list = option.constraint.word_list;
        // The first word of a SANE word list is its length, so the values start at 1.
        for (SANE_Word i = 1; i <= list[0]; ++i)
            values.push_back(WordText(option.type, list[i]));
    } else if (option.constraint_type == SANE_CONSTRAINT_RANGE) {
        const SANE_Range& range = *option.constraint.range;
        for (int dpi : kCommonResolutions) {
            const SANE_Word word = option.type == SANE_TYPE_FIXED ? SANE_FIX(dpi) : dpi;
            // Steps count from the minimum, and a step of 0 allows any value. With minimum 50 and
            // step 50, 100 passes (50 % 50 is 0) and 75 does not (25 % 50 is 25).
            const bool onStep = range.quant == 0 || (word - range.min) % range.quant == 0;
            if (word >= range.min && word <= range.max && onStep)
                values.push_back(WordText(option.type, word));
        }
        // A range that holds none of the common resolutions still offers its two ends: 10 to 60
        // gives 10 and 60.
        if (values.empty())
            values = {WordText(option.type, range.min), WordText(option.type, range.max)};
    }
    return values;
}

// Gives nothing for an option that is neither a string with a list nor a single number, whose
// current value cannot be read, or that has no values.
std::optional<ScannerSetting> SettingOf(SANE_Handle handle, SANE_Int index, const SANE_Option_Descriptor& option)
{
    ScannerSetting setting;
    setting.name = option.name;
    setting.title = option.title ? option.title : option.name;
    if (option.type == SANE_TYPE_STRING && option.constraint_type == SANE_CONSTRAINT_STRING_LIST) {
        for (const SANE_String_Const* value = option.constraint.string_list; *value; ++value)
            setting.values.emplace_back(*value);
        // The driver may fill option.size bytes; the extra zero keeps the text terminated even
        // then.
        std::vector<char> current(static_cast<std::size_t>(option.size) + 1, '\0');
        if (sane_control_option(handle, index, SANE_ACTION_GET_VALUE, current.data(), nullptr) != SANE_STATUS_GOOD)
            return std::nullopt;
        setting.value = current.data();
    } else if ((option.type == SANE_TYPE_INT || option.type == SANE_TYPE_FIXED)
        && option.size == static_cast<SANE_Int>(sizeof(SANE_Word))) {
        setting.values = NumericValues(option);
        // One word is enough, as the size test above keeps out options that hold an array, which
        // would write past it.
        SANE_Word current = 0;
        if (sane_control_option(handle, index, SANE_ACTION_GET_VALUE, &current, nullptr) != SANE_STATUS_GOOD)
            return std::nullopt;
        setting.value = WordText(option.type, current);
        // A scanner standing at 240 dpi in a range would show a value missing from its own list,
        // so that value is added at the end.
        if (std::find(setting.values.begin(), setting.values.end(), setting.value) == setting.values.end())
            setting.values.push_back(setting.value);
    } else {
        return std::nullopt;
    }
    if (setting.values.empty())
        return std::nullopt;
    return setting;
}

/// The index of an offered option by name; 0 (never an offered option) when there is none.
SANE_Int FindOption(SANE_Handle handle, const std::string& name)
{
    SANE_Int count = 0;
    // Option 0 holds the number of options, itself included, hence the search from 1 to count - 1.
    if (sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return 0;
    for (SANE_Int index = 1; index < count; ++index) {
        const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, index);
        // IsOffered must run before the comparison, as it rules out a null name.
        if (option && IsOffered(*option) && name == option->name)
            return index;
    }
    return 0;
}

// Formats other than these five give nothing, which ScanFrame reports as Unsupported.
std::optional<FrameKind> KindOf(SANE_Frame format)
{
    switch (format) {
    case SANE_FRAME_GRAY:
        return FrameKind::Gray;
    case SANE_FRAME_RGB:
        return FrameKind::Rgb;
    case SANE_FRAME_RED:
        return FrameKind::Red;
    case SANE_FRAME_GREEN:
        return FrameKind::Green;
    case SANE_FRAME_BLUE:
        return FrameKind::Blue;
    default:
        return std::nullopt;
    }
}

/// The resolution the scan is made at; 0 when the scanner does not tell.
double ScanResolution(SANE_Handle handle)
{
    const SANE_Int index = FindOption(handle, SANE_NAME_SCAN_RESOLUTION);
    const SANE_Option_Descriptor* option = index ? sane_get_option_descriptor(handle, index) : nullptr;
    SANE_Word value = 0;
    if (!option || sane_control_option(handle, index, SANE_ACTION_GET_VALUE, &value, nullptr) != SANE_STATUS_GOOD)
        return 0.0;
    return option->type == SANE_TYPE_FIXED ? SANE_UNFIX(value) : value;
}

/// The most bytes a frame may bring, and so the most that are read and dropped after a cancel.
constexpr long long kLargestFrameBytes = scanning::kLargestScanPixels * 6;
/// Reads after a cancel beyond this many are not waited for: a driver that goes on sending is left to its close.
constexpr long long kMostReadsAfterCancel = kLargestFrameBytes / static_cast<long long>(kReadChunk) + 1024;

/// Ends a frame that has started and returns the status the scan ends with. A driver may finish a cancel only
/// when it is read again, and refuses the next start until then; so the frame is read on, and dropped, until the
/// driver says it has stopped.
ScanStatus CancelFrame(SANE_Handle handle, ScanStatus status)
{
    sane_cancel(handle);
    std::array<SANE_Byte, kReadChunk> chunk{};
    // With 64 KiB chunks the bound is 24576 + 1024 = 25600 reads. Any status but good ends the
    // loop earlier, end of data and cancelled included.
    for (long long reads = 0; reads < kMostReadsAfterCancel; ++reads) {
        SANE_Int length = 0;
        if (sane_read(handle, chunk.data(), static_cast<SANE_Int>(chunk.size()), &length) != SANE_STATUS_GOOD)
            break;
    }
    // The caller's reason is returned, not the driver's, so a frame that was too large is not
    // reported as a cancel.
    return status;
}

/// Reads one frame to its end. A cancel or a frame too large for a picture ends it early.
ScanStatus ReadFrame(SANE_Handle handle, const SANE_Parameters& parameters, std::vector<std::uint8_t>& bytes,
    const ScanProgress& progress)
{
    // A scanner that cannot tell the length beforehand gives -1 lines; expected is then 0, which
    // the progress callback takes as unknown.
    const long long expected
        = parameters.lines > 0 ? static_cast<long long>(parameters.lines) * parameters.bytes_per_line : 0;
    std::array<SANE_Byte, kReadChunk> chunk{};
    while (true) {
        SANE_Int length = 0;
        const SANE_Status status = sane_read(handle, chunk.data(), static_cast<SANE_Int>(chunk.size()), &length);
        if (status == SANE_STATUS_EOF)
            return ScanStatus::Scanned;
        if (status != SANE_STATUS_GOOD)
            return StatusOf(status);
        // A good read may bring fewer bytes than asked for, so just the first `length` bytes of
        // the chunk are kept.
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + length);
        // Checked after every chunk, as the line count may be unknown; the buffer passes the limit
        // by one chunk at most. The limit's 6 bytes a pixel are three 16-bit samples.
        if (static_cast<long long>(bytes.size()) > kLargestFrameBytes)
            return CancelFrame(handle, ScanStatus::OutOfMemory);
        // The count is of this frame alone, so when red, green and blue come as separate frames
        // the progress starts again with each.
        if (progress && !progress(static_cast<long long>(bytes.size()), expected))
            return CancelFrame(handle, ScanStatus::Cancelled);
    }
}

/// Starts the next frame and reads it into the picture, which the first frame sizes.
ScanStatus ScanFrame(SANE_Handle handle, ScannedPicture& scanned, bool& lastFrame, const ScanProgress& progress)
{
    SANE_Status status = sane_start(handle);
    // An end-of-data status would map to Scanned with nothing painted, and Scan would go on
    // starting frames; it becomes Failed instead.
    if (status != SANE_STATUS_GOOD)
        return StatusOf(status) == ScanStatus::Scanned ? ScanStatus::Failed : StatusOf(status);
    SANE_Parameters parameters{};
    // SANE's parameters are exact only once the frame has started. As it is running by now,
    // refusing it has to go through CancelFrame.
    if (sane_get_parameters(handle, &parameters) != SANE_STATUS_GOOD)
        return CancelFrame(handle, ScanStatus::Failed);
    const std::optional<FrameKind> kind = KindOf(parameters.format);
    // Gray merely fills the field when the format is unknown; the next test refuses such a frame
    // before the layout is used.
    const FrameLayout layout{
        kind.value_or(FrameKind::Gray), parameters.depth, parameters.bytes_per_line, parameters.pixels_per_line};
    // Must stay ahead of the division below and of PaintFrame: it rules out a bytesPerLine of zero
    // and lines too short for their pixels.
    if (!kind || !scanning::IsUsableLayout(layout))
        return CancelFrame(handle, ScanStatus::Unsupported);
    std::vector<std::uint8_t> bytes;
    const ScanStatus read = ReadFrame(handle, parameters, bytes, progress);
    if (read != ScanStatus::Scanned)
        return read;
    // Lines are counted from the data that came, not from parameters.lines, and a line cut short
    // is dropped: 1000 bytes at 300 a line make 3 lines.
    const long long lines = static_cast<long long>(bytes.size()) / layout.bytesPerLine;
    if (scanned.picture.IsEmpty()) {
        if (lines == 0)
            return ScanStatus::Failed;
        // The byte limit in ReadFrame does not cover this, as a byte can hold eight one-bit
        // pixels. Passing the test also means that `lines` fits an int.
        if (lines * layout.pixelsPerLine > scanning::kLargestScanPixels)
            return ScanStatus::OutOfMemory;
        // Opaque black is the base to which frames of one colour add their parts.
        scanned.picture = Picture(layout.pixelsPerLine, static_cast<int>(lines), 0xff000000u);
    }
    scanning::PaintFrame(scanned.picture, layout, bytes);
    lastFrame = parameters.last_frame != SANE_FALSE;
    return ScanStatus::Scanned;
}

} // namespace

ScannerSession::ScannerSession()
{
    const std::lock_guard lock(g_sessionMutex);
    if (g_sessions++ == 0) {
        SANE_Int version = 0;
        sane_init(&version, nullptr);
    }
}

ScannerSession::~ScannerSession()
{
    const std::lock_guard lock(g_sessionMutex);
    if (--g_sessions == 0)
        sane_exit();
}

std::vector<ScannerSource> ScannerSession::Sources() const
{
    const SANE_Device** devices = nullptr;
    std::vector<ScannerSource> sources;
    if (sane_get_devices(&devices, SANE_FALSE) != SANE_STATUS_GOOD || !devices)
        return sources;
    // The array ends with a null pointer and belongs to SANE, so its texts are copied rather than
    // pointed to.
    for (const SANE_Device** device = devices; *device; ++device) {
        const SANE_Device& found = **device;
        std::string description
            = std::string(found.vendor ? found.vendor : "") + " " + (found.model ? found.model : "");
        sources.push_back({found.name ? found.name : "", description});
    }
    return sources;
}

std::unique_ptr<ScannerDevice> ScannerSession::Open(const std::string& name, ScanStatus& failure) const
{
    SANE_Handle handle = nullptr;
    const SANE_Status status = sane_open(name.c_str(), &handle);
    if (status != SANE_STATUS_GOOD || !handle) {
        // SANE answers an unknown device name with INVAL, which StatusOf would turn into Failed.
        failure = status == SANE_STATUS_INVAL ? ScanStatus::NoScanner : StatusOf(status);
        // A good status with a null handle maps to Scanned, which the caller would read as
        // success.
        if (failure == ScanStatus::Scanned)
            failure = ScanStatus::NoScanner;
        return nullptr;
    }
    failure = ScanStatus::Scanned;
    // The constructor is private and open to ScannerSession as a friend; std::make_unique could
    // not call it.
    return std::unique_ptr<ScannerDevice>(new ScannerDevice(handle));
}

// Has to run before the last session calls sane_exit, after which the handle is no longer valid.
ScannerDevice::~ScannerDevice()
{
    sane_close(Handle(m_handle));
}

std::vector<ScannerSetting> ScannerDevice::Settings() const
{
    SANE_Handle handle = Handle(m_handle);
    std::vector<ScannerSetting> settings;
    for (const char* name : kOfferedSettings) {
        const SANE_Int index = FindOption(handle, name);
        if (const SANE_Option_Descriptor* option = index ? sane_get_option_descriptor(handle, index) : nullptr)
            if (std::optional<ScannerSetting> setting = SettingOf(handle, index, *option))
                settings.push_back(std::move(*setting));
    }
    return settings;
}

// Changing one setting can alter the values or the presence of others, so a list taken from
// Settings earlier may no longer hold.
bool ScannerDevice::ChangeSetting(const std::string& name, const std::string& value)
{
    SANE_Handle handle = Handle(m_handle);
    const SANE_Int index = FindOption(handle, name);
    const SANE_Option_Descriptor* option = index ? sane_get_option_descriptor(handle, index) : nullptr;
    if (!option)
        return false;
    if (option->type == SANE_TYPE_STRING) {
        // The option's size counts the terminating zero: a size of 10 takes at most 9 characters.
        if (value.size() + 1 > static_cast<std::size_t>(option->size))
            return false;
        // The driver gets a writable buffer of the option's full size, since it may write back the
        // value it settled on.
        std::vector<char> text(value.begin(), value.end());
        text.resize(static_cast<std::size_t>(option->size), '\0');
        return sane_control_option(handle, index, SANE_ACTION_SET_VALUE, text.data(), nullptr) == SANE_STATUS_GOOD;
    }
    std::optional<SANE_Word> word = WordOf(option->type, value);
    // No info flags are asked for, so a value that the scanner rounds to one it supports still
    // returns true; Settings tells what it took.
    return word && sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &*word, nullptr) == SANE_STATUS_GOOD;
}

ScanStatus ScannerDevice::Scan(ScannedPicture& scanned, const ScanProgress& progress)
{
    SANE_Handle handle = Handle(m_handle);
    // Frames go into a local picture, so the caller's stays as it was unless the whole scan
    // succeeds.
    ScannedPicture result;
    result.dpiX = result.dpiY = ScanResolution(handle);
    bool lastFrame = false;
    ScanStatus status = ScanStatus::Scanned;
    // A grey or full-colour scan normally takes one pass, and red, green and blue sent apart take
    // three. A failed frame leaves lastFrame false, so it is the status that ends the loop.
    while (!lastFrame && status == ScanStatus::Scanned)
        status = ScanFrame(handle, result, lastFrame, progress);
    // Ends the scan, after the last frame as after a fault, so that the scanner is ready for the next.
    sane_cancel(handle);
    if (status == ScanStatus::Scanned)
        scanned = std::move(result);
    return status;
}

} // namespace corvantia
