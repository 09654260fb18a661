// Units of the view: the choice, the read-out texts, values typed in volts.
#include "editor/unites.h"

#include <QString>

#include <cmath>
#include <cstdio>

#include "core/saisie.h"
#include "core/waveform.h"
#include "editor/edition_int.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/ini.h"
#include "shell/main.h"

namespace {

constexpr const char* kCleUnites = "vue/unites";
int enVoltsLu = -1;   // read from the settings file once; View > Units changes it

// Asked for again at each call rather than kept, so texts and typed values use the mark in force
// at that moment.
QChar Marque() { return QLatin1Char(GetDecimalMark()); }

// Passes all five strings whatever the format uses: printf ignores surplus arguments, so a format
// with one %s works as well as one with five. The result is cut at 1023 bytes.
std::string Formate(const char* format, const std::string& a, const std::string& b = {}, const std::string& c = {},
                    const std::string& d = {}, const std::string& e = {}) {
    char buf[1024];
    std::snprintf(buf, sizeof buf, format, a.c_str(), b.c_str(), c.c_str(), d.c_str(), e.c_str());
    return buf;
}

}   // namespace

bool VueEnVolts() {
    // A missing key or any text other than "volts" counts as codes. The answer stays in enVoltsLu,
    // so the file is not read again.
    if (enVoltsLu < 0)
        enVoltsLu = ReglagesFichier(CheminFenetre()).value(kCleUnites).toString() == QLatin1String("volts") ? 1 : 0;
    return enVoltsLu != 0;
}

void ChoisitVueEnVolts(bool volts) {
    // Set before the file is written, so VueEnVolts gives the new choice at once, even if the file
    // was never read.
    enVoltsLu = volts ? 1 : 0;
    ReglagesFichier s(CheminFenetre());
    s.setValue(kCleUnites, volts ? QStringLiteral("volts") : QStringLiteral("codes"));
}

std::string TexteSecondes(double secondes, int chiffres) {
    return saisie::Ecrit(secondes, "s", chiffres, Marque()).toStdString();
}

std::string TexteVolts(double volts, int chiffres) {
    return saisie::Ecrit(volts, "V", chiffres, Marque()).toStdString();
}

std::string LectureX(double point, const core::Playback& p, bool volts) {
    if (!volts) return TexteArrondi("X = ", point);
    return TexteSecondes(core::Waveform::seconds(point, p.frequency));   // the unit names the axis
}

std::string LectureY(double valeur, const core::Playback& p, bool volts) {
    if (!volts) return TexteArrondi("Y = ", valeur);
    return TexteVolts(core::Waveform::volts(valeur, p.amplitude, p.offset));
}

// Both quantities are asked for with 6 significant digits and right-aligned in 11 characters, the
// point number in 5; a longer text widens its column instead of being cut.
std::string LigneTableauVolts(int point, double valeur, const core::Playback& p) {
    // Columns aligned in characters (µ is one character of two bytes).
    const QString t = QString::fromStdString(TexteSecondes(core::Waveform::seconds(point, p.frequency), 6));
    const QString v = QString::fromStdString(TexteVolts(core::Waveform::volts(valeur, p.amplitude, p.offset), 6));
    return QStringLiteral("%1 : %2 : %3").arg(point, 5).arg(t, 11).arg(v, 11).toStdString();
}

// On success only *code is written, on failure only *raison; the caller's other variable keeps its
// value.
bool CodeDeVolts(const std::string& texte, const core::Playback& p, int* code, std::string* raison) {
    const saisie::Lecture l = saisie::Lit(QString::fromStdString(texte), saisie::Grandeur::Tension, Marque());
    if (!l.ok()) {
        *raison = Formate(tabnew_pas_tension[langue], texte);
        return false;
    }
    const double v = l.valeur();
    // Rounded while still a double, so that the range test below comes before the conversion to
    // int, which is undefined for a value an int cannot hold.
    const double c = std::nearbyint(core::Waveform::fromVolts(v, p.amplitude, p.offset));
    // Written as a negated "within range" so that a NaN, which fails both comparisons, is refused
    // too.
    if (!(c >= core::kCodeMin && c <= core::kCodeMax)) {
        *raison = Formate(tabnew_hors_codes[langue], TexteVolts(v, 6),
                          saisie::Ecrit(p.amplitude, "Vpp", 6, Marque()).toStdString(), TexteVolts(p.offset, 6),
                          TexteVolts(core::Waveform::volts(core::kCodeMin, p.amplitude, p.offset), 6),
                          TexteVolts(core::Waveform::volts(core::kCodeMax, p.amplitude, p.offset), 6));
        return false;
    }
    *code = int(c);
    return true;
}
