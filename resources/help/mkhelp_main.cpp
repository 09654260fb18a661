// Turns one help page (HTML) into the PDF user guide shown by Help > Contents.
// Usage: zempra-mkhelp <guide.html> <output.pdf>
// Relative image paths in the page are resolved from the page's own folder.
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

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <guide.html> <output.pdf>\n", argv[0]);
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QFile src(in);
    if (!src.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString html = QString::fromUtf8(src.readAll());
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
    static const QRegularExpression img(R"re(<img[^>]*\ssrc="([^"]+)")re");
    for (auto it = img.globalMatch(html); it.hasNext();) {
        const QString name = it.next().captured(1);
        QImage picture(base.filePath(name));
        if (picture.isNull()) {
            std::fprintf(stderr, "cannot read picture %s\n", qPrintable(name));
            return 1;
        }
        doc.addResource(QTextDocument::ImageResource, QUrl(name), picture);
    }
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
