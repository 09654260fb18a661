#include "platform/visa/system/system_backend.h"

#include "platform/visa/logging.h"
#include "platform/visa/visa.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <type_traits>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace visa {

namespace {

#if defined(_WIN32) && !defined(_WIN64)
#define ZEMPRA_VISA_CALL __stdcall
#else
#define ZEMPRA_VISA_CALL
#endif

// The installed library's own ABI: its attribute value is pointer-sized.
using ForeignAttrState = std::conditional_t<sizeof(void*) == 8, uint64_t, uint32_t>;

extern "C" {
typedef ViStatus(ZEMPRA_VISA_CALL* OpenDefaultRMFn)(ViPSession);
typedef ViStatus(ZEMPRA_VISA_CALL* FindRsrcFn)(ViSession, ViConstString, ViPFindList, ViPUInt32, ViChar*);
typedef ViStatus(ZEMPRA_VISA_CALL* FindNextFn)(ViFindList, ViChar*);
typedef ViStatus(ZEMPRA_VISA_CALL* OpenFn)(ViSession, ViConstRsrc, ViAccessMode, ViUInt32, ViPSession);
typedef ViStatus(ZEMPRA_VISA_CALL* CloseFn)(ViObject);
typedef ViStatus(ZEMPRA_VISA_CALL* SetAttributeFn)(ViObject, ViAttr, ForeignAttrState);
typedef ViStatus(ZEMPRA_VISA_CALL* WriteFn)(ViSession, ViConstBuf, ViUInt32, ViPUInt32);
typedef ViStatus(ZEMPRA_VISA_CALL* ReadFn)(ViSession, ViPBuf, ViUInt32, ViPUInt32);
typedef ViStatus(ZEMPRA_VISA_CALL* ClearFn)(ViSession);
}

struct Library {
    void* handle = nullptr;
    OpenDefaultRMFn openDefaultRM = nullptr;
    FindRsrcFn findRsrc = nullptr;
    FindNextFn findNext = nullptr;
    OpenFn open = nullptr;
    CloseFn close = nullptr;
    SetAttributeFn setAttribute = nullptr;
    WriteFn write = nullptr;
    ReadFn read = nullptr;
    ClearFn clear = nullptr;

    bool load(const std::string& path) {
#ifdef _WIN32
        HMODULE h = LoadLibraryA(path.c_str());
        auto sym = [h](const char* n) { return reinterpret_cast<void*>(GetProcAddress(h, n)); };
#else
        void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        auto sym = [h](const char* n) { return dlsym(h, n); };
#endif
        if (!h) {
#ifdef _WIN32
            qCDebug(lcVisa, "VISA library %s not loaded (error %lu)", path.c_str(), GetLastError());
#else
            qCDebug(lcVisa, "VISA library %s not loaded: %s", path.c_str(), dlerror());
#endif
            return false;
        }
        openDefaultRM = reinterpret_cast<OpenDefaultRMFn>(sym("viOpenDefaultRM"));
        findRsrc = reinterpret_cast<FindRsrcFn>(sym("viFindRsrc"));
        findNext = reinterpret_cast<FindNextFn>(sym("viFindNext"));
        open = reinterpret_cast<OpenFn>(sym("viOpen"));
        close = reinterpret_cast<CloseFn>(sym("viClose"));
        setAttribute = reinterpret_cast<SetAttributeFn>(sym("viSetAttribute"));
        write = reinterpret_cast<WriteFn>(sym("viWrite"));
        read = reinterpret_cast<ReadFn>(sym("viRead"));
        clear = reinterpret_cast<ClearFn>(sym("viClear"));
        if (openDefaultRM && findRsrc && findNext && open && close && setAttribute && write && read && clear) {
            handle = reinterpret_cast<void*>(h);
            qCDebug(lcVisa, "VISA library %s loaded", path.c_str());
            return true;
        }
        qCDebug(lcVisa, "%s lacks VISA functions: not used", path.c_str());
#ifdef _WIN32
        FreeLibrary(h);
#else
        dlclose(h);
#endif
        return false;
    }
};

class SystemConnection : public Connection {
public:
    SystemConnection(std::shared_ptr<Library> lib, ViSession vi) : lib_(std::move(lib)), vi_(vi) {}
    ~SystemConnection() override { lib_->close(vi_); }

    Status write(const uint8_t* data, size_t count, size_t* written, uint32_t timeoutMs) override {
        *written = 0;
        setTimeout(timeoutMs);
        ViUInt32 done = 0;
        Status st = lib_->write(vi_, data, clampCount(count), &done);
        *written = done;
        return st;
    }
    Status read(uint8_t* buffer, size_t count, size_t* got, uint32_t timeoutMs) override {
        *got = 0;
        setTimeout(timeoutMs);
        ViUInt32 done = 0;
        Status st = lib_->read(vi_, buffer, clampCount(count), &done);
        *got = std::min<size_t>(done, count);
        return st;
    }
    // The library ends the read at the character itself.
    Status readToTerm(uint8_t* buffer, size_t count, size_t* got, uint32_t timeoutMs, uint8_t termChar) override {
        if (lib_->setAttribute(vi_, VI_ATTR_TERMCHAR, termChar) < 0 ||
            lib_->setAttribute(vi_, VI_ATTR_TERMCHAR_EN, VI_TRUE) < 0)
            return Connection::readToTerm(buffer, count, got, timeoutMs, termChar);
        Status st = read(buffer, count, got, timeoutMs);
        lib_->setAttribute(vi_, VI_ATTR_TERMCHAR_EN, VI_FALSE);
        return st;
    }
    Status clear() override { return lib_->clear(vi_); }

    // Reads end at END or the count, as with the other backends.
    void configure() { lib_->setAttribute(vi_, VI_ATTR_TERMCHAR_EN, VI_FALSE); }

private:
    static ViUInt32 clampCount(size_t n) { return ViUInt32(std::min<size_t>(n, std::numeric_limits<ViUInt32>::max())); }
    void setTimeout(uint32_t ms) {
        if (ms == timeout_) return;
        if (lib_->setAttribute(vi_, VI_ATTR_TMO_VALUE, ms) >= 0) timeout_ = ms;
    }

    std::shared_ptr<Library> lib_;
    ViSession vi_;
    uint32_t timeout_ = 0xFFFFFFFEu;   // not set yet
};

class SystemBackend : public Backend {
public:
    explicit SystemBackend(std::vector<std::string> libraries) : libraries_(std::move(libraries)) {}

    const char* name() const override { return "system"; }

    // The library's USB instruments; nothing when no library is installed.
    std::vector<Found> find() override {
        std::lock_guard lock(mutex_);
        std::vector<Found> out;
        names_.clear();
        if (!ready()) return out;
        ViFindList list = 0;
        ViUInt32 count = 0;
        ViChar desc[VI_FIND_BUFLEN + 1] = {};
        if (lib_->findRsrc(rm_, "USB?*INSTR", &list, &count, desc) < 0) return out;
        for (ViUInt32 i = 0; i < count; ++i) {
            if (i > 0 && lib_->findNext(list, desc) < 0) break;
            desc[VI_FIND_BUFLEN] = '\0';
            std::string name(desc);
            ResourceName r;
            if (!parseResource(name, &r)) continue;
            names_[r.canonical] = name;
            out.push_back({name, r.kind == ResourceName::Usb ? r.manfId : uint16_t(0)});
        }
        lib_->close(list);
        return out;
    }

    // What the library offered at the last search, and the interfaces no built-in backend serves.
    bool handles(const std::string& resource) const override {
        std::lock_guard lock(mutex_);
        ResourceName r;
        if (names_.count(resource)) return true;
        return !libraries_.empty() && parseResource(resource, &r) && r.kind == ResourceName::Other;
    }

    Status open(const std::string& resource, uint32_t timeoutMs, std::unique_ptr<Connection>* out) override {
        std::lock_guard lock(mutex_);
        if (!ready()) return VI_ERROR_RSRC_NFOUND;
        auto it = names_.find(resource);
        const std::string& name = it != names_.end() ? it->second : resource;
        ViSession vi = 0;
        Status st = lib_->open(rm_, name.c_str(), VI_EXCLUSIVE_LOCK, timeoutMs, &vi);
        if (st < 0) {
            qCDebug(lcVisa, "the VISA library did not open %s (status 0x%08X)", name.c_str(), unsigned(st));
            return st;
        }
        auto conn = std::make_unique<SystemConnection>(lib_, vi);
        conn->configure();
        *out = std::move(conn);
        return VI_SUCCESS;
    }

private:
    // Loads the library and opens its resource manager, once.
    bool ready() {
        if (rm_) return true;
        if (!lib_ && !tried_) {
            tried_ = true;
            for (const std::string& path : libraries_) {
                auto lib = std::make_shared<Library>();
                if (lib->load(path)) {
                    lib_ = lib;
                    break;
                }
            }
            if (!lib_) qCInfo(lcVisa, "no VISA library found: the system backend offers nothing");
        }
        if (!lib_) return false;
        ViSession rm = 0;
        if (Status st = lib_->openDefaultRM(&rm); st < 0) {
            qCDebug(lcVisa, "the VISA library's resource manager did not open (status 0x%08X)", unsigned(st));
            return false;
        }
        rm_ = rm;
        return true;
    }

    std::vector<std::string> libraries_;
    mutable std::mutex mutex_;
    bool tried_ = false;
    std::shared_ptr<Library> lib_;   // never unloaded: the library may keep threads of its own
    ViSession rm_ = 0;
    std::map<std::string, std::string> names_;   // canonical name -> the library's own
};

}   // namespace

bool systemBackendFirst() {
    const char* v = std::getenv(kSystemOrderEnvironment);
    return !v || std::strcmp(v, "last") != 0;
}

std::vector<std::string> systemLibraryNames() {
    if (const char* v = std::getenv(kSystemLibraryEnvironment); v && *v) return {v};
#if defined(_WIN32)
    return sizeof(void*) == 8 ? std::vector<std::string>{"visa64.dll", "visa32.dll"}
                              : std::vector<std::string>{"visa32.dll"};
#elif defined(__APPLE__)
    return {"/Library/Frameworks/VISA.framework/VISA", "librsvisa.dylib"};
#else
    return {"libvisa.so", "libvisa.so.0", "librsvisa.so", "libiovisa.so", "libktvisa32.so"};
#endif
}

std::shared_ptr<Backend> makeSystemBackend(std::vector<std::string> libraries) {
    return std::make_shared<SystemBackend>(std::move(libraries));
}

std::shared_ptr<Backend> makeSystemBackend() {
    const char* v = std::getenv(kSystemOrderEnvironment);
    if (v && std::strcmp(v, "off") == 0) return nullptr;
    return makeSystemBackend(systemLibraryNames());
}

}   // namespace visa
