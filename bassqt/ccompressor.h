#pragma once

#include "bassqt/cbasscompressor.h"

namespace BASS {

// The compressor of a playing stream, with a make-up gain the user chooses.
class CCompressor : public CBassCompressor
{
public:
    CCompressor()
        : CBassCompressor(Block {0.0f, 0.1f, 50.0f, -10.0f, 10.0f, 0.0f})
    {
    }

    void SetGain(int db) { m_params.gain = float(db); }
};

} // namespace BASS
