// Read-back comparison of a store.
#include "remote/verifie.h"

#include "driver/rq7310.h"

#include <algorithm>
#include <cmath>
#include <vector>

int CodeStocke(double point) {
    const double t = std::trunc(point);
    // The bound keeps the cast within long long; a NaN fails the comparison too and codes as 0.
    const long long code = std::fabs(t) < 1e18 ? static_cast<long long>(t) : 0;
    // Masking gives 0..16383 and the upper half stands for negatives: -1 masks to 16383 and
    // returns as -1, 8192 becomes -8192.
    const int mot = static_cast<int>(code & 0x3FFF);
    return mot > 8191 ? mot - 16384 : mot;
}

EcartStock CompareStock(const double* envoye, const double* relu, int n) {
    EcartStock e;
    for (int i = 0; i < n; ++i) {
        const int a = CodeStocke(envoye[i]), b = CodeStocke(relu[i]);
        if (a == b) continue;
        if (e.nombre++ == 0) {
            e.premier = i;
            e.envoye = a;
            e.relu = b;
        }
    }
    return e;
}

int VerifieStock(int store, const double* envoye, EcartStock* ecart) {
    std::vector<double> garde(tabTrace, tabTrace + NB_POINTS);
    const int st = rq7310_ArbRecall(store);
    if (st >= 0) *ecart = CompareStock(envoye, tabTrace);
    // The recall works through the shared tabTrace, so its points are put back even after a
    // failure.
    std::copy(garde.begin(), garde.end(), tabTrace);
    return st;
}
