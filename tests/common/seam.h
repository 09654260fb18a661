// The tests' dialog seam: answers message boxes, questions, file and print dialogs, and
// records what was asked.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <QFileInfo>

#include "platform/ui/userint.h"

struct RecordingSeam : UiSeam {
    struct Message {
        std::string title, text;
    };
    std::vector<Message> messages;
    std::vector<std::vector<std::string>> questions;   // title, text, button 1, 2, 3
    std::deque<int> reponses;                          // buttons answered to questions in turn, then `reponse`
    int reponse = VAL_GENERIC_POPUP_BTN1;
    std::deque<std::string> fichiers;   // paths answered to file dialogs ("" or none left cancels)
    bool lecteur = true;                // a viewer opens documents
    std::vector<std::string> titresDialogues, dossiersDialogues;   // title and folder of each file dialog
    int orientation = -1, couleur = -1;                            // what the print dialog sets (-1 keeps)
    int orientationVue = -1, couleurVue = -1;
    bool imprimer = false;
    std::string pdf;   // print target ("" prints to the printer)
    std::vector<std::string> documents, adresses;

    void message(const std::string& t, const std::string& x) override { messages.push_back({t, x}); }
    int question(const std::string& t, const std::string& x, const std::string& b1, const std::string& b2,
                 const std::string& b3, int, int) override {
        questions.push_back({t, x, b1, b2, b3});
        if (reponses.empty()) return reponse;
        int r = reponses.front();
        reponses.pop_front();
        return r;
    }
    int fileSelect(const std::string& dossier, const std::string&, const std::string&, const std::string& title, int,
                   std::string* path) override {
        titresDialogues.push_back(title);
        dossiersDialogues.push_back(dossier);
        std::string p = fichiers.empty() ? "" : fichiers.front();
        if (!fichiers.empty()) fichiers.pop_front();
        *path = p;
        if (p.empty()) return VAL_NO_FILE_SELECTED;
        return QFileInfo::exists(QString::fromStdString(p)) ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
    }
    bool printDialog(int* o, int* c, std::string* target) override {
        orientationVue = *o;
        couleurVue = *c;
        if (orientation >= 0) *o = orientation;
        if (couleur >= 0) *c = couleur;
        *target = pdf;
        return imprimer;
    }
    bool openDocument(const std::string& p) override {
        documents.push_back(p);
        return lecteur;
    }
    bool openUrl(const std::string& u) override {
        adresses.push_back(u);
        return true;
    }
};
