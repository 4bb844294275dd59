/*
 * Finds sewing machines among the devices that libusb lists and exchanges commands and packets
 * with one of them. InterfacePath turns an index into a link name, and Open looks that name up in
 * a fresh device list, picks the endpoints, claims the interface and hands the handle to a
 * UsbMachine, which owns it from then on. All of it runs in the libusb context made by the bus
 * constructor, so an opened machine must be destroyed before its bus.
 */
#include "sewing/link/device/UsbMachineBus.h"

#include <libusb-1.0/libusb.h>

#include <cstdio>
#include <vector>

namespace corvantia::sewing {

namespace {

constexpr int kInterfaceNumber = 0;
// Zero means no timeout to libusb, so a transfer blocks its thread until the machine answers or
// the transfer fails.
constexpr unsigned kTimeoutMs = 0; // the machine paces itself; the protocol waits without a limit
constexpr int kMaxPortDepth = 7;

/// The function number of a call code: the control codes count in steps of four from the device type's base.
std::uint8_t FunctionOf(std::uint32_t code)
{
    // Only bits 2 to 9 survive: 0x2010 shifted by two is 0x804, and the mask leaves function 4.
    return static_cast<std::uint8_t>((code >> 2) & 0xFF);
}

std::string LinkNameOf(libusb_device* device)
{
    std::uint8_t ports[kMaxPortDepth];
    // A negative depth signals an error; the loop then adds nothing and the name ends after the
    // dash.
    const int depth = libusb_get_port_numbers(device, ports, kMaxPortDepth);
    std::string name = "usb:" + std::to_string(libusb_get_bus_number(device)) + "-";
    for (int i = 0; i < depth; ++i)
        name += (i ? "." : "") + std::to_string(ports[i]);
    return name;
}

bool IsMachine(libusb_device* device)
{
    libusb_device_descriptor descriptor{};
    return libusb_get_device_descriptor(device, &descriptor) == 0 && descriptor.idVendor == kMachineVendorId
        && descriptor.idProduct == kMachineProductId;
}

class UsbMachine final : public MachineDevice {
public:
    UsbMachine(libusb_device_handle* handle, std::uint8_t out, std::uint8_t in) : m_handle(handle), m_out(out), m_in(in)
    {
    }
    ~UsbMachine() override
    {
        // The interface has to be released while the handle is still open. As Open switched on
        // automatic detaching, the release also gives the interface back to a kernel driver that
        // was detached.
        libusb_release_interface(m_handle, kInterfaceNumber);
        libusb_close(m_handle);
    }

    bool Call(std::uint32_t code, const CommandBlock& command, ReplyBlock& reply) override
    {
        // libusb takes one non-const buffer type for both directions; an outgoing transfer only
        // reads from it.
        auto* block = const_cast<std::uint8_t*>(command.data());
        const int sent = libusb_control_transfer(m_handle,
            LIBUSB_ENDPOINT_OUT | LIBUSB_REQUEST_TYPE_VENDOR | LIBUSB_RECIPIENT_INTERFACE, FunctionOf(code), 0,
            kInterfaceNumber, block, static_cast<std::uint16_t>(command.size()), kTimeoutMs);
        // libusb returns the byte count or a negative error, so this one comparison catches
        // failures and short transfers alike. The reply is not requested unless the whole command
        // went out.
        if (sent != static_cast<int>(command.size()))
            return false;
        const int got = libusb_control_transfer(m_handle,
            LIBUSB_ENDPOINT_IN | LIBUSB_REQUEST_TYPE_VENDOR | LIBUSB_RECIPIENT_INTERFACE, FunctionOf(code), 0,
            kInterfaceNumber, reply.data(), static_cast<std::uint16_t>(reply.size()), kTimeoutMs);
        return got == static_cast<int>(reply.size());
    }

    bool WritePacket(std::span<const std::uint8_t> packet) override
    {
        int done = 0;
        return libusb_bulk_transfer(m_handle, m_out, const_cast<std::uint8_t*>(packet.data()),
                   static_cast<int>(packet.size()), &done, kTimeoutMs)
            == 0;
    }

    int ReadPacket(std::span<std::uint8_t> buffer) override
    {
        int done = 0;
        // The count may be smaller than the buffer, and 0 is a valid empty packet; only -1 reports
        // a failure.
        if (libusb_bulk_transfer(m_handle, m_in, buffer.data(), static_cast<int>(buffer.size()), &done, kTimeoutMs)
            != 0)
            return -1;
        return done;
    }

private:
    libusb_device_handle* m_handle;
    std::uint8_t m_out;
    std::uint8_t m_in;
};

/// The first bulk endpoints of the machine's interface, out and in.
bool FindBulkEndpoints(libusb_device* device, std::uint8_t& out, std::uint8_t& in)
{
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) != 0)
        return false;
    // Zero can stand for "not found" because endpoint 0 is always the control endpoint, never a
    // bulk one.
    out = in = 0;
    if (config->bNumInterfaces > kInterfaceNumber && config->interface[kInterfaceNumber].num_altsetting > 0) {
        const libusb_interface_descriptor& setting = config->interface[kInterfaceNumber].altsetting[0];
        for (int e = 0; e < setting.bNumEndpoints; ++e) {
            const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
            if ((endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK)
                continue;
            // The top address bit gives the direction: 0x81 goes to in, 0x02 to out. A slot
            // already filled keeps its first endpoint.
            std::uint8_t& slot = (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_IN) ? in : out;
            if (slot == 0)
                slot = endpoint.bEndpointAddress;
        }
    }
    libusb_free_config_descriptor(config);
    return out != 0 && in != 0;
}

} // namespace

struct UsbMachineBus::Context {
    libusb_context* usb = nullptr;
};

UsbMachineBus::UsbMachineBus() : m_context(std::make_unique<Context>())
{
    // A null context marks a failed start; InterfacePath and Open test it first, since libusb
    // would take null to mean its default context.
    if (libusb_init(&m_context->usb) != 0)
        m_context->usb = nullptr;
}

UsbMachineBus::~UsbMachineBus()
{
    if (m_context->usb)
        libusb_exit(m_context->usb);
}

std::string UsbMachineBus::InterfacePath(int index)
{
    if (!m_context->usb || index < 0)
        return {};
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(m_context->usb, &list);
    std::string path;
    int machines = 0;
    // The count goes up for machines only. With index 1 and two machines, the first compares 0
    // with 1 and is passed over, the second matches. A negative count from a failed listing skips
    // the loop.
    for (ssize_t i = 0; i < count && path.empty(); ++i)
        if (IsMachine(list[i]) && machines++ == index)
            path = LinkNameOf(list[i]);
    if (count >= 0)
        libusb_free_device_list(list, 1);
    return path;
}

std::unique_ptr<MachineDevice> UsbMachineBus::Open(const std::string& path)
{
    if (!m_context->usb)
        return nullptr;
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(m_context->usb, &list);
    std::unique_ptr<MachineDevice> machine;
    for (ssize_t i = 0; i < count && !machine; ++i) {
        libusb_device* device = list[i];
        std::uint8_t out = 0, in = 0;
        if (!IsMachine(device) || LinkNameOf(device) != path || !FindBulkEndpoints(device, out, in))
            continue;
        libusb_device_handle* handle = nullptr;
        // Names are unique by bus and port path, so after a match fails to open there is nothing
        // further to try.
        if (libusb_open(device, &handle) != 0)
            break;
        // This must precede the claim, which would otherwise fail while a kernel driver holds the
        // interface.
        libusb_set_auto_detach_kernel_driver(handle, 1);
        if (libusb_claim_interface(handle, kInterfaceNumber) != 0) {
            // No UsbMachine owns the handle yet, so it has to be closed here.
            libusb_close(handle);
            break;
        }
        machine = std::make_unique<UsbMachine>(handle, out, in);
    }
    // Dropping the list's references is harmless to an opened machine, because libusb_open took
    // its own.
    if (count >= 0)
        libusb_free_device_list(list, 1);
    return machine;
}

} // namespace corvantia::sewing
