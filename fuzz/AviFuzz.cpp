// Any bytes as a turn-animation clip: refused with a message, or frames of the size the
// header gives, within the reader's bounds.

#include "AviReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto clip = ReadAviClip(bytes, &error);
    if (!clip) {
        if (error.isEmpty()) std::abort();
        return 0;
    }
    if (clip->Frames.empty() || clip->Frames.size() > std::size_t(MaxAviFrames)) std::abort();
    if (clip->Width < 1 || clip->Width > MaxAviEdge || clip->Height < 1 || clip->Height > MaxAviEdge)
        std::abort();
    for (const QImage& frame : clip->Frames)
        if (frame.width() != clip->Width || frame.height() != clip->Height) std::abort();
    const int interval = clip->FrameIntervalMs();
    if (interval < 10 || interval > 10000) std::abort();
    return 0;
}
