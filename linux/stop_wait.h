// Waiting for a worker to end while the stop signals are watched: a stop must not wait for a
// download that may take minutes.
#pragma once

namespace quillo {

// A worker's end as a descriptor: the worker calls `notify` when it has ended; the main thread
// waits for that or for a stop signal.
class EndNotice {
  public:
    EndNotice();
    ~EndNotice();
    EndNotice(const EndNotice&) = delete;
    EndNotice& operator=(const EndNotice&) = delete;

    // Any thread, any number of times.
    void notify();

    // Blocks until `notify` has been called or a stop signal waits (it is left for the
    // program's loop to take). True when a stop signal came; every notice so far is taken.
    bool waitUnlessStopped();

  private:
    int ends_[2] = {-1, -1};
};

}  // namespace quillo
