// Jobs run on threads of their own, their results taken back in the order
// the jobs were given: work done on every processor, told in its order.
//
//   ordered_jobs<result> jobs(threads);   // 0 or 1: each job runs as it is given
//   jobs.give([...] { return ...; });
//   result r;
//   while (jobs.take(r)) ...              // the oldest job's result, waited for
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace zuk {

template <typename Result>
class ordered_jobs {
  public:
    explicit ordered_jobs(unsigned threads) {
        if (threads < 2) return;
        try {
            for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // Out of threads: those that started do the work, or the caller does.
        }
    }
    ~ordered_jobs() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        given_.notify_all();
        for (std::thread& worker : workers_) worker.join();
    }
    ordered_jobs(const ordered_jobs&) = delete;
    ordered_jobs& operator=(const ordered_jobs&) = delete;

    void give(std::function<Result()> job) {
        auto slot = std::make_shared<entry>();
        if (workers_.empty()) {
            slot->result.emplace(job());
            results_.push_back(std::move(slot));
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            slot->job = std::move(job);
            results_.push_back(slot);
            pending_.push_back(std::move(slot));
        }
        given_.notify_one();
    }

    // Jobs given whose results are not taken yet.
    std::size_t waiting() const { return results_.size(); }

    // The oldest job's result, once it is done; false when every result is taken.
    bool take(Result& result) {
        if (results_.empty()) return false;
        std::unique_lock lock(mutex_);
        const std::shared_ptr<entry> oldest = results_.front();
        done_.wait(lock, [&] { return oldest->result.has_value(); });
        result = std::move(*oldest->result);
        results_.pop_front();
        return true;
    }

  private:
    struct entry {
        std::function<Result()> job;
        std::optional<Result> result;
    };

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            given_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
            if (pending_.empty()) return;
            const std::shared_ptr<entry> next = std::move(pending_.front());
            pending_.pop_front();
            lock.unlock();
            Result result = next->job();
            next->job = nullptr;
            lock.lock();
            next->result.emplace(std::move(result));
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable given_, done_;
    std::deque<std::shared_ptr<entry>> pending_;  // given, not started
    std::deque<std::shared_ptr<entry>> results_;  // given, not taken, oldest first
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace zuk
