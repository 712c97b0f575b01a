#pragma once
// A video player without a decoder. A source is prepared a few frames after Prepare (or
// Play), when it is readable: a clip by name always is, a file must start with our small
// header (magic, size, colour, length; see WriteSimVideo). Its frames are a solid image of
// that colour, so a test can tell which video a picture came from. A file without the
// header never prepares. Playback runs on the real clock, like sound.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw {

template <class T> class TypeBuilder;
class VideoPlayer;

// Listeners added by code; each call goes through the fault barrier.
class VideoEvent {
public:
    using Listener = std::function<void(VideoPlayer*)>;
    int AddListener(Listener f);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void invoke(VideoPlayer* source, const char* name) const;

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int next_ = 0;
};

// The current frame as an image.
struct VideoFrame {
    bool valid = false;
    int width = 0, height = 0;
    Color color = Color::black();
    int64_t index = -1;      // frame number
    std::string spriteName;  // names the picture for the renderer's placeholder
};

class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    // Scene data. A non-empty clipName wins over url.
    std::string url;       // a file path (absolute or in the app data folder) or a file:// link
    std::string clipName;  // a video clip that ships with the game
    bool isLooping = false;
    bool playOnAwake = true;

    void setUrl(const std::string& u);         // plays from url from now on
    void setClipName(const std::string& name); // plays the clip from now on

    void Prepare();
    void Play();   // prepares first when needed
    void Pause();
    void Stop();   // releases the prepared source; Play prepares again
    bool isPrepared() const { return state_ == State::Prepared; }
    bool isPlaying() const { return isPrepared() && playing_; }
    bool isPaused() const { return isPrepared() && !playing_ && paused_; }

    float time() const { return float(time_); }
    void setTime(float seconds);
    float length() const { return float(length_); }
    int64_t frame() const;
    int64_t frameCount() const;
    static constexpr float kFrameRate = 30.0f;
    int width() const { return isPrepared() ? width_ : 0; }
    int height() const { return isPrepared() ? height_ : 0; }

    // The frame on show; invalid until prepared.
    VideoFrame texture() const;
    // The frame as 24-bit RGB rows (width × height × 3 bytes); empty until prepared.
    std::vector<uint8_t> ReadPixels() const;

    VideoEvent prepareCompleted;
    VideoEvent loopPointReached;

    void OnEnable() override;
    void OnDisable() override;

    // ----- engine side and tests -----
    // Frames between the request and the source being ready (default 2).
    static void setPrepareFrames(int frames);
    static int prepareFrames();
    // Writes a file this player can prepare.
    static bool WriteSimVideo(const std::string& path, int width, int height, Color color, float seconds);
    static void tickAll(double realDt);
    static void reflect(TypeBuilder<VideoPlayer>& t);

private:
    enum class State { Idle, Preparing, Prepared, Unreadable };
    void tick(double dt);
    bool open();
    State state_ = State::Idle;
    int framesLeft_ = 0;
    bool playing_ = false, paused_ = false, playWhenReady_ = false;
    double time_ = 0, length_ = 0;
    int width_ = 0, height_ = 0;
    Color color_ = Color::black();
    std::string sourceName_;
};

}  // namespace pw
