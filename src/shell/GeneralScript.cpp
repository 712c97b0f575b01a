/*
 * Takes a screenshot and passes it to the share sheet. TakeScreenShot fixes the file name and
 * starts a coroutine that swaps two objects, captures a drawn frame and swaps them back.
 * SaveImageForSharing then clears earlier pictures, writes the PNG and calls ShareImage only if
 * that worked. The stages hand over through members: the name, the pixels, the final path and the
 * share request.
 */
#include "shell/GeneralScript.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "ads/AssignAdIds_WQ.h"
#include "platform/core/Registry.h"
#include "platform/services/Share.h"
#include "platform/storage/AppData.h"

namespace fs = std::filesystem;

namespace pw {

Handle<GeneralScript> GeneralScript::_instance;
// When set, it replaces the system clock in Now, which makes file names predictable.
std::function<LocalDateTime()> GeneralScript::clock;

ShareRequest& ShareRequest::SetText(const std::string& t) {
    text = t;
    return *this;
}

// The simulated sheet takes no MIME type; the file's name tells it what it is.
ShareRequest& ShareRequest::AddFile(const std::string& path, const std::string&) {
    files.push_back(path);
    return *this;
}

// Without files the text goes out alone; with files there is one share for each, all with the same
// text. The list is then emptied so the next request does not send old pictures again, while the
// text stays.
void ShareRequest::Share() {
    if (files.empty()) pw::Share::Text(text);
    for (const std::string& f : files) pw::Share::Image(text, f);
    files.clear();
}

LocalDateTime GeneralScript::Now() {
    if (clock) return clock();
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // The _r form fills the caller's struct instead of a shared static one.
    localtime_r(&now, &tm);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string GeneralScript::FileNameFor(const LocalDateTime& t) {
    // The parts are joined without padding: 5 March 2024, 09:07:03 gives 202435_973.
    return std::to_string(t.year) + std::to_string(t.month) + std::to_string(t.day) + "_" + std::to_string(t.hour) +
           std::to_string(t.minute) + std::to_string(t.second);
}

void GeneralScript::Awake() {
    // A later copy is left alive and not published.
    Engine::get().guard(this, "Awake", [this] {
        if (!_instance) _instance = this;
    });
}

void GeneralScript::Start() {
    shareRequest = ShareRequest{};
    // The flag is a registered field that may arrive already set; clearing it lets the setup below
    // run.
    isExceptionHandlingSetup = false;
    SetupExceptionHandling();
}

void GeneralScript::SetupExceptionHandling() {
    if (isExceptionHandlingSetup) return;
    isExceptionHandlingSetup = true;
    // The handler drops every message, so there is nothing to hook into the log.
}

void GeneralScript::HandleException(const std::string&, const std::string&, LogLevel) {}

void GeneralScript::SendExceptionEmail(const std::string&, const std::string&) {}

void GeneralScript::SendEmail(const std::exception&) {}

void GeneralScript::TakeScreenShot(Handle<GameObject> objectToTempHide, Handle<GameObject> objectToShowOnScreenShot) {
    // Taken before the coroutine waits, so the name carries the time of the request, not of the
    // write.
    currentDateTime = Now();
    fileNameByDate = FileNameFor(currentDateTime);
    StartCoroutine(ScreenShot(objectToTempHide, objectToShowOnScreenShot), "ScreenShot");
}

// The handles are taken by value, so the coroutine keeps its own copies across the waits, and each
// is resolved again afterwards in case its object is gone.
Routine GeneralScript::ScreenShot(Handle<GameObject> objectToTempHide, Handle<GameObject> objectToShowOnScreenShot) {
    if (GameObject* g = objectToTempHide.get()) g->SetActive(false);
    if (GameObject* g = objectToShowOnScreenShot.get()) g->SetActive(true);
    // The swap above shows only once a frame has been drawn, so the capture has to wait for it.
    co_await WaitForEndOfFrame{};
    // The frame just drawn, at the screen's size; the screen has no alpha.
    textureToSave = RenderSystem::get().captureImage();
    co_await WaitForEndOfFrame{};
    // Sets fixed states instead of restoring earlier ones: the first object ends active and the
    // second inactive, whatever they were before.
    if (GameObject* g = objectToTempHide.get()) g->SetActive(true);
    if (GameObject* g = objectToShowOnScreenShot.get()) g->SetActive(false);
    SaveImageForSharing(textureToSave, kFolderName, kPicturePrefix + fileNameByDate);
}

void GeneralScript::SaveImageForSharing(const PixelBuffer& texture, const std::string& directoryName,
                                        const std::string& pictureName) {
    const std::string folder = AppData::root() + "/" + directoryName;
    if (!AppData::CreateDirectory(folder)) {
        Log::error("GeneralScript: screenshot not saved, no folder " + folder);
        return;
    }
    // One screenshot at a time: each share would otherwise leave a full-screen picture behind.
    // A temporary file of a cut write goes too.
    std::error_code ec;
    // The error-code forms do not throw on a file system error: a folder that cannot be listed
    // just ends the clean-up and the save goes on.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        // Searching at position 0 only makes this a starts-with test, so files without the prefix
        // are left alone.
        if (n.rfind(kPicturePrefix, 0) != 0) continue;
        if (n.ends_with(".png") || n.ends_with(".png.tmp")) AppData::Delete(it->path().string());
    }
    // Written beside the final name and renamed over it, so a cut write never leaves a broken PNG there.
    const std::string path = folder + "/" + pictureName + ".png";
    const std::string tmp = path + ".tmp";
    bool ok = RenderSystem::writePng(texture, tmp, false);
    if (ok) {
        // A successful rename clears ec, so an error left by the clean-up loop does not count as a
        // failed save.
        fs::rename(tmp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        // Removing a file that was never created is not an error here, and the result is not used.
        fs::remove(tmp, ec);
        Log::error("GeneralScript: screenshot not saved to " + path + "; nothing shared");
        return;
    }
    // Set only after the rename worked, so a failed save leaves the previous path in place.
    imageFinalPath = path;
    ShareImage();
}

void GeneralScript::ShareImage() {
    AssignAdIds_WQ* ads = AssignAdIds_WQ::instance.get();
    if (!ads) Log::warning("GeneralScript: no ad configuration holder; the screenshot goes without a text");
    // Without the holder the text is set to empty, so the text of an earlier share is not sent
    // again.
    shareRequest.SetText(ads ? ads->textToShare : std::string());
    shareRequest.AddFile(imageFinalPath);
    shareRequest.Share();
}

PW_REGISTER(GeneralScript) {
    t.field("previewImageSize", &GeneralScript::previewImageSize)
        .field("fileNameByDate", &GeneralScript::fileNameByDate)
        .field("fileName", &GeneralScript::fileName)
        .field("imageFinalPath", &GeneralScript::imageFinalPath)
        .field("isExceptionHandlingSetup", &GeneralScript::isExceptionHandlingSetup)
        .method("SetupExceptionHandling", &GeneralScript::SetupExceptionHandling)
        .method("ShareImage", &GeneralScript::ShareImage)
        .state("_instance", [](const GeneralScript&) { return WriteCtx{}.ref(GeneralScript::_instance.get()); })
        .state("currentDateTime",
               [](const GeneralScript& g) {
                   const LocalDateTime& d = g.currentDateTime;
                   return json::array({d.year, d.month, d.day, d.hour, d.minute, d.second});
               })
        .state("textureToSave",
               [](const GeneralScript& g) { return json::array({g.textureToSave.width, g.textureToSave.height}); })
        .state("shareRequest", [](const GeneralScript& g) {
            return json{{"text", g.shareRequest.text}, {"files", g.shareRequest.files}};
        });
}

}  // namespace pw
