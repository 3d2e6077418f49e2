// Extension libraries (".so" files that export initXP) and the machine's network identity.

#include "fwkc/system/CSystemMac.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/text/WideText.h"

#include <arpa/inet.h>
#include <cstring>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <netpacket/packet.h>

namespace {

// The entry point of an extension library: it is given the global pointer table and answers
// true when it is ready.
using InitXPFn = bool (*)(void** table);

// Logs the dynamic loader's last error text, or the fallback when the loader has none.
void LogLoadFailure(const char* fallback)
{
    const char* platformText = dlerror();
    std::wstring text = SysText::FromOs(platformText ? platformText : fallback);
    SysLogW(L"CSystemMac: LoadLib: operation failed, msg: ", text.c_str());
}

} // namespace

MRESULT CSystemMac::OnLoadLib(void* param)
{
    auto* path = static_cast<const wchar_t*>(param);
    if (!path || WideText::Compare(WideText::FileTypeInPath(path), L".so") != 0)
        return 0;
    // Clears an earlier loader error, so the text logged below belongs to this load.
    dlerror();
    void* lib = dlopen(SysText::ToOs(path).c_str(), RTLD_NOW);
    if (!lib) {
        LogLoadFailure("dlopen failed");
        return 0;
    }
    auto init = reinterpret_cast<InitXPFn>(dlsym(lib, "initXP"));
    if (!init || !init(pgp)) {
        LogLoadFailure("initXP returned false");
        dlclose(lib);
        return 0;
    }
    return reinterpret_cast<MRESULT>(lib);
}

MRESULT CSystemMac::OnUnloadLib(void* param)
{
    if (param)
        dlclose(param);
    return 0;
}

MRESULT CSystemMac::OnGetLocalIpAdr(void*)
{
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return 0;
    uint32_t found = 0;
    for (struct ifaddrs* a = list; a && !found; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr);
        if (ip != INADDR_LOOPBACK)
            found = ip;
    }
    freeifaddrs(list);
    return found;
}

MRESULT CSystemMac::OnGetMacAdr(void* param)
{
    auto* out = static_cast<uint8_t**>(param);
    if (!out || !*out)
        return 0;
    // The first Ethernet interface that is not the loopback and has a hardware address.
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return 0;
    MRESULT result = 0;
    for (struct ifaddrs* a = list; a && !result; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
        static const uint8_t zero[6] = {};
        if (ll->sll_hatype != ARPHRD_ETHER || ll->sll_halen != 6
            || std::memcmp(ll->sll_addr, zero, 6) == 0)
            continue;
        std::memcpy(*out, ll->sll_addr, 6);
        result = 1;
    }
    freeifaddrs(list);
    return result;
}
