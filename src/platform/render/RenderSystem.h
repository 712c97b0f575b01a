#pragma once
// The renderer: collects every provider's draw items, sorts them and gives render ranks
// (every frame, window or not), and draws them for each enabled camera in ascending depth,
// overlay canvases last. Two backends: an SDL window, and none at all (headless runs still
// sort and rank). Captures draw the whole screen to an offscreen software target, so they
// work headless too.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace pw {

enum class RenderBackend { Null, Window };

// Pixels of a captured screen or a picture file: rows top to bottom, 4 bytes a pixel (r, g, b, a).
struct PixelBuffer {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    PixelBuffer() = default;
    PixelBuffer(int w, int h, Color fill = Color::clear());
    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y) with a bottom-left origin, like screen points; clear outside the buffer.
    Color at(int x, int y) const;
    void set(int x, int y, Color c);  // bottom-left origin; ignored outside
};

class RenderSystem {
public:
    static RenderSystem& get();

    // ----- window -----
    // Opens a resizable window drawing at a fixed logical size of width × height: resizing scales the
    // picture (letterboxed when the shape differs), and the input module keeps that logical size as the
    // screen. Switches to the window backend. False, with a warning, when no window can be opened.
    bool openWindow(const std::string& title, int width = 1280, int height = 720);
    void closeWindow();
    bool hasWindow() const;
    // Shows the frame drawn at the last render.
    void present();
    // Null draws nothing (items are still sorted and ranked); Window draws when a window is open.
    void setBackend(RenderBackend b) { backend_ = b; }
    RenderBackend backend() const { return backend_; }

    // ----- offscreen -----
    // Draws the whole screen (Screen::width × height) now into an offscreen target.
    void renderOffscreen();
    // The same, read back.
    PixelBuffer captureImage();
    // Writes the screen as a 24-bit PNG (creating no folders). False, with a warning, on failure.
    bool capture(const std::string& pngPath);
    static bool writePng(const PixelBuffer& pixels, const std::string& path, bool keepAlpha = false);
    // A picture file (PNG, JPEG...) as pixels; empty (with a warning) when it cannot be read.
    static PixelBuffer readImageFile(const std::string& path);

    // Pictures kept for the run (sprites, screenshots); returns the id a Sprite's textureId holds.
    int addPicture(const PixelBuffer& pixels);
    int pictureCount() const;

    // ----- sorting -----
    // Every item of the current state in draw order. The order and ranks of the last sort stand
    // while nothing they were made from changed (see orderHolds); otherwise the items are
    // collected and sorted again.
    const DrawList& sortedItems();
    int renderRank(const GameObject* go);
    void invalidate() { ++version_; }
    uint64_t treeOrder(const GameObject* go);
    // How many times the items were collected and how many of those had to sort (tests, benchmarks).
    uint64_t collections() const { return collections_; }
    uint64_t sorts() const { return sorts_; }

    // The frame's render step (the engine's render hook calls it).
    void renderFrame();
    // Drops ranks and caches that belong to the old world (engine reset); the window stays open.
    void reset();
    int framesDrawn() const { return framesDrawn_; }

    struct Impl;

private:
    RenderSystem();
    ~RenderSystem();
    void collect();
    void ensureTreeOrder();
    bool orderHolds();
    bool unsignedItemsHold();

    std::unique_ptr<Impl> impl_;
    RenderBackend backend_ = RenderBackend::Null;
    DrawList items_;
    bool collecting_ = false;
    uint64_t version_ = 0;
    uint64_t collections_ = 0, sorts_ = 0;
    int framesDrawn_ = 0;
};

}  // namespace pw
