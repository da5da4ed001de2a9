/*
 * Hands the base constructor a fixed block, with a 10:1 ratio and a -20 dB threshold.
 */
#pragma once

#include "bassqt/cbasscompressor.h"

namespace BASS {

// The strongest compression.
class CBassCompressorHigh : public CBassCompressor
{
public:
    CBassCompressorHigh()
        : CBassCompressor(Block {10.0f, 1.2f, 400.0f, -20.0f, 10.0f, 2.0f})
    {
    }
};

} // namespace BASS
