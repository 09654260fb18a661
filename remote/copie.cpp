// Generator > Copy channel setup to...: the dialog, and the copy told on the status line.
#include "remote/copie.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <utility>
#include <vector>

#include "driver/generateur.h"
#include "driver/rq7310.h"
#include "instrument/configuration.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

// A channel as the status line and the dialog name it: with several generators, the generator first.
std::string NomCanal(const Generateur& g, int canal) {
    // Channel 0 is CH1, any other value CH2. A generator without a name is left out even when
    // there are several.
    const std::string ch = canal ? "CH2" : "CH1";
    return workspace().generateurs().size() > 1 && !g.Nom().empty() ? g.Nom() + " " + ch : ch;
}

// What was copied: each part, a mode that is off said so.
std::string Parties(const instrument::ChannelSetup& c) {
    // Same order as cop_parties; the first part has no off state. With modulation on and the other
    // two modes off, the third and fourth names are followed by OFF.
    const bool marche[4] = {true, c.modulation.type != 0, c.sweep.state != 0, c.burst.state != 0};
    std::string t;
    for (int i = 0; i < 4; ++i) {
        if (!t.empty()) t += ", ";
        t += cop_parties[i][langue];
        if (!marche[i]) t += " OFF";
    }
    return t;
}

// Bit i of the mask stands for cop_parties[i]: a mask of 5 names the first and third parts.
std::string Differentes(int parties) {
    std::string t;
    for (int i = 0; i < 4; ++i)
        if (parties & (1 << i)) {
            if (!t.empty()) t += ", ";
            t += cop_parties[i][langue];
        }
    return t;
}

// Turns null by itself once the dialog is deleted, which lets OuvreCopieCanal open a new one.
QPointer<QDialog>& Dialogue() {
    static QPointer<QDialog> d;
    return d;
}

}   // namespace

// Ends in one of three ways: the copy failed, the target read back differs, or it matches. Each
// writes the status line under the target's name, and only a match returns true. The earlier
// refusals return before anything is sent.
bool CopieCanal(Generateur& de, int canalDe, Generateur& vers, int canalVers) {
    // Both must be equal to refuse: the same channel number on two generators is a valid copy.
    if (&de == &vers && canalDe == canalVers) {
        MessagePopup(erreur[langue], cop_meme_voie[langue]);
        return false;
    }
    // The target is connected only if the source was, so one failure is not followed by a second
    // attempt.
    if (!InitConnexion(de) || !InitConnexion(vers)) return false;
    const std::string source = NomCanal(de, canalDe), cible = NomCanal(vers, canalVers);
    SetWaitCursor(1);
    const instrument::Result<instrument::CopyOutcome> r =
        instrument::copyChannelSetup(de.instrument(), canalDe, vers.instrument(), canalVers);
    SetWaitCursor(0);
    char quoi[1024];
    // No outcome to inspect here, only an error. The message box needs a transfer error with both
    // generators still connected; the status line gets the error's detail in any case.
    if (!r) {
        // A lost link has been told already; a silent generator is told here.
        if (rq7310_transferError(instrument::legacyStatus(r.error())) && de.Pcom() && vers.Pcom())
            MessagePopup(erreur[langue], gen_muet[langue]);
        std::snprintf(quoi, sizeof quoi, cop_differe[langue], source.c_str(), r.error().detail.c_str());
        Statut(false, cible.c_str(), quoi);
        return false;
    }
    // The transfer went through, but some parts read back differently; a nonzero mask says which.
    if (r->differing) {
        std::snprintf(quoi, sizeof quoi, cop_differe[langue], source.c_str(), Differentes(r->differing).c_str());
        Statut(false, cible.c_str(), quoi);
        return false;
    }
    std::snprintf(quoi, sizeof quoi, cop_identique[langue], source.c_str(), Parties(r->source).c_str());
    Statut(true, cible.c_str(), quoi);
    return true;
}

QDialog* DialogueCopie() { return Dialogue(); }

void OuvreCopieCanal() {
    // One dialog at a time: a second request does nothing while the first exists.
    if (Dialogue()) return;
    auto* d = new QDialog(GetPanelWidget(Panel[panneau::PRINC]));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(QString::fromUtf8(cop_titre[langue]));
    d->setObjectName(QStringLiteral("copieCanal"));
    auto* de = new QComboBox(d);
    auto* vers = new QComboBox(d);
    de->setObjectName(QStringLiteral("de"));
    vers->setObjectName(QStringLiteral("vers"));
    // Every generator's two channels, the generator kept by its place in the workspace (0x100 * place + channel).
    const auto& liste = workspace().generateurs();
    for (size_t i = 0; i < liste.size(); ++i)
        for (int canal = 0; canal < 2; ++canal) {
            const Generateur& g = *liste[i];
            const QString nom = QString::fromStdString((g.Nom().empty() ? std::string(gen_nouveau[langue]) : g.Nom()) +
                                                       (canal ? "  CH2" : "  CH1"));
            // Both boxes get the same entries with the same codes. The second generator's CH2 is
            // 0x101: divided by 0x100 it gives place 1, and the remainder gives channel 1.
            for (QComboBox* c : {de, vers}) c->addItem(nom, int(i) * 0x100 + canal);
        }
    const int courant = workspace().indexGenerateur(&workspace().generateur());
    // Proposes the current generator's CH1 as source and its CH2 as target, looked up by code, not
    // by row.
    de->setCurrentIndex(de->findData(courant * 0x100));
    vers->setCurrentIndex(vers->findData(courant * 0x100 + 1));
    auto* formulaire = new QFormLayout;
    auto* etiquetteDe = new QLabel(MnemonicText(cop_de[langue]), d);
    auto* etiquetteVers = new QLabel(MnemonicText(cop_vers[langue]), d);
    etiquetteDe->setBuddy(de);
    etiquetteVers->setBuddy(vers);
    formulaire->addRow(etiquetteDe, de);
    formulaire->addRow(etiquetteVers, vers);
    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Cancel, d);
    QPushButton* copier = boutons->addButton(MnemonicText(cop_copier[langue]), QDialogButtonBox::AcceptRole);
    copier->setDefault(true);
    auto* l = new QVBoxLayout(d);
    l->addLayout(formulaire);
    l->addWidget(boutons);
    QObject::connect(boutons, &QDialogButtonBox::rejected, d, &QDialog::reject);
    QObject::connect(copier, &QPushButton::clicked, d, [d, de, vers] {
        const int a = de->currentData().toInt(), b = vers->currentData().toInt();
        const auto& gens = workspace().generateurs();
        const size_t ga = size_t(a / 0x100), gb = size_t(b / 0x100);
        // The codes hold places, not pointers, so they are checked against the workspace as it is
        // now before being used as indexes.
        if (ga >= gens.size() || gb >= gens.size()) return;
        Generateur& source = *gens[ga];
        Generateur& cible = *gens[gb];
        // CopieCanal makes the same test, but only after the dialog has closed; made here, it
        // leaves the dialog open for another choice.
        if (&source == &cible && a % 0x100 == b % 0x100) {
            MessagePopup(erreur[langue], cop_meme_voie[langue]);
            return;
        }
        // Closed before the copy, which can take a while and show messages. The two generators
        // belong to the workspace and both codes are already read, so nothing is needed from the
        // dialog afterwards.
        d->accept();
        CopieCanal(source, a % 0x100, cible, b % 0x100);
    });
    // The list holds the generators as they were: one leaving closes the dialog.
    QObject::connect(&workspace(), &Workspace::generatorRemoving, d, &QDialog::reject);
    QObject::connect(&workspace(), &Workspace::generatorAdded, d, &QDialog::reject);
    Dialogue() = d;
    d->open();
}
