#pragma once
// The studio framework's general service: the exception report hook the ad code calls, and
// a log handler that drops everything. The first one published wins.
#include <exception>
#include <string>

#include "platform/Engine.h"

namespace pw {

class GeneralScript : public Component {
public:
    static Handle<GeneralScript> _instance;
    static Handle<GeneralScript> Instance() { return _instance; }

    Vec2 previewImageSize{0, 0};
    std::string fileNameByDate;
    std::string fileName;
    std::string imageFinalPath;
    bool isExceptionHandlingSetup = false;

    void Awake() override;
    void Start() override;

    void SetupExceptionHandling();
    void HandleException(const std::string& condition, const std::string& stackTrace, LogLevel type);
    // Reports from catch blocks are dropped on purpose: nothing is sent anywhere.
    void SendExceptionEmail(const std::string& exception, const std::string& function);
    void SendEmail(const std::exception& e);
};

}  // namespace pw
