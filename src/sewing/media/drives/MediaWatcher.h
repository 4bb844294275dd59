#pragma once

#include <QObject>

#include <filesystem>
#include <functional>
#include <vector>

namespace corvantia::sewing {

/// Looks at the removable media every two seconds and tells its dialog when one was inserted or removed.
class MediaWatcher final : public QObject {
public:
    MediaWatcher(QObject* parent, std::function<void()> changed);

    /// Compares the media with those seen last; the timer calls it.
    void Poll();

private:
    std::function<void()> m_changed;
    std::vector<std::filesystem::path> m_roots;
};

} // namespace corvantia::sewing
