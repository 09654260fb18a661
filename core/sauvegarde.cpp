#include "core/sauvegarde.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#else
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#endif

#if defined(Q_OS_UNIX)
namespace {

bool EcritTout(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

std::string Dossier(const std::string& chemin) {
    const size_t k = chemin.rfind('/');
    if (k == std::string::npos) return ".";
    return k == 0 ? "/" : chemin.substr(0, k);
}

// The end of a chain of links (the path itself when it is none); false for a loop or a too long chain.
bool FinDesLiens(std::string chemin, std::string* fin) {
    for (int n = 0; n < 40; ++n) {
        struct stat st {};
        if (::lstat(chemin.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *fin = chemin;
            return true;
        }
        char cible[PATH_MAX];
        const ssize_t l = ::readlink(chemin.c_str(), cible, sizeof cible - 1);
        if (l <= 0) return false;
        const std::string c(cible, size_t(l));
        chemin = c[0] == '/' ? c : Dossier(chemin) + "/" + c;
    }
    return false;
}

// The mode a new file gets: 0666 less the umask, read without changing it.
mode_t ModeNeuf() {
    mode_t masque = 022;
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char ligne[128];
        while (std::fgets(ligne, sizeof ligne, f))
            if (std::strncmp(ligne, "Umask:", 6) == 0) masque = mode_t(std::strtoul(ligne + 6, nullptr, 8));
        std::fclose(f);
    }
    return 0666 & ~masque;
}

int EcritDirect(const std::string& chemin, const char* p, size_t n) {
    // Non-blocking open: a FIFO without reader fails at once (ENXIO) instead of waiting.
    const int fd = ::open(chemin.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return SAUVE_ERR_OUVERTURE;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const bool ok = EcritTout(fd, p, n);
    return ::close(fd) == 0 && ok ? SAUVE_OK : SAUVE_ERR_ECRITURE;
}

}   // namespace

int SauveFichier(const std::string& chemin, const void* donnees, size_t taille) {
    if (chemin.empty() || chemin.find('\0') != std::string::npos) return SAUVE_ERR_OUVERTURE;
    const char* p = static_cast<const char*>(donnees);
    std::string cible;
    if (!FinDesLiens(chemin, &cible)) return SAUVE_ERR_OUVERTURE;
    struct stat st {};
    const bool existe = ::stat(cible.c_str(), &st) == 0;
    if (existe && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) return EcritDirect(cible, p, taille);
    if (existe && !S_ISREG(st.st_mode)) return SAUVE_ERR_TYPE;

    const size_t k = cible.rfind('/');
    std::string modele = k == std::string::npos ? std::string() : cible.substr(0, k + 1);
    modele += "." + (k == std::string::npos ? cible : cible.substr(k + 1)) + ".XXXXXX";
    std::string tmp = modele;
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return SAUVE_ERR_OUVERTURE;
    bool ok = EcritTout(fd, p, taille);
    ok = ok && ::fchmod(fd, existe ? (st.st_mode & 07777) : ModeNeuf()) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    // The target must still be a regular file or nothing when the temporary file takes its place.
    struct stat avant {};
    if (ok && ::lstat(cible.c_str(), &avant) == 0 && !S_ISREG(avant.st_mode)) {
        ::unlink(tmp.c_str());
        return SAUVE_ERR_TYPE;
    }
    if (!ok || ::rename(tmp.c_str(), cible.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return SAUVE_ERR_ECRITURE;
    }
    return SAUVE_OK;
}

#else

int SauveFichier(const std::string& chemin, const void* donnees, size_t taille) {
    const QString nom = QFile::decodeName(QByteArray::fromStdString(chemin));
    const QFileInfo info(nom);
    if (info.exists() && !info.isFile()) return SAUVE_ERR_TYPE;
    // Unbuffered: a failed write is seen here, not in a flush commit() would ignore.
    QSaveFile f(nom);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return SAUVE_ERR_OUVERTURE;
    if (f.write(static_cast<const char*>(donnees), qint64(taille)) != qint64(taille)) {
        f.cancelWriting();
        return SAUVE_ERR_ECRITURE;
    }
    return f.commit() ? SAUVE_OK : SAUVE_ERR_ECRITURE;
}

#endif
