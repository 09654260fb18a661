#include "core/fichier_regulier.h"

#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

int OuvreFichierRegulier(QFile& f) {
#if defined(Q_OS_UNIX)
    // Non-blocking open, then the type of what was opened: no window between check and use.
    const QByteArray nom = QFile::encodeName(f.fileName());
    if (nom.isEmpty()) return REGULIER_ERR_OUVERTURE;
    const int fd = ::open(nom.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        struct stat st {};
        return ::stat(nom.constData(), &st) == 0 && !S_ISREG(st.st_mode) ? REGULIER_ERR_TYPE : REGULIER_ERR_OUVERTURE;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return REGULIER_ERR_TYPE;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return REGULIER_ERR_OUVERTURE;
    }
    return REGULIER_OK;
#else
    const QFileInfo info(f.fileName());
    if (info.exists() && !info.isFile()) return REGULIER_ERR_TYPE;
    return f.open(QIODevice::ReadOnly) ? REGULIER_OK : REGULIER_ERR_OUVERTURE;
#endif
}
