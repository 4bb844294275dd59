#pragma once

#include <functional>
#include <memory>

namespace corvantia {

/// A serial digitizing tablet as its driver presents it.
class CTablet {
public:
    virtual ~CTablet() = default;
    /// True when the tablet answers on the serial port of that number.
    virtual bool Connect(int port) = 0;
};

/// Makes the tablet object that the program connects; by default the tablet of a system without a tablet
/// driver, which never connects. Null brings back the default.
using TabletFactory = std::function<std::unique_ptr<CTablet>()>;
void SetTabletFactory(TabletFactory factory);

/// The program's connection to its digitizing tablet, made on the port the options store.
class CDigitizingTablet {
public:
    /// The message and its caption when no tablet could be connected.
    static constexpr const char* kFailedText
        = "Initialization failed. The system either failed to establish a connection with the serial port or "
          "there is not enough available memory to create the CDigitizingTablet class.";
    static constexpr const char* kCaption = "Digitizing Tablet";
    static constexpr int kDefaultPort = 2;

    CDigitizingTablet();

    bool IsConnected() const { return m_tablet != nullptr; }
    /// The connected tablet, or null.
    CTablet* Tablet() const { return m_tablet.get(); }

private:
    std::unique_ptr<CTablet> m_tablet;
};

} // namespace corvantia
