#pragma once
// The studio framework's general service: the exception report hook the ad code calls, a
// log handler that drops everything, and the screenshot that the share button sends to the
// share sheet. The first one published wins.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/render/RenderSystem.h"

namespace pw {

// A local date and time, as the device's clock shows it.
struct LocalDateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// What the share sheet is asked to share. The files go with one opening of the sheet only:
// a later share must not carry a screenshot that has been replaced since.
struct ShareRequest {
    std::string text;
    std::vector<std::string> files;

    ShareRequest& SetText(const std::string& t);
    ShareRequest& AddFile(const std::string& path, const std::string& mime = "");
    void Share();
};

class GeneralScript : public Component {
public:
    static Handle<GeneralScript> _instance;
    static Handle<GeneralScript> Instance() { return _instance; }
    // The local clock; tests set it to a fixed moment. Empty: the device's clock.
    static std::function<LocalDateTime()> clock;
    static LocalDateTime Now();
    // Year, month, day, "_", hour, minute, second, unpadded: 7 March 2024 09:05:03 is "202437_953".
    static std::string FileNameFor(const LocalDateTime& t);

    static constexpr const char* kFolderName = "Ostrevale";
    static constexpr const char* kPicturePrefix = "TempImages";

    ShareRequest shareRequest;
    PixelBuffer textureToSave;
    Vec2 previewImageSize{0, 0};
    LocalDateTime currentDateTime;
    std::string fileNameByDate;
    std::string fileName;
    std::string imageFinalPath;
    bool isExceptionHandlingSetup = false;

    void Awake() override;
    void Start() override;

    void SetupExceptionHandling();
    void HandleException(const std::string& condition, const std::string& stackTrace, LogLevel type);
    // Reports from catch blocks are dropped on purpose: nothing is sent anywhere.
    // Static so a catch block can report with no GeneralScript in the scene.
    static void SendExceptionEmail(const std::string& exception, const std::string& function);
    void SendEmail(const std::exception& e);

    // Either object may be null: it is hidden (or shown) only for the picture.
    void TakeScreenShot(Handle<GameObject> objectToTempHide, Handle<GameObject> objectToShowOnScreenShot);
    Routine ScreenShot(Handle<GameObject> objectToTempHide, Handle<GameObject> objectToShowOnScreenShot);
    void SaveImageForSharing(const PixelBuffer& texture, const std::string& directoryName, const std::string& pictureName);
    void ShareImage();
};

}  // namespace pw
