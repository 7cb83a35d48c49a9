// A second thread for one call at a time: the caller starts a call there,
// makes another of its own meanwhile, then waits for the first. The thread
// takes no signal, so that every signal is seen by the threads of the
// program itself.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class SideCall {
 public:
  SideCall();
  ~SideCall();
  SideCall(const SideCall&) = delete;
  SideCall& operator=(const SideCall&) = delete;

  // Starts `call` on the side thread; `call` must stay valid until Wait.
  void Start(const std::function<void()>& call);

  // Waits until the call started has returned; throws what it threw.
  void Wait();

 private:
  void Serve();

  std::mutex mutex_;
  std::condition_variable changed_;
  const std::function<void()>* call_ = nullptr;  // started, not yet returned
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};
