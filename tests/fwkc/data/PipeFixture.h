#pragma once
// Pipes for the length of a test: a system double in slot 1 (its live-block count shows whether
// the stages give their buffers back) and a services double in slot 2 for file sources and
// sinks, with helpers that run bytes through a chain and read back what its sink gathered.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IDStream.h"
#include "tests/support/GPFixture.h"
#include "tests/support/ServicesDouble.h"
#include "tests/support/SystemDouble.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

inline std::string RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(gen() & 0xFF);
    return s;
}

// Text that deflates to a small fraction of its size, with a counter so it is not one
// repeated block.
inline std::string RepetitiveBytes(size_t n)
{
    std::string s;
    s.reserve(n + 64);
    for (unsigned i = 0; s.size() < n; ++i)
        s += "line " + std::to_string(i % 1000) + ": the quick brown fox jumps\n";
    s.resize(n);
    return s;
}

class PipeTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        SetSlot(GP_SYSTEM, &sys);
        SetSlot(GP_SERVICES, &services);
    }

    // The outcome of a run: the sink's error and the bytes in its array.
    struct Outcome {
        uint32_t error;
        std::string bytes;
    };

    // Runs input from a memory source through the stages, in order, into an array sink.
    static Outcome Run(const std::string& input, const std::vector<IMObject*>& stages)
    {
        Ref<IArray> out(MakeArray(1, 0x100000, 1));
        Ref<IDStream> src(MakeDSMemSource(const_cast<char*>(input.data()),
            static_cast<unsigned int>(input.size()), false));
        Ref<IMObject> sink(MakeDSArySink(out.get()));
        IMObject* upstream = src.get();
        for (IMObject* stage : stages) {
            stage->Msg(PIPE_SOURCE, upstream);
            upstream = stage;
        }
        sink->Msg(PIPE_SOURCE, upstream);
        src->Msg(PIPE_RESET, nullptr);
        auto error = static_cast<uint32_t>(sink->Msg(PIPE_ERROR, nullptr));
        return { error, Bytes(out.get()) };
    }

    static Outcome Deflate(const std::string& input)
    {
        Ref<IDStream> stage(MakeCompressZLib());
        return Run(input, { stage.get() });
    }

    static Outcome Inflate(const std::string& input)
    {
        Ref<IDStream> stage(MakeUncompressZLib());
        return Run(input, { stage.get() });
    }

    static std::string Bytes(IArray* a)
    {
        auto* p = reinterpret_cast<const char*>(a->Msg(ARY_DATA_PTR, nullptr));
        auto n = static_cast<size_t>(a->Msg(ARY_COUNT, nullptr));
        return p ? std::string(p, n) : std::string();
    }

    static MRESULT Send(IMObject* stage, const std::string& bytes)
    {
        MSGS_PipeSend rec { bytes.data(), static_cast<uint32_t>(bytes.size()) };
        return stage->Msg(PIPE_SEND, &rec);
    }

    SystemDouble sys;
    ServicesDouble services;
};
