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

core::WaveformDocument& Workspace::nouveauDocument() {
    documents_.push_back(std::make_unique<core::WaveformDocument>());
    core::WaveformDocument& doc = *documents_.back();
    emit documentAdded(&doc);
    choisitDocument(doc);
    return doc;
}

void Workspace::choisitDocument(core::WaveformDocument& doc) {
    if (current_ == &doc || indexDocument(&doc) < 0) return;
    current_ = &doc;
    emit currentDocumentChanged(current_);
}

void Workspace::fermeDocument(core::WaveformDocument& doc) {
    const int i = indexDocument(&doc);
    if (i < 0) return;
    if (documents_.size() == 1) nouveauDocument();
    if (current_ == &doc) {
        const int j = i + 1 < int(documents_.size()) ? i + 1 : i - 1;
        choisitDocument(*documents_[size_t(j)]);
    }
    emit documentClosing(&doc);
    documents_.erase(documents_.begin() + i);
}

int Workspace::indexDocument(const core::WaveformDocument* doc) const {
    for (size_t i = 0; i < documents_.size(); ++i)
        if (documents_[i].get() == doc) return int(i);
    return -1;
}

Generateur& Workspace::ajouteGenerateur() {
    generateurs_.push_back(std::make_unique<Generateur>());
    Generateur& g = *generateurs_.back();
    emit generatorAdded(&g);
    choisitGenerateur(g);
    return g;
}

void Workspace::choisitGenerateur(Generateur& g) {
    if (generateurCourant_ == &g || indexGenerateur(&g) < 0) return;
    generateurCourant_ = &g;
    emit currentGeneratorChanged(generateurCourant_);
}

void Workspace::retireGenerateur(Generateur& g) {
    const int i = indexGenerateur(&g);
    if (i < 0 || generateurs_.size() == 1) return;
    if (generateurCourant_ == &g) {
        const int j = i + 1 < int(generateurs_.size()) ? i + 1 : i - 1;
        choisitGenerateur(*generateurs_[size_t(j)]);
    }
    emit generatorRemoving(&g);
    generateurs_.erase(generateurs_.begin() + i);
}

int Workspace::indexGenerateur(const Generateur* g) const {
    for (size_t i = 0; i < generateurs_.size(); ++i)
        if (generateurs_[i].get() == g) return int(i);
    return -1;
}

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

double* Trace() { return workspace().document().data(); }
int& langue = PoigneeLangue();
