#include "remote/verification.h"

#include <QSettings>
#include <QString>

#include <cmath>
#include <vector>

#include "driver/rq7310.h"
#include "editor/edition.h"
#include "shell/main.h"

namespace {

// The settings beside zempra.ini (whose lines keep their meaning).
QString CheminReglages() { return QString::fromStdString(CheminAppli("zempra-fenetre.ini")); }
constexpr const char* kCle = "transferts/verification";

// The value the generator keeps for `v`: as rq7310_ArbStores codes it and rq7310_ArbRead decodes it.
int Code(double v) {
    double t = std::trunc(v);
    long long c = std::fabs(t) < 1e18 ? static_cast<long long>(t) : 0;
    int w = static_cast<int>(c & 0x3FFF);
    return w > 8191 ? w - 16384 : w;
}

}   // namespace

EcartStock CompareStock(const double* envoyes, const double* lus) {
    EcartStock e;
    for (int i = 0; i < NB_POINTS; ++i) {
        const int attendu = Code(envoyes[i]);
        if (lus[i] == attendu) continue;
        if (e.nombre++ == 0) {
            e.premier = i;
            e.envoye = attendu;
            e.lu = static_cast<int>(lus[i]);
        }
    }
    return e;
}

bool VerificationActive() { return QSettings(CheminReglages(), QSettings::IniFormat).value(kCle, true).toBool(); }

void ActiveVerification(bool active) {
    QSettings s(CheminReglages(), QSettings::IniFormat);
    s.setValue(kCle, active);
    s.sync();
}

int VerifieStock(int store, EcartStock* ecart) {
    std::vector<double> lus(NB_POINTS);
    const int st = rq7310_ArbRead(store, lus.data());
    if (st < 0) return st;
    *ecart = CompareStock(tabTrace, lus.data());
    return ecart->nombre ? VERIF_ECART : VERIF_OK;
}
