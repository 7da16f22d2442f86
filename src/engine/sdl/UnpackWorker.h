#pragma once
// A thread that unpacks packed pictures into memory given to it (a texture's locked pixels),
// so that a backdrop about to come into view is made while the main thread draws frames.
//
// Only the picture and the pixels given are touched on the worker: whoever starts a job
// keeps the pixels valid until the job is done (Wait), and a job dropped before it started
// is not run at all. The worker stops (after the job it is running) when it is destroyed.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/paint/PackedImage.h"
#include "engine/sdl/DirtyRegion.h"

namespace Engine {

class UnpackWorker {
public:
    struct Job {
        std::shared_ptr<const PackedImage> packed;
        int level = 0;  // halved this many times on the way
        uint8_t* pixels = nullptr;
        int pitch = 0;
        int firstRow = 0, endRow = -1;
        // Set by the worker, read once the job is done.
        bool ok = false;
        PixelRect opaqueCore;
        std::atomic<bool> dropped{false};
        std::promise<void> finished;
        std::shared_future<void> done;
    };

    UnpackWorker() = default;
    ~UnpackWorker();
    UnpackWorker(const UnpackWorker&) = delete;
    UnpackWorker& operator=(const UnpackWorker&) = delete;

    // Queues the picture halved `level` times, to be written into `pixels`.
    // From source row `firstRow` to `endRow` only (see UnpackLevel), with `firstRow` > 0.
    std::shared_ptr<Job> Start(std::shared_ptr<const PackedImage> packed, int level,
                               uint8_t* pixels, int pitch, int firstRow = 0, int endRow = -1);
    static bool Done(const Job& job);
    // Waits until the job is done (at once when it was not started yet and is dropped).
    static void Wait(Job& job);
    // The job need not run; waits for it if it is running already.
    static void Drop(Job& job);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace Engine
