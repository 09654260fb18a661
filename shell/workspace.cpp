#include "shell/workspace.h"

#include "shell/main.h"

Workspace::Workspace() {
    documents_.push_back(std::make_unique<core::WaveformDocument>());
    current_ = documents_.front().get();
    editeur_ = std::make_unique<Editeur>(*current_);
}

Workspace::~Workspace() = default;

Workspace& workspace() {
    // Never destroyed: views and handles may refer to it until the process ends.
    static Workspace* w = new Workspace;
    return *w;
}

double* const tabTrace = workspace().document().data();
int& langue = workspace().langue;
