#pragma once
// Every key of the X11 desktop, whatever window has the focus: XInput2 raw key events on the root
// window, on a connection of their own. PrintScreen is taken over with a passive grab on a second
// connection, because a grab on the first would hide the raw events from it.
#include "platform/key_source.h"

#include <QObject>
#include <array>
#include <vector>

class QSocketNotifier;
typedef struct _XDisplay Display;

namespace huebench {

class TX11KeySource : public QObject, public TKeySource {
public:
    explicit TX11KeySource(QObject* parent = nullptr);
    ~TX11KeySource() override;

    bool Start(TKeyHandler handler) override;
    void Stop() override;
    bool SetTakeOverPrint(bool on) override;

private:
    void ReadKeys();
    void DrainGrabConnection();
    void LoadKeymap();
    void UngrabPrint();
    void GrabShiftPrint(unsigned long root, const std::vector<unsigned char>& keycodes);

    Display* keys_ = nullptr;  // XInput2 raw events
    Display* grab_ = nullptr;  // the PrintScreen grab and its events, which are not used
    QSocketNotifier* keysNotifier_ = nullptr;
    QSocketNotifier* grabNotifier_ = nullptr;
    int xiOpcode_ = 0;
    TKeyHandler handler_;
    std::array<std::uint32_t, 256> vkOfKeycode_{};
    bool printTaken_ = false;
    bool refusalReported_ = false;
};

}  // namespace huebench
