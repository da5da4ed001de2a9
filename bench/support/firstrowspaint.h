#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace BenchSupport {

// The moment a list is first seen with rows: a paint event reached the
// viewport of a view that the test picks (which may not exist yet when the
// watch starts) while its model had rows, and that paint has ended.
class FirstRowsPaint : public QObject
{
public:
    using ViewTest = std::function<bool(const QAbstractItemView*)>;

    explicit FirstRowsPaint(ViewTest isWatched)
        : m_isWatched(std::move(isWatched))
    {
        qApp->installEventFilter(this);
    }

    // Runs the event loop until then; false when timeoutMs passed first.
    bool wait(int timeoutMs)
    {
        if (!m_painted) {
            QTimer::singleShot(timeoutMs, &m_loop, &QEventLoop::quit);
            m_loop.exec();
        }
        return m_painted;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || m_seen)
            return false;
        const auto* view = qobject_cast<const QAbstractItemView*>(watched->parent());
        if (!view || view->viewport() != watched || !m_isWatched(view) || !view->model()
            || view->model()->rowCount() == 0)
            return false;
        m_seen = true;
        // Queued: it runs once the paint this event starts has ended.
        QTimer::singleShot(0, this, [this] {
            m_painted = true;
            m_loop.quit();
        });
        return false;
    }

private:
    ViewTest m_isWatched;
    QEventLoop m_loop;
    bool m_seen = false;
    bool m_painted = false;
};

} // namespace BenchSupport
