/*
 * Opens a file for reading only if it is a regular one, and tells whether two names reach the same
 * file. On Unix the overload taking bytes does the work and the other forwards to it; elsewhere
 * the forwarding is reversed.
 */
#include "core/fichier_regulier.h"

#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

int OuvreFichierRegulier(QFile& f) {
#if defined(Q_OS_UNIX)
    return OuvreFichierRegulier(f, QFile::encodeName(f.fileName()).toStdString());
#else
    const QFileInfo info(f.fileName());
    if (info.exists() && !info.isFile()) return REGULIER_ERR_TYPE;
    return f.open(QIODevice::ReadOnly) ? REGULIER_OK : REGULIER_ERR_OUVERTURE;
#endif
}

int OuvreFichierRegulier(QFile& f, const std::string& chemin) {
#if defined(Q_OS_UNIX)
    // Non-blocking open, then the type of what was opened: no window between check and use.
    const QByteArray nom = QByteArray::fromStdString(chemin);
    // A zero byte would end the name early in open() and reach another file.
    if (nom.isEmpty() || nom.contains('\0')) return REGULIER_ERR_OUVERTURE;
    const int fd = ::open(nom.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Some special files, such as sockets, refuse open() itself; stat tells them from a
        // missing or unreadable file.
        struct stat st {};
        return ::stat(nom.constData(), &st) == 0 && !S_ISREG(st.st_mode) ? REGULIER_ERR_TYPE : REGULIER_ERR_OUVERTURE;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return REGULIER_ERR_TYPE;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success `f` owns the descriptor and closes it; on failure it is still ours to close.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return REGULIER_ERR_OUVERTURE;
    }
    return REGULIER_OK;
#else
    f.setFileName(QFile::decodeName(QByteArray::fromStdString(chemin)));
    return OuvreFichierRegulier(f);
#endif
}

bool MemeFichier(const std::string& a, const std::string& b) {
#if defined(Q_OS_UNIX)
    struct stat sa {
    }, sb{};
    // Device and inode together identify a file, so hard links match as well as symbolic ones.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
#else
    const QFileInfo ia(QFile::decodeName(QByteArray::fromStdString(a)));
    const QFileInfo ib(QFile::decodeName(QByteArray::fromStdString(b)));
    return ia.exists() && ib.exists() && ia.canonicalFilePath() == ib.canonicalFilePath();
#endif
}
