// libFuzzer target: the driver's reply parsing. The input is a list of replies separated by "#~";
// every getter of both channels reads from it in turn (an exhausted list answers with a timeout).
#include "driver/rq7310.h"
#include "editor/edition.h"
#include "script_session.h"

#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace {

// Uses abort rather than assert, so a failed check still stops the run when NDEBUG is defined.
void Verifie(bool ok) {
    if (!ok) std::abort();
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto script = OuvreSessionScript();
    std::string_view in(reinterpret_cast<const char*>(data), size);
    // N separators queue N+1 replies: "a#~#~b" gives "a", an empty reply and "b", and an empty
    // input queues one empty reply.
    for (size_t from = 0;;) {
        size_t sep = in.find("#~", from);
        script->replies.emplace_back(
            in.substr(from, sep == std::string_view::npos ? std::string_view::npos : sep - from));
        if (sep == std::string_view::npos) break;
        from = sep + 2;
    }
    // The queue is not refilled between channels, so channel 1 starts on whatever replies channel
    // 0 left.
    for (int ch = 0; ch < 2; ++ch) {
        // Each -1 lies outside the range checked below, so a checked output that the getter leaves
        // unset aborts. The doubles start uninitialised and are not checked.
        int forme = -1, unite = -1, sortie = -1;
        double freq, ampl, offset, phase, sym;
        rq7310_Setup(G(), ch, &forme, &freq, &unite, &ampl, &offset, &phase, &sym, &sortie);
        Verifie(forme >= 0 && forme <= 6 && unite >= 1 && unite <= 5 && (sortie == 0 || sortie == 1));

        int type = -1, fme = -1, source = -1;
        double prof, fmod, dev;
        rq7310_getModulation(G(), ch, &type, &prof, &fmod, &dev, &fme, &source);
        Verifie(type >= 0 && type <= 6);

        int etat = -1, src = -1, trig = -1, loi = -1, dir = -1;
        double debut, fin, duree;
        rq7310_getSweep(G(), ch, &etat, &debut, &fin, &duree, &src, &trig, &loi, &dir);
        Verifie(etat == 0 || etat == 1);

        int bEtat = -1, mode = -1, pol = -1, front = -1, cycles = -1;
        double periode, phaseDep;
        rq7310_getBurst(G(), ch, &bEtat, &mode, &periode, &phaseDep, &pol, &front, &cycles);
        Verifie(bEtat == 0 || bEtat == 1);
    }
    rq7310_ArbName(G());
    Verifie(G().NomARB.size() <= 10);
    for (const std::string& n : G().NomARB) Verifie(n.size() < 30);
    // The input's length picks the slot, 1 to 10: 23 bytes give slot 4.
    rq7310_ArbRead(G(), 1 + int(size % 10), Trace());
    // The result of the read is ignored: even after a failed one, every point must be finite and
    // within -8192 to 8191.
    for (const double v : std::span(Trace(), NB_POINTS)) Verifie(std::isfinite(v) && v >= -8192 && v <= 8191);
    return 0;
}
