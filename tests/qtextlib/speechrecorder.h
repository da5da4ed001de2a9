#pragma once

#include "qtextlib/texttospeech.h"
#include "tests/support/modalboxhelper.h"

#include <QObject>
#include <QStringList>

// Turns speech feedback on for its lifetime and records every text the
// widgets hand to the voice. A machine without a speech engine answers the
// one box that says so.
class SpeechRecorder : public QObject
{
public:
    explicit SpeechRecorder(bool feedback = true)
    {
        QT_EXT::setSpeechFeedbackEnabled(feedback);
        connect(QT_EXT::TextToSpeech::instance(), &QT_EXT::TextToSpeech::signal_speakRequested, this,
                [this](const QString& text) { spoken << text; });
    }

    ~SpeechRecorder() override
    {
        QT_EXT::TextToSpeech::stop();
        QT_EXT::setSpeechFeedbackEnabled(false);
    }

    QStringList spoken;

private:
    TestSupport::ModalBoxHelper m_boxes;
};
