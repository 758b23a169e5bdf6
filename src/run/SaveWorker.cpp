/*
 * Runs jobs on one thread, started by the first Submit, with a single waiting slot, a writing flag
 * and a report list that share _mutex. Submit fills the slot, Run empties it, and TakeReports
 * drains what Run leaves behind. Both sides sleep on one condition variable, hence notify_all.
 */
#include "run/SaveWorker.h"

#include <exception>
#include <utility>

namespace velmora {

SaveWorker::~SaveWorker() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    if (_thread.joinable()) {
        _thread.join();
    }
}

void SaveWorker::Submit(Job job) {
    {
        const std::lock_guard lock(_mutex);
        _waiting = std::move(job);
        if (!_thread.joinable()) {
            _thread = std::thread([this] { Run(); });
        }
    }
    _changed.notify_all();
}

std::vector<SaveWorkerReport> SaveWorker::TakeReports() {
    const std::lock_guard lock(_mutex);
    return std::exchange(_reports, {});
}

void SaveWorker::Wait() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return !_waiting && !_writing; });
}

bool SaveWorker::Busy() const {
    const std::lock_guard lock(_mutex);
    return _waiting || _writing;
}

void SaveWorker::Run() {
    engine::LogCapture capture;
    std::unique_lock lock(_mutex);
    while (true) {
        _changed.wait(lock, [this] { return _waiting || _stopping; });
        // The slot is tested before stopping counts, so a job queued ahead of the destructor still
        // runs.
        if (!_waiting) {
            return;
        }
        const Job job = std::move(*_waiting);
        _waiting.reset();
        _writing = true;
        // Unlocked during the job, so Submit and Busy need not wait for the disk.
        lock.unlock();
        SaveWorkerReport report;
        try {
            job();
            report.written = true;
        } catch (const std::exception& error) {
            report.failure = error.what();
        }
        lock.lock();
        report.log = capture.Take();
        _writing = false;
        _reports.push_back(std::move(report));
        _changed.notify_all();
    }
}

} // namespace velmora
