// Places where writing fails as on a real machine: a small tmpfs filled to the last byte (mounted by
// the test, so root only: the test skips otherwise), a FIFO and a character device of the test's own.
#pragma once

#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>

class DisquePlein {
public:
    // A 64 KB tmpfs on a temporary folder; ok() false when it cannot be mounted (not root).
    DisquePlein() {
        monte_ = dir_.isValid() && ::geteuid() == 0 &&
                 ::mount("tmpfs", dir_.path().toLocal8Bit().constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                         "size=64k,mode=0755") == 0;
    }
    ~DisquePlein() {
        if (monte_) ::umount2(dir_.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    DisquePlein(const DisquePlein&) = delete;
    DisquePlein& operator=(const DisquePlein&) = delete;
    bool ok() const { return monte_; }
    std::string chemin(const char* nom) const { return dir_.filePath(nom).toStdString(); }
    // Writes `contenu` as `nom` (the old file a save must keep), then takes every byte left.
    void ancien(const char* nom, const std::string& contenu) const {
        const int fd = ::open(chemin(nom).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return;
        size_t fait = 0;
        for (ssize_t n = 0;
             fait < contenu.size() && (n = ::write(fd, contenu.data() + fait, contenu.size() - fait)) > 0;)
            fait += size_t(n);
        ::close(fd);
    }
    void remplit() const {
        const int fd = ::open(chemin(".remplissage").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        static const char bloc[4096] = {};
        if (fd < 0) return;
        while (::write(fd, bloc, sizeof bloc) > 0) {}
        while (::write(fd, bloc, 1) > 0) {}
        ::close(fd);
    }
    // The names in the folder, hidden ones (temporary files) but the filler included.
    QStringList fichiers() const {
        QStringList l = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        l.removeAll(".remplissage");
        return l;
    }

private:
    QTemporaryDir dir_;
    bool monte_ = false;
};

// A FIFO in `dir` (no reader), and, as root, a node of /dev/null's kind; "" when it cannot be made.
inline std::string FifoDans(const QTemporaryDir& dir, const char* nom) {
    const std::string p = dir.filePath(nom).toStdString();
    return ::mkfifo(p.c_str(), 0600) == 0 ? p : std::string();
}
inline std::string NoeudNulDans(const QTemporaryDir& dir, const char* nom) {
    const std::string p = dir.filePath(nom).toStdString();
    return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? p : std::string();
}
