/*
 * Runs a drawing thread fed from a single slot for the pending path. Request fills the slot under
 * the mutex and either starts the thread or raises the abort flag; the thread takes and draws
 * until it finds the slot empty, then ends. The sink is called on that thread.
 */
#include "app/dialogs/preview/PreviewWorker.h"

#include "platform/graphics/PictureSurface.h"

#include <algorithm>
#include <cctype>

namespace corvantia {

namespace {

bool SameIgnoringCase(const std::filesystem::path& a, const std::filesystem::path& b)
{
    const std::string x = a.string();
    const std::string y = b.string();
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
        return std::tolower(static_cast<unsigned char>(p)) == std::tolower(static_cast<unsigned char>(q));
    });
}

} // namespace

CPreviewWorker::CPreviewWorker(int width, int height, PictureSink sink)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_sink(std::move(sink))
{
}

CPreviewWorker::~CPreviewWorker()
{
    Stop();
}

void CPreviewWorker::Request(const std::filesystem::path& path, CDisplay* renderer)
{
    std::lock_guard lock(m_mutex);
    if (m_stopped)
        return;
    if (!SameIgnoringCase(path, m_pendingPath)) {
        m_pendingPath = path;
        m_requested = renderer ? renderer : &m_defaultRenderer;
        if (m_running) {
            m_abort = 1;
        } else {
            // A finished thread stays joinable. It cleared m_running in its last use of the mutex,
            // so joining it under the lock cannot deadlock.
            if (m_thread.joinable())
                m_thread.join();
            m_running = true;
            m_thread = std::thread([this] { Run(); });
        }
    } else if (path.empty() && m_running) {
        m_abort = 1;
    }
}

bool CPreviewWorker::TakeRequest(std::filesystem::path& path)
{
    std::lock_guard lock(m_mutex);
    path = m_pendingPath;
    m_inUse = m_requested;
    // Lowered under the lock that Request holds when raising it, so an abort meant for this
    // drawing is not lost.
    m_abort = 0;
    if (path.empty()) {
        m_running = false;
        return false;
    }
    // An emptied slot lets the same path be asked for again while it is being drawn.
    m_pendingPath.clear();
    return true;
}

void CPreviewWorker::Run()
{
    std::filesystem::path path;
    while (TakeRequest(path))
        DrawOne(path);
}

void CPreviewWorker::DrawOne(const std::filesystem::path& path)
{
    if (!m_inUse || m_abort.load() != 0)
        return;
    const ColorRef background = m_inUse->GetBackgroundColor();
    PictureSurface surface(m_width, m_height, background);
    m_sink(surface.GetPicture(), false);
    if (m_abort.load() != 0)
        return;
    const bool shown
        = m_inUse->SetFile(path, m_abort) && m_inUse->Render(surface, SurfaceRect{0, 0, m_width, m_height}, m_abort);
    if (shown && m_abort.load() == 0)
        m_sink(surface.GetPicture(), true);
}

void CPreviewWorker::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_pendingPath.clear();
        m_abort = 1;
    }
    // Joined outside the lock, because the thread needs the mutex once more to find the slot
    // empty.
    if (m_thread.joinable())
        m_thread.join();
}

bool CPreviewWorker::Busy() const
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

} // namespace corvantia
