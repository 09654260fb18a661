#include "shell/workspace.h"

#include "shell/main.h"

Workspace::Workspace() {
    documents_.push_back(std::make_unique<core::WaveformDocument>());
    current_ = documents_.front().get();
}

Workspace::~Workspace() = default;

void Workspace::setLangue(int langue) {
    langue_ = langue;
    emit languageChanged(langue);
}

Workspace& workspace() {
    // Never destroyed: views and handles may refer to it until the process ends.
    static Workspace* w = new Workspace;
    return *w;
}

int& PoigneeLangue() { return workspace().langue_; }

double* const tabTrace = workspace().document().data();
int& langue = PoigneeLangue();
