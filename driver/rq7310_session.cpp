// Instrument session: connection, identification and the toolbar's connection items.
#include "driver/logging.h"
#include "driver/rq7310.h"
#include "driver/rq7310_session.h"
#include "driver/rq7310_text.h"

#include "langue/catalogue.h"
#include "platform/toolbar/toolbar.h"
#include "platform/ui/userint.h"
#include "shell/main.h"

#include <cstdio>
#include <cstring>

int Pcom = 0;
double FreqMax = 25000000.0;
char identRQ[201] = "";
char StrIdent[101] = "";
int driverStatus = 0;
ViSession sessionCom = 0;
ViSession sessionUSB = 0;

namespace {

constexpr const char* kMakerId = "0xF4ED";
constexpr const char* kImageConnected = "toolbar/go.bmp";
constexpr const char* kImageDisconnected = "toolbar/stop.bmp";
constexpr int kIdentPosition = 19;

// Copies the comma-separated field starting at *pos into out (at most size - 1 characters,
// line ends and trailing blanks removed) and moves *pos past its comma.
void field(const char* text, size_t* pos, char* out, size_t size) {
    size_t i = *pos, n = 0;
    while (text[i] && text[i] != ',') {
        if (n + 1 < size) out[n++] = text[i];
        ++i;
    }
    while (n > 0 && (out[n - 1] == '\n' || out[n - 1] == '\r' || out[n - 1] == ' ')) --n;
    out[n] = '\0';
    *pos = text[i] == ',' ? i + 1 : i;
}

}  // namespace

int Envoi(const char* text) {
    ViUInt32 written = 0;
    return viWrite(sessionUSB, reinterpret_cast<ViConstBuf>(text), static_cast<ViUInt32>(std::strlen(text)),
                   &written);
}

int InitConnexion() {
    if (Pcom) return Pcom;
    SetWaitCursor(1);
    viOpenDefaultRM(&sessionCom);
    char expression[100];
    std::snprintf(expression, sizeof expression, "USB?*INSTR{VI_ATTR_MANF_ID == %s}", kMakerId);
    ViFindList list = 0;
    ViChar resource[VI_FIND_BUFLEN] = "";
    if (viFindRsrc(sessionCom, expression, &list, VI_NULL, resource) != VI_SUCCESS) {
        qCDebug(lcDriver, "no generator found (%s)", expression);
        viClose(sessionCom);
        sessionCom = 0;
    } else if (viOpen(sessionCom, resource, VI_EXCLUSIVE_LOCK, 0, &sessionUSB) != VI_SUCCESS) {
        viClose(sessionCom);
        sessionCom = 0;
        sessionUSB = 0;
    } else {
        viSetAttribute(sessionUSB, VI_ATTR_TERMCHAR, 10);
        viSetAttribute(sessionUSB, VI_ATTR_TMO_VALUE, 1000);
        viSetBuf(sessionUSB, VI_READ_BUF | VI_WRITE_BUF, 5000);
        viSetAttribute(sessionUSB, VI_ATTR_WR_BUF_OPER_MODE, VI_FLUSH_ON_ACCESS);
        viSetAttribute(sessionUSB, VI_ATTR_RD_BUF_OPER_MODE, VI_FLUSH_ON_ACCESS);
        viSetAttribute(sessionUSB, VI_ATTR_SUPPRESS_END_EN, VI_FALSE);
        viFlush(sessionUSB, VI_WRITE_BUF);
        viFlush(sessionUSB, VI_READ_BUF);

        Envoi("\n");
        Delay(0.1);
        Envoi("*IDN?\n");
        std::memset(StrIdent, 0, sizeof StrIdent);
        ViUInt32 got = 0;
        viRead(sessionUSB, reinterpret_cast<ViPBuf>(StrIdent), 100, &got);

        size_t length = std::strlen(StrIdent);
        bool rq7320 = rq7310::findNoCase(StrIdent, length, "RQ7320") != std::string::npos;
        bool rq7310 = rq7310::findNoCase(StrIdent, length, "RQ7310") != std::string::npos;
        if (!rq7310 && !rq7320) {
            qCDebug(lcDriver, "%s is no RQ7310 or RQ7320 (identification \"%s\")", resource, StrIdent);
            CloseConnexion();
        } else {
            Pcom = 1;
            char model[16] = "", serial[32] = "", version[32] = "", maker[101];
            size_t pos = 0;
            field(StrIdent, &pos, maker, sizeof maker);
            field(StrIdent, &pos, model, sizeof model);
            field(StrIdent, &pos, serial, sizeof serial);
            field(StrIdent, &pos, version, sizeof version);
            std::snprintf(identRQ, sizeof identRQ, "%s - v%s - S/N:%s", model, version, serial);
            FreqMax = rq7320 ? 50000000.0 : 25000000.0;
            qCDebug(lcDriver, "connected to %s: %s", resource, identRQ);
            Delay(0.2);
        }
    }
    AfficheCom();
    SetWaitCursor(0);
    if (!Pcom) MessagePopup(err_connec[langue], mes_generator[langue]);
    return Pcom;
}

void CloseConnexion() {
    viClose(sessionUSB);
    viClose(sessionCom);
    sessionUSB = 0;
    sessionCom = 0;
    Pcom = 0;
    AfficheCom();
}

void AfficheCom() {
    if (!gToolbar) return;
    const char* image = Pcom == 1 ? kImageConnected : kImageDisconnected;
    if (Toolbar_GetNumItems(gToolbar) >= kIdentPosition) Toolbar_RemoveItem(gToolbar, kIdentPosition);
    Toolbar_RemoveItem(gToolbar, END_OF_LIST);
    Toolbar_InsertItem(gToolbar, END_OF_LIST, kToggleButton, 1, panelCom[langue], kControlCallback, 0, InitCom,
                       nullptr, image);
    if (Pcom == 1) {
        if (identRQ[0] == '\0') std::strcpy(identRQ, " ");
        Toolbar_InsertItem(gToolbar, kIdentPosition, kText, 1, "", kNoCallback, 0, nullptr, nullptr, nullptr);
        Toolbar_SetItemVal(gToolbar, kIdentPosition, identRQ);
        ProcessDrawEvents();
    }
}

int InitCom(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    if (Pcom) CloseConnexion();
    else InitConnexion();
    return 0;
}
