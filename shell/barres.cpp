// Language switching of the main window: menus, toolbar, fixed texts; dimming around drawing.
#include "shell/traduction.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <iterator>

#include "langue/catalogue.h"
#include "platform/toolbar/toolbar.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

// Puts the main window's menus, toolbar and Qt's own dialogs into the current language, and dims
// part of them while a drawing mode runs. Constant tables tie menu and toolbar entries to
// catalogue texts, which are arrays indexed by langue. ConnecteLangue hooks ChangementLangue to
// the workspace's languageChanged signal; that function then renames the menus from the tables and
// rebuilds the toolbar. EtatItemIcone finds its buttons by their place in the same table that
// built the bar, so both must keep the same order.
struct TexteMenu {
    int id;
    const char* const* texte;
};

using namespace barre;

// Each entry points to a whole array of texts, not to one of them; the language is picked when
// ChangementLangue runs, so the table itself never changes.
const TexteMenu kTitresMenus[] = {
    {MENU_FICHIER, barre_fichier},     // File
    {MENU_EDITION, barre_edition},     // Edit
    {MENU_VUE, barre_vue},             // View
    {MENU_GENERATEUR, barre_remote},   // Generator
    {MENU_OPTIONS, barre_option},      // Options
};

// An item missing from this table is not renamed by ChangementLangue. The item_fenetres entries
// take one row each of a two-level array: window first, then language.
const TexteMenu kItemsMenus[] = {
    {ITEM_OUVRIR, item_ouvrir},
    {ITEM_ENREGISTRER, item_enregist},
    {ITEM_IMPRIMER, item_imprim},
    {ITEM_QUITTER, item_quitter},
    {ITEM_DESSIN, item_dessin},
    {ITEM_SEGMENT, item_segment},
    {ITEM_MATH, item_math},
    {ITEM_INVERSE, item_negatif},
    {ITEM_TABLEAU, item_tableau},
    {ITEM_PARAM, item_param},
    {ITEM_ARB, item_arb},
    {ITEM_MOD, item_mod},
    {ITEM_SWEEP, item_sweep},
    {ITEM_BURST, item_burst},
    {ITEM_COPIE_CANAL, item_copie_canal},
    {ITEM_ENVOIARB, item_envoiarb},
    {ITEM_LECARB, item_imporarb},
    {ITEM_STOCKS, item_stocks},
    {ITEM_ENVOICFG, item_envoicfg},
    {ITEM_ENREGCFG, item_imporcfg},
    {ITEM_CONNEXION, item_comrq},
    {ITEM_LANGUE, item_langue},
    {ITEM_ENREG_CONFIG, item_enr_cfg},
    {ITEM_VERIFIE, item_verifie},
    {ITEM_SUR_APPLIQUER, item_sur_appliquer},
    {ITEM_SOMMAIRE, item_sommaire},
    {ITEM_APROPOS, item_apropos},
    {ITEM_ZOOM_AVANT, item_zoom_avant},
    {ITEM_ZOOM_ARRIERE, item_zoom_arriere},
    {ITEM_ZOOM_TOUT, item_zoom_tout},
    {ITEM_COUPER, item_couper},
    {ITEM_COPIER, item_copier},
    {ITEM_COLLER, item_coller},
    {ITEM_SUPPRIMER, item_supprimer},
    {ITEM_TOUT_SELECTIONNER, item_tout_selectionner},
    {ITEM_DESELECTIONNER, item_deselectionner},
    {ITEM_TRANSFORMER, item_transformer},
    {ITEM_RETOURNER, item_retourner},
    {ITEM_NORMALISER, item_normaliser},
    {ITEM_MOYENNE, item_moyenne},
    {ITEM_ECHELLE, item_echelle},
    {ITEM_DECALER, item_decaler},
    {ITEM_LISSER, item_lisser},
    {ITEM_BRUIT, item_bruit},
    {ITEM_INSERER, item_inserer},
    {ITEM_INSERER_PRESSE, item_inserer_presse},
    {ITEM_SUPPRIMER_PLAGE, item_supprimer_plage},
    {ITEM_FONDU_ENTREE, item_fondu_entree},
    {ITEM_FONDU_SORTIE, item_fondu_sortie},
    {ITEM_HANN, item_fenetres[0]},
    {ITEM_HAMMING, item_fenetres[1]},
    {ITEM_BLACKMAN, item_fenetres[2]},
    {ITEM_TUKEY, item_fenetres[3]},
    {ITEM_MESURE, item_mesure},
    {ITEM_FORMULE, item_formule},
    {ITEM_SPECTRE, item_spectre},
    {ITEM_BIBLIOTHEQUE, item_bibliotheque},
    {ITEM_IMPORTER, item_importer},
    {ITEM_EXPORTER, item_exporter},
    {ITEM_AJUSTE_SORTIE, item_ajuste_sortie},
    {ITEM_AUTO_Y, item_auto_y},
    {ITEM_COMPARER, item_comparer},
    {ITEM_UNITES, item_unites},
    {ITEM_CODES, item_unites_codes},
    {ITEM_VOLTS, item_unites_volts},
    {ITEM_NOUVEAU, item_nouveau},
    {ITEM_FERMER, item_fermer},
    {ITEM_DOC_SUIVANT, item_doc_suivant},
    {ITEM_DOC_PRECEDENT, item_doc_precedent},
};

// One toolbar position. For a button, itemMenu is the menu item whose callback a click runs, so
// button and menu entry share one action; the other types leave it 0.
struct ItemBarre {
    int type;
    const char* const* bulle;   // null for separators and the placeholder
    int itemMenu;
    const char* image;
    bool griseEnDessin;   // dimmed during a drawing mode
};

// The order here is the order on screen, and separators and the placeholder take a position too:
// ITEM_DESSIN, at index 4, is position 5. EtatItemIcone counts the same way, so an entry can be
// added or moved here without touching it.
const ItemBarre kBarre[] = {
    {kCommandButton, toolb_ouvrir, ITEM_OUVRIR, "toolbar/open.bmp", true},
    {kCommandButton, toolb_enregist, ITEM_ENREGISTRER, "toolbar/save.bmp", true},
    {kCommandButton, toolb_impression, ITEM_IMPRIMER, "toolbar/print.bmp", true},
    {kSeparator, nullptr, 0, nullptr, false},
    {kCommandButton, toolb_courbe, ITEM_DESSIN, "toolbar/courbe.bmp", true},
    {kCommandButton, toolb_segment, ITEM_SEGMENT, "toolbar/segment.bmp", true},
    {kCommandButton, toolb_math, ITEM_MATH, "toolbar/math.bmp", true},
    {kCommandButton, toolb_negatif, ITEM_INVERSE, "toolbar/inverse.bmp", true},
    {kCommandButton, toolb_tableau, ITEM_TABLEAU, "toolbar/tableau.bmp", true},
    {kSeparator, nullptr, 0, nullptr, false},
    {kCommandButton, toolb_envarb, ITEM_ENVOIARB, "toolbar/envarb.bmp", true},
    {kCommandButton, toolb_lecarb, ITEM_LECARB, "toolbar/lecarb.bmp", true},
    {kSeparator, nullptr, 0, nullptr, false},
    {kCommandButton, toolb_param, ITEM_PARAM, "toolbar/param.bmp", false},
    {kSeparator, nullptr, 0, nullptr, false},
    {kCommandButton, toolb_aide, ITEM_SOMMAIRE, "toolbar/help.bmp", false},
    {kSeparator, nullptr, 0, nullptr, false},
    {kPlaceholder, nullptr, 0, nullptr, false},
    {kSeparator, nullptr, 0, nullptr, false},
};

// Menus dimmed during a drawing mode.
const int kMenusGrises[] = {MENU_FICHIER, MENU_EDITION, MENU_GENERATEUR, MENU_OPTIONS};

void ConstruitBarre() {
    if (gToolbar) Toolbar_Discard(gToolbar);
    // Cleared at once, so that a failed Toolbar_New below leaves 0 and not the handle just
    // discarded.
    gToolbar = 0;
    ToolbarType nouvelle = 0;
    if (Toolbar_New(Panel[panneau::PRINC], menu, "", 0, 0, 1, 1, &nouvelle) < 0) return;
    gToolbar = nouvelle;
    Toolbar_SetAttribute(gToolbar, TOOLBAR_ATTR_BUTTON_SIZE, 18);
    // Adding each entry at the end of the list keeps toolbar positions in step with kBarre.
    for (const ItemBarre& it : kBarre) {
        if (it.type == kCommandButton)
            Toolbar_InsertItem(gToolbar, END_OF_LIST, kCommandButton, 1, it.bulle[langue], kMenuCallback, it.itemMenu,
                               nullptr, nullptr, it.image);
        else
            Toolbar_InsertItem(gToolbar, END_OF_LIST, it.type, 1, "", kNoCallback, 0, nullptr, nullptr, nullptr);
    }
    Toolbar_SetAttribute(gToolbar, TOOLBAR_ATTR_STYLE_FLAGS, 2);
    Toolbar_Display(gToolbar);
}

// Qt's own texts (file and print dialogs, standard buttons) in the current language; English needs none.
void TraductionQt() {
    // The translator now installed, or null when Qt shows its built-in English. Installing does
    // not hand over ownership, so it is kept here to be removed and deleted at the next change.
    static QTranslator* qt = nullptr;
    if (qt) {
        QCoreApplication::removeTranslator(qt);
        delete qt;
        qt = nullptr;
    }
    static const char* const codes[NB_LANGUES] = {"fr", "en", "de", "es", "it"};
    // Comes after the removal above, so that going from German to English also drops the German
    // texts. The range test protects the index into codes.
    if (langue < 0 || langue >= NB_LANGUES || langue == 1) return;
    auto* t = new QTranslator;
    // Language 2, for example, loads qtbase_de from Qt's translations folder. If loading or
    // installing fails, the object is deleted, qt stays null and Qt's texts remain in English.
    if (t->load(QStringLiteral("qtbase_") + codes[langue], QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(t))
        qt = t;
    else
        delete t;
}

}   // namespace

// Reads the global langue throughout, so it must run once langue holds the new language.
void ChangementLangue() {
    TraductionQt();
    for (const TexteMenu& m : kTitresMenus) SetMenuBarAttribute(menu, m.id, ATTR_MENU_NAME, m.texte[langue]);
    for (const TexteMenu& m : kItemsMenus) SetMenuBarAttribute(menu, m.id, ATTR_ITEM_NAME, m.texte[langue]);

    // A button's tooltip is given when it is inserted, so the bar is built anew instead of being
    // renamed like the menus.
    ConstruitBarre();

    TradPrinc();
    SetCtrlVal(Panel[panneau::PRINC], princ::STATUT, "");   // what was sent, told in the language left
}

// The flag makes further calls harmless: a second connection would run the whole switch twice for
// each change. Connecting translates nothing by itself; that waits for the next signal.
void ConnecteLangue() {
    static bool fait = false;
    if (fait) return;
    fait = true;
    // The signal's argument is ignored because ChangementLangue reads langue itself. With the
    // workspace as context object, the connection ends when it is destroyed.
    QObject::connect(&workspace(), &Workspace::languageChanged, &workspace(), [](int) { ChangementLangue(); });
}

// dim is 1 on entering a drawing mode and 0 on leaving it, and goes unchanged to the buttons,
// menus and tabs. Entries with griseEnDessin false, such as ITEM_PARAM, are left as they are.
void EtatItemIcone(int dim) {
    // Toolbar positions count from 1.
    for (int pos = 1; pos <= int(std::size(kBarre)); ++pos)
        if (kBarre[pos - 1].griseEnDessin) Toolbar_DimItem(gToolbar, pos, dim);
    // MENU_VUE is not in this list, so the View menu stays usable while drawing.
    for (int m : kMenusGrises) SetMenuBarAttribute(menu, m, ATTR_MENU_DIMMED, dim);
    SetCtrlAttribute(Panel[panneau::PRINC], princ::ONGLETS, ATTR_DIMMED, dim);   // no other document meanwhile
}
