/*
 * Plays videos that are one solid colour: a source opens some frames after it is asked for, then a
 * clock moves through its length, with events for ready and end. Play and Prepare only set state;
 * the work happens in tick, which the UIEvents hook reaches through tickAll. tick counts down,
 * calls open to fill in size, colour and length, and after that advances time_. Players join a
 * shared list on construction and leave it on destruction. Stop and both source setters go back to
 * Idle, so the source must be prepared again.
 */
#include "platform/services/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/storage/AppData.h"

namespace pw {

PW_REGISTER(VideoPlayer) { VideoPlayer::reflect(t); }

// The fields are bound as plain members, not through setUrl or setClipName, so a change made this
// way does not stop the current source; open reads it at the next preparation.
void VideoPlayer::reflect(TypeBuilder<VideoPlayer>& t) {
    t.field("url", &VideoPlayer::url)
        .field("clipName", &VideoPlayer::clipName)
        .field("isLooping", &VideoPlayer::isLooping)
        .field("playOnAwake", &VideoPlayer::playOnAwake)
        .method("Prepare", &VideoPlayer::Prepare)
        .method("Play", &VideoPlayer::Play)
        .method("Pause", &VideoPlayer::Pause)
        .method("Stop", &VideoPlayer::Stop);
}

namespace {

// magic, width and height (u16), RGB, length in ms (u32), all little-endian
constexpr char kMagic[4] = {'P', 'W', 'V', '1'};
constexpr size_t kHeaderSize = 15;
constexpr int kMaxSide = 4096;
// What a clip that ships with the game looks like until real videos exist.
constexpr int kClipWidth = 640, kClipHeight = 360;
constexpr double kClipSeconds = 5.0;

struct Players {
    std::vector<VideoPlayer*> all;
    int prepareFrames = 2;
    double lastRealtime = 0;
};

// Built on first use and never freed, so players constructed during static initialisation or
// destroyed during exit still find the list.
Players& players() {
    static auto* p = new Players();
    return *p;
}

const bool hooked = [] {
    Engine& e = Engine::get();
    // Before the components' Update, so a video that became ready is seen in the same frame.
    e.addHook(Hook::UIEvents, [] {
        double now = Engine::get().realtime();
        // The clamp keeps a clock that was set back from moving videos backwards.
        double dt = std::max(0.0, now - players().lastRealtime);
        players().lastRealtime = now;
        VideoPlayer::tickAll(dt);
    });
    e.addHook(Hook::Reset, [] {
        players().prepareFrames = 2;
        players().lastRealtime = 0;
    });
    return true;
}();

// FNV-1a hash of the name, so a clip has the same colour in every run. Each channel takes one hash
// byte into 0.25 to 1: byte 0 gives 0.25, 51 gives 0.4, 255 gives 1. The floor keeps clips from
// coming out black.
Color colorFromName(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    auto channel = [&](int shift) { return 0.25f + 0.75f * float((h >> shift) & 0xFF) / 255.0f; };
    return {channel(0), channel(8), channel(16), 1.0f};
}

}  // namespace

// ---------------- events ----------------

int VideoEvent::AddListener(Listener f) {
    // Ids start at 1 and are not reused, even after RemoveAllListeners, so an old id cannot remove
    // a newer listener.
    listeners_.emplace_back(++next_, std::move(f));
    return next_;
}

void VideoEvent::RemoveListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](const auto& l) { return l.first == id; }),
                     listeners_.end());
}

// Because the round runs over the copy, a listener removed during it is still called and one added
// waits for the next event. The event is a member of the player, so a listener that destroys the
// player destroys listeners_ too; the handle then ends the round.
void VideoEvent::invoke(VideoPlayer* source, const char* name) const {
    auto copy = listeners_;  // a listener may add or remove listeners
    Handle<VideoPlayer> alive(source);
    for (auto& [id, f] : copy) {
        if (!alive) return;
        if (f) Engine::get().guard(source, name, [&fn = f, source] { fn(source); });
    }
}

// ---------------- player ----------------

VideoPlayer::VideoPlayer() { players().all.push_back(this); }

VideoPlayer::~VideoPlayer() {
    auto& v = players().all;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void VideoPlayer::setPrepareFrames(int frames) { players().prepareFrames = std::max(0, frames); }
int VideoPlayer::prepareFrames() { return players().prepareFrames; }

void VideoPlayer::setUrl(const std::string& u) {
    Stop();
    url = u;
    clipName.clear();
}

void VideoPlayer::setClipName(const std::string& name) {
    Stop();
    clipName = name;
    url.clear();
}

// A repeated call does not restart the countdown. From Unreadable it begins a new attempt.
void VideoPlayer::Prepare() {
    if (state_ == State::Preparing || state_ == State::Prepared) return;
    state_ = State::Preparing;
    framesLeft_ = players().prepareFrames;
}

void VideoPlayer::Play() {
    if (!gameObject() || !isActiveAndEnabled()) {
        Log::warning(describe() + ": cannot play a disabled video player");
        return;
    }
    if (state_ == State::Prepared) {
        if (!playing_ && time_ >= length_) time_ = 0;  // played to the end: again from the start
        playing_ = true;
        paused_ = false;
        return;
    }
    playWhenReady_ = true;
    Prepare();
}

// During preparation this only withdraws the wish to play: the source still becomes ready, but
// stays at its start until Play.
void VideoPlayer::Pause() {
    playWhenReady_ = false;
    if (state_ == State::Prepared && playing_) {
        playing_ = false;
        paused_ = true;
    }
}

void VideoPlayer::Stop() {
    // Size and colour keep their old values here; width, height, texture and ReadPixels hide them
    // by checking isPrepared.
    state_ = State::Idle;
    playing_ = paused_ = playWhenReady_ = false;
    time_ = 0;
}

void VideoPlayer::setTime(float seconds) {
    if (std::isnan(seconds)) {
        Log::warning(describe() + ": video time is not a number; ignored");
        return;
    }
    // A seek made before the source is ready does not last, since tick sets time_ to 0 on becoming
    // ready.
    time_ = std::clamp(double(seconds), 0.0, length_);
}

int64_t VideoPlayer::frameCount() const { return isPrepared() ? int64_t(length_ * static_cast<double>(kFrameRate)) : 0; }

int64_t VideoPlayer::frame() const {
    if (!isPrepared()) return -1;
    // At the end of a 5 s clip time_ * 30 is 150, but frames run from 0 to 149, so the last one
    // stays on show. The inner max keeps the upper bound from being -1 for a video shorter than
    // one frame.
    return std::clamp(int64_t(time_ * static_cast<double>(kFrameRate)), int64_t(0), std::max<int64_t>(0, frameCount() - 1));
}

VideoFrame VideoPlayer::texture() const {
    VideoFrame f;
    if (!isPrepared()) return f;
    f.valid = true;
    f.width = width_;
    f.height = height_;
    f.color = color_;
    f.index = frame();
    f.spriteName = "video/" + sourceName_;
    return f;
}

std::vector<uint8_t> VideoPlayer::ReadPixels() const {
    if (!isPrepared()) return {};
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const uint8_t rgb[3] = {byte(color_.r), byte(color_.g), byte(color_.b)};
    std::vector<uint8_t> px(size_t(width_) * size_t(height_) * 3);
    for (size_t i = 0; i < px.size(); ++i) px[i] = rgb[i % 3];
    return px;
}

bool VideoPlayer::open() {
    if (!clipName.empty()) {
        width_ = kClipWidth;
        height_ = kClipHeight;
        length_ = kClipSeconds;
        color_ = colorFromName(clipName);
        sourceName_ = clipName;
        return true;
    }
    std::string path = url;
    if (path.rfind("file://", 0) == 0) path = path.substr(7);
    if (path.empty()) {
        Log::warning(describe() + ": no video to prepare (url and clipName are empty)");
        return false;
    }
    if (path.find("://") != std::string::npos) {
        Log::warning(describe() + ": cannot stream '" + url + "'; only files play");
        return false;
    }
    path = AppData::resolve(path);
    std::ifstream in(path, std::ios::binary);
    unsigned char h[kHeaderSize] = {};
    if (!in || !in.read(reinterpret_cast<char*>(h), kHeaderSize)) {
        Log::warning(describe() + ": cannot read a video from " + path);
        return false;
    }
    // Low byte first: 0x80, 0x02 is 640. The length bytes are widened to unsigned before shifting,
    // since a top byte of 128 or more would not fit a signed int after a shift by 24.
    int w = h[4] | h[5] << 8, ht = h[6] | h[7] << 8;
    uint32_t ms = uint32_t(h[11]) | uint32_t(h[12]) << 8 | uint32_t(h[13]) << 16 | uint32_t(h[14]) << 24;
    if (std::memcmp(h, kMagic, 4) != 0 || w < 1 || ht < 1 || w > kMaxSide || ht > kMaxSide || ms == 0) {
        Log::warning(describe() + ": " + path + " is not a video this build can play");
        return false;
    }
    width_ = w;
    height_ = ht;
    color_ = {h[8] / 255.0f, h[9] / 255.0f, h[10] / 255.0f, 1.0f};
    length_ = ms / 1000.0;
    sourceName_ = std::filesystem::path(path).stem().string();
    return true;
}

bool VideoPlayer::WriteSimVideo(const std::string& path, int width, int height, Color color, float seconds) {
    // Written as !(seconds > 0) so that NaN is refused too. The upper limit of 86400 s is
    // 86,400,000 ms, which fits the 32-bit length field.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || !(seconds > 0) || seconds > 86400) {
        Log::warning("WriteSimVideo: unusable size or length for " + path);
        return false;
    }
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255.0f)); };
    uint32_t ms = uint32_t(std::lround(static_cast<double>(seconds) * 1000.0));
    std::vector<uint8_t> b = {uint8_t(kMagic[0]), uint8_t(kMagic[1]), uint8_t(kMagic[2]), uint8_t(kMagic[3]),
                              uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8),
                              byte(color.r), byte(color.g), byte(color.b),
                              uint8_t(ms), uint8_t(ms >> 8), uint8_t(ms >> 16), uint8_t(ms >> 24)};
    return AppData::WriteAllBytes(path, b);
}

void VideoPlayer::tick(double dt) {
    if (state_ == State::Preparing) {
        // With the default of 2, the first tick leaves 1 and returns, and the second opens the
        // source. Settings of 0 and 1 both open on the first tick.
        if (framesLeft_ > 0) {
            --framesLeft_;
            if (framesLeft_ > 0) return;
        }
        if (!open()) {
            state_ = State::Unreadable;  // stays unprepared; a later Prepare tries again
            return;
        }
        state_ = State::Prepared;
        time_ = 0;
        if (playWhenReady_) playing_ = true;
        playWhenReady_ = false;
        // State is complete before the event, so a listener may call Play, Pause or Stop. Nothing
        // touches the player afterwards, because a listener may have destroyed it. Returning here
        // also leaves a new video on frame 0 for this tick.
        prepareCompleted.invoke(this, "prepareCompleted");
        return;
    }
    if (state_ != State::Prepared || !playing_ || length_ <= 0) return;
    time_ += dt;
    if (time_ >= length_ - 1e-9) {
        // Keeps the overshoot so that loops do not drift: 5.02 s in a 5 s clip becomes 0.02. A
        // step of 12 s from the start lands on 2 s and raises the event once, not twice.
        if (isLooping) time_ = std::fmod(time_, length_);
        else {
            // Resting exactly at length_ is what Play checks to start again from 0.
            time_ = length_;
            playing_ = false;
        }
        loopPointReached.invoke(this, "loopPointReached");
    }
}

void VideoPlayer::tickAll(double realDt) {
    // Listeners called from tick may create or destroy players, which changes the shared list; the
    // loop walks a copy of handles and skips those that have died.
    std::vector<Handle<VideoPlayer>> list(players().all.begin(), players().all.end());
    for (auto& h : list)
        if (VideoPlayer* p = h.get(); p && p->gameObject() && p->isActiveAndEnabled()) p->tick(realDt);
}

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

}  // namespace pw
