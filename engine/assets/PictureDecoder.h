#pragma once
// Reads and decodes picture files on one worker thread, one at a time, so that a scene's
// pictures are ready before its first frame draws them. Each request is a Job that the texture
// which asked holds: it takes the pixels once they are ready, waits for a decode that is under
// way, or decodes them itself when the job has not started. A job whose texture is freed is
// cancelled: it is dropped unread, or its pixels are let go the moment they are done.
// Builds without threads (the browser) decode nothing here; every texture decodes itself.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/assets/Image.h"

namespace engine {

// Premultiplied pixels and what they show, as a texture keeps them. Empty pixels: the file
// could not be read or decoded, and `failure` says why; whoever takes the picture on the main
// thread logs it (log sinks such as the runner's trace belong to that thread).
struct DecodedPicture {
    Image image;
    Image::Coverage coverage;
    std::string failure;

    static DecodedPicture read(const std::string& path);
    static DecodedPicture decode(const std::vector<uint8_t>& bytes, const std::string& path);
};

class PictureDecoder {
    struct Backlog;

  public:
    class Job {
      public:
        Job(std::string path, std::vector<uint8_t> bytes, std::shared_ptr<Backlog> backlog)
            : path_(std::move(path)), bytes_(std::move(bytes)), backlog_(std::move(backlog)) {}
        ~Job();
        const std::string& path() const { return path_; }
        bool ready() const;
        // The pixels: at once when done, after waiting while the worker decodes them, or none
        // when the worker has not begun (the job is then dropped and the caller decodes).
        // Taken pixels still count as decoded ahead until the job goes: the texture keeps it
        // until its GPU copy is made, so the worker does not decode the next picture while
        // these are still on their way up.
        std::optional<DecodedPicture> take();
        void cancel();  // the texture is gone: nothing is decoded or kept for it any more

      private:
        friend class PictureDecoder;
        enum class State { Queued, Running, Done, Gone };
        bool start();  // worker: false when the job went meanwhile
        void finish(DecodedPicture picture);
        void dropResult();  // with the job's lock held

        const std::string path_;
        std::vector<uint8_t> bytes_;  // the file as the cache read it; the worker's once started
        const std::shared_ptr<Backlog> backlog_;
        size_t resultBytes_ = 0;
        mutable std::mutex mutex_;
        std::condition_variable finished_;
        State state_ = State::Queued;
        bool cancelled_ = false;
        std::optional<DecodedPicture> result_;
    };

    PictureDecoder();
    ~PictureDecoder();  // drops what is queued and waits for the decode under way
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // A job for the file at `path` (a full path), queued behind the others; null when this
    // build decodes nothing off the main thread. `bytes` are the file's when the caller has
    // read it already (the worker reads it otherwise).
    std::shared_ptr<Job> decode(std::string path, std::vector<uint8_t> bytes = {});

    // Bytes of decoded pixels not yet on the GPU (taken by their texture or not).
    size_t bytesAhead() const;

    // For tests: called on the worker before each decode, with the file's path.
    void setBeforeDecode(std::function<void(const std::string&)> hook);

  private:
    // Pixels decoded and not yet on the GPU. The worker decodes the next picture only once
    // the last one's are there: a scene's memory peaks as its pictures go up, and a second
    // picture's pixels beside the first's and its fresh GPU copy were the demo's highest point.
    // It waits a little at most: pixels taken for the CPU alone go only with their texture.
    // Shared with the jobs, which may outlive the decoder.
    struct Backlog {
        static constexpr size_t kMaxBytes = 0;
        static constexpr std::chrono::milliseconds kLongestWait{250};
        mutable std::mutex mutex;
        std::condition_variable shrunk;
        size_t bytes = 0;
        bool stopping = false;

        void add(size_t amount);
        void remove(size_t amount);
        bool waitForRoom();  // false when the decoder stops
        void stop();
    };

    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::function<void(const std::string&)> beforeDecode_;
    bool stopping_ = false;
    std::shared_ptr<Backlog> backlog_ = std::make_shared<Backlog>();
    std::thread worker_;
};

}  // namespace engine
