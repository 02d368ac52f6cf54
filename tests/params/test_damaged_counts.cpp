// A damaged count in a definition file or parts.ini: the loader refuses it
// at once instead of sizing its tables by it or looking up every number up
// to it. Each case runs in a child with a bounded address space and a time
// limit, so the fault shows as a crash or a kill, not as a machine out of
// memory.

#include "MemoryMapTestSupport.h"

#include <CBlkAdrs.h>
#include <CCopyPrmInfo.h>
#include <CHdr.h>
#include <CMidiFormat.h>
#include <CSpecialPrmInfo.h>
#include <CVoiceBanks.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define CORLISS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define CORLISS_SANITIZED 1
#endif
#endif

namespace {

// 1 GiB more than the child already maps.
void boundMemory()
{
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 30);
    const rlimit r{limit, limit};
    setrlimit(RLIMIT_AS, &r);
}

long peakKiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Exits 0 when the loader refused the file as it should without taking
// more than 64 MiB on the way, 1 when it did not.
[[noreturn]] void runBounded(const std::function<bool()>& refused)
{
    boundMemory();
    alarm(20);
    const long before = peakKiB();
    const bool ok = refused();
    _exit(ok && peakKiB() - before < 64 * 1024 ? 0 : 1);
}

TEST(DamagedCounts, AreRefusedWithoutSizingOrWalkingByThem)
{
#ifdef CORLISS_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit a bounded address space";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFiles files;
    const QString formats = files.write(crlf({"[midi_format]", "size=2147483647", "0=0,0,0,0"}));
    const QString special = files.write(crlf({"[param_special_func]", "size=2147483647"}));
    const QString copies = files.write(
        formatSections()
        + crlf({"[PrmCopyInfo]", "repeat_cnt=2147483647", "repeat_address=0,000100", "BankMSB=0,300000",
                "BankLSB=0,300001", "Trigger=0,300002", "bank_size=0"}));
    const QString banks = files.write(crlf({"[VoiceSelectType0]", "CategoryNum=2147483647", "1=1,Bank,B1,0,0,0"}));
    // Ten million items: under a gigabyte, so only the memory taken tells.
    const QString headers = files.write(crlf({"[LibHdrTplList]", "size=1", "0=Tpl", "[Tpl]", "size=10000000"}));
    const QString blocks = files.write(
        formatSections() + crlf({"[bank_block_adrs_list]", "size=1", "0=List", "[List]", "size=10000000"}));

    EXPECT_EXIT(runBounded([&] {
                    CMidiFormat f;
                    return f.load(formats) == 0;
                }),
                ::testing::ExitedWithCode(0), "")
        << "MIDI types";
    EXPECT_EXIT(runBounded([&] {
                    CSpecialPrmInfo s;
                    return !s.load(special);
                }),
                ::testing::ExitedWithCode(0), "")
        << "special functions";
    EXPECT_EXIT(runBounded([&] {
                    CMidiFormat f;
                    if (f.load(copies) != 1)
                        return false;
                    CCopyPrmInfo c;
                    c.setContext(&f, nullptr);
                    // Taken as a missing count: loaded, with no repetitions.
                    return c.load(copies) && c.bankMsbAddress(0) == nullptr;
                }),
                ::testing::ExitedWithCode(0), "")
        << "parameter copy rules";
    EXPECT_EXIT(runBounded([&] {
                    CVoiceBanks b;
                    return !b.load(nullptr, banks);
                }),
                ::testing::ExitedWithCode(0), "")
        << "voice banks";
    EXPECT_EXIT(runBounded([&] {
                    CHdr h;
                    return h.load(headers) == 0;
                }),
                ::testing::ExitedWithCode(0), "")
        << "header templates";
    EXPECT_EXIT(runBounded([&] {
                    CMidiFormat f;
                    if (f.load(blocks) != 1)
                        return false;
                    CBlkAdrs b;
                    b.setMidiFormat(&f);
                    return b.load(blocks) == 0;
                }),
                ::testing::ExitedWithCode(0), "")
        << "bank block addresses";
#endif
}

} // namespace
