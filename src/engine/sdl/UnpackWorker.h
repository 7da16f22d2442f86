#pragma once
// A few threads that unpack packed pictures into memory given to them (a texture's locked
// pixels): a backdrop about to come into view is made while the main thread draws frames,
// and the pictures a frame wants at once are made side by side while it goes on preparing.
//
// Only the picture and the pixels given are touched on a worker: whoever starts a job keeps
// the pixels valid until the job is done (Wait), and a job dropped before it started is not
// run at all. The threads start when there is work for them and stop (after the jobs they
// are running) when the worker is destroyed.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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
        int pixelsRow = 0;  // the row of the halved picture that `pixels` begins with
        bool argb = false;  // written in ARGB8888 order (see UnpackInto)
        // Set by the worker, read once the job is done.
        bool ok = false;
        PixelRect opaqueCore;
        std::atomic<bool> dropped{false};
        bool urgent = false;  // set and read under the queue's lock
        std::promise<void> finished;
        std::shared_future<void> done;
    };

    // At most `threads` threads (at least one).
    explicit UnpackWorker(int threads = DefaultThreads());
    static int DefaultThreads();
    ~UnpackWorker();
    UnpackWorker(const UnpackWorker&) = delete;
    UnpackWorker& operator=(const UnpackWorker&) = delete;

    // Queues the picture halved `level` times, to be written into `pixels`.
    // From source row `firstRow` to `endRow` only (see UnpackLevel); `pixels` then holds the
    // rows from halved row `pixelsRow` on. An urgent job (wanted in this frame) goes before
    // those queued to be ready for later frames.
    enum class When { Later, Now };
    std::shared_ptr<Job> Start(std::shared_ptr<const PackedImage> packed, int level,
                               uint8_t* pixels, int pitch, int firstRow = 0, int endRow = -1,
                               When when = When::Later, int pixelsRow = 0, bool argb = false);
    static bool Done(const Job& job);
    // Waits until the job is done (at once when it was not started yet and is dropped).
    static void Wait(Job& job);
    // The job need not run; waits for it if it is running already.
    static void Drop(Job& job);
    // Takes back a job no thread has started yet (true: the caller does it, or not, itself;
    // it is never run here): what a worker slow to wake up would otherwise make it wait for.
    bool TakeBack(Job& job);
    // Waits for the job, or does it on this thread if no worker has started it yet.
    void Finish(Job& job);

private:
    void Run();
    static void Execute(Job& job);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool stopping_ = false;
    int idle_ = 0;  // threads waiting for a job
    size_t maxThreads_;
    std::vector<std::thread> threads_;
};

}  // namespace Engine
