// libFuzzer target: zempra-fenetre.ini, the QSettings file of the window places, the connection
// choice, the recent addresses and the transfer check. Whatever it holds, the readers return, and
// what is written then reads back as written.
#include "driver/liaison.h"
#include "remote/verification.h"
#include "shell/main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir racine;
    static unsigned n = 0;
    // A folder per input: QSettings keeps files it has read in a cache keyed by name.
    const QString dossier = racine.filePath(QString::number(n++));
    if (!QDir().mkpath(dossier)) std::abort();
    dossierReglages = dossier.toStdString();
    {
        QFile f(QString::fromStdString(CheminFenetre()));
        if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    VerificationActive();
    RessourceChoisie();
    if (AdressesRecentes().size() > size_t(NB_ADRESSES_RECENTES)) std::abort();

    MemoAdresse("127.0.0.1:5025");
    const std::vector<std::string> recentes = AdressesRecentes();
    if (recentes.empty() || recentes.front() != "127.0.0.1:5025") std::abort();
    ChoisitRessource("TCPIP0::127.0.0.1::5025::SOCKET");
    if (RessourceChoisie() != "TCPIP0::127.0.0.1::5025::SOCKET") std::abort();
    const bool active = !(size & 1);
    ActiveVerification(active);
    if (VerificationActive() != active) std::abort();
    QDir(dossier).removeRecursively();
    return 0;
}
