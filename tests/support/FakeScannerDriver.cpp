// A scanner driver for the tests, loaded by SANE from the folder of its driver list. It scans a small grey
// picture and ends a cancelled scan the way drivers that stop their reading elsewhere do: the cancel returns at
// once and the scan is over only when a read has answered that it was cancelled; until then the driver refuses to
// start another. The depth of its frames comes from the line "depth N" of fake.conf in its configuration folder.

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr SANE_Int kPixelsPerLine = 8;
constexpr SANE_Int kLines = 6;
constexpr SANE_Int kDefaultDepth = 8;

struct Driver {
    bool scanning = false;
    bool cancelling = false;
    SANE_Int line = 0;
    SANE_Int depth = kDefaultDepth;
};

Driver driver;
SANE_Device device{"fake:0", "Corvantia", "Fake scanner", "flatbed scanner"};
const SANE_Device* devices[] = {&device, nullptr};
SANE_Option_Descriptor optionCount{SANE_NAME_NUM_OPTIONS, SANE_TITLE_NUM_OPTIONS, SANE_DESC_NUM_OPTIONS, SANE_TYPE_INT,
    SANE_UNIT_NONE, sizeof(SANE_Word), SANE_CAP_SOFT_DETECT, SANE_CONSTRAINT_NONE, {nullptr}};

SANE_Int ConfiguredDepth()
{
    const char* folder = std::getenv("SANE_CONFIG_DIR");
    std::ifstream conf(std::string(folder ? folder : ".") + "/fake.conf");
    std::string key;
    SANE_Int depth = kDefaultDepth;
    while (conf >> key)
        if (key == "depth")
            conf >> depth;
    return depth;
}

SANE_Int BytesPerLine()
{
    return (kPixelsPerLine * driver.depth + 7) / 8;
}

} // namespace

extern "C" {

SANE_Status sane_fake_init(SANE_Int* version, SANE_Auth_Callback)
{
    if (version)
        *version = SANE_VERSION_CODE(1, 0, 0);
    driver = {};
    return SANE_STATUS_GOOD;
}

void sane_fake_exit()
{
}

SANE_Status sane_fake_get_devices(const SANE_Device*** list, SANE_Bool)
{
    *list = devices;
    return SANE_STATUS_GOOD;
}

SANE_Status sane_fake_open(SANE_String_Const name, SANE_Handle* handle)
{
    if (name[0] != '\0' && std::strcmp(name, "0") != 0 && std::strcmp(name, device.name) != 0)
        return SANE_STATUS_INVAL;
    driver = {};
    *handle = &driver;
    return SANE_STATUS_GOOD;
}

void sane_fake_close(SANE_Handle)
{
    driver = {};
}

const SANE_Option_Descriptor* sane_fake_get_option_descriptor(SANE_Handle, SANE_Int option)
{
    return option == 0 ? &optionCount : nullptr;
}

SANE_Status sane_fake_control_option(SANE_Handle, SANE_Int option, SANE_Action action, void* value, SANE_Int* info)
{
    if (info)
        *info = 0;
    if (option != 0 || action != SANE_ACTION_GET_VALUE)
        return SANE_STATUS_INVAL;
    *static_cast<SANE_Word*>(value) = 1;
    return SANE_STATUS_GOOD;
}

SANE_Status sane_fake_get_parameters(SANE_Handle, SANE_Parameters* parameters)
{
    *parameters = {SANE_FRAME_GRAY, SANE_TRUE, BytesPerLine(), kPixelsPerLine, kLines, driver.depth};
    return SANE_STATUS_GOOD;
}

SANE_Status sane_fake_start(SANE_Handle)
{
    if (driver.cancelling)
        return SANE_STATUS_DEVICE_BUSY;
    driver.depth = ConfiguredDepth();
    driver.scanning = true;
    driver.line = 0;
    return SANE_STATUS_GOOD;
}

SANE_Status sane_fake_read(SANE_Handle, SANE_Byte* data, SANE_Int maxLength, SANE_Int* length)
{
    *length = 0;
    if (driver.cancelling) {
        driver = {false, false, 0, driver.depth};
        return SANE_STATUS_CANCELLED;
    }
    if (!driver.scanning)
        return SANE_STATUS_EOF;
    if (driver.line == kLines) {
        driver.scanning = false;
        return SANE_STATUS_EOF;
    }
    const SANE_Int bytes = BytesPerLine() < maxLength ? BytesPerLine() : maxLength;
    for (SANE_Int i = 0; i < bytes; ++i)
        data[i] = static_cast<SANE_Byte>(driver.line * 40 + i * 3);
    *length = bytes;
    ++driver.line;
    return SANE_STATUS_GOOD;
}

void sane_fake_cancel(SANE_Handle)
{
    if (driver.scanning)
        driver.cancelling = true;
}

SANE_Status sane_fake_set_io_mode(SANE_Handle, SANE_Bool nonBlocking)
{
    return nonBlocking ? SANE_STATUS_UNSUPPORTED : SANE_STATUS_GOOD;
}

SANE_Status sane_fake_get_select_fd(SANE_Handle, SANE_Int*)
{
    return SANE_STATUS_UNSUPPORTED;
}

} // extern "C"
