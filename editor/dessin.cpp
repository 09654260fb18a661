// Curve and segment drawing on the main graph.
#include <algorithm>
#include <cmath>

#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/edition_int.h"
#include "editor/historique.h"
#include "editor/selection.h"
#include "langue/catalogue.h"
#include "platform/analysis/analysis.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/traduction.h"

namespace {

// Point number and value of a cursor position, truncated toward zero and kept in the buffer's range.
int PointDe(double x) {
    if (!(x > 0.0)) return 0;   // also NaN
    // The limits are tested before the cast, because converting a double outside the range of int
    // is undefined. Inside them 12.9 gives 12.
    if (x >= nbTab - 1) return nbTab - 1;
    return static_cast<int>(x);
}

int ValeurDe(double y) {
    // Only NaN differs from itself: it gives 0, while anything at or below the minimum gives
    // VAL_MIN. Inside the range -3.7 gives -3.
    if (!(y > VAL_MIN)) return y != y ? 0 : static_cast<int>(VAL_MIN);
    if (y >= VAL_MAX) return static_cast<int>(VAL_MAX);
    return static_cast<int>(y);
}

void ModeCurseur(int mode) { SetCursorAttribute(Panel[panneau::PRINC], princ::GRAPHE, 1, ATTR_CURSOR_MODE, mode); }

void Montre(int control, int visible) { SetCtrlAttribute(Panel[panneau::PRINC], control, ATTR_VISIBLE, visible); }

}   // namespace

void Editeur::LitCurseur() { GetGraphCursor(Panel[panneau::PRINC], princ::GRAPHE, 1, &cursorX, &cursorY); }

// Clearing the handle makes a second call do nothing.
void Editeur::SupprimeSegment(int refresh) {
    if (segment > 0) DeleteGraphPlot(Panel[panneau::PRINC], princ::GRAPHE, segment, refresh);
    segment = 0;
}

// Fills every point between two cursor positions in tabTemp, since a fast mouse skips points. From
// (10, 100) to (14, 300), points 10 to 14 receive 100, 150, 200, 250, 300. A stroke to the left
// swaps the ends, because the ramp is written toward higher points.
void Editeur::TraceRun(int x0, int y0, int x1, int y1) {
    if (x1 > x0)
        Ramp(x1 - x0 + 1, y0, y1, tabTemp + x0);
    else
        Ramp(x0 - x1 + 1, y1, y0, tabTemp + x1);
}

// typeDessin is 2 outside a drawing, 0 while drawing freehand and 1 while placing segments. `item`
// picks between the last two.
void Editeur::EntreeDessin(int item) {
    const int p = Panel[panneau::PRINC];
    cursorX = cursorY = 0.0;
    cursX = cursY = start = 0;
    ModeCurseur(VAL_FREE_FORM);
    SetGraphCursor(p, princ::GRAPHE, 1, 0.0, 0.0);
    SetCtrlVal(p, princ::CURSX, LitX(cursX).c_str());
    SetCtrlVal(p, princ::CURSY, LitY(trace()[cursX]).c_str());
    SetCursorAttribute(p, princ::GRAPHE, 1, ATTR_CURSOR_COLOR, VAL_BLUE);
    // Called again during a drawing, it only resets the cursor: going on would copy the curve over
    // the draft.
    if (typeDessin != 2) return;

    // Strokes and segments change this copy; trace() keeps the curve until SortieDessin accepts
    // the draft.
    Copy1D(trace(), nbTab, tabTemp);
    // The drawing's OK and Quit take the clipping count's place, its help that of the comparison's figures;
    // the shading and the reference still show.
    Montre(princ::ECRETAGE, 0);
    Montre(princ::COMPARAISON, 0);
    if (item == barre::ITEM_DESSIN) {
        typeDessin = 0;
        precX = precY = 0;
        Montre(princ::MSGMODIF, 1);
        Montre(princ::OK, 1);
        Montre(princ::QUITTER, 1);
    } else {
        typeDessin = 1;
        // The timer drives Minuterie, which draws the provisional segment up to the mouse.
        SetCtrlAttribute(p, princ::TIMER, ATTR_ENABLED, 1);
        Montre(princ::SOURISX, 0);
        Montre(princ::SOURISY, 0);
        Montre(princ::MSGMODIF, 1);
        Montre(princ::MSGSEG, 1);
        Montre(princ::OK, 1);
        Montre(princ::QUITTER, 1);
        Montre(princ::CURSX, 0);
        Montre(princ::CURSY, 0);
    }
    EtatItemIcone(1);
}

// Drags one point vertically; true means that the event is used up and Graphe must not handle it
// further. pointGlisse_ is the point held, or -1, and stays nonnegative exactly as long as the
// document edit begun at the press is open.
bool Editeur::GlissePoint(int panel, int control, int event) {
    double x = 0, y = 0;
    int touches = 0;
    GetGraphMouse(panel, control, &x, &y, &touches);
    if (event == EVENT_LEFT_CLICK && pointGlisse_ >= 0) {   // a drag whose release never came
        pointGlisse_ = -1;
        doc_.endEdit();
    }
    if (event == EVENT_LEFT_CLICK) {
        // A press without keys near a point, the points drawn as markers, measuring cursors off.
        double y0 = 0, y1 = 0;
        GetAxisScalingMode(panel, control, VAL_LEFT_YAXIS, nullptr, &y0, &y1);
        if (touches || MesureActive() || GraphMarksPoints(panel, control) != 1) return false;
        const int point = std::clamp(int(std::lround(x)), 0, nbTab - 1);
        const double valeur = trace()[point];
        // Within 3 % of the visible height: an axis showing -1000 to 1000 accepts 60 codes either
        // way. The negated form also refuses NaN.
        if (!(std::abs(y - valeur) <= 0.03 * (y1 - y0))) return false;
        doc_.clearSelection();
        pointGlisse_ = point;
        // The distance from mouse to point is kept, so the point does not jump when taken. Pressed
        // at 480 on a value of 500, it follows 20 above: the mouse at 600 gives 620.
        ecartGlisse_ = valeur - y;
        sourisGlisse_ = y;
        doc_.beginEdit(etape_point);   // the whole drag: one step
        return true;
    }
    if (pointGlisse_ < 0) return false;
    const double valeur = std::clamp(std::nearbyint(y + ecartGlisse_), VAL_MIN, VAL_MAX);
    if (event == EVENT_VAL_CHANGED) {
        // Without the first test, a press that never moved would still round a value that has a
        // fraction.
        if (y != sourisGlisse_ && trace()[pointGlisse_] != valeur) {   // moved since the press
            trace()[pointGlisse_] = valeur;
            doc_.touch(pointGlisse_, pointGlisse_);
            doc_.flush();
        }
        // The cursor and its read-out on the point dragged.
        cursX = pointGlisse_;
        SetGraphCursor(panel, control, 1, cursX, trace()[cursX]);
        SetCtrlVal(panel, princ::CURSX, TexteEntier("X = ", cursX).c_str());
        SetCtrlVal(panel, princ::CURSY, TexteArrondi("Y = ", trace()[cursX]).c_str());
    } else if (event == EVENT_COMMIT) {
        pointGlisse_ = -1;
        doc_.endEdit();
    }
    return true;
}

void Editeur::Graphe(int panel, int control, int event) {
    if (event == EVENT_RANGE_CHANGED) {   // a zoom or a pan: the overview strip shows the new view
        MontreVue();
        return;
    }
    // Comes before the selection, so that a press on a marker does not also reach SourisSelection.
    if (typeDessin == 2 && GlissePoint(panel, control, event)) return;
    if (typeDessin == 2) SourisSelection(*this, panel, control, event);
    switch (event) {
    case EVENT_COMMIT:
        if (typeDessin == 0) doc_.endEdit();   // end of a stroke: one step
        if (typeDessin == 2 || start != 1) {
            int plot = 0, index = -1;
            GetGraphCursorIndex(panel, control, 1, &plot, &index);
            // No valid point under the cursor: reading trace() there would leave the buffer.
            if (index < 0 || index >= nbTab) break;
            cursX = index;
            SetCtrlVal(panel, princ::CURSX, LitX(cursX).c_str());
            SetCtrlVal(panel, princ::CURSY, LitY(trace()[cursX]).c_str());
        }
        break;

    case EVENT_VAL_CHANGED:
        if (typeDessin == 0) {
            ModeCurseur(VAL_FREE_FORM);
            LitCurseur();
            // The first move of a stroke only records where it starts, as there is nothing yet to
            // join it to. Each press sets start back to 0, which keeps separate strokes from being
            // linked.
            if (start == 0) {
                precX = PointDe(cursorX);
                precY = ValeurDe(cursorY);
                start = 1;
                break;
            }
            cursX = PointDe(cursorX);
            cursY = ValeurDe(cursorY);
            SetCtrlVal(panel, princ::CURSX, LitX(cursX).c_str());
            SetCtrlVal(panel, princ::CURSY, LitY(cursY).c_str());
            tabTemp[cursX] = cursY;
            TraceRun(precX, precY, cursX, cursY);
            MinMax(tabTemp);
            precX = cursX;
            precY = cursY;
        } else if (typeDessin == 1) {
            LitCurseur();
            cursX = PointDe(cursorX);
            cursY = ValeurDe(cursorY);
            // Segment mode runs through start: a double click sets 1 and fixes the first end, the
            // next click sets 2, and the cursor change after it writes the segment and returns to
            // 0. The edit around TraceRun makes each segment one step.
            if (start == 2) {
                doc_.beginEdit(etape_segment, tabTemp);
                TraceRun(precX, precY, cursX, cursY);
                doc_.endEdit();
                MinMax(tabTemp);
                start = 0;
            }
        }
        break;

    case EVENT_LEFT_CLICK:
        if (typeDessin == 0) {
            start = 0;
            doc_.beginEdit(etape_dessin, tabTemp);
        } else if (typeDessin == 1 && start == 1) {
            start = 2;
            ModeCurseur(VAL_SNAP_TO_POINT);
        }
        break;

    case EVENT_LEFT_DOUBLE_CLICK:
        if (typeDessin == 0) doc_.beginEdit(etape_dessin, tabTemp);   // a double press draws on too
        if (typeDessin == 1) {
            ModeCurseur(VAL_FREE_FORM);
            start = 1;
            // Uses the position last stored by LitCurseur; the cursor is not read again here.
            precX = PointDe(cursorX);
            precY = ValeurDe(cursorY);
        }
        break;

    default: break;
    }
}

void Editeur::Minuterie() {
    const int p = Panel[panneau::PRINC];
    int x = 0, y = 0, gauche = 0, droite = 0, touches = 0;
    GetRelativeMouseState(p, 0, &x, &y, &gauche, &droite, &touches);
    double mx = 0.0, my = 0.0;
    if (GetGraphCoordsFromPoint(p, princ::GRAPHE, MakePoint(x, y), &mx, &my) == 1) {
        Montre(princ::SOURISX, 1);
        Montre(princ::SOURISY, 1);
        if (start == 1) {
            SetCtrlVal(p, princ::SOURISX, LitX(mx).c_str());
            SetCtrlVal(p, princ::SOURISY, LitY(my).c_str());
            // Skipped when the mouse is exactly on the first end, where the line would have no
            // length.
            if (mx != precX || my != precY) {
                // The deletion waits for PlotLine to draw; off the graph, below, nothing is
                // plotted afterwards, so it is drawn at once.
                SupprimeSegment(VAL_DELAYED_DRAW);
                segment = PlotLine(p, princ::GRAPHE, precX, precY, mx, my, VAL_BLUE);
            }
        }
    } else {
        SupprimeSegment(VAL_IMMEDIATE_DRAW);
        Montre(princ::SOURISX, 0);
        Montre(princ::SOURISY, 0);
    }
}

void Editeur::SortieDessin(bool garde) {
    // Outside a drawing tabTemp may hold an old draft, which a stray OK would copy over the curve.
    if (typeDessin == 2) return;
    const int p = Panel[panneau::PRINC];
    if (garde) {
        // Runs while trace() still holds the curve from before the drawing; the copy comes after.
        doc_.acceptDraft(tabTemp, etape_dessin);
        Copy1D(tabTemp, nbTab, trace());
    } else {
        doc_.dropDraft();
    }
    MinMax(trace());

    typeDessin = 2;
    SetCtrlAttribute(p, princ::TIMER, ATTR_ENABLED, 0);
    // Hides the controls of both modes, so it need not know which one is ending.
    for (int c : {princ::SOURISX, princ::SOURISY, princ::OK, princ::QUITTER, princ::MSGMODIF, princ::MSGSEG})
        Montre(c, 0);
    Montre(princ::ECRETAGE, 1);
    Montre(princ::COMPARAISON, 1);
    SetCursorAttribute(p, princ::GRAPHE, 1, ATTR_CURSOR_COLOR, VAL_BLUE);
    ModeCurseur(VAL_SNAP_TO_POINT);
    // The cursor stays where the drawing left it, on the curve kept; the read-out says that point.
    double x = 0, y = 0;
    GetGraphCursor(p, princ::GRAPHE, 1, &x, &y);
    // Rounded to the nearest point, unlike PointDe: 12.6 gives 13. The clamp keeps the reads of
    // trace() below inside the buffer.
    cursX = std::clamp(int(std::lround(x)), 0, nbTab - 1);
    SetGraphCursor(p, princ::GRAPHE, 1, cursX, trace()[cursX]);
    SetCtrlVal(p, princ::CURSX, LitX(cursX).c_str());
    SetCtrlVal(p, princ::CURSY, LitY(trace()[cursX]).c_str());
    Montre(princ::CURSX, 1);
    Montre(princ::CURSY, 1);
    EtatItemIcone(0);
    start = 0;
}

int TraitGraph(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (Editeur* e = EditeurDe(callbackData)) e->Graphe(panel, control, event);
    return 0;
}

// Ticks come only in segment mode: EntreeDessin enables the timer and SortieDessin disables it.
int TimerTrace(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    Editeur* e = EditeurDe(callbackData);
    if (e && event == EVENT_TIMER_TICK) e->Minuterie();
    return 0;
}

// OK keeps the draft and the other button drops it; both leave the drawing mode.
int TraitModifCourbe(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    Editeur* e = EditeurDe(callbackData);
    if (e && event == EVENT_COMMIT && (control == princ::OK || control == princ::QUITTER))
        e->SortieDessin(control == princ::OK);
    return 0;
}
