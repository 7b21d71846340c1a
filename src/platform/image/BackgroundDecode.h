// A picture decoded on a pool thread while its caller goes on with other work.
#pragma once

#include "platform/image/CxImage.h"

#include <QByteArray>

#include <memory>

namespace platform::image {

class BackgroundDecode
{
public:
    // Starts decoding bytes as CxImage's block constructor does, with the decode limit of the calling
    // thread (the screen's, on the GUI thread).
    BackgroundDecode(QByteArray bytes, DWORD imageType);
    ~BackgroundDecode();
    BackgroundDecode(const BackgroundDecode&) = delete;
    BackgroundDecode& operator=(const BackgroundDecode&) = delete;

    // The decoded image; decodes on the calling thread when no pool thread has begun yet, else
    // waits for it. Once only.
    CxImage take();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace platform::image
