/*
 * Hands the base constructor a fixed block, with a 6:1 ratio and a 600 ms release.
 */
#pragma once

#include "bassqt/cbasscompressor.h"

namespace BASS {

// The middle strength.
class CBassCompressorMedium : public CBassCompressor
{
public:
    CBassCompressorMedium()
        : CBassCompressor(Block {5.0f, 1.6f, 600.0f, -20.0f, 6.0f, 3.0f})
    {
    }
};

} // namespace BASS
