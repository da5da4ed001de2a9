#pragma once

#include "bassqt/cbasscompressor.h"

namespace BASS {

// The gentlest of the three strengths.
class CBassCompressorLow : public CBassCompressor
{
public:
    CBassCompressorLow()
        : CBassCompressor(Block {2.0f, 2.2f, 800.0f, -16.0f, 4.0f, 4.0f})
    {
    }
};

} // namespace BASS
