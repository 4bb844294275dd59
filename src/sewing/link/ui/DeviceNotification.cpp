/*
 * Polls the machine bus once a second and posts a change event to a window when the list of
 * interface paths differs from the last one seen. The event carries nothing but its type. The C
 * functions wrap the watcher in a heap-allocated QPointer handle, which the caller must give back
 * exactly once, even after the window is gone.
 */
#include "sewing/link/ui/DeviceNotification.h"

#include "sewing/link/KavoUsbA.h"
#include "sewing/link/device/MachineDevice.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace corvantia::sewing {

namespace {

constexpr int kPollMs = 1000;

std::vector<std::string> PresentMachines()
{
    std::vector<std::string> machines;
    MachineBus& bus = CurrentMachineBus();
    // Indexes are taken to be gapless: the first empty path ends the scan.
    for (int index = 0; index < kMachineInterfaceProbes; ++index) {
        std::string path = bus.InterfacePath(index);
        if (path.empty())
            break;
        machines.push_back(std::move(path));
    }
    return machines;
}

} // namespace

int MachineDeviceChangeEvent()
{
    static const int type = QEvent::registerEventType();
    return type;
}

MachineDeviceWatcher::MachineDeviceWatcher(QObject* window) : QObject(window), m_window(window)
{
    // Machines already present form the baseline, so they raise no event.
    m_machines = PresentMachines();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &MachineDeviceWatcher::Poll);
    timer->start(kPollMs);
}

void MachineDeviceWatcher::Poll()
{
    std::vector<std::string> machines = PresentMachines();
    if (machines == m_machines)
        return;
    m_machines = std::move(machines);
    QCoreApplication::postEvent(m_window, new QEvent(static_cast<QEvent::Type>(MachineDeviceChangeEvent())));
}

} // namespace corvantia::sewing

extern "C" void* RegisterMachineDeviceNotification(void* window)
{
    if (!window)
        return nullptr;
    // The watcher goes with its window; the handle notices that.
    return new QPointer<corvantia::sewing::MachineDeviceWatcher>(
        new corvantia::sewing::MachineDeviceWatcher(static_cast<QObject*>(window)));
}

extern "C" void UnregisterMachineDeviceNotification(void* notification)
{
    auto* handle = static_cast<QPointer<corvantia::sewing::MachineDeviceWatcher>*>(notification);
    if (!handle)
        return;
    // Null when the window has already destroyed its child watcher; deleting null does nothing,
    // but the handle still needs freeing.
    delete handle->data();
    delete handle;
}

extern "C" int MachineDeviceChangeEventType(void)
{
    return corvantia::sewing::MachineDeviceChangeEvent();
}
