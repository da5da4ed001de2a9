/*
 * Makes station records and waits for page loads in tests of a web view. station() builds a preset
 * with one MP3 stream through addStream(), which can add more. loadPage() runs the caller's action
 * and waits for its load, after which element() can look into the page.
 */
#pragma once

#include "player/panes/treestationview.h"
#include "player/storage/presetstream.h"

#include <QSignalSpy>
#include <QWebElement>
#include <QWebFrame>
#include <QWebView>

#include <functional>

// Stations and page loads for the tests of the HTML station list.
namespace StationViewTesting {

inline void addStream(Preset& station, const QString& type, int bitrate, bool current,
                      const QString& url = QString())
{
    PresetStream stream;
    // The address is made from the station's id and the bitrate, so set the id first, and pass a
    // url where two streams share a bitrate.
    stream.setUrl(url.isEmpty() ? QStringLiteral("http://127.0.0.1:9/%1/%2").arg(station.stationId()).arg(bitrate)
                                : url);
    stream.setStreamType(type);
    stream.setBitrateValue(bitrate);
    station.addStreamCopy(stream, current);
}

inline Preset::PresetPtr station(const QString& id, const QString& name, const QString& country = QString(),
                                 const QString& genre = QString(), int bitrate = 128)
{
    auto preset = Preset::PresetPtr::create();
    preset->setStationId(id);
    preset->setStationName(name);
    preset->setCountry(country);
    preset->setGenre(genre);
    addStream(*preset, QStringLiteral("MP3"), bitrate, true);
    return preset;
}

// A page without pictures may finish loading inside the call.
inline bool loadPage(QWebView& view, const std::function<void()>& show)
{
    // Must exist before show() runs, or a load that ends inside the call would go unnoticed.
    QSignalSpy finished(&view, &QWebView::loadFinished);
    show();
    return !finished.isEmpty() || finished.wait();
}

inline QWebElement element(QWebView& view, const QString& selector)
{
    return view.page()->mainFrame()->findFirstElement(selector);
}

inline QStringList names(const QList<Preset::PresetPtr>& stations)
{
    QStringList list;
    for (const Preset::PresetPtr& preset : stations)
        list << preset->stationName();
    return list;
}

} // namespace StationViewTesting
