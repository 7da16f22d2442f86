#include "engine/sdl/UnpackWorker.h"

#include <chrono>

#include "engine/sdl/PackedUpload.h"

namespace Engine {

UnpackWorker::~UnpackWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        for (auto& job : queue_) {
            job->dropped = true;
            job->finished.set_value();
        }
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

std::shared_ptr<UnpackWorker::Job> UnpackWorker::Start(std::shared_ptr<const PackedImage> packed,
                                                       int level, uint8_t* pixels, int pitch,
                                                       int firstRow, int endRow) {
    auto job = std::make_shared<Job>();
    job->packed = std::move(packed);
    job->level = level;
    job->pixels = pixels;
    job->pitch = pitch;
    job->firstRow = firstRow;
    job->endRow = endRow;
    job->done = job->finished.get_future().share();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(job);
        if (!thread_.joinable())
            thread_ = std::thread([this] { Run(); });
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
    job.dropped = true;
    job.done.wait();
}

void UnpackWorker::Run() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        if (!job->dropped)
            job->ok = UnpackInto(*job->packed, job->level, job->pixels, job->pitch,
                                 job->opaqueCore, job->firstRow, job->endRow);
        job->finished.set_value();
    }
}

}  // namespace Engine
