// The one owner of the application's state: the waveform documents (one for now), the current one,
// the editor's presenter over it, and the language. The window layer reaches them through workspace().
#pragma once

#include <QObject>

#include <memory>
#include <vector>

#include "core/document.h"
#include "editor/editeur.h"

class Workspace : public QObject {
    Q_OBJECT
public:
    Workspace();
    ~Workspace() override;

    core::WaveformDocument& document() { return *current_; }   // the current document
    const std::vector<std::unique_ptr<core::WaveformDocument>>& documents() const { return documents_; }
    Editeur& editeur() { return *editeur_; }   // the presenter of the current document

    int langue = 0;   // 0 fr, 1 en, 2 de, 3 es, 4 it

private:
    std::vector<std::unique_ptr<core::WaveformDocument>> documents_;
    core::WaveformDocument* current_ = nullptr;
    std::unique_ptr<Editeur> editeur_;
};

// The program's workspace, made on first use and kept until the process ends.
Workspace& workspace();
