// Message boxes, questions, file dialogs and printing, through one seam.
#include <qcustomplot.h>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstring>

#include "platform/ui/engine_p.h"
#include "platform/ui/widgets_p.h"

using namespace ui;

namespace {

// Parent for the dialogs here. An open modal window goes first, so that a second dialog stacks on
// the first; null, with no window active, gives a dialog without a parent.
QWidget* dialogParent() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = QApplication::activeWindow();
    return w;
}

// A short text makes a narrow box whose title the window manager cuts to "...": widen it to the title.
void widthForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const int w = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 120;   // frame buttons and margins
    // The spacer has no height and spans a new bottom row, so it only forces a minimum width: a
    // title 200 pixels wide gives 320.
    grid->addItem(new QSpacerItem(w, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// False when the desktop surely has no program for the file. The desktop's opener (xdg-open) starts
// whether or not it finds one, and fails afterwards where no one sees it; its own table tells beforehand.
bool viewerFor(const QString& file) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
    if (xdgMime.isEmpty()) return true;   // cannot tell: let the opener try
    QProcess query;
    // A doubtful outcome, such as a timeout after 3 seconds or a failed query, counts as true; a
    // document is refused only on an empty answer with no browser found either.
    query.start(xdgMime, {"query", "default", QMimeDatabase().mimeTypeForFile(file).name()});
    if (!query.waitForFinished(3000) || query.exitCode() != 0) return true;
    if (!query.readAllStandardOutput().trimmed().isEmpty()) return true;
    // Without a program of its own for the type, the opener falls back on a web browser.
    for (const char* browser : {"x-www-browser", "firefox", "firefox-esr", "chromium", "google-chrome"})
        if (!QStandardPaths::findExecutable(browser).isEmpty()) return true;
    return false;
#else
    Q_UNUSED(file);
    return true;
#endif
}

// The Qt side of the seam. exec() runs a nested event loop until the dialog closes, so timers and
// other callbacks can run while a call here waits.
class RealSeam : public UiSeam {
public:
    void message(const std::string& title, const std::string& text) override {
        QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title), QString::fromStdString(text),
                        QMessageBox::Ok, dialogParent());
        widthForTitle(box);
        box.exec();
    }
    // Returns 1 to 3 by the position of the label, not by the count of buttons shown: with b2
    // empty, the third button still answers 3.
    int question(const std::string& title, const std::string& text, const std::string& b1, const std::string& b2,
                 const std::string& b3, int enterButton, int escapeButton) override {
        QMessageBox box(QMessageBox::Question, QString::fromStdString(title), QString::fromStdString(text),
                        QMessageBox::NoButton, dialogParent());
        QAbstractButton* buttons[3] = {nullptr, nullptr, nullptr};
        const std::string* labels[3] = {&b1, &b2, &b3};
        for (int i = 0; i < 3; ++i)
            if (!labels[i]->empty())
                buttons[i] = box.addButton(mnemonicText(labels[i]->c_str()), QMessageBox::ActionRole);
        if (enterButton >= 1 && enterButton <= 3 && buttons[enterButton - 1])
            box.setDefaultButton(static_cast<QPushButton*>(buttons[enterButton - 1]));
        if (escapeButton >= 1 && escapeButton <= 3 && buttons[escapeButton - 1])
            box.setEscapeButton(buttons[escapeButton - 1]);
        widthForTitle(box);
        box.exec();
        for (int i = 0; i < 3; ++i)
            if (buttons[i] && box.clickedButton() == buttons[i]) return i + 1;
        // Reached when no button of ours was clicked, for instance with three empty labels, where
        // Qt puts in an OK of its own.
        return escapeButton >= 1 && escapeButton <= 3 ? escapeButton : 1;
    }
    int fileSelect(const std::string& directory, const std::string& defaultFile, const std::string& filter,
                   const std::string& title, int buttonLabel, std::string* path) override {
        QString dir = QString::fromStdString(directory);
        // A default with '*' is a pattern, not a name, so only the folder is passed. Otherwise
        // "/data" and "run.arb" give "/data/run.arb", which the dialog offers as the file.
        if (!defaultFile.empty() && defaultFile.find('*') == std::string::npos)
            dir = QDir(dir).filePath(QString::fromStdString(defaultFile));
        const QString f = QString::fromStdString(filter);
        QString chosen = buttonLabel == VAL_SAVE_BUTTON
                             ? QFileDialog::getSaveFileName(dialogParent(), QString::fromStdString(title), dir, f)
                             : QFileDialog::getOpenFileName(dialogParent(), QString::fromStdString(title), dir, f);
        if (chosen.isEmpty()) return VAL_NO_FILE_SELECTED;
        const bool exists = QFileInfo::exists(chosen);
        *path = QDir::toNativeSeparators(chosen).toStdString();
        return exists ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
    }
    bool printDialog(int* orientation, int* colorMode, std::string* pdfTarget) override {
        // This printer only serves the dialog; the page is printed on one set up by
        // preparePrinter, so the choices have to be carried over by hand.
        QPrinter printer;
        printer.setPageOrientation(*orientation == VAL_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait);
        // The printer is offered colour or grayscale only, so VAL_BW opens as grayscale and comes
        // back as VAL_GRAYSCALE.
        printer.setColorMode(*colorMode == VAL_COLOR ? QPrinter::Color : QPrinter::GrayScale);
        QPrintDialog dlg(&printer, dialogParent());
        if (dlg.exec() != QDialog::Accepted) return false;
        *orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? VAL_LANDSCAPE : VAL_PORTRAIT;
        *colorMode = printer.colorMode() == QPrinter::Color ? VAL_COLOR : VAL_GRAYSCALE;
        // A file chosen in the dialog goes to *pdfTarget; empty means a real printer, even when
        // the caller had named a file.
        if (printer.outputFormat() == QPrinter::PdfFormat)
            *pdfTarget = printer.outputFileName().toStdString();
        else
            pdfTarget->clear();
        lastPrinterName = printer.printerName();
        lastPageSize = printer.pageLayout().pageSize();
        return true;
    }
    bool openDocument(const std::string& path) override {
        const QString file = QString::fromStdString(path);
        if (!viewerFor(file)) return false;
        // fromLocalFile keeps '#' and '%' in a file name literal; parsed as a URL they would have
        // a meaning of their own.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    }
    bool openUrl(const std::string& url) override {
        return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
    }
    bool number(const std::string& title, const std::string& label, double* value, double min, double max,
                int decimals) override {
        QInputDialog d(dialogParent());
        d.setLocale(numberLocale());   // the decimal mark of the other numbers shown
        d.setInputMode(QInputDialog::DoubleInput);
        d.setWindowTitle(QString::fromStdString(title));
        d.setLabelText(QString::fromStdString(label));
        // The spin box clamps and rounds a value as it is set, so range and decimals go in first.
        // With 2 decimals 0.126 shows as 0.13, and accepting it unchanged returns 0.13.
        d.setDoubleRange(min, max);
        d.setDoubleDecimals(decimals);
        d.setDoubleValue(*value);
        if (d.exec() != QDialog::Accepted) return false;
        *value = d.doubleValue();
        return true;
    }
    // The printer and paper chosen in the dialog, for the page printed after it.
    QString lastPrinterName;
    // Invalid until a dialog has been accepted, which preparePrinter tests.
    QPageSize lastPageSize;
};

RealSeam& realSeam() {
    static RealSeam s;
    return s;
}
// Null means the real dialogs. Not owned: whoever sets it keeps it alive while it is in use.
UiSeam* testSeam = nullptr;

int printOrientation = VAL_PORTRAIT;
int printColorMode = VAL_COLOR;

}   // namespace

namespace ui {
UiSeam& seam() { return testSeam ? *testSeam : realSeam(); }
bool seamIsTest() { return testSeam != nullptr; }
}   // namespace ui

// Null brings the real dialogs back. Handing in the pointer GetUiSeam returned for the real seam
// would make seamIsTest() true, and preparePrinter would then ignore the chosen printer and paper.
void SetUiSeam(UiSeam* s) { testSeam = s; }
UiSeam* GetUiSeam() { return &seam(); }

int MessagePopup(const char* title, const char* message) {
    SetMouseCursor(-1);
    seam().message(title ? title : "", message ? message : "");
    return 0;
}

// Returns the number of the button. A null or empty button text leaves that button out;
// responseBuffer, when given, is set to an empty string.
int GenericMessagePopup(const char* title, const char* message, const char* button1, const char* button2,
                        const char* button3, char* responseBuffer, int maxResponseLength, int buttonAlignment,
                        int activeControl, int enterButton, int escapeButton) {
    if (responseBuffer && maxResponseLength > 0) responseBuffer[0] = 0;
    return seam().question(title ? title : "", message ? message : "", button1 ? button1 : "", button2 ? button2 : "",
                           button3 ? button3 : "", enterButton, escapeButton);
}

// Returns 1 with *value set, 0 with *value unchanged, or UIEInvalidArgument. Writing the test as
// !(min <= max) also turns NaN limits away, and std::clamp needs min <= max.
int PromptNumber(const char* title, const char* label, double* value, double min, double max, int decimals) {
    if (!value || !(min <= max)) return UIEInvalidArgument;
    SetMouseCursor(-1);
    // A start value outside the range is moved to its edge: 12 in 0 to 10 opens at 10. Only the
    // copy changes, so a cancel leaves the caller's number.
    double v = std::clamp(*value, min, max);
    if (!seam().number(title ? title : "", label ? label : "", &v, min, max, decimals)) return 0;
    if (!(v >= min && v <= max)) return 0;   // also NaN
    *value = v;
    return 1;
}

int SetClipboardText(const char* text) {
    QClipboard* c = QGuiApplication::clipboard();
    if (!c) return UIEAttributeNotSupported;
    c->setText(QString::fromUtf8(text ? text : ""));
    return 0;
}

int GetClipboardText(std::string* text) {
    QClipboard* c = QGuiApplication::clipboard();
    if (!c || !text) return UIEInvalidArgument;
    *text = c->text().toStdString();
    return 0;
}

// Enter answers Yes and Esc answers No, so closing the box gives 0.
int ConfirmPopup(const char* title, const char* message) {
    return GenericMessagePopup(title, message, "Yes", "No", nullptr, nullptr, 0, 0, 1, 1, 2) == 1 ? 1 : 0;
}

namespace {

std::string lastFileDirectory;   // of the last file chosen in a file dialog

// Where a file dialog opens without a folder given.
std::string fileDialogDirectory() {
    // The remembered folder is tested at each use, as it may have been removed since, and
    // SetFileSelectDirectory stores its text unchecked.
    if (!lastFileDirectory.empty() && QFileInfo(QString::fromStdString(lastFileDirectory)).isDir())
        return lastFileDirectory;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents.toStdString();
    return QDir::homePath().toStdString();
}

}   // namespace

int SetFileSelectDirectory(const std::string& directory) {
    lastFileDirectory = directory;
    return 0;
}

std::string GetFileSelectDirectory() { return lastFileDirectory; }

int FileSelectPopup(const char* defaultDirectory, const char* defaultFileSpec, const char* fileTypeList,
                    const char* title, int buttonLabel, int restrictDirectory, int restrictExtension, int allowCancel,
                    int allowMakeDirectory, char* pathName) {
    // "*.arb;*.trc" -> "Files (*.arb *.trc);;All files (*)"
    QString types = QString::fromUtf8(fileTypeList ? fileTypeList : "");
    QString filter;
    if (!types.isEmpty()) {
        QString patterns = types;
        patterns.replace(';', ' ');
        // "*.arb;*.trc" becomes "*.arb *.trc (*.arb *.trc)"; Qt takes the patterns from the
        // brackets, and the text before them is the label. Without restrictExtension, ";;* (*)"
        // follows as a second choice.
        filter = patterns + " (" + patterns + ")";
        if (!restrictExtension) filter += ";;* (*)";
    }
    std::string path;
    const std::string directory = defaultDirectory && *defaultDirectory ? defaultDirectory : fileDialogDirectory();
    int r = seam().fileSelect(directory, defaultFileSpec ? defaultFileSpec : "", filter.toStdString(),
                              title ? title : "", buttonLabel, &path);
    // Remembered even when the caller gave a folder, so the next call without one opens where this
    // file lies.
    if (r != VAL_NO_FILE_SELECTED && !path.empty())
        lastFileDirectory = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
    // pathName needs room for 1024 bytes: up to 1023 of the path, cut if longer, and the closing
    // zero. After a cancel it is an empty string.
    if (pathName) {
        pathName[0] = 0;
        if (r != VAL_NO_FILE_SELECTED) {
            size_t n = std::min(path.size(), size_t(1023));
            std::memcpy(pathName, path.data(), n);
            pathName[n] = 0;
        }
    }
    return r;
}

int GetPrintAttribute(int attribute, int* value) {
    switch (attribute) {
    case ATTR_ORIENTATION: *value = printOrientation; return 0;
    case ATTR_COLOR_MODE: *value = printColorMode; return 0;
    default: return UIEAttributeNotSupported;
    }
}

int SetPrintAttribute(int attribute, int value) { return SetPrintAttributeEx(attribute, value); }

int SetPrintAttributeEx(int attribute, int value) {
    switch (attribute) {
    // Unknown values fall back, here to portrait and below to colour, so this call cannot store an
    // unknown constant.
    case ATTR_ORIENTATION: printOrientation = value == VAL_LANDSCAPE ? VAL_LANDSCAPE : VAL_PORTRAIT; return 0;
    case ATTR_COLOR_MODE:
        printColorMode = value == VAL_BW ? VAL_BW : value == VAL_GRAYSCALE ? VAL_GRAYSCALE : VAL_COLOR;
        return 0;
    case ATTR_PRINT_AREA_WIDTH:
    case ATTR_PRINT_AREA_HEIGHT: return 0;
    default: return UIEAttributeNotSupported;
    }
}

namespace {

PrintFileWriter printFileWriter = nullptr;

// A print to file: the PDF made in a temporary folder, given to the writer once complete.
struct PrintTarget {
    std::string path;   // empty: to a printer
    // Deleted with its contents when the target goes out of scope, so deliver() has to come before
    // that.
    QTemporaryDir dir;
    QString pdf() const { return dir.filePath(QStringLiteral("print.pdf")); }
    // 0, or UIEPrintingFailed when the file could not be written whole.
    int deliver() const {
        if (path.empty()) return 0;
        // Call it after painter.end(): until then the PDF is not complete. Without a writer set, a
        // print to file ends here as UIEPrintingFailed.
        QFile f(pdf());
        if (!printFileWriter || !f.open(QIODevice::ReadOnly)) return UIEPrintingFailed;
        const QByteArray bytes = f.readAll();
        return printFileWriter(path, bytes.toStdString()) ? 0 : UIEPrintingFailed;
    }
};

// Takes the print dialog's answers (confirmDialog 1) or prints to fileName, and sets the printer up.
// 0 when it may print.
int preparePrinter(QPrinter& printer, PrintTarget& target, const char* fileName, int confirmDialog, int* orientation,
                   int* colorMode) {
    *orientation = printOrientation;
    *colorMode = printColorMode;
    std::string pdf = fileName ? fileName : "";
    // The dialog's answer replaces fileName: it may name another file or, left empty, a printer.
    if (confirmDialog && !seam().printDialog(orientation, colorMode, &pdf)) return UIEPrinterCancelled;
    if (!pdf.empty()) {
        if (!target.dir.isValid()) return UIEPrintingFailed;
        target.path = pdf;
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The painter writes to the temporary PDF, while the path asked for is kept for the writer
        // in deliver().
        printer.setOutputFileName(target.pdf());
    } else if (confirmDialog && !seamIsTest() && !realSeam().lastPrinterName.isEmpty()) {
        // Only the real dialog leaves a printer name; with none the QPrinter stays on the system's
        // default printer.
        printer.setPrinterName(realSeam().lastPrinterName);
    }
    if (confirmDialog && !seamIsTest() && realSeam().lastPageSize.isValid())
        printer.setPageSize(realSeam().lastPageSize);
    printer.setPageOrientation(*orientation == VAL_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setColorMode(*colorMode == VAL_COLOR ? QPrinter::Color : QPrinter::GrayScale);
    return printer.isValid() ? 0 : UIEPrintingFailed;
}

// Called once the output is delivered, so a cancelled or failed print leaves the settings as they
// were.
void rememberPrintSettings(int orientation, int colorMode) {
    printOrientation = orientation;
    printColorMode = colorMode;
}

// Draws lines of text from the top of `box`, one font for all; returns the height used.
int drawLines(QPainter& painter, const QRect& box, const std::vector<std::string>& lines, size_t first, size_t end) {
    // Metrics of the painter's device give heights in the printer's pixels rather than the
    // screen's.
    const QFontMetrics fm(painter.font(), painter.device());
    int y = 0;
    for (size_t i = first; i < end && i < lines.size(); ++i) {
        const QString t = fm.elidedText(QString::fromStdString(lines[i]), Qt::ElideRight, box.width());
        painter.drawText(QRect(box.left(), box.top() + y, box.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         t);
        y += fm.lineSpacing();
    }
    return y;
}

}   // namespace

void SetPrintFileWriter(PrintFileWriter writer) { printFileWriter = writer; }

// Prints a picture of the panel's window. The printer is set up before painter.begin(), since its
// output format and name cannot change while it is active.
int PrintPanel(int ph, const char* fileName, int scaling, int area, int confirmDialog) {
    Panel* p = ui::panel(ph);
    if (!p) return UIEHandleInvalid;
    QPrinter printer(QPrinter::HighResolution);
    PrintTarget target;
    int orientation = 0, colorMode = 0;
    if (int r = preparePrinter(printer, target, fileName, confirmDialog, &orientation, &colorMode)) return r;

    QWidget* w = p->window;
    QPixmap shot = w->grab();
    if (colorMode != VAL_COLOR) shot = QPixmap::fromImage(shot.toImage().convertToFormat(QImage::Format_Grayscale8));
    QPainter painter;
    if (!painter.begin(&printer)) return UIEPrintingFailed;
    const QRect page = painter.viewport();
    QSize size = shot.size();
    // Fits the picture to the page without distortion: 800 x 600 on 4000 x 6000 becomes 4000 x
    // 3000 at the top.
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(page.topLeft(), size), shot);
    if (!painter.end()) return UIEPrintingFailed;
    if (int r = target.deliver()) return r;
    rememberPrintSettings(orientation, colorMode);
    return 0;
}

// Sets out the page from top to bottom as header, rule, graph and readouts. It draws the on-screen
// plot itself, whose state is changed for the moment and put back.
int PrintGraph(int ph, int control, const GraphPage& page, const char* fileName, int confirmDialog) {
    int err = 0;
    GraphWidget* g = graphOf(ph, control, &err);
    if (!g) return err;
    // At the screen's resolution the plot lays its text out as on screen; lines and text stay vectors.
    QPrinter printer(QPrinter::ScreenResolution);
    PrintTarget target;
    int orientation = 0, colorMode = 0;
    if (int r = preparePrinter(printer, target, fileName, confirmDialog, &orientation, &colorMode)) return r;

    QCPPainter painter;
    if (!painter.begin(&printer)) return UIEPrintingFailed;
    // setMode adds a flag to those already set, so the three calls add up.
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    painter.setMode(QCPPainter::pmNonCosmetic);   // hairlines would vanish on paper
    const QRect area(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const int gap = std::max(4, area.height() / 80);

    QFont font = QApplication::font();
    font.setPointSizeF(14);
    font.setBold(true);
    painter.setFont(font);
    int top = drawLines(painter, area, page.header, 0, 1);
    font.setPointSizeF(10);
    font.setBold(false);
    painter.setFont(font);
    top += drawLines(painter, area.adjusted(0, top, 0, 0), page.header, 1, page.header.size());
    if (!page.header.empty()) {
        top += gap / 2;
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(QLineF(area.left(), top, area.right(), top));
        top += gap;
    }
    // Space kept at the bottom, measured in the same 10 point font that draws it: with gap 20 and
    // three lines of 18, 20 + 54 = 74.
    const int readoutHeight =
        page.readouts.empty() ? 0 : gap + int(page.readouts.size()) * QFontMetrics(font, &printer).lineSpacing();
    // With height 1000, top 100 and 74 for the readouts, the graph takes 826 pixels, 100 to 925.
    // The text starts at 925 + 1 + 20 = 946 and its 54 pixels end at the area's edge.
    const QRect graph(area.left(), top, area.width(), area.height() - top - readoutHeight);
    painter.setPen(Qt::black);
    drawLines(painter, QRect(area.left(), graph.bottom() + 1 + gap, area.width(), readoutHeight), page.readouts, 0,
              page.readouts.size());

    // For the page only: axis titles and every point (the screen thins long plots out), then the screen's own.
    const QString xTitle = g->xAxis->label(), yTitle = g->yAxis->label();
    g->xAxis->setLabel(QString::fromStdString(page.xTitle));
    g->yAxis->setLabel(QString::fromStdString(page.yTitle));
    std::vector<std::pair<QCPGraph*, bool>> adaptive;
    for (auto& [h, plot] : g->plots) {
        adaptive.emplace_back(plot.graph, plot.graph->adaptiveSampling());
        plot.graph->setAdaptiveSampling(false);
    }
    painter.save();
    // toPainter draws from the origin, so the origin is moved to the graph's corner first.
    painter.translate(graph.topLeft());
    g->toPainter(&painter, graph.width(), graph.height());
    painter.restore();
    // No return lies between the changes above and this restoring, so a failed print also leaves
    // the screen's plot as it was.
    g->xAxis->setLabel(xTitle);
    g->yAxis->setLabel(yTitle);
    for (auto& [plot, on] : adaptive) plot->setAdaptiveSampling(on);
    g->replot();   // lays the plot out for its widget again
    const bool ok = painter.end();
    if (!ok) return UIEPrintingFailed;
    if (int r = target.deliver()) return r;
    rememberPrintSettings(orientation, colorMode);
    return 0;
}

// 0 tells that the desktop took the document, not that a program has shown it.
int OpenDocumentInDefaultViewer(const char* path, int) { return seam().openDocument(path ? path : "") ? 0 : -1; }
int InetLaunchDefaultWebBrowser(const char* url) { return seam().openUrl(url ? url : "") ? 0 : -1; }
