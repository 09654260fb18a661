// The waveform document: edits and undo, two documents apart, selection and markers in each step,
// clean state, coalesced change signal.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/document.h"

namespace {

using core::kPoints;
using core::WaveformDocument;

// What a signal sent: one entry per emission, with its arguments.
struct Ecoute {
    std::vector<std::vector<int>> recu;
    int count() const { return int(recu.size()); }
    const std::vector<int>& operator[](int i) const { return recu[size_t(i)]; }
};

const char* const nomA[] = {"a"};
const char* const nomB[] = {"b"};

std::vector<double> Points(const WaveformDocument& d) { return {d.data(), d.data() + kPoints}; }

void Ecrit(WaveformDocument& d, core::StepName nom, int first, int last, double v) {
    d.beginEdit(nom);
    for (int i = first; i <= last; ++i) d.data()[i] = v;
    d.endEdit();
}

TEST(Document, TwoDocumentsEditAndUndoApart) {
    WaveformDocument a, b;
    a.select(10, 20);
    a.setMarker(0, 15);
    Ecrit(a, nomA, 10, 20, 100.0);
    const std::vector<double> aApres = Points(a);
    Ecrit(b, nomB, 0, kPoints - 1, -3.5);
    a.select(30, 40);
    a.setMarker(1, 35);
    Ecrit(a, nomA, 30, 40, 7.0);
    a.clearSelection();

    EXPECT_EQ(a.undoCount(), 2);
    EXPECT_EQ(b.undoCount(), 1);
    EXPECT_EQ(b.undoName(), nomB);

    b.undo();   // b only
    EXPECT_EQ(Points(b), std::vector<double>(kPoints, 0.0));
    EXPECT_EQ(a.data()[35], 7.0);

    a.undo();   // the selection and markers as the step found them
    EXPECT_EQ(Points(a), aApres);
    int f = 0, l = 0;
    EXPECT_TRUE(a.selection(&f, &l));
    EXPECT_EQ(f, 30);
    EXPECT_EQ(l, 40);
    EXPECT_EQ(a.marker(0), 15);
    EXPECT_EQ(a.marker(1), 35);
    a.undo();
    EXPECT_EQ(Points(a), std::vector<double>(kPoints, 0.0));
    EXPECT_TRUE(a.selection(&f, &l));
    EXPECT_EQ(f, 10);
    EXPECT_EQ(a.marker(0), 15);
    EXPECT_EQ(a.marker(1), -1);
    EXPECT_FALSE(a.canUndo());

    a.redo();
    a.redo();   // as it was after the second edit: selection 30..40 (cleared later, not an edit)
    EXPECT_EQ(a.data()[30], 7.0);
    EXPECT_TRUE(a.selection(&f, &l));
    EXPECT_EQ(f, 30);
    EXPECT_EQ(a.redoName(), nullptr);
    EXPECT_EQ(b.redoName(), nomB);
}

TEST(Document, StepsKeepBitsAndPackIntegers) {
    WaveformDocument d;
    d.beginEdit(nomA);
    for (int i = 0; i < kPoints; ++i) d.data()[i] = (i % 2 ? -0.0 : std::round(8000.0 * std::sin(i * 0.01)));
    d.endEdit();
    const std::vector<double> entiers = Points(d);
    // A whole buffer of integers costs two bytes a point each way (and the negative zeros' places).
    EXPECT_LT(d.historyBytes(), size_t(kPoints) * 2 * 2 + size_t(kPoints / 2) * sizeof(int) + 64);
    d.beginEdit(nomB);
    d.data()[5] = 0.25;
    d.data()[9] = std::nan("7");
    d.endEdit();
    const std::vector<double> fractions = Points(d);
    d.undo();
    EXPECT_EQ(std::memcmp(d.data(), entiers.data(), sizeof(double) * kPoints), 0);
    EXPECT_TRUE(std::signbit(d.data()[1]));
    d.redo();
    EXPECT_EQ(std::memcmp(d.data(), fractions.data(), sizeof(double) * kPoints), 0);

    // Nothing changed, no step; a step beyond the limit drops the oldest.
    d.beginEdit(nomA);
    d.endEdit();
    EXPECT_EQ(d.undoCount(), 2);
    for (int k = 0; k < WaveformDocument::kHistoryMax + 5; ++k) Ecrit(d, nomA, 0, 0, k + 1.0);
    EXPECT_EQ(d.undoCount(), WaveformDocument::kHistoryMax);
    d.clearHistory();
    EXPECT_EQ(d.undoCount(), 0);
    EXPECT_EQ(d.historyBytes(), 0u);
    EXPECT_TRUE(d.isClean());
}

TEST(Document, CleanStateFollowsUndoAndDropsWhenUnreachable) {
    WaveformDocument d;
    Ecoute clean;
    QObject::connect(&d, &WaveformDocument::cleanChanged, [&](bool c) { clean.recu.push_back({c}); });
    EXPECT_TRUE(d.isClean());
    Ecrit(d, nomA, 0, 9, 1.0);
    EXPECT_FALSE(d.isClean());
    d.setClean();
    Ecrit(d, nomA, 0, 9, 2.0);
    d.undo();
    EXPECT_TRUE(d.isClean());
    ASSERT_EQ(clean.count(), 4);   // false, true, false, true
    EXPECT_EQ(bool(clean[2][0]), false);
    EXPECT_EQ(bool(clean[3][0]), true);
    d.undo();
    Ecrit(d, nomA, 0, 9, 3.0);   // the clean step was undone and replaced
    EXPECT_FALSE(d.isClean());
    d.undo();
    d.redo();
    EXPECT_FALSE(d.isClean());
    // Past the limit the clean step falls off the history.
    d.setClean();
    for (int k = 0; k < WaveformDocument::kHistoryMax; ++k) Ecrit(d, nomA, 0, 0, k + 10.0);
    while (d.canUndo()) d.undo();
    EXPECT_TRUE(d.isClean());   // the oldest step kept starts from the clean points
    for (int k = 0; k < WaveformDocument::kHistoryMax + 1; ++k) Ecrit(d, nomA, 0, 0, k + 10.0);
    while (d.canUndo()) d.undo();
    EXPECT_FALSE(d.isClean());
}

TEST(Document, DraftStrokesBecomeStepsWhenAccepted) {
    WaveformDocument d;
    std::vector<double> brouillon(kPoints, 0.0);
    d.beginEdit(nomA, brouillon.data());
    brouillon[100] = 5.0;
    d.endEdit();
    d.beginEdit(nomB, brouillon.data());
    brouillon[200] = 6.0;
    d.endEdit();
    brouillon[300] = 7.0;   // outside any stroke
    EXPECT_EQ(d.undoCount(), 0);
    EXPECT_EQ(d.data()[100], 0.0);
    d.acceptDraft(brouillon.data(), nomA);
    EXPECT_EQ(Points(d), brouillon);
    EXPECT_EQ(d.undoCount(), 3);
    EXPECT_EQ(d.undoName(), nomB);   // the rest is named as the last stroke
    d.undo();
    EXPECT_EQ(d.data()[300], 0.0);
    EXPECT_EQ(d.data()[200], 6.0);
    d.undo();
    d.undo();
    EXPECT_EQ(Points(d), std::vector<double>(kPoints, 0.0));

    d.beginEdit(nomA, brouillon.data());
    brouillon[1] = 1.0;
    d.endEdit();
    d.dropDraft();
    d.acceptDraft(d.data(), nomA);   // nothing waits
    EXPECT_EQ(d.undoCount(), 0);
}

TEST(Document, SignalsChangeOncePerTurnOverTheRangesTouched) {
    WaveformDocument d;
    Ecoute changed, selection, markers, path;
    QObject::connect(&d, &WaveformDocument::changed, [&](int f, int l) { changed.recu.push_back({f, l}); });
    QObject::connect(&d, &WaveformDocument::selectionChanged, [&] { selection.recu.push_back({}); });
    QObject::connect(&d, &WaveformDocument::markersChanged, [&] { markers.recu.push_back({}); });
    QObject::connect(&d, &WaveformDocument::pathChanged, [&] { path.recu.push_back({}); });
    Ecrit(d, nomA, 50, 60, 1.0);
    Ecrit(d, nomA, 10, 20, 1.0);
    d.touch(5000, 5001);
    d.undo();
    EXPECT_EQ(changed.count(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0], 10);
    EXPECT_EQ(changed[0][1], 5001);
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);

    d.touch(-5, 3);   // kept within the buffer
    d.flush();
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[1][0], 0);
    EXPECT_EQ(changed[1][1], 3);
    QCoreApplication::processEvents();   // already signalled
    EXPECT_EQ(changed.count(), 2);

    d.select(90000, -4);
    int f = 0, l = 0;
    d.selection(&f, &l);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(l, kPoints - 1);
    d.clearSelection();
    d.clearSelection();
    EXPECT_EQ(selection.count(), 2);
    EXPECT_FALSE(d.selection(&f, &l));
    d.setMarker(1, 99999);
    EXPECT_EQ(d.marker(1), kPoints - 1);
    d.setMarker(2, 5);
    EXPECT_EQ(markers.count(), 1);

    d.setPath("/tmp/x/w.arb");
    EXPECT_EQ(d.title(), "w.arb");
    d.setTitle("ARB3");
    EXPECT_TRUE(d.path().isEmpty());
    EXPECT_EQ(path.count(), 2);
}

// Playback settings belong to each document; a change is signalled once, a same value not at all, and
// undo leaves them alone (they are no edit of the points).
TEST(Document, PlaybackSettingsPerDocumentSignalledWhenTheyChange) {
    WaveformDocument a, b;
    Ecoute recu;
    QObject::connect(&a, &WaveformDocument::playbackChanged, [&] { recu.recu.push_back({}); });
    EXPECT_EQ(a.playback(), (core::Playback{1000.0, 1.0, 0.0}));
    a.setPlayback({2500.0, 3.0, -0.5});
    a.setPlayback({2500.0, 3.0, -0.5});
    EXPECT_EQ(recu.count(), 1);
    EXPECT_EQ(a.playback(), (core::Playback{2500.0, 3.0, -0.5}));
    EXPECT_EQ(b.playback(), core::Playback{});
    Ecrit(a, nomA, 0, 3, 5.0);
    a.undo();
    EXPECT_EQ(a.playback().frequency, 2500.0);
    a.setPlayback({2500.0, 3.0, 0.0});
    EXPECT_EQ(recu.count(), 2);
}

}   // namespace
