// The event loop, cursors, delays and the application directory.
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <cstring>

#include "platform/ui/engine_p.h"

namespace {
// Counts nested SetWaitCursor(1) calls; only the steps 0 to 1 and 1 to 0 touch Qt's override
// cursor stack, so nesting adds a single entry.
int waitDepth = 0;
// True while SetMouseCursor has an entry of its own on that same stack.
bool mouseOverride = false;
int loopResult = 0;
double delayScale = 1.0;
}   // namespace

void InitUserInterface(int* argc, char** argv) {
    if (QCoreApplication::instance()) return;
    static int fakeArgc = 1;
    static char name[] = "zempra";
    static char* fakeArgv[] = {name, nullptr};
    // QApplication keeps references to argc and argv, so both must outlive it; hence the static
    // fallbacks.
    static int* a = argc && argv ? argc : &fakeArgc;
    new QApplication(*a, argc && argv ? argv : fakeArgv);
}

int RunUserInterface() {
    loopResult = QApplication::exec();
    return loopResult;
}

int QuitUserInterface(int returnCode) {
    QCoreApplication::exit(returnCode);
    return 0;
}

int ProcessDrawEvents() {
    // Pending layouts run before repaints, so widgets are drawn at their new geometry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return 0;
}

int ProcessSystemEvents() {
    QCoreApplication::processEvents();
    return 0;
}

int SetWaitCursor(int on) {
    if (on) {
        // An unmatched 0 at depth zero is ignored, so it cannot pop a cursor set elsewhere.
        if (waitDepth++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (waitDepth > 0) {
        if (--waitDepth == 0) QApplication::restoreOverrideCursor();
    }
    return 0;
}

int SetMouseCursor(int code) {
    // The previous shape is popped first, so repeated calls replace it instead of piling up.
    if (mouseOverride) {
        QApplication::restoreOverrideCursor();
        mouseOverride = false;
    }
    if (code < 0 || code == VAL_DEFAULT_CURSOR) return 0;
    Qt::CursorShape shape = code == VAL_HOUR_GLASS_CURSOR        ? Qt::WaitCursor
                            : code == VAL_POINTING_FINGER_CURSOR ? Qt::PointingHandCursor
                                                                 : Qt::ArrowCursor;
    QApplication::setOverrideCursor(shape);
    mouseOverride = true;
    return 0;
}

// Test hook: scales every Delay (0 makes them instant).
void SetDelayScale(double scale) { delayScale = scale < 0 ? 0 : scale; }

int Delay(double seconds) {
    // Truncated to whole milliseconds: 0.25 s at scale 0.5 gives 125, while 0.0004 s gives 0 and
    // returns without handling events.
    const qint64 ms = qint64(seconds * 1000 * delayScale);
    if (ms <= 0) return 0;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, int(ms - t.elapsed()));
        // Measured again because event handlers may have used up the time; a negative value must
        // not reach the unsigned cast. The sleep of at most 10 ms avoids a busy loop while events
        // are still handled regularly.
        qint64 left = ms - t.elapsed();
        if (left > 0) QThread::msleep(quint64(std::min<qint64>(left, 10)));
    }
    return 0;
}

std::string ProjectDirectoryOf(const std::string& executableDir) {
    const QDir bin(QString::fromStdString(executableDir));
    // A layout file beside the executable wins. Otherwise /opt/bin leads to /opt/share/zempra if
    // the file is there; failing both, the input comes back unchanged.
    if (!bin.exists(QStringLiteral("zempra.uir"))) {
        const QString shared = bin.filePath(QStringLiteral("../share/zempra"));
        if (QFileInfo::exists(shared + QStringLiteral("/zempra.uir")))
            return QDir::toNativeSeparators(QDir::cleanPath(shared)).toStdString();
    }
    return executableDir;
}

std::string GetProjectDirectory() {
    // applicationDirPath needs the application object; before it exists, the current directory is
    // used.
    if (QCoreApplication::instance())
        return ProjectDirectoryOf(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString());
    return QDir::currentPath().toStdString();
}

int GetProjectDir(char* directory) {
    const std::string d = GetProjectDirectory();
    // Longer paths are cut to 299 bytes, so the caller's buffer needs 300 with the terminator.
    const size_t n = std::min(d.size(), size_t(299));
    std::memcpy(directory, d.data(), n);
    directory[n] = 0;
    return 0;
}

int GetFileDate(const char* fileName, int* month, int* day, int* year) {
    QString f = QString::fromLocal8Bit(fileName ? fileName : "");
    f.replace('\\', '/');
    QFileInfo fi(f);
    // The outputs are left untouched when the file is missing.
    if (!fi.exists()) return UIEFileNotFound;
    const QDate d = fi.lastModified().date();
    if (month) *month = d.month();
    if (day) *day = d.day();
    if (year) *year = d.year();
    return 0;
}
