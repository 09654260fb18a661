// Formula editor panel: the expression previewed at each keystroke as the models panel previews a
// shape, the same actions and scaling, OK dimmed while the expression is wrong; a result in codes or
// in volts at the document's playback settings; the last formulas kept in zempra-fenetre.ini.
#include <QSettings>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/formule.h"
#include "core/saisie.h"
#include "core/waveform.h"
#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/edition_int.h"
#include "editor/historique.h"
#include "editor/unites.h"
#include "langue/catalogue.h"
#include "langue/messages.h"
#include "platform/analysis/analysis.h"
#include "platform/ui/userint.h"
#include "shell/ini.h"
#include "shell/main.h"
#include "shell/traduction.h"

namespace {

constexpr int NB_RECENTES = 10;
constexpr const char* FORMULE_DEFAUT = "8191*sin(2*pi*t)";

QStringList LitRecentes() {
    ReglagesFichier f(CheminFenetre());
    QStringList l;
    const int n = f.beginReadArray("formules");
    for (int i = 0; i < n && l.size() < NB_RECENTES; ++i) {
        f.setArrayIndex(i);
        const QString e = f.value("expr").toString();
        if (!e.trimmed().isEmpty() && !l.contains(e)) l << e;
    }
    f.endArray();
    return l;
}

// The formula goes first; an older copy of it and the oldest beyond NB_RECENTES drop out.
void Retient(const std::string& expr) {
    QStringList l = LitRecentes();
    const QString e = QString::fromStdString(expr);
    l.removeAll(e);
    l.prepend(e);
    while (l.size() > NB_RECENTES) l.removeLast();
    ReglagesFichier f(CheminFenetre());
    f.remove("formules");
    f.beginWriteArray("formules", int(l.size()));
    for (int i = 0; i < l.size(); ++i) {
        f.setArrayIndex(i);
        f.setValue("expr", l[i]);
    }
    f.endArray();
    f.sync();
}

void RemplitRecentes(const QStringList& l) {
    const int p = Panel[panneau::FORMULE];
    ClearListCtrl(p, formule::RECENTES);
    for (int i = 0; i < l.size(); ++i) InsertListItem(p, formule::RECENTES, -1, l[i].toUtf8().constData(), i);
    SetCtrlAttribute(p, formule::RECENTES, ATTR_DIMMED, l.isEmpty() ? 1 : 0);
}

const double* Abscisses() {
    static const std::vector<double> x = [] {
        std::vector<double> v(NB_POINTS);
        for (int i = 0; i < NB_POINTS; ++i) v[i] = i;
        return v;
    }();
    return x.data();
}

struct Reglages {
    std::string expr;
    int first, last, action, echelle;
    bool volts;   // the result is in volts (a product's factor has no unit: never then)
};

Reglages LitReglages() {
    const int p = Panel[panneau::FORMULE];
    Reglages r{};
    GetCtrlVal(p, formule::EXPR, &r.expr);
    GetCtrlVal(p, formule::FIRST, &r.first);
    GetCtrlVal(p, formule::LAST, &r.last);
    GetCtrlVal(p, formule::ACTION, &r.action);
    GetCtrlVal(p, formule::ECHELLE, &r.echelle);
    int unite = 0;
    GetCtrlVal(p, formule::UNITE, &unite);
    r.volts = unite == 1 && r.action != 3;
    r.first = std::clamp(r.first, 0, nbTab - 1);
    r.last = std::clamp(r.last, 0, nbTab - 1);
    return r;
}

void Etat(const std::string& texte, bool erreur) {
    const int p = Panel[panneau::FORMULE];
    SetCtrlVal(p, formule::ETAT, texte.c_str());
    SetCtrlAttribute(p, formule::ETAT, ATTR_TEXT_COLOR, erreur ? VAL_RED : VAL_BLACK);
    SetCtrlAttribute(p, formule::OK, ATTR_DIMMED, erreur ? 1 : 0);
}

std::string Volts(double v) { return saisie::Ecrit(v, "V", 5, QChar(GetDecimalMark())).toStdString(); }

// The variables in the expression's tooltip, with the playback settings they are taken at.
void Bulle(const core::Playback& l) {
    char buf[1024];
    std::snprintf(buf, sizeof buf, formule_bulle[langue],
                  saisie::Ecrit(l.frequency, "Hz", 10, QChar(GetDecimalMark())).toUtf8().constData(),
                  saisie::Ecrit(l.amplitude, "Vpp", 5, QChar(GetDecimalMark())).toUtf8().constData(),
                  Volts(l.offset).c_str());
    SetCtrlAttribute(Panel[panneau::FORMULE], formule::EXPR, ATTR_TOOLTIP_TEXT, buf);
}

}   // namespace

// Evaluates and previews; false (OK dimmed, the message shown, no preview) when the formula is refused.
bool Editeur::ApercuFormule() {
    const Reglages r = LitReglages();
    const int pp = Panel[panneau::PRINC];
    auto retirePreview = [&] {
        if (plotmath > 0) DeleteGraphPlot(pp, princ::GRAPHE, plotmath, VAL_IMMEDIATE_DRAW);
        plotmath = 0;
    };
    if (r.last < r.first) {
        retirePreview();
        Etat(math_erreur[langue], true);
        return false;
    }
    SetCtrlAttribute(Panel[panneau::FORMULE], formule::UNITE, ATTR_DIMMED, r.action == 3 ? 1 : 0);
    const core::Playback& lecture = doc_.playback();
    if (r.volts && lecture.amplitude == 0.0) {
        retirePreview();
        Etat(volts_sans_amplitude[langue], true);
        return false;
    }
    const ResultatFormule res = EvalueFormule(r.expr, r.first, r.last, fctMath, lecture.frequency);
    if (!res.Ok()) {
        retirePreview();
        Etat(TexteErreurFormule(res, langue), true);
        return false;
    }
    // Volts replace a level, or are added or subtracted as a change of level.
    if (r.volts)
        for (int k = 0; k <= r.last - r.first; ++k) fctMath[k] = CodesDeVolts(lecture, fctMath[k], r.action == 0);
    const int ecretes = CombineModele(r.action, r.first, r.last, r.echelle);
    double M = 0.0, m = 0.0;
    int iM = 0, im = 0;
    MaxMin1D(tabTemp + r.first, r.last - r.first + 1, &M, &iM, &m, &im);
    char buf[256];
    if (r.volts)
        std::snprintf(buf, sizeof buf, formule_valeurs_volts[langue],
                      Volts(core::Waveform::volts(m, lecture.amplitude, lecture.offset)).c_str(),
                      Volts(core::Waveform::volts(M, lecture.amplitude, lecture.offset)).c_str());
    else
        std::snprintf(buf, sizeof buf, formule_valeurs[langue], m, M);
    std::string etat = buf;
    if (ecretes) {   // the preview shows the clipped curve: say so
        std::snprintf(buf, sizeof buf, formule_ecretes[langue], ecretes);
        etat += buf;
    }
    Etat(etat, false);

    if (plotmath > 0) DeleteGraphPlot(pp, princ::GRAPHE, plotmath, VAL_DELAYED_DRAW);
    plotmath = PlotXY(pp, princ::GRAPHE, Abscisses() + r.first, tabTemp + r.first, r.last - r.first + 1, VAL_DOUBLE,
                      VAL_DOUBLE, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1, VAL_MAGENTA);
    return true;
}

void Editeur::OuvreFormule() {
    const int p = Panel[panneau::FORMULE];
    TradFormule();
    const QStringList recentes = LitRecentes();
    RemplitRecentes(recentes);
    std::string expr;
    GetCtrlVal(p, formule::EXPR, &expr);
    if (expr.empty())
        SetCtrlVal(p, formule::EXPR, recentes.isEmpty() ? FORMULE_DEFAUT : recentes.front().toUtf8().constData());
    Bulle(doc_.playback());
    SetCtrlVal(p, formule::UNITE, VueEnVolts() ? 1 : 0);   // the result's unit: the view's, each time it opens
    Clear1D(tabTemp, nbTab);
    ApercuFormule();
    PlaceACote(p);
    InstallPopup(p);
    SetActiveCtrl(p, formule::EXPR);
}

void Editeur::Formule(int panel, int control, int event) {
    if (event == EVENT_VAL_CHANGED && control == formule::RECENTES) {
        int index = -1;
        char texte[1024] = "";
        if (GetCtrlIndex(panel, formule::RECENTES, &index) < 0 || index < 0) return;
        GetLabelFromIndex(panel, formule::RECENTES, index, texte);
        SetCtrlVal(panel, formule::EXPR, texte);
        ApercuFormule();
    } else if (event == EVENT_VAL_CHANGED &&
               ((control >= formule::EXPR && control <= formule::ECHELLE) || control == formule::UNITE)) {
        ApercuFormule();
    } else if (event == EVENT_COMMIT && control == formule::OK) {
        // The settings may have changed since the last preview (a value typed without Enter).
        if (!ApercuFormule()) return;
        const Reglages r = LitReglages();
        doc_.beginEdit(etape_formule);
        Copy1D(tabTemp + r.first, r.last - r.first + 1, trace() + r.first);
        doc_.endEdit();
        Retient(r.expr);
        MinMax(trace());
        HidePanel(panel);
    } else if (event == EVENT_COMMIT && control == formule::QUITTER) {
        MinMax(trace());
        HidePanel(panel);
    }
}

int TraitFormule(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (Editeur* e = EditeurDe(callbackData)) e->Formule(panel, control, event);
    return 0;
}
