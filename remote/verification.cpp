/*
 * Checks a store by reading it back into a local buffer and comparing it with the points sent
 * through instrument::compareStore, whose result is copied into an EcartStock; the on/off option
 * is kept apart in the settings file, and VerifieStock does not consult it.
 */
#include "remote/verification.h"

#include <QSettings>
#include <QString>

#include <cmath>
#include <vector>

#include "core/waveform.h"
#include "driver/rq7310.h"
#include "instrument/verification.h"
#include "shell/ini.h"
#include "shell/main.h"

namespace {

constexpr const char* kCle = "transferts/verification";
ReglagesFichier Reglages() { return ReglagesFichier(CheminFenetre()); }

}   // namespace

int CodeStocke(double point) { return core::Waveform::storedCode(point); }

EcartStock CompareStock(const double* envoyes, const double* relus, int n) {
    const instrument::StoreMismatch m = instrument::compareStore(envoyes, relus, n);
    return EcartStock{m.count, m.first, m.sent, m.read};
}

bool VerificationActive() { return Reglages().value(kCle, true).toBool(); }

void ActiveVerification(bool active) {
    ReglagesFichier s = Reglages();
    s.setValue(kCle, active);
    s.sync();
}

int VerifieStock(Generateur& g, int store, const double* envoyes, EcartStock* ecart) {
    std::vector<double> relus(NB_POINTS);
    const int st = rq7310_ArbRead(g, store, relus.data());
    // Leaves before *ecart is written, so after a failed read it still holds the caller's values.
    if (st < 0) return st;
    *ecart = CompareStock(envoyes, relus.data());
    return ecart->nombre ? VERIF_ECART : VERIF_OK;
}
