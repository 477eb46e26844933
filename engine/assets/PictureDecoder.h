#pragma once
// Reads and decodes picture files on one worker thread, one at a time, so that a scene's
// pictures are ready before its first frame draws them. Each request is a Job that the texture
// which asked holds: it takes the pixels once they are ready, waits for a decode that is under
// way, or decodes them itself when the job has not started. A job whose texture is freed is
// cancelled: it is dropped unread, or its pixels are let go the moment they are done.
// Builds without threads (the browser) decode nothing here; every texture decodes itself.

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
};

class PictureDecoder {
  public:
    class Job {
      public:
        explicit Job(std::string path) : path_(std::move(path)) {}
        const std::string& path() const { return path_; }
        bool ready() const;
        // The pixels: at once when done, after waiting while the worker decodes them, or none
        // when the worker has not begun (the job is then dropped and the caller decodes).
        std::optional<DecodedPicture> take();
        void cancel();  // the texture is gone: nothing is decoded or kept for it any more

      private:
        friend class PictureDecoder;
        enum class State { Queued, Running, Done, Gone };
        bool start();  // worker: false when the job went meanwhile
        void finish(DecodedPicture picture);

        const std::string path_;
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
    // build decodes nothing off the main thread.
    std::shared_ptr<Job> decode(std::string path);

    // For tests: called on the worker before each decode, with the file's path.
    void setBeforeDecode(std::function<void(const std::string&)> hook);

  private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::function<void(const std::string&)> beforeDecode_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
