// The one owner of the application's state: the open waveform documents and the current one, the
// generators and the current one, and the language. There is always at least one of each. The window
// layer reaches them through workspace(); a document's editor presenter is its child
// (editor/editeur.h).
#pragma once

#include <QObject>

#include <memory>
#include <vector>

#include "core/document.h"
#include "shell/generateur.h"

class Workspace : public QObject {
    Q_OBJECT
public:
    Workspace();
    ~Workspace() override;

    // ---- documents, in the order they were opened
    core::WaveformDocument& document() { return *current_; }   // the current document
    const std::vector<std::unique_ptr<core::WaveformDocument>>& documents() const { return documents_; }
    // A new empty document after the others, made current.
    core::WaveformDocument& nouveauDocument();
    // Makes `doc` (one of documents()) current; signals currentDocumentChanged when it changes.
    void choisitDocument(core::WaveformDocument& doc);
    // Removes `doc` and deletes it (with its presenter), asking nothing: the caller asked. Its neighbour
    // becomes current when it was; closing the last one leaves a new empty document. Not to be called
    // from a handler of the document itself.
    void fermeDocument(core::WaveformDocument& doc);
    // Position of `doc` in documents(), -1 when not there.
    int indexDocument(const core::WaveformDocument* doc) const;

    // ---- generators, in the order they were added
    Generateur& generateur() { return *generateurCourant_; }   // the current generator
    const std::vector<std::unique_ptr<Generateur>>& generateurs() const { return generateurs_; }
    // A new generator object (no session yet) after the others, made current.
    Generateur& ajouteGenerateur();
    void choisitGenerateur(Generateur& g);
    // Removes `g` and deletes it; the caller closed its session. The last one stays (closed).
    void retireGenerateur(Generateur& g);
    int indexGenerateur(const Generateur* g) const;

    // 0 fr, 1 en, 2 de, 3 es, 4 it. setLangue signals languageChanged on every call, the same language
    // included: each folder relabels the views it made.
    int langue() const { return langue_; }
    void setLangue(int langue);

signals:
    void languageChanged(int langue);
    void documentAdded(core::WaveformDocument* doc);
    void documentClosing(core::WaveformDocument* doc);   // still whole; deleted next
    void currentDocumentChanged(core::WaveformDocument* doc);
    void generatorAdded(Generateur* g);
    void generatorRemoving(Generateur* g);   // still whole; deleted next
    void currentGeneratorChanged(Generateur* g);

private:
    friend int& PoigneeLangue();
    std::vector<std::unique_ptr<core::WaveformDocument>> documents_;
    core::WaveformDocument* current_ = nullptr;
    int langue_ = 0;
    std::vector<std::unique_ptr<Generateur>> generateurs_;
    Generateur* generateurCourant_ = nullptr;
};

// The program's workspace, made on first use and kept until the process ends.
Workspace& workspace();
