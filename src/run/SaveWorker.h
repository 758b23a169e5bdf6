#pragma once

#include "engine/core/Log.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velmora {

/// What one background save gave: whether its file was written, the reason when it was not, and the log lines it
/// produced, for the main thread to write.
struct SaveWorkerReport {
    bool written = false;
    std::string failure;
    std::vector<engine::LogLine> log;
};

/// One thread that writes saves one after the other. A save submitted while another is being written waits for it;
/// a later submission replaces a save still waiting, so the latest snapshot wins and is written once. A job works on
/// its own copies only (no engine object, no scene state); it throws std::exception to fail, and its log lines are
/// held back for the report. Submitted, polled and waited for on the main thread; the destructor lets every queued
/// save finish.
class SaveWorker {
public:
    using Job = std::function<void()>;

    SaveWorker() = default;
    ~SaveWorker();
    SaveWorker(const SaveWorker&) = delete;
    SaveWorker& operator=(const SaveWorker&) = delete;

    /// Queues `job` behind the save being written, replacing one not yet started.
    void Submit(Job job);
    /// The reports of the saves finished since the last call, oldest first.
    std::vector<SaveWorkerReport> TakeReports();
    /// Blocks until no save is waiting or being written.
    void Wait();
    /// True while a save is waiting or being written.
    bool Busy() const;

private:
    void Run();

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::optional<Job> _waiting;
    bool _writing = false;
    bool _stopping = false;
    std::vector<SaveWorkerReport> _reports;
    std::thread _thread;
};

} // namespace velmora
