#pragma once

#include <QObject>

#include <string>
#include <vector>

class QTimer;

namespace corvantia::sewing {

/// The event a window registered for machine notices receives when machines arrive or go.
int MachineDeviceChangeEvent();

/// Watches the machine bus for a window and posts it the change event when the set of machines changes.
class MachineDeviceWatcher final : public QObject {
public:
    explicit MachineDeviceWatcher(QObject* window);

    /// Looks at the bus now; the timer calls it every second.
    void Poll();

private:
    QObject* m_window;
    std::vector<std::string> m_machines;
};

} // namespace corvantia::sewing
