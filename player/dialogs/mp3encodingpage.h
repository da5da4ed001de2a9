#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;

// The MP3 encoder's mode and quality or bitrate, read from and written to
// the encoder's argument text. A stored text the lists cannot show is
// kept as it is until the user picks a mode or a value. GUI thread only.
class Mp3EncodingPage : public QWidget
{
    Q_OBJECT
public:
    explicit Mp3EncodingPage(QWidget* parent = nullptr);

    void setParams(const QString& text);
    QString params() const;

public slots:
    void slot_typeIndexChanged(const QString& type);

private:
    void buildForm();
    void slot_userChose();
    QString chosenParams() const;

    QLabel* lblBitrate = nullptr;
    QComboBox* cbType = nullptr;
    QComboBox* cbBitrate = nullptr;
    bool m_keepStored = false;
    QString m_stored;
};
