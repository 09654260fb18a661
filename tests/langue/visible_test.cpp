// Every text a user sees on the panels and menus, in each language: none may stay English
// except units, model names and the generator's own keywords.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QWidget>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/edition.h"
#include "langue/catalogue.h"
#include "platform/toolbar/toolbar.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/traduction.h"
#include "shell/workspace.h"
#include "signal/reglage.h"
#include "signal/signal.h"

namespace {

// Texts that are the same in every language.
const std::set<std::string> kPartout = {
    // units and signs
    "",
    "%",
    "°",
    "CH1 + CH2",
    "µHz",
    "mHz",
    "Hz",
    "kHz",
    "MHz",
    "ns",
    "µs",
    "ms",
    "s",
    "Vpp",
    "Vrms",
    "Vdc",
    "Vavg",
    "X = 0",
    "Y = 0",
    // abbreviations of the playback bar that several languages share
    "Ampl.",
    "Freq.",
    ":",
    "OK",
    // the generator's keywords and channel names
    "CH1",
    "CH2",
    "SINE",
    "SQUARE",
    "RAMP",
    "PULSE",
    "NOISE",
    "ARB",
    "DC",
    "AM",
    "DSBAM",
    "ASK",
    "FM",
    "FSK",
    "PM",
    "INT",
    "EXT",
    "MAN",
    "ON",
    "OFF",
    "RISE",
    "FALL",
    "POS",
    "NEG",
    "LINE",
    "LOG",
    "UP",
    "DOWN",
    "EMPTY",
    // names of the product and the models
    "ZEMPRA",
    "ZEMPRA version 2.0",
    "RQ7310 · RQ7320",
    "DSB-AM",
    "TRIANGLE",
    "UPRAMP",
    "DNRAMP",
    "&?",
    "Max",
    "Min",
    "Log",
};

// Words spelt as in English in one language (its own word, not an untranslated one), as the
// collector sees them (menu mnemonics with "&"); the language names are their own.
const std::set<std::pair<int, std::string>> kMemeMot = {
    {0, "Amplitude"},
    {0, "codes"},
    {0, "volts"},
    {2, "Marker 1"},
    {2, "Marker 2"},
    {0, "Variable"},
    {2, "Variable"},
    {3, "Variable"},
    {2, "Amplitude"},
    {0, "Offset"},
    {2, "Offset"},
    {3, "Offset"},
    {4, "Offset"},
    {0, "Phase"},
    {2, "Phase"},
    {0, "Source"},
    {0, "Modulation"},
    {2, "Modulation"},
    {0, "Mode"},
    {0, "&Options"},
    {0, "&Segment"},
    {2, "&Segment"},
    {0, "&Math..."},
    {2, "&Math..."},
    {4, "&Math..."},
    {4, "&File"},
    {2, "&Generator"},
    {2, "Start"},
    {0, "Cycles"},
    {2, "Trigger"},
    {4, "Trigger"},
    {2, "Linear"},
    {3, "No"},
    {4, "No"},
    {3, "cursor"},
    {0, "Triangle"},
    {0, "Amplitude (V) (max.20V)"},
    {2, "Amplitude (V) (max.20V)"},
    {0, "Addition"},
    {0, "Multiplication"},
    {4, "Formula"},
    {0, "Offset DC (V)"},
    {2, "Offset DC (V)"},
    {3, "Offset DC (V)"},
    {4, "Offset DC (V)"},
};
const std::set<std::string> kLangues = {"&Français", "&English", "&Deutsch", "E&spañol", "&Italiano"};

std::string Utf8(const QString& s) { return s.toStdString(); }

// Labels, buttons, check boxes and the choices of rings whose text is wider than the room the layout gives it.
void Coupures(QWidget* w, const std::string& cle, std::vector<std::string>* coupes) {
    int place = 0;
    QString texte;
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && l->textFormat() != Qt::RichText) {
        texte = l->text().replace("&&", "&");
        place = l->contentsRect().width();
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        texte = c->text().remove('&');
        place = c->width() - c->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, c) -
                c->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, c);
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
        texte = b->text().remove('&');
        place = b->width() - 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
    } else if (auto* r = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox o;
        o.initFrom(r);
        place = r->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, r).width();
        for (int i = 0; i < r->count(); ++i) texte += (i ? "\n" : "") + r->itemText(i);
    } else {
        return;
    }
    for (const QString& ligne : texte.split('\n'))
        if (w->fontMetrics().horizontalAdvance(ligne) > place)
            coupes->push_back(cle + ": \"" + Utf8(ligne) + "\" (" +
                              std::to_string(w->fontMetrics().horizontalAdvance(ligne)) + " px in " +
                              std::to_string(place) + ")");
}

// Every text shown on a window, keyed by where it is shown (object name and role), in widget order.
void Collecte(QWidget* fenetre, const std::string& nom, std::map<std::string, std::string>* textes,
              std::vector<std::string>* coupes) {
    (*textes)[nom + "/title"] = Utf8(fenetre->windowTitle());
    for (QWidget* w : fenetre->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(fenetre)) continue;
        const std::string cle = nom + "/" + Utf8(w->objectName());
        Coupures(w, cle, coupes);
        if (auto* l = qobject_cast<QLabel*>(w))
            (*textes)[cle] = Utf8(l->text().replace("&&", "&"));
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            (*textes)[cle] = Utf8(b->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            (*textes)[cle] = Utf8(g->title());
        else if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) (*textes)[cle + "#" + std::to_string(i)] = Utf8(c->itemText(i));
    }
    for (QMenu* m : fenetre->findChildren<QMenu*>()) {
        (*textes)[nom + "/" + Utf8(m->objectName())] = Utf8(m->title());
        for (QAction* a : m->actions())
            if (!a->isSeparator() && a->isVisible()) (*textes)[nom + "/" + Utf8(a->objectName())] = Utf8(a->text());
    }
}

class Visibles : public ::testing::Test {
protected:
    static constexpr int kPanneaux[] = {panneau::ARB,     panneau::BURST,   panneau::ENVARB,  panneau::LECARB,
                                        panneau::MATH,    panneau::MOD,     panneau::PARAM,   panneau::TRACE,
                                        panneau::SWEEP,   panneau::TABLEAU, panneau::TABNEW,  panneau::CONNEXION,
                                        panneau::FORMULE, panneau::SPECTRE, panneau::IMPORTE, panneau::EXPORTE};
    void SetUp() override { InitUserInterface(nullptr, nullptr); }
    void TearDown() override { Decharge(); }

    // Fresh panels for each language, so that no text is left over from another one.
    static void Charge() {
        Decharge();
        const std::string uir = std::string(ZEMPRA_BIN_DIR) + "/zempra.uir";
        Panel[panneau::PRINC] = LoadPanel(0, uir.c_str(), panneau::PRINC);
        ASSERT_GT(Panel[panneau::PRINC], 0);
        menu = GetPanelMenuBar(Panel[panneau::PRINC]);
        for (int n : kPanneaux) {
            Panel[n] = LoadPanel(Panel[panneau::PRINC], uir.c_str(), n);
            ASSERT_GT(Panel[n], 0) << "panel " << n;
        }
    }
    static void Decharge() {
        if (gToolbar) Toolbar_Discard(gToolbar);
        gToolbar = 0;
        for (int n : kPanneaux) {
            if (Panel[n] > 0) DiscardPanel(Panel[n]);
            Panel[n] = 0;
        }
        if (Panel[panneau::PRINC] > 0) DiscardPanel(Panel[panneau::PRINC]);
        Panel[panneau::PRINC] = 0;
    }

    // The texts of every panel in language l, in each of the layouts the panels take.
    static std::map<std::string, std::string> Textes(int l, std::vector<std::string>* coupes) {
        Charge();
        ConnecteLangue();
        Document();   // the editor's views: Undo and Redo answer the change too
        workspace().setLangue(l);
        std::map<std::string, std::string> t;
        Collecte(GetPanelWidget(Panel[panneau::PRINC])->window(), "main", &t, coupes);
        void (*trad[])() = {TradARB,
                            TradBurst,
                            TradEnvArb,
                            TradLecArb,
                            TradMath,
                            TradModulation,
                            [] { TradParam(25e6); },
                            TradTrace,
                            [] { TradSweep(25e6); },
                            TradTableau,
                            TradTabnew,
                            TradConnexion,
                            TradFormule,
                            TradSpectre,
                            TradImport,
                            TradExport};
        for (size_t i = 0; i < std::size(kPanneaux); ++i) {
            trad[i]();
            if (kPanneaux[i] == panneau::PARAM)   // both channels laid out, as before the panel opens
                for (int c : {param::FORME, param::FORME2})
                    TraitParam(Panel[panneau::PARAM], c, EVENT_VAL_CHANGED, nullptr, 0, 0);
            if (kPanneaux[i] == panneau::MOD)   // laid out for its type, as before the panel opens
                TraitMod(Panel[panneau::MOD], mod::TYPE, EVENT_VAL_CHANGED, nullptr, 0, 0);
            Collecte(GetPanelWidget(Panel[kPanneaux[i]])->window(), "panel" + std::to_string(kPanneaux[i]), &t, coupes);
        }
        // Texts that follow a choice: each shape of the standard signal, each modulation type, the burst modes.
        const int p = Panel[panneau::PARAM];
        for (int forme = FORME_SINE; forme <= FORME_DC; ++forme) {
            for (int c : {param::FORME, param::FORME2}) {
                SetCtrlVal(p, c, forme);
                TraitParam(p, c, EVENT_VAL_CHANGED, nullptr, 0, 0);
            }
            Collecte(GetPanelWidget(p)->window(), "param" + std::to_string(forme), &t, coupes);
        }
        for (int type = MOD_AM; type <= MOD_PM; ++type) {
            SetCtrlVal(Panel[panneau::MOD], mod::TYPE, type);
            TraitMod(Panel[panneau::MOD], mod::TYPE, EVENT_VAL_CHANGED, nullptr, 0, 0);
            Collecte(GetPanelWidget(Panel[panneau::MOD])->window(), "mod" + std::to_string(type), &t, coupes);
        }
        return t;
    }
};

TEST_F(Visibles, NoEnglishLeftInOtherLanguages) {
    std::vector<std::string> coupes;
    const auto anglais = Textes(1, &coupes);
    for (int l : {0, 2, 3, 4}) {
        const auto textes = Textes(l, &coupes);
        std::string restes;
        for (const auto& [cle, texte] : textes) {
            auto en = anglais.find(cle);
            if (en == anglais.end() || en->second != texte) continue;
            if (kPartout.count(texte) || kMemeMot.count({l, texte}) || kLangues.count(texte)) continue;
            if (texte.find_first_not_of("0123456789 .,:-+=XY") == std::string::npos) continue;
            restes += "\n  " + cle + ": \"" + texte + "\"";
        }
        EXPECT_TRUE(restes.empty()) << "language " << l << ", English left:" << restes;
    }
    langue = 1;
}

// No label, button, check box or ring choice of a panel cuts its text off, in any language.
TEST_F(Visibles, NoTextCutOff) {
    for (int l = 0; l < NB_LANGUES; ++l) {
        std::vector<std::string> coupes;
        Textes(l, &coupes);
        std::string liste;
        for (const std::string& c : coupes) liste += "\n  " + c;
        EXPECT_TRUE(coupes.empty()) << "language " << l << ", cut off:" << liste;
    }
    langue = 1;
}

}   // namespace
