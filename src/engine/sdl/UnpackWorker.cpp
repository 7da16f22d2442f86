/*
 * Runs unpacking jobs on a small pool of threads fed from one queue. Start queues a job and may
 * add a thread; Run takes jobs from the front, unpacks them outside the lock and then fulfils the
 * job's promise, which is what Done, Wait and Drop look at. The mutex guards the queue, the idle
 * count and the stopping flag, while a job's results are handed over through its promise.
 */
#include "engine/sdl/UnpackWorker.h"

#include <algorithm>
#include <chrono>

#include "engine/sdl/PackedUpload.h"

namespace Engine {

int UnpackWorker::DefaultThreads() {
    // A few are plenty: a frame's new pictures are small, and the main thread and the
    // display server want cores of their own.
    const unsigned cores = std::thread::hardware_concurrency();
    // An unknown core count is reported as 0 and gives one thread; 4 cores give two, 8 give three.
    return int(std::clamp(cores > 2 ? cores - 2 : 1u, 1u, 3u));
}

UnpackWorker::UnpackWorker(int threads) : maxThreads_(size_t(std::max(threads, 1))) {}

UnpackWorker::~UnpackWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Jobs still queued will never run, so their promises are fulfilled here, or anyone
        // waiting on them would hang.
        for (auto& job : queue_) {
            job->dropped = true;
            job->finished.set_value();
        }
        queue_.clear();
    }
    wake_.notify_all();
    // Joined with the lock released, as a worker needs it to see the flag.
    for (std::thread& thread : threads_) thread.join();
}

std::shared_ptr<UnpackWorker::Job> UnpackWorker::Start(std::shared_ptr<const PackedImage> packed,
                                                       int level, uint8_t* pixels, int pitch,
                                                       int firstRow, int endRow, When when,
                                                       int pixelsRow, bool argb) {
    auto job = std::make_shared<Job>();
    job->packed = std::move(packed);
    job->level = level;
    job->pixels = pixels;
    job->pitch = pitch;
    job->firstRow = firstRow;
    job->endRow = endRow;
    job->pixelsRow = pixelsRow;
    job->argb = argb;
    job->done = job->finished.get_future().share();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (when == When::Now) {
            // After the other urgent ones, before those for later frames.
            auto at = std::find_if(queue_.begin(), queue_.end(),
                                   [](const auto& queued) { return !queued->urgent; });
            job->urgent = true;
            queue_.insert(at, job);
        } else {
            queue_.push_back(job);
        }
        // A woken thread counts as idle until it holds the lock again, but its job is still queued
        // too: one idle thread and two queued jobs start another thread.
        if (size_t(idle_) < queue_.size() && threads_.size() < maxThreads_)
            threads_.emplace_back([this] { Run(); });
    }
    wake_.notify_one();
    return job;
}

bool UnpackWorker::Done(const Job& job) {
    return job.done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void UnpackWorker::Wait(Job& job) {
    job.done.wait();
}

void UnpackWorker::Drop(Job& job) {
    // A dropped job keeps its place in the queue, so the wait lasts until a worker reaches it.
    job.dropped = true;
    job.done.wait();
}

bool UnpackWorker::TakeBack(Job& job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = std::find_if(queue_.begin(), queue_.end(),
                               [&](const auto& queued) { return queued.get() == &job; });
        if (it == queue_.end())
            return false;
        queue_.erase(it);
    }
    // Done now means only that no worker will touch the job; ok stays false unless the caller
    // executes it.
    job.finished.set_value();
    return true;
}

void UnpackWorker::Finish(Job& job) {
    if (TakeBack(job))
        Execute(job);
    else
        Wait(job);
}

void UnpackWorker::Execute(Job& job) {
    job.ok = UnpackInto(*job.packed, job.level, job.pixels, job.pitch, job.opaqueCore,
                        job.firstRow, job.endRow, job.pixelsRow, job.argb);
}

void UnpackWorker::Run() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ++idle_;
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            --idle_;
            if (stopping_)
                return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        if (!job->dropped)
            Execute(*job);
        // Fulfilled for dropped jobs too, since Drop waits on it, and only after Execute has
        // written ok and opaqueCore.
        job->finished.set_value();
    }
}

}  // namespace Engine
