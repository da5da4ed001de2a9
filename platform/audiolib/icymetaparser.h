#pragma once

#include <QByteArray>
#include <QList>

namespace AudioLib {

// Separates the metadata blocks of an ICY body from its audio bytes: after
// every `metaInt` audio bytes comes one length byte (times 16) and that many
// bytes of text, zero-padded. Used by one download thread.
class IcyMetaParser
{
public:
    explicit IcyMetaParser(int metaInt);

    // Audio bytes between two metadata blocks.
    int interval() const { return m_metaInt; }

    // Appends the audio bytes of `data` to `audio` and the texts of the
    // non-empty metadata blocks completed in it (padding removed) to `texts`,
    // and for each text the size `audio` had at its block to `offsets`.
    void feed(const char* data, int length, QByteArray* audio, QList<QByteArray>* texts,
              QList<int>* offsets = nullptr);

private:
    enum class State
    {
        Audio,
        Length,
        Text,
    };

    int m_metaInt;
    State m_state = State::Audio;
    int m_left;
    QByteArray m_text;
};

} // namespace AudioLib
