#pragma once
// The desktop services where there is no desktop to observe (offscreen runs, unknown sessions):
// no global keys and no screen to capture.
#include "platform/key_source.h"
#include "platform/screen_source.h"

namespace huebench {

class TNullKeySource : public TKeySource {
public:
    bool Start(TKeyHandler) override { return false; }
    void Stop() override {}
    bool SetTakeOverPrint(bool) override { return false; }
};

class TNullScreenSource : public TScreenSource {
public:
    TRect VirtualScreen() override { return {}; }
    std::optional<TForegroundWindow> ForegroundWindow() override { return std::nullopt; }
    void CopyScreenArea(const TRect&, TBitmap32&) override
    {
        throw TScreenError("The screen cannot be captured on this desktop.");
    }
    std::unique_ptr<TBackdropWindow> CreateBackdrop(const TRect&, TWindowId, TColor32) override
    {
        throw TScreenError("The screen cannot be captured on this desktop.");
    }
};

}  // namespace huebench
