/*
 * Decodes pictures on a worker thread and hands them over through jobs shared by the worker and
 * the requester. A job is queued, claimed by start(), decoded outside any lock and published by
 * finish(), which wakes a take() that is waiting. Each published result adds its size to the
 * backlog, and the worker pauses after a job until that count has dropped or a time limit passes.
 * Where both locks are needed, the job's is taken before the backlog's.
 */
#include "engine/assets/PictureDecoder.h"

#include <cstdio>

namespace engine {

namespace {
// Plain file reading: the file utilities' caches belong to the main thread.
std::vector<uint8_t> readWholeFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    uint8_t buffer[1 << 16];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
    return bytes;
}
}  // namespace

// A picture whose format has no transparency is neither premultiplied nor measured.
DecodedPicture DecodedPicture::read(const std::string& path) {
    return decode(readWholeFile(path), path);
}

DecodedPicture DecodedPicture::decode(const std::vector<uint8_t>& bytes, const std::string& path) {
    DecodedPicture picture;
    bool opaque = false;
    picture.image = Image::decode(bytes, path, &opaque, &picture.failure);
    if (picture.image.empty()) return picture;
    if (opaque) {
        picture.coverage = {true, 0, 0, picture.image.width, picture.image.height};
    } else {
        picture.image.premultiply();
        picture.coverage = picture.image.coverage();
    }
    return picture;
}

bool PictureDecoder::Job::ready() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Done;
}

PictureDecoder::Job::~Job() {
    // Returns the bytes of pixels that were taken; after dropResult the amount is 0, so nothing is
    // subtracted twice.
    backlog_->remove(resultBytes_);
}

std::optional<DecodedPicture> PictureDecoder::Job::take() {
    std::unique_lock lock(mutex_);
    // Only Running waits. A queued job falls through with an empty result, and setting Gone below
    // makes the worker's start() refuse it.
    finished_.wait(lock, [this] { return state_ != State::Running; });
    std::optional<DecodedPicture> picture = std::move(result_);
    result_.reset();
    state_ = State::Gone;
    return picture;
}

void PictureDecoder::Job::cancel() {
    std::lock_guard lock(mutex_);
    if (state_ == State::Running) {
        cancelled_ = true;  // its pixels are let go as soon as they are done
    } else {
        state_ = State::Gone;
        dropResult();
    }
}

void PictureDecoder::Job::dropResult() {
    result_.reset();
    backlog_->remove(resultBytes_);
    resultBytes_ = 0;
}

bool PictureDecoder::Job::start() {
    std::lock_guard lock(mutex_);
    if (state_ != State::Queued) return false;
    state_ = State::Running;
    return true;
}

void PictureDecoder::Job::finish(DecodedPicture picture) {
    {
        std::lock_guard lock(mutex_);
        state_ = cancelled_ ? State::Gone : State::Done;
        if (!cancelled_) {
            // The size has to be read before the move empties the picture.
            resultBytes_ = picture.image.rgba.size();
            backlog_->add(resultBytes_);
            result_ = std::move(picture);
        }
    }
    finished_.notify_all();
}

void PictureDecoder::Backlog::add(size_t amount) {
    std::lock_guard lock(mutex);
    bytes += amount;
}

void PictureDecoder::Backlog::remove(size_t amount) {
    {
        std::lock_guard lock(mutex);
        bytes -= amount;
    }
    shrunk.notify_all();
}

bool PictureDecoder::Backlog::waitForRoom() {
    std::unique_lock lock(mutex);
    // A timeout counts as room: the result depends on stopping alone, so the worker goes on after
    // 250 ms even if the bytes are still held.
    shrunk.wait_for(lock, kLongestWait, [this] { return stopping || bytes <= kMaxBytes; });
    return !stopping;
}

void PictureDecoder::Backlog::stop() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    shrunk.notify_all();
}

namespace {
// The browser build runs without threads: nothing is decoded ahead there.
#ifdef __EMSCRIPTEN__
constexpr bool kWorkerThread = false;
#else
constexpr bool kWorkerThread = true;
#endif
}  // namespace

PictureDecoder::PictureDecoder() {
    if (kWorkerThread) worker_ = std::thread([this] { work(); });
}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();  // their textures decode for themselves
    }
    wake_.notify_all();
    // The worker may be waiting for room rather than for work, so both conditions are signalled
    // before the join.
    backlog_->stop();
    if (worker_.joinable()) worker_.join();
}

std::shared_ptr<PictureDecoder::Job> PictureDecoder::decode(std::string path,
                                                            std::vector<uint8_t> bytes) {
    if (!worker_.joinable()) return nullptr;
    auto job = std::make_shared<Job>(std::move(path), std::move(bytes), backlog_);
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(job);
    }
    wake_.notify_one();
    return job;
}

void PictureDecoder::work() {
    for (;;) {
        std::shared_ptr<Job> job;
        std::function<void(const std::string&)> hook;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            // Copied under the lock and called after it is released, so the hook may itself call
            // setBeforeDecode or decode.
            hook = beforeDecode_;
        }
        if (!job->start()) continue;
        if (hook) hook(job->path());
        // No lock is needed: once the job is running, take() and cancel() leave bytes_ alone.
        std::vector<uint8_t> bytes = std::move(job->bytes_);
        job->finish(bytes.empty() ? DecodedPicture::read(job->path())
                                  : DecodedPicture::decode(bytes, job->path()));
        // Let go before the wait: if the requester has dropped the job, this is the last
        // reference, and its destructor returns the bytes that the wait is for.
        job = nullptr;
        if (!backlog_->waitForRoom()) return;
    }
}

size_t PictureDecoder::bytesAhead() const {
    std::lock_guard lock(backlog_->mutex);
    return backlog_->bytes;
}

void PictureDecoder::setBeforeDecode(std::function<void(const std::string&)> hook) {
    std::lock_guard lock(mutex_);
    beforeDecode_ = std::move(hook);
}

}  // namespace engine
