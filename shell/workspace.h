// The one owner of the application's state: the waveform documents (one for now), the current one,
// the generators (one for now: the connection button's), the current one, and the language. The
// window layer reaches them through workspace(); a document's editor presenter is its child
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

    core::WaveformDocument& document() { return *current_; }   // the current document
    const std::vector<std::unique_ptr<core::WaveformDocument>>& documents() const { return documents_; }
    Generateur& generateur() { return *generateurCourant_; }   // the current generator
    const std::vector<std::unique_ptr<Generateur>>& generateurs() const { return generateurs_; }

    // 0 fr, 1 en, 2 de, 3 es, 4 it. setLangue signals languageChanged on every call, the same language
    // included: each folder relabels the views it made.
    int langue() const { return langue_; }
    void setLangue(int langue);

signals:
    void languageChanged(int langue);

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
