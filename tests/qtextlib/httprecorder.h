/*
 * Turns the signals of one QHttpExt client into plain lists that a test can look at later. The
 * constructor connects lambdas that add a word to one common order list and also store the id at
 * the start and a copy of the record at the finish. A test creates the recorder before it starts a
 * request, since earlier signals are lost, then calls waitFinished and reads the lists or last.
 */
#pragma once

#include "qtextlib/qhttpext.h"
#include "tests/support/waitfor.h"

#include <QObject>
#include <QtTest>

namespace TestHttp {

// What a receiver of sig_Finished saw, copied during the signal (the record
// is emptied right after it).
struct Finished
{
    // True when the signal came without a record; the other fields then keep their defaults.
    bool null = false;
    int id = 0;
    bool error = false;
    QString url;
    QString text;
    QString errorText;
    QString redirectUrl;
    QByteArray data;
};

// Records the start and finish signals of one client.
class HttpRecorder : public QObject
{
public:
    explicit HttpRecorder(QT_EXT::QHttpExt* http)
    {
        using QT_EXT::QHttpExt;
        // The recorder is the context object of the connections, so they end when it is destroyed.
        connect(http, &QHttpExt::sig_Initializing, this, [this](QNetworkRequest&) { order.append("initializing"); });
        connect(http, &QHttpExt::sig_Started, this, [this](const QHttpExt::httpInfo* record) {
            order.append("started");
            started.append(record->id);
        });
        connect(http, &QHttpExt::signal_Started, this, [this](const QHttpExt::httpInfo*) {
            order.append("signal_Started");
        });
        connect(http, &QHttpExt::sig_Finished, this, [this](const QHttpExt::httpInfo* record) {
            order.append("finished");
            finished.append(copy(record));
        });
        connect(http, &QHttpExt::signal_Finished, this, [this](const QHttpExt::httpInfo*) {
            order.append("signal_Finished");
        });
    }

    // Counts the finishes since the recorder was made, not since this call: to wait for a second
    // request, pass 2. Returns at once if that many are already there.
    bool waitFinished(int count = 1, int timeoutMs = 20000)
    {
        return TestSupport::waitFor([&] { return finished.size() >= count; }, timeoutMs);
    }
    // With nothing recorded the index is -1, for which QList::value returns a default Finished.
    Finished last() const { return finished.value(finished.size() - 1); }

    // Both pairs of signals write here, which shows the order between sig_ and signal_ as well.
    QStringList order;
    QList<int> started;
    QList<Finished> finished;

private:
    static Finished copy(const QT_EXT::QHttpExt::httpInfo* record)
    {
        Finished seen;
        seen.null = record == nullptr;
        if (!record)
            return seen;
        seen.id = record->id;
        seen.error = record->error;
        seen.url = record->url;
        seen.text = record->text;
        seen.errorText = record->errorText;
        seen.redirectUrl = record->redirectUrl;
        seen.data = record->data;
        return seen;
    }
};

} // namespace TestHttp
