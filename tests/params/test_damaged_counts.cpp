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

// The loaders that need the file's MIDI formats get them first.
bool withFormats(const QString& path, const std::function<bool(const CMidiFormat*)>& then)
{
    CMidiFormat f;
    return f.load(path) == 1 && then(&f);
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
    // A function's pairs are its entries times its repetitions: a damaged
    // count, and a count within bounds over many entries.
    const auto function = [](const char* repeats, int entries) {
        QByteArray f = crlf({"[param_special_func]", "size=1", "0=Fn", "[Fn]", "func_type=100",
                             "repeat_address=000100,000000"})
            + "repeat_cnt=" + repeats + "\r\nparam_size=" + QByteArray::number(entries) + "\r\n";
        for (int e = 0; e < entries; ++e)
            f += QByteArray::number(e) + "=0,30" + QByteArray::number(e, 16).rightJustified(2, '0') + "00,0,310000\r\n";
        return f;
    };
    const QString repeated = files.write(function("2147483647", 1));
    const QString manyEntries = files.write(function("65536", 16));
    const QString copies = files.write(
        formatSections()
        + crlf({"[PrmCopyInfo]", "repeat_cnt=2147483647", "repeat_address=0,000100", "BankMSB=0,300000",
                "BankLSB=0,300001", "Trigger=0,300002", "bank_size=0"}));
    const QString banks = files.write(crlf({"[VoiceSelectType0]", "CategoryNum=2147483647", "1=1,Bank,B1,0,0,0"}));
    // Ten million items: under a gigabyte, so only the memory taken tells.
    const QString headers = files.write(crlf({"[LibHdrTplList]", "size=1", "0=Tpl", "[Tpl]", "size=10000000"}));
    const QString blocks = files.write(
        formatSections() + crlf({"[bank_block_adrs_list]", "size=1", "0=List", "[List]", "size=10000000"}));

    const struct {
        const char* what;
        std::function<bool()> refused;
    } cases[] = {
        {"MIDI types", [&] { return CMidiFormat().load(formats) == 0; }},
        {"special functions", [&] { return !CSpecialPrmInfo().load(special); }},
        // The function is dropped; the file still loads.
        {"special-function repetitions",
         [&] {
             CSpecialPrmInfo s;
             return s.load(repeated) && s.functionCount() == 0;
         }},
        {"special-function entries times repetitions",
         [&] {
             CSpecialPrmInfo s;
             return s.load(manyEntries) && s.functionCount() == 0;
         }},
        {"parameter copy rules",
         [&] {
             return withFormats(copies, [&](const CMidiFormat* f) {
                 CCopyPrmInfo c;
                 c.setContext(f, nullptr);
                 // Taken as a missing count: loaded, with no repetitions.
                 return c.load(copies) && c.bankMsbAddress(0) == nullptr;
             });
         }},
        {"voice banks", [&] { return !CVoiceBanks().load(nullptr, banks); }},
        {"header templates", [&] { return CHdr().load(headers) == 0; }},
        {"bank block addresses",
         [&] {
             return withFormats(blocks, [&](const CMidiFormat* f) {
                 CBlkAdrs b;
                 b.setMidiFormat(f);
                 return b.load(blocks) == 0;
             });
         }},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(runBounded(c.refused), ::testing::ExitedWithCode(0), "") << c.what;
#endif
}

} // namespace
