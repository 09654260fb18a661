// Instrument session: connection, identification and the toolbar's connection items.
#include "driver/rq7310_session.h"
#include "driver/liaison.h"
#include "driver/logging.h"
#include "driver/rq7310.h"
#include "driver/rq7310_text.h"

#include "langue/catalogue.h"
#include "platform/toolbar/toolbar.h"
#include "platform/ui/userint.h"
#include "shell/main.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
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
constexpr const char* kResourceEnvironment = "ZEMPRA_RESOURCE";
constexpr const char* kImageConnected = "toolbar/go.bmp";
constexpr const char* kImageDisconnected = "toolbar/stop.bmp";
constexpr int kIdentPosition = 19;

std::string ressourceOuverte;   // of the open session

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

constexpr ViUInt32 kTimeoutMs = 1000;
constexpr size_t kIdentRead = 100;

using Clock = std::chrono::steady_clock;

ViUInt32 sessionTimeout() {
    ViUInt32 t = kTimeoutMs;
    viGetAttribute(sessionUSB, VI_ATTR_TMO_VALUE, &t);
    return t;
}

ViUInt32 msLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<ViUInt32>(left) : 0;
}

// Text replies end at their line feed, on links with an END and without one.
void textReads() {
    viSetAttribute(sessionUSB, VI_ATTR_TERMCHAR, '\n');
    viSetAttribute(sessionUSB, VI_ATTR_TERMCHAR_EN, VI_TRUE);
}

bool isIdentity(const char* text, size_t length) {
    return rq7310::findNoCase(text, length, "RQ7310") != std::string::npos ||
           rq7310::findNoCase(text, length, "RQ7320") != std::string::npos;
}

// Reads the rest of a message until its end or the deadline; the session keeps `timeout`.
int drainUntil(Clock::time_point deadline, ViUInt32 timeout) {
    uint8_t scratch[256];
    int st = VI_ERROR_TMO;
    for (ViUInt32 left = msLeft(deadline); left > 0; left = msLeft(deadline)) {
        ViUInt32 got = 0;
        viSetAttribute(sessionUSB, VI_ATTR_TMO_VALUE, left);
        st = viRead(sessionUSB, scratch, sizeof scratch, &got);
        if (st != VI_SUCCESS_MAX_CNT) break;
        st = VI_ERROR_TMO;
    }
    viSetAttribute(sessionUSB, VI_ATTR_TMO_VALUE, timeout);
    return st;
}

}   // namespace

namespace rq7310 {

int readReply(char* buffer, size_t count, size_t* length, const std::function<bool(const char*, size_t)>& wanted) {
    ViUInt32 timeout = sessionTimeout();
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout);
    textReads();
    int st;
    for (;;) {
        std::memset(buffer, 0, count + 1);
        ViUInt32 got = 0;
        st = viRead(sessionUSB, reinterpret_cast<ViPBuf>(buffer), static_cast<ViUInt32>(count), &got);
        if (st == VI_SUCCESS_MAX_CNT) {
            int end = drainUntil(deadline, timeout);   // the rest is no use
            if (end < 0) st = end;
        }
        if (st < 0) break;
        *length = std::strlen(buffer);   // text up to the first zero byte
        if (wanted(buffer, *length)) {
            st = VI_SUCCESS;
            break;
        }
        // Another query's reply, come late: read on in the time left.
        ViUInt32 left = msLeft(deadline);
        if (left == 0) {
            st = VI_ERROR_TMO;
            break;
        }
        viSetAttribute(sessionUSB, VI_ATTR_TMO_VALUE, left);
    }
    viSetAttribute(sessionUSB, VI_ATTR_TMO_VALUE, timeout);
    if (st < 0) {
        std::memset(buffer, 0, count + 1);
        *length = 0;
    }
    return st;
}

int drainMessage() {
    ViUInt32 timeout = sessionTimeout();
    textReads();
    return drainUntil(Clock::now() + std::chrono::milliseconds(timeout), timeout);
}

}   // namespace rq7310

int Envoi(const char* text) {
    ViUInt32 written = 0;
    int st =
        viWrite(sessionUSB, reinterpret_cast<ViConstBuf>(text), static_cast<ViUInt32>(std::strlen(text)), &written);
    if (st < 0) VerifieLiaison(st);
    return st;
}

bool VerifieLiaison(int status) {
    static bool checking = false;
    if (!Pcom || status >= 0 || checking) return false;
    bool lost = status == VI_ERROR_CONN_LOST;
    if (!lost && (status == VI_ERROR_TMO || status == VI_ERROR_IO)) {
        // Gone or only slow: a generator that is there answers *IDN?.
        checking = true;
        viFlush(sessionUSB, VI_READ_BUF_DISCARD);
        const char ask[] = "*IDN?\n";
        ViUInt32 written = 0;
        int st = viWrite(sessionUSB, reinterpret_cast<ViConstBuf>(ask), sizeof ask - 1, &written);
        char reply[kIdentRead + 1];
        size_t length = 0;
        if (st >= 0) st = rq7310::readReply(reply, kIdentRead, &length, isIdentity);
        checking = false;
        lost = st < 0;
    }
    if (!lost) return false;
    CloseConnexion();
    MessagePopup(erreur[langue], lien_perdu[langue]);
    return true;
}

int OuvreLiaison(const std::string& ressource, unsigned timeoutMs) {
    if (Pcom) CloseConnexion();
    if (!sessionCom) viOpenDefaultRM(&sessionCom);
    if (viOpen(sessionCom, ressource.c_str(), VI_EXCLUSIVE_LOCK, timeoutMs, &sessionUSB) != VI_SUCCESS) {
        qCDebug(lcDriver, "%s cannot be opened", ressource.c_str());
        viClose(sessionCom);
        sessionCom = 0;
        sessionUSB = 0;
        return 0;
    }
    viSetAttribute(sessionUSB, VI_ATTR_TERMCHAR, 10);
    viSetAttribute(sessionUSB, VI_ATTR_TMO_VALUE, timeoutMs);
    viSetBuf(sessionUSB, VI_READ_BUF | VI_WRITE_BUF, 5000);
    viSetAttribute(sessionUSB, VI_ATTR_WR_BUF_OPER_MODE, VI_FLUSH_ON_ACCESS);
    viSetAttribute(sessionUSB, VI_ATTR_RD_BUF_OPER_MODE, VI_FLUSH_ON_ACCESS);
    viSetAttribute(sessionUSB, VI_ATTR_SUPPRESS_END_EN, VI_FALSE);
    viFlush(sessionUSB, VI_WRITE_BUF);
    viFlush(sessionUSB, VI_READ_BUF);

    Envoi("\n");
    Delay(0.1);
    viFlush(sessionUSB, VI_READ_BUF_DISCARD);
    Envoi("*IDN?\n");
    size_t length = 0;
    rq7310::readReply(StrIdent, kIdentRead, &length, [](const char*, size_t) { return true; });

    bool rq7320 = rq7310::findNoCase(StrIdent, length, "RQ7320") != std::string::npos;
    bool rq7310 = rq7310::findNoCase(StrIdent, length, "RQ7310") != std::string::npos;
    if (!rq7310 && !rq7320) {
        qCDebug(lcDriver, "%s is no RQ7310 or RQ7320 (identification \"%s\")", ressource.c_str(), StrIdent);
        viClose(sessionUSB);
        viClose(sessionCom);
        sessionUSB = 0;
        sessionCom = 0;
        return 0;
    }
    Pcom = 1;
    ressourceOuverte = ressource;
    char model[16] = "", serial[32] = "", version[32] = "", maker[101];
    size_t pos = 0;
    field(StrIdent, &pos, maker, sizeof maker);
    field(StrIdent, &pos, model, sizeof model);
    field(StrIdent, &pos, serial, sizeof serial);
    field(StrIdent, &pos, version, sizeof version);
    std::snprintf(identRQ, sizeof identRQ, "%s - v%s - S/N:%s", model, version, serial);
    FreqMax = rq7320 ? 50000000.0 : 25000000.0;
    qCDebug(lcDriver, "connected to %s: %s", ressource.c_str(), identRQ);
    Delay(0.2);
    return Pcom;
}

std::string RessourceOuverte() { return Pcom ? ressourceOuverte : std::string(); }

int InitConnexion() {
    if (Pcom) return Pcom;
    // ZEMPRA_RESOURCE names the instrument's VISA resource (a LAN generator, the simulator served
    // on TCP); then the resource chosen in the connection dialog; without either the generator is
    // searched on USB.
    const char* env = std::getenv(kResourceEnvironment);
    return ConnecteRessource(env && *env ? std::string(env) : RessourceChoisie());
}

int ConnecteRessource(const std::string& ressource) {
    if (Pcom) return Pcom;
    SetWaitCursor(1);
    viOpenDefaultRM(&sessionCom);
    char expression[100];
    std::snprintf(expression, sizeof expression, "USB?*INSTR{VI_ATTR_MANF_ID == %s}", kMakerId);
    ViFindList list = 0;
    ViChar resource[VI_FIND_BUFLEN] = "";
    std::snprintf(resource, sizeof resource, "%s", ressource.c_str());
    if (!resource[0] && viFindRsrc(sessionCom, expression, &list, VI_NULL, resource) != VI_SUCCESS) {
        qCDebug(lcDriver, "no generator found (%s)", expression);
        viClose(sessionCom);
        sessionCom = 0;
    } else {
        OuvreLiaison(resource, kTimeoutMs);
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
    Toolbar_InsertItem(gToolbar, END_OF_LIST, kToggleButton, 1, panelCom[langue], kControlCallback, 0, InitCom, nullptr,
                       image);
    if (Pcom == 1) {
        if (identRQ[0] == '\0') std::strcpy(identRQ, " ");
        Toolbar_InsertItem(gToolbar, kIdentPosition, kText, 1, "", kNoCallback, 0, nullptr, nullptr, nullptr);
        const std::string texte =
            std::string(identRQ) + "   (" + TexteGenreLien(GenreRessource(ressourceOuverte)) + ")";
        Toolbar_SetItemVal(gToolbar, kIdentPosition, texte.c_str());
        ProcessDrawEvents();
    }
}

int InitCom(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    if (Pcom)
        CloseConnexion();
    else
        InitConnexion();
    return 0;
}
