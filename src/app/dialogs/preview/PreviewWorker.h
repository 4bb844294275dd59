#pragma once

#include "app/dialogs/preview/Display.h"
#include "platform/graphics/Picture.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace corvantia {

/// Draws stitch files for a preview pane on a thread of its own. The latest request wins: a new one aborts the
/// drawing in progress at its next record, and an empty path cancels whatever is pending or drawing.
class CPreviewWorker {
public:
    /// What the pane is given: a cleared picture before the drawing starts, and the finished drawing.
    using PictureSink = std::function<void(const Picture& picture, bool finished)>;

    CPreviewWorker(int width, int height, PictureSink sink);
    ~CPreviewWorker();
    CPreviewWorker(const CPreviewWorker&) = delete;
    CPreviewWorker& operator=(const CPreviewWorker&) = delete;

    /// Asks for a file to be drawn with a renderer (null: the worker's expanded-file renderer), which stays the
    /// caller's and must outlive Stop.
    void Request(const std::filesystem::path& path, CDisplay* renderer = nullptr);

    /// Waits until the thread has ended; nothing is drawn afterwards.
    void Stop();

    /// Whether a thread is running.
    bool Busy() const;

private:
    bool TakeRequest(std::filesystem::path& path);
    void Run();
    void DrawOne(const std::filesystem::path& path);

    mutable std::mutex m_mutex;
    std::thread m_thread;
    bool m_running = false;
    bool m_stopped = false;
    std::filesystem::path m_pendingPath;
    CDisplay* m_requested = nullptr;
    CDisplay* m_inUse = nullptr;
    AbortFlag m_abort{0};
    CDisplayExp m_defaultRenderer;
    int m_width;
    int m_height;
    PictureSink m_sink;
};

} // namespace corvantia
