// Draws the toolbar pictures as 24-bit BMP files.
// Usage: zempra-mkicons <output directory> [size in pixels, default 24]
// Every picture is drawn on a 24-unit grid and scaled to the requested size; the background is the
// window grey, so the pictures blend into the toolbar without a mask.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QColor kBackground(239, 239, 239);
const QColor kOutline(60, 60, 60);
const QColor kWave(210, 20, 20);
const QColor kBlue(30, 90, 200);
const QColor kGreen(20, 150, 40);

// The width is in grid units and scales with the painter. Round caps carry a stroke half its width
// past its end points, so coordinates near the border need that margin.
QPen pen(const QColor& c, double w) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Sine of `periods` periods in the box (x, y, w, h).
QPainterPath sine(double x, double y, double w, double h, double periods = 1.0) {
    // Screen y grows downward, so the sine is subtracted to make the first half period rise. With
    // y = 12 and h = 10 the curve starts at 17, peaks at 12 after a quarter period and bottoms out
    // at 22.
    QPainterPath p;
    const int n = 48;
    // The inclusive bound gives 49 points for 48 steps, so the curve ends exactly at x + w.
    for (int i = 0; i <= n; ++i) {
        double t = double(i) / n;
        QPointF pt(x + t * w, y + h / 2 - h / 2 * std::sin(t * periods * 2 * M_PI));
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    return p;
}

// Small instrument: grey case, dark screen showing a sine, two knobs.
void generator(QPainter& g, double x, double y, double w, double h) {
    // Like the other helpers, this one leaves its last pen and brush set in the painter; code that
    // draws after it must choose its own.
    g.setPen(pen(kOutline, 1));
    g.setBrush(QColor(185, 190, 200));
    g.drawRoundedRect(QRectF(x, y, w, h), 1.5, 1.5);
    QRectF screen(x + 1.5, y + 1.5, w * 0.58, h - 3);
    g.setBrush(QColor(20, 60, 30));
    g.setPen(Qt::NoPen);
    g.drawRect(screen);
    g.setPen(pen(QColor(90, 255, 90), 1));
    g.setBrush(Qt::NoBrush);
    g.drawPath(sine(screen.x() + 0.5, screen.y() + 1, screen.width() - 1, screen.height() - 2));
    // The knobs share the column between the screen's right edge and a 1.5 margin inside the case.
    // For w = 12 that column is 12 - 1.5 - 8.46 = 2.04 wide. Below a width of about 7.2 nothing is
    // left for it and the radius turns negative.
    double kx = x + w * 0.58 + 1.5, kw = x + w - 1.5 - kx;
    // The smaller of column width and quarter height is the diameter, so the knobs neither leave
    // the column nor touch each other: a 12 x 10 case gives a radius of 1.02, limited by width, a
    // 22 x 16 case gives 2, limited by height.
    double r = std::min(kw, h / 4.0) / 2;
    g.setPen(pen(kOutline, 0.8));
    g.setBrush(QColor(70, 70, 70));
    g.drawEllipse(QPointF(kx + kw / 2, y + h * 0.32), r, r);
    g.drawEllipse(QPointF(kx + kw / 2, y + h * 0.70), r, r);
}

// Thick arrow from (x1, y) to (x2, y).
void arrow(QPainter& g, double x1, double x2, double y, const QColor& c) {
    // The sign lets the same offsets serve arrows pointing left or right.
    double dir = x2 > x1 ? 1 : -1;
    g.setPen(pen(c, 2.2));
    // The shaft stops 3 units before the tip while the head is 4.5 long, so they overlap by 1.5
    // and the shaft's round cap stays hidden inside the head. Drawn up to x2, it would blunt the
    // point.
    g.drawLine(QPointF(x1, y), QPointF(x2 - dir * 3, y));
    QPolygonF head;
    head << QPointF(x2, y) << QPointF(x2 - dir * 4.5, y - 3.5) << QPointF(x2 - dir * 4.5, y + 3.5);
    g.setPen(Qt::NoPen);
    g.setBrush(c);
    g.drawPolygon(head);
}

// White sheet with a red waveform: the edited curve.
void waveSheet(QPainter& g, double x, double y, double w, double h) {
    g.setPen(pen(kOutline, 1));
    g.setBrush(Qt::white);
    g.drawRect(QRectF(x, y, w, h));
    g.setPen(pen(kWave, 1.6));
    g.setBrush(Qt::NoBrush);
    QPainterPath p;
    // Heights are fractions of h measured from the top, so 0.25 is a crest and 0.75 a trough; the
    // 1.5 inset at both sides keeps the stroke off the sheet's border.
    p.moveTo(x + 1.5, y + h * 0.7);
    p.lineTo(x + w * 0.3, y + h * 0.25);
    p.lineTo(x + w * 0.55, y + h * 0.75);
    p.lineTo(x + w * 0.75, y + h * 0.4);
    p.lineTo(x + w - 1.5, y + h * 0.55);
    g.drawPath(p);
}

void drawOpen(QPainter& g) {
    // back of the folder with its tab
    QPainterPath back;
    // The three parts are painted from back to front, and their order makes the depth: folder
    // back, sheet, then flap.
    back.moveTo(2, 20);
    back.lineTo(2, 5);
    back.lineTo(8, 5);
    back.lineTo(10, 7);
    back.lineTo(19, 7);
    back.lineTo(19, 20);
    back.closeSubpath();
    g.setPen(pen(QColor(140, 100, 10), 1));
    g.setBrush(QColor(225, 175, 40));
    g.drawPath(back);
    // sheet sticking out
    g.setPen(pen(kOutline, 0.8));
    g.setBrush(Qt::white);
    g.drawRect(QRectF(5, 3.5, 11, 9));
    // open front flap
    QPolygonF front;
    // The flap shares the folder's bottom edge, from x = 2 to 19 at y = 20, but its top is shifted
    // right so that it looks tilted open. Starting at y = 10.5, it hides most of the end of the
    // sheet, which reaches 12.5.
    front << QPointF(2, 20) << QPointF(6, 10.5) << QPointF(22.5, 10.5) << QPointF(19, 20);
    g.setPen(pen(QColor(140, 100, 10), 1));
    g.setBrush(QColor(250, 210, 80));
    g.drawPolygon(front);
}

void drawSave(QPainter& g) {
    QPainterPath body;
    body.moveTo(3, 3);
    body.lineTo(18, 3);
    body.lineTo(21, 6);
    body.lineTo(21, 21);
    body.lineTo(3, 21);
    body.closeSubpath();
    g.setPen(pen(QColor(20, 40, 100), 1));
    g.setBrush(kBlue);
    g.drawPath(body);
    // metal shutter
    g.setPen(pen(QColor(90, 90, 90), 0.8));
    g.setBrush(QColor(200, 205, 210));
    g.drawRect(QRectF(7, 3, 10, 6.5));
    g.setBrush(kBlue);
    g.setPen(Qt::NoPen);
    // Filled with the body's own blue and no outline, this rectangle reads as a hole through the
    // shutter.
    g.drawRect(QRectF(13.5, 4.2, 2, 4.2));
    // label
    g.setPen(pen(QColor(90, 90, 90), 0.8));
    g.setBrush(Qt::white);
    g.drawRect(QRectF(6, 12.5, 12, 8.5));
    g.setPen(pen(QColor(150, 150, 150), 0.8));
    g.drawLine(QPointF(8, 15.5), QPointF(16, 15.5));
    g.drawLine(QPointF(8, 18), QPointF(16, 18));
}

void drawPrint(QPainter& g) {
    // paper in the tray
    g.setPen(pen(kOutline, 0.8));
    g.setBrush(Qt::white);
    g.drawRect(QRectF(6.5, 2.5, 11, 8));
    // body
    g.setPen(pen(kOutline, 1));
    g.setBrush(QColor(150, 155, 165));
    g.drawRoundedRect(QRectF(2, 9, 20, 9), 2, 2);
    g.setBrush(QColor(110, 115, 125));
    g.drawRect(QRectF(5, 15.5, 14, 2.5));
    // printed sheet with a curve
    g.setBrush(Qt::white);
    // Painted after the body and starting at the top of the dark slot (y = 15.5), the sheet seems
    // to come out of it; it runs to 22, below the body's edge at 18.
    g.drawRect(QRectF(6.5, 15.5, 11, 6.5));
    g.setPen(pen(kWave, 1.2));
    g.setBrush(Qt::NoBrush);
    g.drawPath(sine(8, 16.8, 8, 4));
    // power light
    g.setPen(Qt::NoPen);
    g.setBrush(kGreen);
    g.drawEllipse(QPointF(18.5, 12), 1.2, 1.2);
}

void drawCourbe(QPainter& g) {
    // freehand red stroke
    g.setPen(pen(kWave, 2));
    g.setBrush(Qt::NoBrush);
    QPainterPath p;
    p.moveTo(1.5, 16);
    p.cubicTo(4, 4, 7, 4, 9, 12);
    p.cubicTo(10.5, 18, 13, 21, 15, 15);
    g.drawPath(p);
    // pencil drawing it, tip at the end of the stroke
    g.save();
    // Moves the origin to (15, 15), where the red stroke ends, so the pencil can be drawn lying
    // along +x with its point at 0. If the stroke's end changes, this must follow.
    g.translate(15, 15);
    // A negative angle turns counterclockwise on screen, so the pencil leans up to the right; the
    // middle of its far end, 13.5 units out, lands near (23.7, 4.7).
    g.rotate(-50);
    g.setPen(pen(kOutline, 0.8));
    g.setBrush(QColor(250, 200, 60));
    g.drawRect(QRectF(4, -2.2, 7, 4.4));
    g.setBrush(QColor(240, 150, 150));
    g.drawRect(QRectF(11, -2.2, 2.5, 4.4));
    QPolygonF tip;
    tip << QPointF(0, 0) << QPointF(4, -2.2) << QPointF(4, 2.2);
    g.setBrush(QColor(235, 205, 160));
    g.drawPolygon(tip);
    g.setPen(Qt::NoPen);
    g.setBrush(kOutline);
    // The lead keeps the slope of the wooden cone: 2.2 / 4 * 1.6 = 0.88, hence the half height of
    // 0.9.
    g.drawPolygon(QPolygonF() << QPointF(0, 0) << QPointF(1.6, -0.9) << QPointF(1.6, 0.9));
    g.restore();
}

void drawSegment(QPainter& g) {
    // two points joined by a straight line
    g.setPen(pen(kWave, 2));
    // The ends are the centres of the two 6-unit squares (1.5 + 3, 15.5 + 3 and 16.5 + 3, 2.5 +
    // 3); the squares are painted afterwards and cover them.
    g.drawLine(QPointF(4.5, 18.5), QPointF(19.5, 5.5));
    g.setPen(pen(QColor(10, 40, 120), 1));
    g.setBrush(kBlue);
    g.drawRect(QRectF(1.5, 15.5, 6, 6));
    g.drawRect(QRectF(16.5, 2.5, 6, 6));
}

void drawMath(QPainter& g) {
    // axes
    g.setPen(pen(QColor(120, 120, 120), 0.8));
    g.drawLine(QPointF(1.5, 17), QPointF(22.5, 17));
    // f(x)
    QFont f("DejaVu Serif");
    // A pixel size is scaled with the grid by the painter, whereas a point size would also depend
    // on the image's resolution.
    f.setPixelSize(11);
    f.setItalic(true);
    f.setBold(true);
    g.setFont(f);
    g.setPen(QColor(20, 20, 20));
    g.drawText(QRectF(0, 0.5, 24, 11), Qt::AlignCenter, "f(x)");
    // sine below
    g.setPen(pen(kBlue, 1.8));
    g.setBrush(Qt::NoBrush);
    // The box is centred on the axis drawn above: 12 + 10 / 2 = 17. Moving one means moving the
    // other.
    g.drawPath(sine(2, 12, 20, 10));
}

void drawInverse(QPainter& g) {
    // axis, curve above, negated curve below (dashed), arrow between
    g.setPen(pen(QColor(120, 120, 120), 0.8));
    g.drawLine(QPointF(1, 12), QPointF(23, 12));
    QPainterPath up;
    up.moveTo(2, 12);
    up.lineTo(7, 3);
    up.lineTo(12, 12);
    QPainterPath down;
    down.moveTo(2, 12);
    // Mirrors the upper peak about the axis at y = 12: 3 is 9 above it, 21 is 9 below.
    down.lineTo(7, 21);
    down.lineTo(12, 12);
    g.setBrush(Qt::NoBrush);
    g.setPen(pen(kWave, 2));
    g.drawPath(up);
    g.setPen(pen(kBlue, 2));
    g.drawPath(down);
    // double vertical arrow
    g.setPen(pen(kOutline, 1.6));
    // The line runs one unit into each head, whose bases are at 6.5 and 17.5, so no gap shows at
    // the joins.
    g.drawLine(QPointF(18, 5.5), QPointF(18, 18.5));
    g.setPen(Qt::NoPen);
    g.setBrush(kOutline);
    g.drawPolygon(QPolygonF() << QPointF(18, 2) << QPointF(14.8, 6.5) << QPointF(21.2, 6.5));
    g.drawPolygon(QPolygonF() << QPointF(18, 22) << QPointF(14.8, 17.5) << QPointF(21.2, 17.5));
}

void drawTableau(QPainter& g) {
    QRectF r(2.5, 3.5, 19, 17);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    g.drawRect(r);
    g.setBrush(QColor(120, 160, 220));
    g.drawRect(QRectF(2.5, 3.5, 19, 4));
    g.setBrush(QColor(200, 215, 235));
    g.drawRect(QRectF(2.5, 7.5, 7, 13));
    g.setPen(pen(kOutline, 1));
    g.setBrush(Qt::NoBrush);
    // The outline is drawn again without a brush because the coloured header and first column have
    // been painted over the sheet's edges.
    g.drawRect(r);
    // The 13 units under the header make three equal rows of 4.33: 7.5, 11.83, 16.17, and the
    // frame's bottom at 20.5.
    for (double y : {7.5, 11.83, 16.17}) g.drawLine(QPointF(2.5, y), QPointF(21.5, y));
    g.drawLine(QPointF(9.5, 3.5), QPointF(9.5, 20.5));
}

// L-shaped arrow from the bottom of a source at x down to y, then right to x2.
void elbowArrow(QPainter& g, double x, double yTop, double y, double x2, const QColor& c) {
    g.setPen(pen(c, 2.2));
    // Ends on the point where the arrow's shaft begins, in the same pen width, so the round caps
    // merge into a smooth corner.
    g.drawLine(QPointF(x, yTop), QPointF(x, y));
    arrow(g, x, x2, y, c);
}

void drawEnvArb(QPainter& g) {
    waveSheet(g, 1, 1, 12, 10);
    generator(g, 11, 12, 12, 10);
    // Starts under the sheet (y = 11) and ends on the generator's left edge (x = 11) at its
    // mid-height, 12 + 10 / 2 = 17. These numbers depend on the two boxes above.
    elbowArrow(g, 5, 11, 17, 11, kGreen);
}

void drawLecArb(QPainter& g) {
    generator(g, 1, 1, 12, 10);
    waveSheet(g, 12, 12, 11, 10);
    elbowArrow(g, 5, 11, 17, 12, kBlue);
}

void drawParam(QPainter& g) { generator(g, 1, 4, 22, 16); }

void drawHelp(QPainter& g) {
    g.setPen(pen(QColor(10, 40, 120), 1));
    g.setBrush(kBlue);
    g.drawEllipse(QPointF(12, 12), 10, 10);
    QFont f("DejaVu Sans");
    f.setPixelSize(16);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    // The text box is the disc's bounding square, so centring in it centres the mark on the disc.
    g.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, "?");
}

// Two plug halves on a coloured disc: apart when not connected, joined when connected.
void plug(QPainter& g, bool connected) {
    QColor disc = connected ? kGreen : QColor(200, 30, 30);
    g.setPen(pen(disc.darker(150), 1));
    g.setBrush(disc);
    g.drawEllipse(QPointF(12, 12), 10.5, 10.5);
    // The gap shortens each half from its inner side, so the cables stay in place. Joined, the
    // bodies span 6..11 and 13..18 with the pins filling 11..13; apart, the left body ends at 8,
    // its pins at 10, and the right body starts at 16.
    double gap = connected ? 0 : 3;
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    // left half: cable and plug with two pins
    g.drawRect(QRectF(3, 11, 3, 2));
    g.drawRoundedRect(QRectF(6, 8, 5 - gap, 8), 1, 1);
    g.drawRect(QRectF(11 - gap, 9.5, 2, 1.5));
    g.drawRect(QRectF(11 - gap, 13, 2, 1.5));
    // right half: socket and cable
    g.drawRoundedRect(QRectF(13 + gap, 8, 5 - gap, 8), 1, 1);
    g.drawRect(QRectF(18, 11, 3, 2));
}

void drawStop(QPainter& g) { plug(g, false); }
void drawGo(QPainter& g) { plug(g, true); }

}   // namespace

int main(int argc, char** argv) {
    // Drawing text needs the application object, as fonts are not available without it.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output directory> [size]\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const int size = argc > 2 ? std::atoi(argv[2]) : 24;
    // A size that is not a number comes out of atoi as 0 and is refused here. The size is tested
    // first, so a bad one creates no directory.
    if (size < 8 || size > 256 || !QDir().mkpath(dir)) {
        std::fprintf(stderr, "bad size or output directory\n");
        return 2;
    }
    const std::vector<std::pair<const char*, std::function<void(QPainter&)>>> icons = {
        {"open", drawOpen},       {"save", drawSave},     {"print", drawPrint},     {"courbe", drawCourbe},
        {"segment", drawSegment}, {"math", drawMath},     {"inverse", drawInverse}, {"tableau", drawTableau},
        {"envarb", drawEnvArb},   {"lecarb", drawLecArb}, {"param", drawParam},     {"help", drawHelp},
        {"stop", drawStop},       {"go", drawGo},
    };
    for (const auto& [name, draw] : icons) {
        QImage img(size, size, QImage::Format_RGB888);
        // A new QImage holds undefined pixels, and this format has no alpha, so the fill is what
        // shows wherever a picture draws nothing.
        img.fill(kBackground);
        QPainter g(&img);
        g.setRenderHint(QPainter::Antialiasing);
        g.setRenderHint(QPainter::TextAntialiasing);
        // Maps the 24-unit grid to the image: at size 48 the factor is 2, for pen widths and text
        // as well as coordinates.
        g.scale(size / 24.0, size / 24.0);
        draw(g);
        // Painting must be finished before the image is saved. As each picture gets its own
        // painter, pens and brushes left set do not reach the next one.
        g.end();
        const QString file = dir + "/" + name + ".bmp";
        if (!img.save(file, "BMP")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            // Stops at the first failure; pictures already written stay in the directory.
            return 1;
        }
    }
    return 0;
}
