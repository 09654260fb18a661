// Labelling of the panels in the current language: each popup just before it is shown,
// the main window on each language change.
#include <QLabel>

#include <algorithm>
#include <cstdio>
#include <string>

#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/traduction.h"
#include "shell/workspace.h"

namespace {

enum Sorte { TITRE, ETIQUETTE, TEXTE, BULLE };

// One catalogue entry shown on a panel: its title (control 0), a control's label, a text control's value, or a
// control's tooltip.
struct Libelle {
    int panneau;
    Sorte sorte;
    int ctrl;
    const char* const* entree;
};

const Libelle kLibelles[] = {
    {panneau::CONNEXION, TITRE, 0, con_titre},
    {panneau::CONNEXION, ETIQUETTE, connexion::LISTE, con_trouves},
    {panneau::CONNEXION, ETIQUETTE, connexion::ADRESSE, con_adresse},
    {panneau::CONNEXION, ETIQUETTE, connexion::RECENTES, con_recentes},
    {panneau::CONNEXION, ETIQUETTE, connexion::CONNECTER, con_connecter},
    {panneau::CONNEXION, ETIQUETTE, connexion::AJOUTER, con_ajouter},
    {panneau::CONNEXION, ETIQUETTE, connexion::DECONNECTER, con_deconnecter},
    {panneau::CONNEXION, ETIQUETTE, connexion::CHERCHER, con_chercher},
    {panneau::CONNEXION, ETIQUETTE, connexion::QUITTER, con_fermer},
    {panneau::CONNEXION, TEXTE, connexion::ETAT, con_etat_non},

    {panneau::MATH, TITRE, 0, pan_math},
    {panneau::MATH, ETIQUETTE, math::FORME, math_form},
    {panneau::MATH, ETIQUETTE, math::FIRST, math_first},
    {panneau::MATH, ETIQUETTE, math::LAST, math_last},
    {panneau::MATH, ETIQUETTE, math::AMP, math_amp},
    {panneau::MATH, ETIQUETTE, math::OFFSET, math_offset},
    {panneau::MATH, ETIQUETTE, math::NBPER, math_nbper},
    {panneau::MATH, ETIQUETTE, math::ACTION, math_action},
    {panneau::MATH, ETIQUETTE, math::ECHELLE, math_echelle},
    {panneau::MATH, ETIQUETTE, math::UNITE, math_unite},
    {panneau::MATH, ETIQUETTE, math::QUITTER, annuler},

    {panneau::TRACE, TEXTE, trace::INSTRUCTION, depl_courbe},
    {panneau::TRACE, ETIQUETTE, trace::DEBUT, inter_debut},
    {panneau::TRACE, ETIQUETTE, trace::LARGEUR, inter_larg},
    {panneau::TRACE, ETIQUETTE, trace::REECHANT, inter_reech},
    {panneau::TRACE, ETIQUETTE, trace::QUITTER, annuler},

    {panneau::TABLEAU, TITRE, 0, pan_tab},
    {panneau::TABLEAU, TEXTE, tableau::TEXTE, tab_text},
    {panneau::TABLEAU, ETIQUETTE, tableau::LISTE, tab_tabx},
    {panneau::TABLEAU, ETIQUETTE, tableau::QUITTER, annuler},

    {panneau::TABNEW, TITRE, 0, pan_tab},
    {panneau::TABNEW, ETIQUETTE, tabnew::VAL, tabnew_val},
    {panneau::TABNEW, ETIQUETTE, tabnew::QUITTER, annuler},

    {panneau::PARAM, TITRE, 0, pan_param},
    {panneau::PARAM, ETIQUETTE, param::UAMPL, param_msgAmp1},
    {panneau::PARAM, ETIQUETTE, param::UAMPL2, param_msgAmp2},
    {panneau::PARAM, ETIQUETTE, param::UOFFSET, param_msgDC1},
    {panneau::PARAM, ETIQUETTE, param::UOFFSET2, param_msgDC2},
    {panneau::PARAM, ETIQUETTE, param::USYM, param_msgsymSquare},
    {panneau::PARAM, ETIQUETTE, param::USYM2, param_msgsymSquare},
    {panneau::PARAM, ETIQUETTE, param::UPHASE, param_msgPhase},
    {panneau::PARAM, ETIQUETTE, param::UPHASE2, param_msgPhase},
    {panneau::PARAM, ETIQUETTE, param::FORME, param_standard},
    {panneau::PARAM, ETIQUETTE, param::FORME2, param_standard},
    {panneau::PARAM, ETIQUETTE, param::QUITTER, retour},
    {panneau::PARAM, ETIQUETTE, param::APPLIQUER, param_appliquer},
    {panneau::PARAM, ETIQUETTE, param::REVENIR, param_revenir},
    {panneau::PARAM, ETIQUETTE, param::FREQ, param_frequence},
    {panneau::PARAM, ETIQUETTE, param::FREQ2, param_frequence},
    {panneau::PARAM, ETIQUETTE, param::SORTIE, param_sortie},
    {panneau::PARAM, ETIQUETTE, param::SORTIE2, param_sortie},

    {panneau::ARB, TITRE, 0, pan_arb},
    {panneau::ARB, ETIQUETTE, arb::QUITTER, retour},

    {panneau::MOD, TITRE, 0, pan_mod},
    {panneau::MOD, ETIQUETTE, mod::QUITTER, retour},

    {panneau::SWEEP, TITRE, 0, pan_sweep},
    {panneau::SWEEP, TEXTE, sweep::TXTTEMPS, sweep_msgramp},
    {panneau::SWEEP, ETIQUETTE, sweep::QUITTER, retour},
    {panneau::SWEEP, ETIQUETTE, sweep::TRIG, txt_trig_manuel},
    {panneau::SWEEP, TEXTE, sweep::ETAT, mode_arret},
    {panneau::SWEEP, ETIQUETTE, sweep::ARRET, mode_couper},

    {panneau::BURST, TITRE, 0, pan_burst},
    {panneau::BURST, TEXTE, burst::TXTCYCLES, burst_msgburst},
    {panneau::BURST, TEXTE, burst::TXTPHASE, burst_msgphase},
    {panneau::BURST, ETIQUETTE, burst::QUITTER, retour},
    {panneau::BURST, ETIQUETTE, burst::TRIG, txt_trig_manuel},
    {panneau::BURST, TEXTE, burst::ETAT, mode_arret},
    {panneau::BURST, ETIQUETTE, burst::ARRET, mode_couper},

    {panneau::ENVARB, TITRE, 0, pan_envarb},
    {panneau::ENVARB, ETIQUETTE, envarb::NUMERO, envarb_num},
    {panneau::ENVARB, ETIQUETTE, envarb::NOM, envarb_nom},
    {panneau::ENVARB, ETIQUETTE, envarb::FREQ, envarb_freq},
    {panneau::ENVARB, ETIQUETTE, envarb::CANAL, envarb_jouer},
    {panneau::ENVARB, ETIQUETTE, envarb::AMPL, envarb_ampl},
    {panneau::ENVARB, ETIQUETTE, envarb::OFFSET, envarb_dc},
    {panneau::ENVARB, ETIQUETTE, envarb::QUITTER, annuler},

    {panneau::LECARB, TITRE, 0, pan_lecarb},
    {panneau::LECARB, ETIQUETTE, lecarb::NUMERO, lecarb_num},
    {panneau::LECARB, ETIQUETTE, lecarb::QUITTER, retour},

    {panneau::IMPORTE, TITRE, 0, pan_import},
    {panneau::IMPORTE, ETIQUETTE, importe::COLONNE, imp_colonne},
    {panneau::IMPORTE, ETIQUETTE, importe::VARIABLE, imp_variable},
    {panneau::IMPORTE, ETIQUETTE, importe::ECHELLE, imp_echelle},
    {panneau::IMPORTE, ETIQUETTE, importe::APERCU, imp_apercu},
    {panneau::IMPORTE, ETIQUETTE, importe::SEPARATEUR, imp_separateur},
    {panneau::IMPORTE, ETIQUETTE, importe::DECIMALE, imp_decimale},
    {panneau::IMPORTE, TEXTE, importe::INSTRUCTION, imp_instruction},
    {panneau::IMPORTE, ETIQUETTE, importe::QUITTER, annuler},

    {panneau::EXPORTE, TITRE, 0, pan_export},
    {panneau::EXPORTE, ETIQUETTE, exporte::FREQ, exp_frequence},
    {panneau::EXPORTE, ETIQUETTE, exporte::QUITTER, annuler},

    {panneau::PRINC, TEXTE, princ::TXTCURSEUR, princ_curseur},
    {panneau::PRINC, ETIQUETTE, princ::QUITTER, annuler},
    {panneau::PRINC, TEXTE, princ::MSGMODIF, princ_msgmodif},
    {panneau::PRINC, TEXTE, princ::MSGSEG, princ_msgseg},
    {panneau::PRINC, BULLE, princ::GRAPHE, graphe_gestes},
    {panneau::PRINC, BULLE, princ::APERCU, apercu_gestes},
    {panneau::PRINC, TEXTE, princ::LECTURE, lect_titre},

    {panneau::FORMULE, TITRE, 0, pan_formule},
    {panneau::FORMULE, ETIQUETTE, formule::EXPR, formule_expr},
    {panneau::FORMULE, ETIQUETTE, formule::RECENTES, formule_recentes},
    {panneau::FORMULE, TEXTE, formule::AIDE, formule_aide},
    {panneau::FORMULE, ETIQUETTE, formule::FIRST, math_first},
    {panneau::FORMULE, ETIQUETTE, formule::LAST, math_last},
    {panneau::FORMULE, ETIQUETTE, formule::ACTION, math_action},
    {panneau::FORMULE, ETIQUETTE, formule::ECHELLE, math_echelle},
    {panneau::FORMULE, ETIQUETTE, formule::UNITE, formule_resultat},
    {panneau::FORMULE, ETIQUETTE, formule::QUITTER, annuler},

    {panneau::SPECTRE, TITRE, 0, pan_spectre},
    {panneau::SPECTRE, ETIQUETTE, spectre::UNITE, spectre_axe},
    {panneau::SPECTRE, ETIQUETTE, spectre::ETENDUE, spectre_etendue},
    {panneau::SPECTRE, ETIQUETTE, spectre::SEUIL, joint_seuil},
    {panneau::SPECTRE, ETIQUETTE, spectre::POINTS, joint_points},
    {panneau::SPECTRE, ETIQUETTE, spectre::LISSER, joint_lisser},
    {panneau::SPECTRE, ETIQUETTE, spectre::QUITTER, retour},
    {panneau::SPECTRE, ETIQUETTE, spectre::AFFICHAGE, spectre_affichage},
    {panneau::SPECTRE, ETIQUETTE, spectre::MARQUEUR1, spectre_marqueur1},
    {panneau::SPECTRE, ETIQUETTE, spectre::MARQUEUR2, spectre_marqueur2},
};

// Captions that stand for no control, found by their name in the layout.
struct Legende {
    int panneau;
    const char* nom;
    const char* const* entree;
};

const Legende kLegendes[] = {
    {panneau::SWEEP, "channelLabel", txt_canal},
    {panneau::SWEEP, "startLabel", sweep_debut},
    {panneau::SWEEP, "stopLabel", sweep_fin},
    {panneau::SWEEP, "timeLabel", sweep_temps},
    {panneau::SWEEP, "spacingLabel", sweep_loi},
    {panneau::SWEEP, "directionLabel", sweep_direction},
    {panneau::SWEEP, "triggerSourceLabel", txt_trigger},
    {panneau::SWEEP, "triggerOutLabel", txt_trig_sortie},

    {panneau::BURST, "channelLabel", txt_canal},
    {panneau::BURST, "modeLabel", txt_mode},
    {panneau::BURST, "periodLabel", burst_periode},
    {panneau::BURST, "cyclesLabel", burst_cycles},
    {panneau::BURST, "startPhaseLabel", burst_phase},
    {panneau::BURST, "triggerSourceLabel", txt_trigger},
    {panneau::BURST, "triggerOutLabel", txt_trig_sortie},
    {panneau::BURST, "polarityLabel", burst_polarite},

    {panneau::ARB, "channelLabel", txt_canal},
    {panneau::MOD, "channelLabel", txt_canal},
    {panneau::MOD, "modulationLabel", txt_modulation},
    {panneau::MOD, "shapeLabel", txt_forme},
    {panneau::MOD, "sourceLabel", txt_source},

    // The playback bar's captions keep their place: set as they are, not resized to their text.
    {panneau::PRINC, "playbackFrequencyLabel", lect_freq},
    {panneau::PRINC, "playbackAmplitudeLabel", lect_ampl},
    {panneau::PRINC, "playbackOffsetLabel", lect_offset},
};

// The first `nombre` items of a ring take these texts; the values stay.
void Choix(int panel, int ctrl, int nombre, const char* const* textes) {
    for (int i = 0; i < nombre; ++i) {
        int valeur = i;
        GetValueFromIndex(panel, ctrl, i, &valeur);
        ReplaceListItem(panel, ctrl, i, textes[i], valeur);
    }
}

// Shows every catalogue entry of a panel in the current language.
void Libelles(int n) {
    if (QWidget* racine = GetPanelWidget(Panel[n]))
        for (const Legende& l : kLegendes)
            if (l.panneau == n)
                if (auto* t = racine->findChild<QLabel*>(l.nom)) t->setText(QString::fromUtf8(l.entree[langue]));
    for (const Libelle& l : kLibelles) {
        if (l.panneau != n) continue;
        const char* texte = l.entree[langue];
        switch (l.sorte) {
        case TITRE: SetPanelAttribute(Panel[n], ATTR_TITLE, texte); break;
        case ETIQUETTE: SetCtrlAttribute(Panel[n], l.ctrl, ATTR_LABEL_TEXT, texte); break;
        case TEXTE: SetCtrlVal(Panel[n], l.ctrl, texte); break;
        case BULLE: SetCtrlAttribute(Panel[n], l.ctrl, ATTR_TOOLTIP_TEXT, texte); break;
        }
    }
}

// Frequency ceiling in MHz, no decimals.
std::string PlafondMHz(const char* texte, const char* entre, double freqMax) {
    const double plafond = freqMax / 1000000.0;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s%s%.0fMHz", texte, entre, plafond);
    return buf;
}

}   // namespace

void TradMath() {
    Libelles(panneau::MATH);
    for (int k = 0; k < 2; ++k) ReplaceListItem(Panel[panneau::MATH], math::ECHELLE, k, cmdOui[langue][k], k);
    for (int a = 0; a < 4; ++a) ReplaceListItem(Panel[panneau::MATH], math::ACTION, a, math_action_liste[langue][a], a);
    Choix(Panel[panneau::MATH], math::FORME, 21, math_formes[langue]);
    Choix(Panel[panneau::MATH], math::UNITE, 2, unites_codes_volts[langue]);
}

void TradTrace() {
    Libelles(panneau::TRACE);
    Choix(Panel[panneau::TRACE], trace::REECHANT, 3, inter_reech_choix[langue]);
    char lecture[256];   // the frequency is written in when the panel offers one
    std::snprintf(lecture, sizeof lecture, sel_lecture[langue], "…");
    SetCtrlAttribute(Panel[panneau::TRACE], trace::LECTURE, ATTR_LABEL_TEXT, lecture);
}

void TradFormule() {
    Libelles(panneau::FORMULE);
    for (int k = 0; k < 2; ++k) ReplaceListItem(Panel[panneau::FORMULE], formule::ECHELLE, k, cmdOui[langue][k], k);
    for (int a = 0; a < 4; ++a)
        ReplaceListItem(Panel[panneau::FORMULE], formule::ACTION, a, math_action_liste[langue][a], a);
    Choix(Panel[panneau::FORMULE], formule::UNITE, 2, unites_codes_volts[langue]);
}

void TradSpectre() {
    Libelles(panneau::SPECTRE);
    Choix(Panel[panneau::SPECTRE], spectre::UNITE, 2, spectre_unites[langue]);
    Choix(Panel[panneau::SPECTRE], spectre::AFFICHAGE, 2, spectre_affichages[langue]);
}

void TradTableau() { Libelles(panneau::TABLEAU); }

void TradImport() {
    Libelles(panneau::IMPORTE);
    Choix(Panel[panneau::IMPORTE], importe::ECHELLE, 3, imp_echelles[langue]);
    const char* separateurs[5] = {imp_auto[langue]};
    std::copy(imp_separateurs[langue], imp_separateurs[langue] + 4, separateurs + 1);
    Choix(Panel[panneau::IMPORTE], importe::SEPARATEUR, 5, separateurs);
    const char* decimales[3] = {imp_auto[langue], imp_decimales[langue][0], imp_decimales[langue][1]};
    Choix(Panel[panneau::IMPORTE], importe::DECIMALE, 3, decimales);
}

void TradExport() { Libelles(panneau::EXPORTE); }

void TradTabnew() { Libelles(panneau::TABNEW); }

void TradParam(double freqMax) {
    Libelles(panneau::PARAM);
    const std::string freq = PlafondMHz(param_cfreq[langue], "", freqMax);
    for (int c : {param::UFREQ, param::UFREQ2})
        SetCtrlAttribute(Panel[panneau::PARAM], c, ATTR_LABEL_TEXT, freq.c_str());
}

void TradARB() { Libelles(panneau::ARB); }

void TradModulation() { Libelles(panneau::MOD); }

void TradSweep(double freqMax) {
    Libelles(panneau::SWEEP);
    const std::string freq = PlafondMHz(sweep_msgfrq[langue], " ", freqMax);
    for (int c : {sweep::TXTDEBUT, sweep::TXTFIN}) SetCtrlVal(Panel[panneau::SWEEP], c, freq.c_str());
    Choix(Panel[panneau::SWEEP], sweep::LOI, 2, sweep_lois[langue]);
}

void TradBurst() {
    Libelles(panneau::BURST);
    Choix(Panel[panneau::BURST], burst::MODE, 2, burst_modes[langue]);
}

void TradEnvArb() {
    Libelles(panneau::ENVARB);
    ReplaceListItem(Panel[panneau::ENVARB], envarb::CANAL, 3, envarb_stock_seul[langue], 3);
}

void TradLecArb() { Libelles(panneau::LECARB); }

void TradConnexion() { Libelles(panneau::CONNEXION); }

void TradPrinc() { Libelles(panneau::PRINC); }
