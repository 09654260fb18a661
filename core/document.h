// One waveform being edited: its points, the selected range, the measuring markers A and B, the
// settings it plays at, where it comes from, and its own undo history. Views subscribe to its
// signals; nothing here knows a widget.
#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

#include "core/waveform.h"

namespace core {

// Name of an undo step, chosen by the caller (the window layer's catalogue entry); never read here.
using StepName = const char* const*;

// Frequency (Hz), amplitude (V peak to peak) and offset (V) the waveform plays at.
struct Playback {
    double frequency = 1000.0;
    double amplitude = 1.0;
    double offset = 0.0;
    bool operator==(const Playback&) const = default;
};

class WaveformDocument : public QObject {
    Q_OBJECT
public:
    static constexpr int kHistoryMax = 100;   // steps kept; the oldest go first

    explicit WaveformDocument(QObject* parent = nullptr);
    ~WaveformDocument() override;

    // ---- points
    const Waveform& points() const { return points_; }
    // Writable points: write between beginEdit and endEdit (one undo step), or call touch().
    // The pointer stays valid as long as the document lives.
    double* data() { return points_.data(); }
    const double* data() const { return points_.data(); }
    // Points first..last changed: changed() is signalled once, at the next turn of the event loop,
    // over every range touched until then.
    void touch(int first, int last);
    void touchAll() { touch(0, kPoints - 1); }
    // Signals the pending change now (a caller that must see the views current).
    void flush();

    // ---- selection, both ends included
    bool hasSelection() const { return selFirst_ >= 0; }
    // The selected range; without one, false and the whole buffer.
    bool selection(int* first, int* last) const;
    void select(int first, int last);   // ordered and kept within the buffer
    void clearSelection();

    // ---- measuring markers: 0 is A, 1 is B; -1 when not placed
    int marker(int which) const { return which == 0 || which == 1 ? markers_[which] : -1; }
    void setMarker(int which, int point);   // point < 0 removes it; kept within the buffer
    void clearMarkers();

    // ---- playback settings: signals playbackChanged when they change
    const Playback& playback() const { return playback_; }
    void setPlayback(const Playback& p);

    // ---- origin: a file path, or only a title (a store read back); both empty for a new one
    const QString& path() const { return path_; }
    const QString& title() const { return title_; }
    // The title given, or without one the file's name.
    void setPath(const QString& path, const QString& title = {});
    void setTitle(const QString& title);   // the path is forgotten

    // ---- clean state: the points match their file or store
    bool isClean() const { return cleanIndex_ == index_; }
    void setClean();

    // ---- undo history. Every change of the points is a step holding the changed range's values
    // before and after (packed as 16-bit integers when they are), and the selection and markers
    // before and after.
    // Around an edit of data(), or of a draft buffer of kPoints values (a drawing not yet kept):
    // the changed range becomes one step; nothing when nothing changed. Steps of a draft wait
    // until acceptDraft (which makes each a step, copies the draft into the points, and records
    // what the strokes do not account for as one more step, named as the last stroke or `name`)
    // or dropDraft.
    void beginEdit(StepName name, const double* draft = nullptr);
    void endEdit();
    bool editing() const { return target_ != nullptr; }
    void acceptDraft(const double* draft, StepName name);
    void dropDraft();

    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ < int(steps_.size()); }
    void undo();
    void redo();
    int undoCount() const { return index_; }
    int redoCount() const { return int(steps_.size()) - index_; }
    StepName undoName() const;   // null when nothing to undo
    StepName redoName() const;
    std::size_t historyBytes() const;   // bytes of values held by the steps
    // Forgets every step; the points count as clean.
    void clearHistory();

    struct Step;

signals:
    void changed(int first, int last);
    void selectionChanged();
    void markersChanged();
    void cleanChanged(bool clean);
    void pathChanged();
    void historyChanged();   // a step pushed, undone, redone, or the history cleared
    void playbackChanged();

private:
    struct State {
        int selFirst = -1, selLast = -1;
        int markers[2] = {-1, -1};
    };
    State state() const;
    void restore(const State& s);
    void push(std::unique_ptr<Step> step);
    void setIndex(int index);
    bool diff(const double* before, const double* after, std::unique_ptr<Step>* step) const;

    Waveform points_;
    int selFirst_ = -1, selLast_ = -1;
    int markers_[2] = {-1, -1};
    Playback playback_;
    QString path_, title_;

    std::vector<std::unique_ptr<Step>> steps_;
    int index_ = 0;                  // steps done
    int cleanIndex_ = 0;             // index when clean; -1 when no longer reachable
    std::vector<double> snapshot_;   // the edited buffer when the edit began
    const double* target_ = nullptr;
    StepName editName_ = nullptr;
    State editState_;
    std::vector<std::unique_ptr<Step>> draft_;

    int pendingFirst_ = -1, pendingLast_ = -1;
    bool scheduled_ = false;
};

}   // namespace core
