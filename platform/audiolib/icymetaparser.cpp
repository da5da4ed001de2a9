/*
 * Splits an ICY body with a state machine whose state, remaining count and partial text outlast
 * each call, so a network chunk may end anywhere, even inside a title.
 */
#include "platform/audiolib/icymetaparser.h"

namespace AudioLib {

IcyMetaParser::IcyMetaParser(int metaInt)
    : m_metaInt(metaInt)
    , m_left(metaInt)
{
}

void IcyMetaParser::feed(const char* data, int length, QByteArray* audio, QList<QByteArray>* texts,
                         QList<int>* offsets)
{
    // Without a positive interval the body has no metadata, and all of it is audio.
    if (m_metaInt <= 0) {
        audio->append(data, length);
        return;
    }
    int pos = 0;
    while (pos < length) {
        switch (m_state) {
        case State::Audio: {
            const int take = qMin(m_left, length - pos);
            audio->append(data + pos, take);
            pos += take;
            m_left -= take;
            if (m_left == 0)
                m_state = State::Length;
            break;
        }
        case State::Length:
            // The unsigned cast keeps length bytes above 127 from turning negative. A byte of 3
            // announces 48 bytes of text; 0 means no text, and the next audio interval starts at
            // once.
            m_left = quint8(data[pos++]) * 16;
            m_text.clear();
            m_state = m_left > 0 ? State::Text : State::Audio;
            if (m_left == 0)
                m_left = m_metaInt;
            break;
        case State::Text: {
            const int take = qMin(m_left, length - pos);
            m_text.append(data + pos, take);
            pos += take;
            m_left -= take;
            if (m_left > 0)
                break;
            const int nul = m_text.indexOf('\0');
            const QByteArray text = nul < 0 ? m_text : m_text.left(nul);
            if (!text.isEmpty()) {
                texts->append(text);
                // The offset is where the first audio byte after this title will land.
                if (offsets)
                    offsets->append(audio->size());
            }
            m_state = State::Audio;
            m_left = m_metaInt;
            break;
        }
        }
    }
}

} // namespace AudioLib
