#include "remote/verification.h"

#include <QSettings>
#include <QString>

#include <cmath>
#include <vector>

#include "driver/rq7310.h"
#include "shell/ini.h"
#include "shell/main.h"

namespace {

constexpr const char* kCle = "transferts/verification";
ReglagesFichier Reglages() { return ReglagesFichier(CheminFenetre()); }

}   // namespace

int CodeStocke(double point) {
    const double t = std::trunc(point);
    const long long code = std::fabs(t) < 1e18 ? static_cast<long long>(t) : 0;
    const int mot = static_cast<int>(code & 0x3FFF);
    return mot > 8191 ? mot - 16384 : mot;
}

EcartStock CompareStock(const double* envoyes, const double* relus, int n) {
    EcartStock e;
    for (int i = 0; i < n; ++i) {
        const int attendu = CodeStocke(envoyes[i]);
        if (relus[i] == attendu) continue;
        if (e.nombre++ == 0) {
            e.premier = i;
            e.envoye = attendu;
            e.relu = static_cast<int>(relus[i]);
        }
    }
    return e;
}

bool VerificationActive() { return Reglages().value(kCle, true).toBool(); }

void ActiveVerification(bool active) {
    ReglagesFichier s = Reglages();
    s.setValue(kCle, active);
    s.sync();
}

int VerifieStock(int store, const double* envoyes, EcartStock* ecart) {
    std::vector<double> relus(NB_POINTS);
    const int st = rq7310_ArbRead(store, relus.data());
    if (st < 0) return st;
    *ecart = CompareStock(envoyes, relus.data());
    return ecart->nombre ? VERIF_ECART : VERIF_OK;
}
