#include "shell/workspace.h"

#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"

Workspace::Workspace() {
    documents_.push_back(std::make_unique<core::WaveformDocument>());
    current_ = documents_.front().get();
    generateurs_.push_back(std::make_unique<Generateur>());
    generateurCourant_ = generateurs_.front().get();
}

Workspace::~Workspace() = default;

void Workspace::setLangue(int langue) {
    langue_ = langue;
    // Numbers are shown with the language's decimal mark before any view is relabelled.
    if (langue >= 0 && langue < NB_LANGUES) SetDecimalMark(marque_decimale[langue][0]);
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
