// A test seam: answers the dialogs and records what was asked.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <QFileInfo>

#include "platform/ui/userint.h"

// Replaces the dialogs with prepared answers, so code that would wait for a user runs straight
// through. A test fills the queues before the action; each question or file dialog takes the
// answer at the front, and what was asked is kept in order for checks afterwards. Print settings
// are not queued and stay the same from one call to the next.
struct SeamTest : UiSeam {
    struct Message {
        std::string title, text;
    };
    std::vector<Message> messages;
    std::vector<std::string> questions;
    std::vector<std::string> titresQuestions;
    std::deque<int> reponses;           // buttons answered to questions, 1 when empty
    std::deque<std::string> fichiers;   // paths answered to file dialogs ("" cancels)
    std::vector<std::string> titresDialogues;
    int orientation = -1, couleur = -1;  // what the print dialog sets (-1 keeps)
    // The values the print dialog was opened with, kept before any override.
    int orientationVue = -1, couleurVue = -1;
    bool imprimer = true;
    std::string pdf;

    void message(const std::string& t, const std::string& x) override { messages.push_back({t, x}); }
    int question(const std::string& t, const std::string& x, const std::string&, const std::string&,
                 const std::string&, int, int) override
    {
        questions.push_back(x);
        titresQuestions.push_back(t);
        if (reponses.empty()) return 1;
        int r = reponses.front();
        reponses.pop_front();
        return r;
    }
    int fileSelect(const std::string&, const std::string&, const std::string&, const std::string& title, int button,
                   std::string* path) override
    {
        titresDialogues.push_back(title);
        // An empty queue acts like a queued "": the path is cleared and the dialog counts as
        // cancelled.
        std::string p = fichiers.empty() ? "" : fichiers.front();
        if (!fichiers.empty()) fichiers.pop_front();
        *path = p;
        if (p.empty()) return VAL_NO_FILE_SELECTED;
        // The disk is looked at during the call, so a file made earlier in the test counts as
        // existing.
        return QFileExists(p) ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
    }
    bool printDialog(int* o, int* c, std::string* target) override
    {
        orientationVue = *o;
        couleurVue = *c;
        // Zero is a real choice, which is why only negative values keep the caller's setting.
        if (orientation >= 0) *o = orientation;
        if (couleur >= 0) *c = couleur;
        *target = pdf;
        return imprimer;
    }
    bool openDocument(const std::string&) override { return true; }
    bool openUrl(const std::string&) override { return true; }

    static bool QFileExists(const std::string& p) { return QFileInfo::exists(QString::fromStdString(p)); }
};
