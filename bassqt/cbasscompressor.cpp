/*
 * Compares two parameter sets field by field with exact float equality; the zero test compares
 * with a default-built set, whose floats are all 0.
 */
#include "bassqt/cbasscompressor.h"

namespace BASS {

bool CBassCompressor::IsZero() const
{
    return *this == CBassCompressor();
}

bool CBassCompressor::operator==(const CBassCompressor& other) const
{
    const Block& a = m_params;
    const Block& b = other.m_params;
    return a.gain == b.gain && a.attack == b.attack && a.release == b.release && a.threshold == b.threshold
        && a.ratio == b.ratio && a.predelay == b.predelay;
}

} // namespace BASS
