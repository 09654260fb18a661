/*
 * Edits go straight to the points or to a draft buffer; either way beginEdit takes a snapshot and
 * endEdit compares against it, keeping one step for the span between the first and last differing
 * values. index_ counts the steps applied, so undo and redo copy one side of a step into the
 * points and then move the index. Changed points merge into one pending range signalled from the
 * event loop, while the other signals go out at once. The document is clean while index_ equals
 * the index remembered by setClean.
 */
#include "core/document.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace core {

namespace {

// Values of a range: 16-bit integers when every value is one exactly (the usual case; a negative
// zero, as Reverse makes, is noted by its index), else doubles.
class Values {
public:
    // NaN, infinities, fractions and values beyond 16 bits fail the test and send the whole range
    // to doubles. {1, -0.0, 3} becomes the integers 1, 0, 3 with index 1 in zeros_; {1, 0.5}
    // becomes two doubles.
    void take(const double* p, int n) {
        shorts_.clear();
        longs_.clear();
        zeros_.clear();
        bool integers = true;
        for (int i = 0; i < n && integers; ++i) {
            const double v = p[i];
            integers = v >= -32768.0 && v <= 32767.0 && v == std::trunc(v);
        }
        if (!integers) {
            longs_.assign(p, p + n);
            return;
        }
        shorts_.assign(p, p + n);
        for (int i = 0; i < n; ++i)
            if (p[i] == 0.0 && std::signbit(p[i])) zeros_.push_back(i);
    }
    void put(double* p) const {
        if (!longs_.empty()) {
            std::memcpy(p, longs_.data(), longs_.size() * sizeof(double));
            return;
        }
        for (size_t i = 0; i < shorts_.size(); ++i) p[i] = shorts_[i];
        // Must follow the integer copy, which has just written +0.0 at these places.
        for (int i : zeros_) p[i] = -0.0;
    }
    int size() const { return int(longs_.empty() ? shorts_.size() : longs_.size()); }
    size_t bytes() const {
        return shorts_.capacity() * sizeof(int16_t) + longs_.capacity() * sizeof(double) +
               zeros_.capacity() * sizeof(int);
    }

private:
    std::vector<int16_t> shorts_;
    std::vector<double> longs_;
    std::vector<int> zeros_;
};

// With == a NaN would differ from itself on each comparison, and a zero whose sign flipped would
// pass as unchanged.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}   // namespace

// Both value lists have the same length and start at point `first`, so either can be put back over
// the other. The name is a borrowed pointer.
struct WaveformDocument::Step {
    StepName name = nullptr;
    int first = 0;
    Values before, after;
    State stateBefore, stateAfter;
};

WaveformDocument::WaveformDocument(QObject* parent) : QObject(parent) {}

WaveformDocument::~WaveformDocument() = default;

// ---------------------------------------------------------------- change signal

void WaveformDocument::touch(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, kPoints - 1);
    if (first > last) return;
    // The pending range is one span, not a list: touching 10..20 and then 100..110 signals
    // 10..110.
    if (pendingFirst_ < 0) {
        pendingFirst_ = first;
        pendingLast_ = last;
    } else {
        pendingFirst_ = std::min(pendingFirst_, first);
        pendingLast_ = std::max(pendingLast_, last);
    }
    // One queued call is enough, since it reads the range when it runs. If flush() was called in
    // between, it finds nothing pending.
    if (scheduled_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            scheduled_ = false;
            flush();
        },
        Qt::QueuedConnection);
}

void WaveformDocument::flush() {
    if (pendingFirst_ < 0) return;
    const int first = pendingFirst_, last = pendingLast_;
    // Reset before the signal, so that a slot touching points starts a new range instead of having
    // it wiped on return.
    pendingFirst_ = pendingLast_ = -1;
    emit changed(first, last);
}

// ---------------------------------------------------------------- selection and markers

bool WaveformDocument::selection(int* first, int* last) const {
    const bool active = selFirst_ >= 0;
    *first = active ? selFirst_ : 0;
    *last = active ? selLast_ : kPoints - 1;
    return active;
}

void WaveformDocument::select(int first, int last) {
    // Ordering comes before clamping. A range wholly outside collapses onto the nearest end:
    // select(-5, -2) selects point 0 alone.
    if (first > last) std::swap(first, last);
    selFirst_ = std::clamp(first, 0, kPoints - 1);
    selLast_ = std::clamp(last, 0, kPoints - 1);
    emit selectionChanged();
}

void WaveformDocument::clearSelection() {
    if (selFirst_ < 0) return;
    selFirst_ = selLast_ = -1;
    emit selectionChanged();
}

void WaveformDocument::setMarker(int which, int point) {
    if (which < 0 || which > 1) return;
    markers_[which] = point < 0 ? -1 : std::min(point, kPoints - 1);
    emit markersChanged();
}

void WaveformDocument::clearMarkers() {
    markers_[0] = markers_[1] = -1;
    emit markersChanged();
}

WaveformDocument::State WaveformDocument::state() const {
    State s;
    s.selFirst = selFirst_;
    s.selLast = selLast_;
    s.markers[0] = markers_[0];
    s.markers[1] = markers_[1];
    return s;
}

void WaveformDocument::restore(const State& s) {
    // Differences are noted and all fields assigned before any signal, so a slot on the selection
    // already sees the restored markers.
    const bool sel = s.selFirst != selFirst_ || s.selLast != selLast_;
    const bool mark = s.markers[0] != markers_[0] || s.markers[1] != markers_[1];
    selFirst_ = s.selFirst;
    selLast_ = s.selLast;
    markers_[0] = s.markers[0];
    markers_[1] = s.markers[1];
    if (sel) emit selectionChanged();
    if (mark) emit markersChanged();
}

// ---------------------------------------------------------------- playback settings

void WaveformDocument::setPlayback(const Playback& p) {
    if (p == playback_) return;
    playback_ = p;
    emit playbackChanged();
}

// ---------------------------------------------------------------- origin and clean state

void WaveformDocument::setPath(const QString& path, const QString& title) {
    path_ = path;
    title_ = title.isEmpty() ? QFileInfo(path).fileName() : title;
    emit pathChanged();
}

void WaveformDocument::setTitle(const QString& title) {
    path_.clear();
    title_ = title;
    emit pathChanged();
}

void WaveformDocument::setClean() {
    if (cleanIndex_ == index_) return;
    cleanIndex_ = index_;
    emit cleanChanged(true);
}

// ---------------------------------------------------------------- undo history

void WaveformDocument::beginEdit(StepName name, const double* draft) {
    // The draft is kept by address, so it must outlive the matching endEdit.
    target_ = draft ? draft : points_.data();
    editName_ = name;
    editState_ = state();
    snapshot_.assign(target_, target_ + kPoints);
}

// Unchanged points inside the span are stored too: if only points 5 and 9 differ, the step holds
// 5..9, five values on each side. On false, *step is left alone.
bool WaveformDocument::diff(const double* before, const double* after, std::unique_ptr<Step>* step) const {
    int first = 0, last = kPoints - 1;
    while (first < kPoints && sameBits(before[first], after[first])) ++first;
    if (first == kPoints) return false;
    while (last > first && sameBits(before[last], after[last])) --last;
    auto s = std::make_unique<Step>();
    s->first = first;
    s->before.take(before + first, last - first + 1);
    s->after.take(after + first, last - first + 1);
    *step = std::move(s);
    return true;
}

void WaveformDocument::endEdit() {
    if (!target_) return;
    const double* b = target_;
    // Cleared before the signals below, so editing() is already false in their slots.
    target_ = nullptr;
    std::unique_ptr<Step> s;
    if (!diff(snapshot_.data(), b, &s)) return;
    s->name = editName_;
    s->stateBefore = editState_;
    s->stateAfter = state();
    // The points already hold the new values here and only need signalling and recording. A draft
    // stroke has not reached them, so it waits in draft_.
    if (b == points_.data()) {
        touch(s->first, s->first + s->after.size() - 1);
        push(std::move(s));
    } else {
        draft_.push_back(std::move(s));
    }
}

void WaveformDocument::acceptDraft(const double* draft, StepName name) {
    if (target_ == draft) target_ = nullptr;   // an edit never ended
    // Each stroke changed the draft as it will change the points: same ranges, same values; one
    // step each. Whatever the strokes do not account for becomes one more step.
    for (auto& s : draft_) {
        // The stored `before` values came from the draft, so undo is exact when the draft started
        // as a copy of the points.
        s->after.put(points_.data() + s->first);
        touch(s->first, s->first + s->after.size() - 1);
        name = s->name;
        push(std::move(s));
    }
    draft_.clear();
    std::unique_ptr<Step> rest;
    if (diff(points_.data(), draft, &rest)) {
        rest->name = name;
        // No selection was recorded for this remainder, so both sides get the current one.
        rest->stateBefore = rest->stateAfter = state();
        rest->after.put(points_.data() + rest->first);
        touch(rest->first, rest->first + rest->after.size() - 1);
        push(std::move(rest));
    }
}

void WaveformDocument::dropDraft() {
    if (target_ && target_ != points_.data()) target_ = nullptr;
    draft_.clear();
}

void WaveformDocument::push(std::unique_ptr<Step> step) {
    const bool wasClean = isClean();
    steps_.resize(size_t(index_));   // the steps undone are gone
    // Suppose clean was 5 and undo went back to 3: step 5 is now discarded, and without this a
    // later, different fifth step would count as clean.
    if (cleanIndex_ > index_) cleanIndex_ = -1;
    steps_.push_back(std::move(step));
    ++index_;
    // Dropping the oldest step shifts every position down by one, so both indices follow: 101
    // steps become 100.
    if (int(steps_.size()) > kHistoryMax) {
        steps_.erase(steps_.begin());
        --index_;
        if (cleanIndex_ >= 0) --cleanIndex_;   // -1 once its step is gone
    }
    if (wasClean != isClean()) emit cleanChanged(isClean());
    emit historyChanged();
}

void WaveformDocument::setIndex(int index) {
    const bool wasClean = isClean();
    index_ = index;
    if (wasClean != isClean()) emit cleanChanged(isClean());
    emit historyChanged();
}

void WaveformDocument::undo() {
    if (!canUndo()) return;
    // The step stays in steps_ for redo. Signals from restore() go out while index_ still has its
    // old value.
    const Step& s = *steps_[size_t(index_ - 1)];
    s.before.put(points_.data() + s.first);
    touch(s.first, s.first + s.before.size() - 1);
    restore(s.stateBefore);
    setIndex(index_ - 1);
}

void WaveformDocument::redo() {
    if (!canRedo()) return;
    const Step& s = *steps_[size_t(index_)];
    s.after.put(points_.data() + s.first);
    touch(s.first, s.first + s.after.size() - 1);
    restore(s.stateAfter);
    setIndex(index_ + 1);
}

StepName WaveformDocument::undoName() const { return canUndo() ? steps_[size_t(index_ - 1)]->name : nullptr; }

StepName WaveformDocument::redoName() const { return canRedo() ? steps_[size_t(index_)]->name : nullptr; }

size_t WaveformDocument::historyBytes() const {
    size_t n = 0;
    for (const auto& s : steps_) n += s->before.bytes() + s->after.bytes();
    return n;
}

void WaveformDocument::clearHistory() {
    // An open edit is abandoned too, so a later endEdit does nothing.
    target_ = nullptr;
    draft_.clear();
    steps_.clear();
    const bool wasClean = isClean();
    index_ = cleanIndex_ = 0;
    if (!wasClean) emit cleanChanged(true);
    emit historyChanged();
}

}   // namespace core
