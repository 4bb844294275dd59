#pragma once

#include "sewing/link/device/MachineDevice.h"

namespace corvantia::sewing {

/// The sewing machine's USB identity.
inline constexpr std::uint16_t kMachineVendorId = 0x0A77;
inline constexpr std::uint16_t kMachineProductId = 0x0003;

/// Machines on the USB bus through libusb. A call goes out as a vendor control transfer carrying the command
/// block, whose request number is the call's function number, and its reply comes back from a second, incoming
/// control transfer of the same request; packets travel on the interface's first bulk endpoints. A link name is
/// "usb:" followed by the bus number and the port path, such as "usb:1-4.2", so that it stays the same while the
/// machine stays in its socket.
class UsbMachineBus final : public MachineBus {
public:
    UsbMachineBus();
    ~UsbMachineBus() override;

    std::string InterfacePath(int index) override;
    std::unique_ptr<MachineDevice> Open(const std::string& path) override;
    std::string Kind() const override { return "usb"; }

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

} // namespace corvantia::sewing
