// Message boxes, questions, file dialogs and printing, through one seam.
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>

#include <algorithm>
#include <cstring>

#include "platform/ui/engine_p.h"

using namespace ui;

namespace {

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
    grid->addItem(new QSpacerItem(w, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

class RealSeam : public UiSeam {
public:
    void message(const std::string& title, const std::string& text) override {
        QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title), QString::fromStdString(text),
                        QMessageBox::Ok, dialogParent());
        widthForTitle(box);
        box.exec();
    }
    int question(const std::string& title, const std::string& text, const std::string& b1, const std::string& b2,
                 const std::string& b3, int enterButton, int escapeButton) override {
        QMessageBox box(QMessageBox::Question, QString::fromStdString(title), QString::fromStdString(text),
                        QMessageBox::NoButton, dialogParent());
        QAbstractButton* buttons[3] = {nullptr, nullptr, nullptr};
        const std::string* labels[3] = {&b1, &b2, &b3};
        for (int i = 0; i < 3; ++i)
            if (!labels[i]->empty())
                buttons[i] = box.addButton(QString::fromStdString(*labels[i]), QMessageBox::ActionRole);
        if (enterButton >= 1 && enterButton <= 3 && buttons[enterButton - 1])
            box.setDefaultButton(static_cast<QPushButton*>(buttons[enterButton - 1]));
        if (escapeButton >= 1 && escapeButton <= 3 && buttons[escapeButton - 1])
            box.setEscapeButton(buttons[escapeButton - 1]);
        widthForTitle(box);
        box.exec();
        for (int i = 0; i < 3; ++i)
            if (buttons[i] && box.clickedButton() == buttons[i]) return i + 1;
        return escapeButton >= 1 && escapeButton <= 3 ? escapeButton : 1;
    }
    int fileSelect(const std::string& directory, const std::string& defaultFile, const std::string& filter,
                   const std::string& title, int buttonLabel, std::string* path) override {
        QString dir = QString::fromStdString(directory);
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
        QPrinter printer;
        printer.setPageOrientation(*orientation == VAL_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer.setColorMode(*colorMode == VAL_COLOR ? QPrinter::Color : QPrinter::GrayScale);
        QPrintDialog dlg(&printer, dialogParent());
        if (dlg.exec() != QDialog::Accepted) return false;
        *orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? VAL_LANDSCAPE : VAL_PORTRAIT;
        *colorMode = printer.colorMode() == QPrinter::Color ? VAL_COLOR : VAL_GRAYSCALE;
        if (printer.outputFormat() == QPrinter::PdfFormat)
            *pdfTarget = printer.outputFileName().toStdString();
        else
            pdfTarget->clear();
        lastPrinterName = printer.printerName();
        return true;
    }
    bool openDocument(const std::string& path) override {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    }
    bool openUrl(const std::string& url) override {
        return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
    }
    bool number(const std::string& title, const std::string& label, double* value, double min, double max,
                int decimals) override {
        bool ok = false;
        const double v = QInputDialog::getDouble(dialogParent(), QString::fromStdString(title),
                                                 QString::fromStdString(label), *value, min, max, decimals, &ok);
        if (ok) *value = v;
        return ok;
    }
    QString lastPrinterName;
};

RealSeam& realSeam() {
    static RealSeam s;
    return s;
}
UiSeam* testSeam = nullptr;

int printOrientation = VAL_PORTRAIT;
int printColorMode = VAL_COLOR;

}   // namespace

namespace ui {
UiSeam& seam() { return testSeam ? *testSeam : realSeam(); }
bool seamIsTest() { return testSeam != nullptr; }
}   // namespace ui

void SetUiSeam(UiSeam* s) { testSeam = s; }
UiSeam* GetUiSeam() { return &seam(); }

int MessagePopup(const char* title, const char* message) {
    SetMouseCursor(-1);
    seam().message(title ? title : "", message ? message : "");
    return 0;
}

int GenericMessagePopup(const char* title, const char* message, const char* button1, const char* button2,
                        const char* button3, char* responseBuffer, int maxResponseLength, int buttonAlignment,
                        int activeControl, int enterButton, int escapeButton) {
    if (responseBuffer && maxResponseLength > 0) responseBuffer[0] = 0;
    return seam().question(title ? title : "", message ? message : "", button1 ? button1 : "", button2 ? button2 : "",
                           button3 ? button3 : "", enterButton, escapeButton);
}

int PromptNumber(const char* title, const char* label, double* value, double min, double max, int decimals) {
    if (!value || !(min <= max)) return UIEInvalidArgument;
    SetMouseCursor(-1);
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

int ConfirmPopup(const char* title, const char* message) {
    return GenericMessagePopup(title, message, "Yes", "No", nullptr, nullptr, 0, 0, 1, 1, 2) == 1 ? 1 : 0;
}

int FileSelectPopup(const char* defaultDirectory, const char* defaultFileSpec, const char* fileTypeList,
                    const char* title, int buttonLabel, int restrictDirectory, int restrictExtension, int allowCancel,
                    int allowMakeDirectory, char* pathName) {
    // "*.arb;*.trc" -> "Files (*.arb *.trc);;All files (*)"
    QString types = QString::fromUtf8(fileTypeList ? fileTypeList : "");
    QString filter;
    if (!types.isEmpty()) {
        QString patterns = types;
        patterns.replace(';', ' ');
        filter = patterns + " (" + patterns + ")";
        if (!restrictExtension) filter += ";;* (*)";
    }
    std::string path;
    int r = seam().fileSelect(defaultDirectory ? defaultDirectory : "", defaultFileSpec ? defaultFileSpec : "",
                              filter.toStdString(), title ? title : "", buttonLabel, &path);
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
    case ATTR_ORIENTATION: printOrientation = value == VAL_LANDSCAPE ? VAL_LANDSCAPE : VAL_PORTRAIT; return 0;
    case ATTR_COLOR_MODE:
        printColorMode = value == VAL_BW ? VAL_BW : value == VAL_GRAYSCALE ? VAL_GRAYSCALE : VAL_COLOR;
        return 0;
    case ATTR_PRINT_AREA_WIDTH:
    case ATTR_PRINT_AREA_HEIGHT: return 0;
    default: return UIEAttributeNotSupported;
    }
}

int PrintPanel(int ph, const char* fileName, int scaling, int area, int confirmDialog) {
    Panel* p = ui::panel(ph);
    if (!p) return UIEHandleInvalid;
    int orientation = printOrientation, colorMode = printColorMode;
    std::string pdf = fileName ? fileName : "";
    if (confirmDialog) {
        if (!seam().printDialog(&orientation, &colorMode, &pdf)) return UIEPrinterCancelled;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!pdf.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
    }
    printer.setPageOrientation(orientation == VAL_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setColorMode(colorMode == VAL_COLOR ? QPrinter::Color : QPrinter::GrayScale);
    if (!printer.isValid()) return UIEPrintingFailed;

    QWidget* w = p->window;
    QPixmap shot = w->grab();
    if (colorMode != VAL_COLOR) shot = QPixmap::fromImage(shot.toImage().convertToFormat(QImage::Format_Grayscale8));
    QPainter painter;
    if (!painter.begin(&printer)) return UIEPrintingFailed;
    const QRect page = painter.viewport();
    QSize size = shot.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(page.topLeft(), size), shot);
    painter.end();
    printOrientation = orientation;
    printColorMode = colorMode;
    return 0;
}

int OpenDocumentInDefaultViewer(const char* path, int) { return seam().openDocument(path ? path : "") ? 0 : -1; }
int InetLaunchDefaultWebBrowser(const char* url) { return seam().openUrl(url ? url : "") ? 0 : -1; }
