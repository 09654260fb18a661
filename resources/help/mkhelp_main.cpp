// Turns one help page (HTML) into the PDF user guide shown by Help > Contents.
// Usage: zempra-mkhelp <guide.html> <output.pdf> [picture folder]
// Relative image paths in the page are resolved from the page's own folder, then from the picture
// folder. A picture without a width is shown at its own size (its dots per inch against 96), at most
// the width of the text.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <cstdio>

static const char* kStyle = R"(
body { font-family: 'DejaVu Sans'; font-size: 10pt; color: #202020; }
h1 { font-size: 20pt; color: #8b0000; margin-bottom: 2pt; }
h2 { font-size: 13pt; color: #8b0000; margin-top: 14pt; margin-bottom: 4pt; }
h3 { font-size: 11pt; margin-top: 8pt; margin-bottom: 2pt; }
p { margin-top: 3pt; margin-bottom: 3pt; }
li { margin-bottom: 2pt; }
th { background-color: #e8e8e8; text-align: left; }
td, th { padding: 3px; }
.menu { font-weight: bold; }
.sub { color: #505050; font-style: italic; }
code { font-family: 'DejaVu Sans Mono'; }
)";

// Width of the text on an A4 page less the 2 cm margins of QTextDocument::print, in 1/96 inch.
constexpr double kTextWidth = (210 - 40) / 25.4 * 96;

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <guide.html> <output.pdf> [picture folder]\n", argv[0]);
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QFile src(in);
    if (!src.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QString html = QString::fromUtf8(src.readAll());
    QDir().mkpath(QFileInfo(out).absolutePath());

    QPdfWriter pdf(out);
    pdf.setResolution(300);
    pdf.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(4, 4, 4, 4), QPageLayout::Millimeter));
    pdf.setCreator("ZEMPRA");

    QTextDocument doc;
    doc.setDefaultStyleSheet(kStyle);
    QFont font("DejaVu Sans");
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    // Pictures are registered under the name the page uses, read relative to the page.
    const QDir base = QFileInfo(in).absoluteDir();
    const QDir pictures(argc == 4 ? QString::fromLocal8Bit(argv[3]) : base.path());
    static const QRegularExpression img(R"re(<img([^>]*)\ssrc="([^"]+)"([^>]*)>)re");
    QString sized;
    qsizetype lu = 0;
    for (auto it = img.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(2);
        QImage picture(base.filePath(name));
        if (picture.isNull()) picture.load(pictures.filePath(name));
        if (picture.isNull()) {
            std::fprintf(stderr, "cannot read picture %s\n", qPrintable(name));
            return 1;
        }
        doc.addResource(QTextDocument::ImageResource, QUrl(name), picture);
        sized += html.mid(lu, m.capturedStart() - lu);
        QString tag = m.captured(0);
        if (!tag.contains(QLatin1String(" width="))) {
            const double dpi = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() * 0.0254 : 96.0;
            const double scale = std::min(96.0 / dpi, kTextWidth / picture.width());
            tag.insert(4, QString(" width=\"%1\" height=\"%2\"")
                              .arg(qRound(picture.width() * scale))
                              .arg(qRound(picture.height() * scale)));
        }
        sized += tag;
        lu = m.capturedEnd();
    }
    html = sized + html.mid(lu);
    doc.setHtml(html);
    pdf.setTitle(doc.metaInformation(QTextDocument::DocumentTitle));
    doc.print(&pdf);   // lays the text out with 2 cm margins of its own and numbers the pages

    QFileInfo done(out);
    if (!done.exists() || done.size() == 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
