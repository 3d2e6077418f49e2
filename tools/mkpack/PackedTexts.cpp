#include "tools/mkpack/PackedTexts.h"

#include "fwkc/data/PackReader.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IXPMgr.h"
#include "setup/app/SetupTexts.h"
#include "tools/common/InputFile.h"

#include <cstdint>

namespace mkpack {

PackageTexts::Report CheckPackedTexts(const std::string& pack)
{
    PackageTexts::Report report;
    report.fault = PackageTexts::Fault::NoScript;
    if (pack.size() < pack::kMagicSize || pack.size() > UINT32_MAX)
        return report;
    // Without a system object the framework's blocks come from the heap and its log lines go
    // nowhere; without a pack manager a script's IMAGE and DATA lines find nothing, which ends
    // no parse.
    GetGPAdr();
    InitGPPtrs();
    Ref<IServices> services(MakeServices());
    MakeXPMgr(); // owned by its slot
    Ref<IMObject> strings(MakeRscMgr());
    // The installer reads its own strings before the package's, as its first resources.
    GPSend(GP_RSC_MGR, RSCMGR_LOAD_RSC_TEXT, const_cast<wchar_t*>(SetupTexts::kBuiltInScript));
    auto* block = reinterpret_cast<const unsigned char*>(pack.data());
    report = PackageTexts::Check(block + pack::kMagicSize, static_cast<uint32_t>(pack.size()));
    strings.reset();
    if (IMObject* extensions = GPObj(GP_XP_MGR))
        extensions->Release();
    services.reset();
    InitGPPtrs();
    return report;
}

bool ReadTextItem(toolio::InputFile& file, PackageTexts::Role role, packw::Item& item, std::string& error)
{
    // Refused by its size, unread: a script of a gigabyte costs no more than one of a line.
    if (std::string why = PackageTexts::SizeFault(role, file.Size()); !why.empty()) {
        error = (role == PackageTexts::Role::Banner ? "banner " : "resource script ") + item.name + ": " + why;
        return false;
    }
    if (file.Size() > SIZE_MAX / 2) {
        error = file.Shown() + ": too large";
        return false;
    }
    item.fileTime = packw::TicksFromUnix(file.MTimeSeconds(), file.MTimeNanoseconds());
    item.data.resize(static_cast<size_t>(file.Size()));
    size_t done = 0, got = 0;
    do {
        if (!file.Read(item.data.data() + done, item.data.size() - done, got, error))
            return false;
        done += got;
    } while (got > 0 && done < item.data.size());
    // A file that changed size while it was read is taken as it was read.
    item.data.resize(done);
    return true;
}

} // namespace mkpack
