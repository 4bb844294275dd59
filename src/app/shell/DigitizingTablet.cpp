#include "app/shell/DigitizingTablet.h"

#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

namespace corvantia {

namespace {

/// The tablet of a system without a tablet driver: nothing answers on any port.
class CNoDriverTablet final : public CTablet {
public:
    bool Connect(int /*port*/) override { return false; }
};

TabletFactory& Factory()
{
    static TabletFactory factory;
    return factory;
}

std::unique_ptr<CTablet> MakeTablet()
{
    if (Factory())
        return Factory()();
    return std::make_unique<CNoDriverTablet>();
}

} // namespace

void SetTabletFactory(TabletFactory factory)
{
    Factory() = std::move(factory);
}

CDigitizingTablet::CDigitizingTablet()
{
    const int port
        = CurrentHost().Profile().GetInt(ProfileSection::kDigitizingTablet, "Port", CDigitizingTablet::kDefaultPort);
    std::unique_ptr<CTablet> tablet = MakeTablet();
    if (tablet && tablet->Connect(port))
        m_tablet = std::move(tablet);
}

} // namespace corvantia
