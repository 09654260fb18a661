// The layout contract: the panels of zempra.uir, the numbered controls of each
// (layout property ctrlId) and the menus and items of the main menu bar (menuId,
// itemId). Code names panels, controls and items only through these names.
//
// Each list below is written once and expands both into the names
// (panneau::PARAM, param::FORME, barre::ITEM_OUVRIR) and into the table that
// the layout test checks zempra.uir against.
#pragma once

#include <span>

// Kind of widget a control number stands for in its layout.
enum class Genre {
    Numerique,     // QSpinBox, QDoubleSpinBox
    Anneau,        // QComboBox
    Bouton,        // QPushButton
    Case,          // QCheckBox
    Chaine,        // QLineEdit
    Texte,         // QLabel
    Liste,         // QListWidget
    Tableau,       // QTableWidget
    Graphe,        // QCustomPlot
    Minuterie,     // QWidget with the timer property
    Cadre,         // QFrame only placed: a frame or a line
    Progression,   // QProgressBar
    Onglets,       // QTabBar
};

// ---------------------------------------------------------------- controls, X(NAME, number, kind)

// ARB mode.
#define ZEMPRA_CTRLS_ARB(X) \
    X(QUITTER, 2, Bouton)   \
    X(CANAL, 3, Anneau)     \
    X(TABLE, 4, Tableau)

// Burst.
#define ZEMPRA_CTRLS_BURST(X) \
    X(APPLIQUER, 2, Bouton)   \
    X(QUITTER, 3, Bouton)     \
    X(CANAL, 4, Anneau)       \
    X(PERIODE, 5, Numerique)  \
    X(UPERIODE, 6, Anneau)    \
    X(CYCLES, 7, Numerique)   \
    X(MODE, 8, Anneau)        \
    X(POLARITE, 9, Anneau)    \
    X(PHASE, 10, Numerique)   \
    X(SOURCE, 11, Anneau)     \
    X(TRIG, 12, Bouton)       \
    X(FRONT, 13, Anneau)      \
    X(TXTCYCLES, 14, Texte)   \
    X(TXTPHASE, 15, Texte)    \
    X(ETAT, 16, Texte)        \
    X(ARRET, 17, Bouton)

// Sending a waveform to a user store.
#define ZEMPRA_CTRLS_ENVARB(X) \
    X(OK, 2, Bouton)           \
    X(QUITTER, 3, Bouton)      \
    X(NUMERO, 4, Numerique)    \
    X(NOM, 5, Chaine)          \
    X(FREQ, 6, Numerique)      \
    X(AMPL, 7, Numerique)      \
    X(OFFSET, 8, Numerique)    \
    X(CANAL, 9, Anneau)        \
    X(PROGRES, 10, Progression)

// Reading a waveform from a user store.
#define ZEMPRA_CTRLS_LECARB(X) \
    X(OK, 2, Bouton)           \
    X(QUITTER, 3, Bouton)      \
    X(NUMERO, 4, Numerique)    \
    X(STOCKS, 5, Tableau)

// Mathematical models.
#define ZEMPRA_CTRLS_MATH(X) \
    X(OK, 2, Bouton)         \
    X(QUITTER, 3, Bouton)    \
    X(FORME, 4, Anneau)      \
    X(FIRST, 5, Numerique)   \
    X(LAST, 6, Numerique)    \
    X(AMP, 7, Numerique)     \
    X(OFFSET, 8, Numerique)  \
    X(NBPER, 9, Numerique)   \
    X(ACTION, 10, Anneau)    \
    X(ECHELLE, 11, Anneau)   \
    X(ETAT, 12, Texte)       \
    X(UNITE, 13, Anneau)

// Modulation.
#define ZEMPRA_CTRLS_MOD(X) \
    X(APPLIQUER, 2, Bouton) \
    X(QUITTER, 3, Bouton)   \
    X(CANAL, 4, Anneau)     \
    X(TYPE, 5, Anneau)      \
    X(PROF, 6, Numerique)   \
    X(FREQ, 7, Numerique)   \
    X(UFREQ, 8, Anneau)     \
    X(DEV, 9, Numerique)    \
    X(UDEV, 10, Anneau)     \
    X(FORME, 11, Anneau)    \
    X(SOURCE, 12, Anneau)   \
    X(TXTPROF, 13, Texte)

// Standard signal of both channels; a CH2 control is its CH1 control + param::CH2.
// DEGRE stands in the place of UPHASE while the phase (not a pulse delay) is shown.
#define ZEMPRA_CTRLS_PARAM(X) \
    X(QUITTER, 2, Bouton)     \
    X(FORME, 3, Anneau)       \
    X(SORTIE, 4, Case)        \
    X(FREQ, 5, Numerique)     \
    X(UFREQ, 6, Anneau)       \
    X(AMPL, 7, Numerique)     \
    X(UAMPL, 8, Texte)        \
    X(OFFSET, 9, Numerique)   \
    X(UOFFSET, 10, Texte)     \
    X(SYM, 11, Numerique)     \
    X(USYM, 12, Texte)        \
    X(PHASE, 13, Numerique)   \
    X(UPHASE, 14, Anneau)     \
    X(FORME2, 15, Anneau)     \
    X(SORTIE2, 16, Case)      \
    X(FREQ2, 17, Numerique)   \
    X(UFREQ2, 18, Anneau)     \
    X(AMPL2, 19, Numerique)   \
    X(UAMPL2, 20, Texte)      \
    X(OFFSET2, 21, Numerique) \
    X(UOFFSET2, 22, Texte)    \
    X(SYM2, 23, Numerique)    \
    X(USYM2, 24, Texte)       \
    X(PHASE2, 25, Numerique)  \
    X(UPHASE2, 26, Anneau)    \
    X(DEGRE, 27, Texte)       \
    X(DEGRE2, 39, Texte)      \
    X(APPLIQUER, 40, Bouton)  \
    X(REVENIR, 41, Bouton)

// About box, also the start-up screen.
#define ZEMPRA_CTRLS_APROPOS(X) \
    X(DROITS, 2, Texte)         \
    X(ATTENTE, 3, Progression)  \
    X(TITRE, 4, Texte)          \
    X(LIEN_SITE, 5, Texte)      \
    X(LIEN_SUPPORT, 6, Texte)   \
    X(OK, 8, Bouton)            \
    X(DATE, 9, Texte)

// Main window.
#define ZEMPRA_CTRLS_PRINC(X) \
    X(GRAPHE, 2, Graphe)      \
    X(QUITTER, 3, Bouton)     \
    X(OK, 4, Bouton)          \
    X(TIMER, 5, Minuterie)    \
    X(TXTCURSEUR, 6, Texte)   \
    X(CURSX, 7, Texte)        \
    X(CURSY, 8, Texte)        \
    X(TXTMAX, 9, Texte)       \
    X(TXTMIN, 10, Texte)      \
    X(MAXX, 11, Texte)        \
    X(MINX, 12, Texte)        \
    X(MAXY, 13, Texte)        \
    X(MINY, 14, Texte)        \
    X(CADRE, 15, Cadre)       \
    X(MSGSEG, 16, Texte)      \
    X(SOURISX, 17, Texte)     \
    X(SOURISY, 18, Texte)     \
    X(MSGMODIF, 19, Texte)    \
    X(LIGNE, 20, Cadre)       \
    X(STATUT, 21, Texte)      \
    X(SELECTION, 30, Texte)   \
    X(MESUREA, 31, Texte)     \
    X(MESUREB, 32, Texte)     \
    X(MESUREDT, 33, Texte)    \
    X(MESUREF, 34, Texte)     \
    X(ECRETAGE, 160, Texte)   \
    X(COMPARAISON, 60, Texte) \
    X(LECTURE, 40, Texte)     \
    X(LFREQ, 41, Numerique)   \
    X(LAMPL, 42, Numerique)   \
    X(LOFFSET, 43, Numerique) \
    X(LCANAL, 44, Anneau)     \
    X(LLIMITES, 45, Texte)    \
    X(ONGLETS, 50, Onglets)   \
    X(APERCU, 65, Graphe)

// Interval of an oscilloscope trace.
#define ZEMPRA_CTRLS_TRACE(X) \
    X(OK, 2, Bouton)          \
    X(QUITTER, 3, Bouton)     \
    X(GRAPHE, 4, Graphe)      \
    X(DEBUT, 5, Numerique)    \
    X(LARGEUR, 6, Numerique)  \
    X(INSTRUCTION, 7, Texte)  \
    X(REECHANT, 8, Anneau)    \
    X(LECTURE, 9, Case)

// Sweep.
#define ZEMPRA_CTRLS_SWEEP(X) \
    X(APPLIQUER, 2, Bouton)   \
    X(QUITTER, 3, Bouton)     \
    X(CANAL, 4, Anneau)       \
    X(DEBUT, 5, Numerique)    \
    X(UDEBUT, 6, Anneau)      \
    X(FIN, 7, Numerique)      \
    X(UFIN, 8, Anneau)        \
    X(TEMPS, 9, Numerique)    \
    X(SOURCE, 10, Anneau)     \
    X(TRIG, 11, Bouton)       \
    X(MODETRIG, 12, Anneau)   \
    X(LOI, 13, Anneau)        \
    X(DIR, 14, Anneau)        \
    X(ETAT, 15, Texte)        \
    X(ARRET, 16, Bouton)      \
    X(TXTDEBUT, 17, Texte)    \
    X(TXTFIN, 18, Texte)      \
    X(TXTTEMPS, 19, Texte)

// Point table.
#define ZEMPRA_CTRLS_TABLEAU(X) \
    X(OK, 2, Bouton)            \
    X(QUITTER, 3, Bouton)       \
    X(LISTE, 4, Liste)          \
    X(TEXTE, 5, Texte)

// New value of one point.
#define ZEMPRA_CTRLS_TABNEW(X) \
    X(OK, 2, Bouton)           \
    X(QUITTER, 3, Bouton)      \
    X(VAL, 4, Numerique)

// Import of a text, sound, .npy, .mat, .isf or .bin file: variable (.mat), column or channel,
// scaling, preview of the codes.
#define ZEMPRA_CTRLS_IMPORTE(X) \
    X(OK, 2, Bouton)            \
    X(QUITTER, 3, Bouton)       \
    X(COLONNE, 4, Numerique)    \
    X(ECHELLE, 5, Anneau)       \
    X(GRAPHE, 6, Graphe)        \
    X(APERCU, 7, Liste)         \
    X(FORMAT, 8, Texte)         \
    X(ENTETE, 9, Texte)         \
    X(VOLTS, 10, Texte)         \
    X(INSTRUCTION, 11, Texte)   \
    X(SEPARATEUR, 12, Anneau)   \
    X(DECIMALE, 13, Anneau)     \
    X(VARIABLE, 20, Anneau)

// Export as WAV: the sample rate.
#define ZEMPRA_CTRLS_EXPORTE(X) \
    X(OK, 2, Bouton)            \
    X(QUITTER, 3, Bouton)       \
    X(FREQ, 4, Numerique)

// Communication with the generator: what is found, an address, recent addresses.
#define ZEMPRA_CTRLS_CONNEXION(X) \
    X(QUITTER, 2, Bouton)         \
    X(LISTE, 3, Liste)            \
    X(ADRESSE, 4, Chaine)         \
    X(RECENTES, 5, Anneau)        \
    X(CONNECTER, 6, Bouton)       \
    X(DECONNECTER, 7, Bouton)     \
    X(CHERCHER, 8, Bouton)        \
    X(ETAT, 9, Texte)             \
    X(AJOUTER, 10, Bouton)

// Formula editor.
#define ZEMPRA_CTRLS_FORMULE(X) \
    X(OK, 2, Bouton)            \
    X(QUITTER, 3, Bouton)       \
    X(EXPR, 4, Chaine)          \
    X(RECENTES, 5, Anneau)      \
    X(FIRST, 6, Numerique)      \
    X(LAST, 7, Numerique)       \
    X(ACTION, 8, Anneau)        \
    X(ECHELLE, 9, Anneau)       \
    X(ETAT, 10, Texte)          \
    X(AIDE, 11, Texte)          \
    X(UNITE, 12, Anneau)

// Spectrum of the looped waveform, its measurements and markers, and its loop seam.
#define ZEMPRA_CTRLS_SPECTRE(X) \
    X(QUITTER, 2, Bouton)       \
    X(GRAPHE, 3, Graphe)        \
    X(UNITE, 4, Anneau)         \
    X(ETENDUE, 5, Numerique)    \
    X(FREQ, 6, Texte)           \
    X(SAUT, 7, Texte)           \
    X(SEUIL, 8, Numerique)      \
    X(ALERTE, 9, Texte)         \
    X(POINTS, 10, Numerique)    \
    X(LISSER, 11, Bouton)       \
    X(PENTE, 12, Texte)         \
    X(AFFICHAGE, 13, Anneau)    \
    X(FONDAMENTALE, 14, Texte)  \
    X(MESURES, 15, Texte)       \
    X(MARQUEUR1, 16, Numerique) \
    X(MARQUEUR2, 17, Numerique) \
    X(ECART, 18, Texte)

// ---------------------------------------------------------------- panels, X(NAME, number, namespace, controls)
#define ZEMPRA_PANNEAUX(X)                              \
    X(ARB, 1, arb, ZEMPRA_CTRLS_ARB)                    \
    X(BURST, 2, burst, ZEMPRA_CTRLS_BURST)              \
    X(ENVARB, 3, envarb, ZEMPRA_CTRLS_ENVARB)           \
    X(LECARB, 4, lecarb, ZEMPRA_CTRLS_LECARB)           \
    X(MATH, 5, math, ZEMPRA_CTRLS_MATH)                 \
    X(MOD, 6, mod, ZEMPRA_CTRLS_MOD)                    \
    X(PARAM, 7, param, ZEMPRA_CTRLS_PARAM)              \
    X(APROPOS, 8, apropos, ZEMPRA_CTRLS_APROPOS)        \
    X(PRINC, 9, princ, ZEMPRA_CTRLS_PRINC)              \
    X(TRACE, 10, trace, ZEMPRA_CTRLS_TRACE)             \
    X(SWEEP, 11, sweep, ZEMPRA_CTRLS_SWEEP)             \
    X(TABLEAU, 12, tableau, ZEMPRA_CTRLS_TABLEAU)       \
    X(TABNEW, 13, tabnew, ZEMPRA_CTRLS_TABNEW)          \
    X(CONNEXION, 14, connexion, ZEMPRA_CTRLS_CONNEXION) \
    X(FORMULE, 15, formule, ZEMPRA_CTRLS_FORMULE)       \
    X(SPECTRE, 16, spectre, ZEMPRA_CTRLS_SPECTRE)       \
    X(IMPORTE, 17, importe, ZEMPRA_CTRLS_IMPORTE)       \
    X(EXPORTE, 18, exporte, ZEMPRA_CTRLS_EXPORTE)

// ---------------------------------------------------------------- main menu bar, X(NAME, number, kind)
// Menu: a menu of the bar; SousMenu: a menu inside a menu (reached through its Item);
// Separateur: a numbered separator.
enum class GenreMenu { Menu, SousMenu, Item, Separateur };

#define ZEMPRA_BARRE(X)                 \
    X(MENU_FICHIER, 2, Menu)            \
    X(ITEM_OUVRIR, 3, Item)             \
    X(ITEM_ENREGISTRER, 4, Item)        \
    X(SEP_IMPRIMER, 5, Separateur)      \
    X(ITEM_IMPRIMER, 6, Item)           \
    X(SEP_AVANT_RECENTS, 7, Separateur) \
    X(SEP_APRES_RECENTS, 8, Separateur) \
    X(ITEM_QUITTER, 9, Item)            \
    X(MENU_EDITION, 10, Menu)           \
    X(ITEM_DESSIN, 11, Item)            \
    X(ITEM_SEGMENT, 12, Item)           \
    X(ITEM_MATH, 13, Item)              \
    X(ITEM_INVERSE, 14, Item)           \
    X(ITEM_TABLEAU, 15, Item)           \
    X(MENU_GENERATEUR, 16, Menu)        \
    X(ITEM_PARAM, 17, Item)             \
    X(SEP_MODES, 18, Separateur)        \
    X(ITEM_ARB, 20, Item)               \
    X(ITEM_MOD, 21, Item)               \
    X(ITEM_SWEEP, 22, Item)             \
    X(ITEM_BURST, 23, Item)             \
    X(ITEM_COPIE_CANAL, 230, Item)      \
    X(SEP_TRANSFERTS, 24, Separateur)   \
    X(ITEM_ENVOIARB, 25, Item)          \
    X(ITEM_LECARB, 26, Item)            \
    X(SEP_CONFIG, 27, Separateur)       \
    X(ITEM_ENVOICFG, 28, Item)          \
    X(ITEM_ENREGCFG, 29, Item)          \
    X(MENU_OPTIONS, 30, Menu)           \
    X(ITEM_CONNEXION, 31, Item)         \
    X(SEP_LANGUE, 32, Separateur)       \
    X(ITEM_LANGUE, 33, Item)            \
    X(MENU_LANGUE, 34, SousMenu)        \
    X(ITEM_FRANCAIS, 35, Item)          \
    X(ITEM_ANGLAIS, 36, Item)           \
    X(ITEM_ALLEMAND, 37, Item)          \
    X(ITEM_ESPAGNOL, 38, Item)          \
    X(ITEM_ITALIEN, 39, Item)           \
    X(SEP_ENREG_CONFIG, 40, Separateur) \
    X(ITEM_ENREG_CONFIG, 41, Item)      \
    X(ITEM_VERIFIE, 88, Item)           \
    X(ITEM_SUR_APPLIQUER, 89, Item)     \
    X(MENU_AIDE, 42, Menu)              \
    X(ITEM_SOMMAIRE, 43, Item)          \
    X(SEP_APROPOS, 44, Separateur)      \
    X(ITEM_APROPOS, 45, Item)           \
    X(ITEM_ANNULER, 46, Item)           \
    X(ITEM_RETABLIR, 47, Item)          \
    X(SEP_HISTORIQUE, 48, Separateur)   \
    X(ITEM_ZOOM_AVANT, 49, Item)        \
    X(ITEM_ZOOM_ARRIERE, 50, Item)      \
    X(ITEM_ZOOM_TOUT, 51, Item)         \
    X(SEP_ZOOM, 52, Separateur)         \
    X(SEP_PRESSE, 70, Separateur)       \
    X(ITEM_COUPER, 71, Item)            \
    X(ITEM_COPIER, 72, Item)            \
    X(ITEM_COLLER, 73, Item)            \
    X(ITEM_SUPPRIMER, 74, Item)         \
    X(ITEM_INSERER, 180, Item)          \
    X(ITEM_INSERER_PRESSE, 181, Item)   \
    X(ITEM_SUPPRIMER_PLAGE, 182, Item)  \
    X(ITEM_TOUT_SELECTIONNER, 75, Item) \
    X(ITEM_DESELECTIONNER, 76, Item)    \
    X(ITEM_TRANSFORMER, 77, Item)       \
    X(MENU_TRANSFORMER, 78, SousMenu)   \
    X(ITEM_RETOURNER, 79, Item)         \
    X(ITEM_NORMALISER, 80, Item)        \
    X(ITEM_MOYENNE, 81, Item)           \
    X(ITEM_ECHELLE, 82, Item)           \
    X(ITEM_DECALER, 83, Item)           \
    X(ITEM_LISSER, 84, Item)            \
    X(ITEM_BRUIT, 85, Item)             \
    X(SEP_FONDUS, 183, Separateur)      \
    X(ITEM_FONDU_ENTREE, 184, Item)     \
    X(ITEM_FONDU_SORTIE, 185, Item)     \
    X(SEP_FENETRES, 186, Separateur)    \
    X(ITEM_HANN, 187, Item)             \
    X(ITEM_HAMMING, 188, Item)          \
    X(ITEM_BLACKMAN, 189, Item)         \
    X(ITEM_TUKEY, 190, Item)            \
    X(SEP_MESURE, 86, Separateur)       \
    X(ITEM_MESURE, 87, Item)            \
    X(ITEM_FORMULE, 60, Item)           \
    X(ITEM_SPECTRE, 61, Item)           \
    X(ITEM_IMPORTER, 53, Item)          \
    X(ITEM_EXPORTER, 54, Item)          \
    X(ITEM_BIBLIOTHEQUE, 95, Item)      \
    X(ITEM_STOCKS, 200, Item)           \
    X(ITEM_AJUSTE_SORTIE, 160, Item)    \
    X(ITEM_AUTO_Y, 161, Item)           \
    X(ITEM_COMPARER, 250, Item)         \
    X(MENU_VUE, 100, Menu)              \
    X(ITEM_UNITES, 101, Item)           \
    X(MENU_UNITES, 102, SousMenu)       \
    X(ITEM_CODES, 103, Item)            \
    X(ITEM_VOLTS, 104, Item)            \
    X(ITEM_NOUVEAU, 210, Item)          \
    X(ITEM_FERMER, 211, Item)           \
    X(SEP_DOCUMENTS, 212, Separateur)   \
    X(ITEM_DOC_SUIVANT, 213, Item)      \
    X(ITEM_DOC_PRECEDENT, 214, Item)

// ---------------------------------------------------------------- the names

#define ZEMPRA_NOM_(NOM, n, ...) inline constexpr int NOM = n;

// Panel numbers: Panel[panneau::PRINC] is the main window.
namespace panneau {
#define ZEMPRA_NUMERO_PANNEAU_(NOM, n, ns, liste) inline constexpr int NOM = n;
ZEMPRA_PANNEAUX(ZEMPRA_NUMERO_PANNEAU_)
#undef ZEMPRA_NUMERO_PANNEAU_
inline constexpr int PREMIER = ARB;
inline constexpr int DERNIER = EXPORTE;
}   // namespace panneau

// Control numbers, one namespace per panel: param::FORME, princ::GRAPHE ...
#define ZEMPRA_NOMS_PANNEAU_(NOM, n, ns, liste) \
    namespace ns {                              \
    liste(ZEMPRA_NOM_)                          \
    }
ZEMPRA_PANNEAUX(ZEMPRA_NOMS_PANNEAU_)
#undef ZEMPRA_NOMS_PANNEAU_

namespace param {
inline constexpr int CH2 = 12;   // offset of a CH2 control from its CH1 control
static_assert(FORME2 == FORME + CH2 && UPHASE2 == UPHASE + CH2 && QUITTER < FORME && FORME2 > UPHASE);
static_assert(DEGRE2 == DEGRE + CH2);
}   // namespace param

// Menus and items of the main window's menu bar.
namespace barre {
ZEMPRA_BARRE(ZEMPRA_NOM_)
// The language items follow the catalogue's language order.
static_assert(ITEM_ANGLAIS == ITEM_FRANCAIS + 1 && ITEM_ITALIEN == ITEM_FRANCAIS + 4);
}   // namespace barre

#undef ZEMPRA_NOM_

// ---------------------------------------------------------------- the table, for checking layouts

namespace contrat {

struct Controle {
    const char* nom;
    int numero;
    Genre genre;
};

struct Panneau {
    const char* nom;
    int numero;
    std::span<const Controle> controles;
};

struct EntreeMenu {
    const char* nom;
    int numero;
    GenreMenu genre;
};

#define ZEMPRA_LIGNE_CTRL_(NOM, n, g) Controle{#NOM, n, Genre::g},
#define ZEMPRA_TABLE_PANNEAU_(NOM, n, ns, liste) inline constexpr Controle ns[] = {liste(ZEMPRA_LIGNE_CTRL_)};
ZEMPRA_PANNEAUX(ZEMPRA_TABLE_PANNEAU_)
#undef ZEMPRA_TABLE_PANNEAU_
#undef ZEMPRA_LIGNE_CTRL_

#define ZEMPRA_LIGNE_PANNEAU_(NOM, n, ns, liste) Panneau{#NOM, n, ns},
inline constexpr Panneau panneaux[] = {ZEMPRA_PANNEAUX(ZEMPRA_LIGNE_PANNEAU_)};
#undef ZEMPRA_LIGNE_PANNEAU_

#define ZEMPRA_LIGNE_MENU_(NOM, n, g) EntreeMenu{#NOM, n, GenreMenu::g},
inline constexpr EntreeMenu barre[] = {ZEMPRA_BARRE(ZEMPRA_LIGNE_MENU_)};
#undef ZEMPRA_LIGNE_MENU_

}   // namespace contrat
