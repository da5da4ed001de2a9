#pragma once

namespace BASS {

// The parameter set of the library's compressor effect: six floats that go
// to the library as one block, in the effect's own order.
class CBassCompressor
{
public:
    CBassCompressor() = default;
    CBassCompressor(const CBassCompressor&) = default;
    CBassCompressor& operator=(const CBassCompressor&) = default;
    virtual ~CBassCompressor() = default;

    // The block handed to the library, or filled by it.
    const void* Parameters() const { return &m_params; }
    void* Parameters() { return &m_params; }
    bool IsZero() const;
    bool operator==(const CBassCompressor& other) const;
    bool operator!=(const CBassCompressor& other) const { return !(*this == other); }
    void Clear() { m_params = Block(); }

    float GetGain() const { return m_params.gain; }
    float GetAttack() const { return m_params.attack; }
    float GetRelease() const { return m_params.release; }
    float GetThreshold() const { return m_params.threshold; }
    float GetRatio() const { return m_params.ratio; }
    float GetPredelay() const { return m_params.predelay; }

protected:
    struct Block
    {
        float gain = 0.0f; // dB
        float attack = 0.0f; // ms
        float release = 0.0f; // ms
        float threshold = 0.0f; // dB
        float ratio = 0.0f; // x:1
        float predelay = 0.0f; // ms
    };
    static_assert(sizeof(Block) == 6 * sizeof(float), "the library reads six packed floats");

    explicit CBassCompressor(const Block& params)
        : m_params(params)
    {
    }

    Block m_params;
};

} // namespace BASS
