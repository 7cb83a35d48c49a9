/*
 * Hands the caller's function by pointer to one long-lived thread through call_, which stays
 * non-null from Start until the function has returned or thrown. The mutex guards call_, failure_
 * and stopping_, and one condition variable wakes either side. With a single slot, each Start
 * needs its Wait before the next Start.
 */
#include "platform/files/host/side_call.h"

#include <signal.h>

SideCall::SideCall() {
  // The thread keeps the signal mask it is started with: every signal
  // blocked.
  sigset_t every_signal;
  sigset_t before;
  sigfillset(&every_signal);
  pthread_sigmask(SIG_SETMASK, &every_signal, &before);
  try {
    thread_ = std::thread([this] { Serve(); });
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

SideCall::~SideCall() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_one();
  thread_.join();
}

void SideCall::Start(const std::function<void()>& call) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    call_ = &call;
    failure_ = nullptr;
  }
  changed_.notify_one();
}

void SideCall::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return call_ == nullptr; });
  if (failure_) std::rethrow_exception(failure_);
}

void SideCall::Serve() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return call_ != nullptr || stopping_; });
    if (call_ == nullptr) return;  // stopping, with no call left
    const std::function<void()>& call = *call_;
    lock.unlock();
    std::exception_ptr failure;
    try {
      call();
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    // The failure is stored before call_ is cleared, both under the lock, so Wait never wakes
    // without the result.
    failure_ = failure;
    call_ = nullptr;
    changed_.notify_one();
  }
}
