#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/SceneManager.h"
#include "platform/engine/SceneFile.h"

namespace hwtest {

// The scene reader for the time a test holds one: each read reports the shares the test lets
// through, one at a time, and waits between them, so frames run while a scene is read. Open
// lets every read through to the real reader; the real reader is back when the object goes.
class GatedReader {
public:
    GatedReader() {
        hw::SceneManager::SetReader(
            [this](const std::string& n, int i, const hw::ReadProgress& p) { return Read(n, i, p); });
    }
    ~GatedReader() {
        Open();
        hw::SceneManager::SetReader(
            [](const std::string& n, int i, const hw::ReadProgress& p) { return hw::ReadSceneFile(n, i, p); });
    }
    GatedReader(const GatedReader&) = delete;
    GatedReader& operator=(const GatedReader&) = delete;

    // Lets the waiting read report this share, and waits until it has.
    void Let(float share) {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [&] { return waiting_; });
        waiting_ = false;
        share_ = share;
        changed_.notify_all();
        changed_.wait(hold, [&] { return waiting_ || reading_; });
    }
    // Lets every read go on to the end.
    void Open() {
        std::lock_guard<std::mutex> hold(lock_);
        open_ = true;
        changed_.notify_all();
    }
    // Until a read waits at the gate.
    void AwaitRead() {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [&] { return waiting_ || open_; });
    }
    std::thread::id thread() {
        std::lock_guard<std::mutex> hold(lock_);
        return thread_;
    }

private:
    hw::SceneReadResult Read(const std::string& name, int buildIndex, const hw::ReadProgress& progress) {
        {
            std::unique_lock<std::mutex> hold(lock_);
            thread_ = std::this_thread::get_id();
            reading_ = false;
            while (!open_) {
                waiting_ = true;
                changed_.notify_all();
                changed_.wait(hold, [&] { return !waiting_ || open_; });
                if (open_) break;
                progress(share_);
            }
            waiting_ = false;
            reading_ = true;
            changed_.notify_all();
        }
        return hw::ReadSceneFile(name, buildIndex, progress);
    }

    std::mutex lock_;
    std::condition_variable changed_;
    bool waiting_ = false, open_ = false, reading_ = false;
    float share_ = 0;
    std::thread::id thread_;
};

}  // namespace hwtest
