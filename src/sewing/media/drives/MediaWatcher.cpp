/*
 * Polls the roots of the drives that MediaDrives() lists and calls the owner's callback when they
 * differ from the ones seen last.
 */
#include "sewing/media/drives/MediaWatcher.h"

#include "sewing/media/drives/MediaDrives.h"

#include <QTimer>

namespace corvantia::sewing {

namespace {

constexpr int kPollMs = 2000;

std::vector<std::filesystem::path> MediaRoots()
{
    std::vector<std::filesystem::path> roots;
    for (const PcDrive& drive : MediaDrives())
        roots.push_back(drive.root);
    return roots;
}

} // namespace

MediaWatcher::MediaWatcher(QObject* parent, std::function<void()> changed)
    : QObject(parent), m_changed(std::move(changed)), m_roots(MediaRoots())
{
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &MediaWatcher::Poll);
    timer->start(kPollMs);
}

void MediaWatcher::Poll()
{
    std::vector<std::filesystem::path> roots = MediaRoots();
    if (roots == m_roots)
        return;
    // Stored before the callback runs, so a poll that arrives during the callback does not report
    // the same change twice.
    m_roots = std::move(roots);
    if (m_changed)
        m_changed();
}

} // namespace corvantia::sewing
